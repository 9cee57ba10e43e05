#pragma once
// The rich text of the cooking guides: a small document model and the part of
// the RTF format that guides use (paragraphs with alignment, indents and tab stops;
// bold, italic, underline, font sizes, font names and colours; tables, read as
// tab-separated lines). Text is held as Windows-1252 bytes; a tab is '\t'.
// Everything else a word processor may write (pictures, headers, style sheets,
// fields, document information) is passed over when read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sap::rtf {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

struct CharStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int half_points = 24; // font size in half points, as RTF counts it
    int font = 0;         // index into Document::fonts
    int colour = 0;       // index into Document::colours; 0 is the text's default colour
    bool operator==(const CharStyle&) const = default;
};

struct Run {
    std::string text;
    CharStyle style;
    bool operator==(const Run&) const = default;
};

enum class Align { left, centre, right, justify };

struct Paragraph {
    std::vector<Run> runs;
    Align align = Align::left;
    std::vector<int> tab_stops; // twips from the left margin, ascending
    int left_indent = 0;        // twips: where every line but the first starts
    int first_indent = 0;       // twips, added to left_indent for the first line (negative: a hanging indent)
    bool operator==(const Paragraph&) const = default;
};

struct Document {
    std::vector<std::string> fonts;  // font names; empty means the reader's default font
    std::vector<Colour> colours;     // entry 0 stands for the default colour
    std::vector<Paragraph> paragraphs;
    bool operator==(const Document&) const = default;
};

// Empty when the bytes are not rich text (they must open with "{\rtf").
// Anything after that is read as well as it goes: unbalanced braces, unknown
// words and huge numbers never fail, they only lose what cannot be made out.
std::optional<Document> read(std::string_view bytes);

// The document as RTF, CR LF after every paragraph. Reading the result gives
// back the same document once neighbouring runs of one style are joined and
// empty runs dropped, which is how read() returns them.
std::string write(const Document& doc);

// The plain text, paragraphs joined by "\n".
std::string plain_text(const Document& doc);

// The font index for a name, added to the table when new.
int font_index(Document& doc, std::string_view name);
// The colour index for a colour, added to the table when new; entry 0 (the
// default colour) is made first when the table is empty.
int colour_index(Document& doc, Colour c);

// Appends text to a paragraph, joining it to the last run when the style is the same.
void append(Paragraph& p, std::string_view text, const CharStyle& style);

} // namespace sap::rtf
