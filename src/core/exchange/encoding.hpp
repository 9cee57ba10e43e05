#pragma once
// Import files come from many programs and systems, while every parser and
// the cookbook files work in Windows-1252. This finds out how a file was
// written and converts it before anything reads its lines.
#include <string>
#include <string_view>
#include <vector>

namespace sap {

enum class TextEncoding {
    Windows1252, // also plain ASCII
    Cp437,       // DOS, as Meal-Master writes
    Utf8,
    Utf8WithBom,
    Utf16LE, // with a byte-order mark, or unmistakably so
    Utf16BE,
};

// What detection and line splitting need to know of a whole text, gathered
// while it is read a piece at a time: each piece is looked through while it
// is still in the cache, instead of the whole text once per question.
struct TextFacts {
    bool zero = false; // a NUL byte
    bool high = false; // a byte with its high bit set
    bool cr = false;
    bool dc4 = false; // character 20
    // A byte below 20 hex other than LF and CR (TAB, character 20 and NUL
    // among them): without one, no line of the text holds a control character.
    bool controls = false;
    // Notes what the next piece of the text holds.
    void add(std::string_view piece);
};

// A short name for messages and kbxtool ("UTF-8", "DOS code page 437").
const char* text_encoding_name(TextEncoding encoding);

// How the bytes were most likely written. Byte-order marks decide at once;
// otherwise valid multi-byte UTF-8 wins, and a file of single bytes is weighed
// character by character between code page 437 and Windows-1252 (a degree
// sign after a digit, a letter between letters). `prefer_cp437` settles a tie
// for files that look like Meal-Master's.
TextEncoding detect_text_encoding(std::string_view bytes, bool prefer_cp437 = false);
// The same; `plain_ascii`, when given, learns whether the bytes turned out to
// be plain ASCII (false whenever that was not worked out), which saves the
// caller another pass over them. `known`, when given, holds the facts of the
// bytes, gathered as they were read.
TextEncoding detect_text_encoding(std::string_view bytes, bool prefer_cp437, bool* plain_ascii,
                                  const TextFacts* known = nullptr);

// The same weighing between code page 437 and Windows-1252 alone, for bytes
// known to be single-byte text; `tie` decides when neither fits better.
TextEncoding single_byte_code_page(std::string_view bytes, TextEncoding tie);

// A single-byte file of recipes, in which one recipe may have been typed
// under another code page than the rest (a DOS archive with a recipe from
// Windows): each part, from one offset of `starts` to the next, is weighed
// on its own and converted whole from the code page that fits it, so that no
// recipe reads half in one and half in the other. `tie` decides a part that
// fits both equally (most often one without a character beyond ASCII).
std::string convert_parts_to_windows1252(std::string_view bytes, const std::vector<std::size_t>& starts,
                                         TextEncoding tie);

// The bytes as Windows-1252 text; a byte-order mark is dropped. Characters
// with no Windows-1252 form become their nearest plain form (letters lose
// their accents, Greek and Cyrillic are spelt in Latin letters, box lines
// become - | +); only characters with no such form become '?'.
std::string convert_to_windows1252(std::string_view bytes, TextEncoding from);
// Whether convert_to_windows1252 would give the bytes back unchanged.
bool converts_unchanged(std::string_view bytes, TextEncoding from);

// Appends one Unicode character in Windows-1252, or its nearest plain form.
void append_windows1252(std::string& out, char32_t cp);

} // namespace sap
