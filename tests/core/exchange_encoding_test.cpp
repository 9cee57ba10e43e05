/*
 * Tests the text-encoding layer of the import. detect_text_encoding chooses an encoding for raw
 * bytes; it can be told to prefer code page 437 and can report whether the text was plain ASCII.
 * convert_to_windows1252 turns bytes from any of these encodings into Windows-1252 text, and
 * converts_unchanged tells when the import may take the bytes over untouched. Each test runs a
 * table of cases in a loop. A last test bounds how much the conversion output can grow over all
 * 256 byte values.
 */
#include <gtest/gtest.h>

#include "exchange/encoding.hpp"

namespace sap {
namespace {

TEST(ImportEncoding, Detection) {
    struct Case {
        std::string bytes;
        bool prefer_cp437;
        TextEncoding found;
    };
    // The cases are byte-order marks, UTF-16 without a mark (every second byte zero), valid UTF-8
    // that tolerates one stray byte, and single-byte text whose bytes decide between Windows-1252
    // and code page 437. Strings holding NULs are built with an explicit length, because a plain
    // literal would end at the first NUL. The last case is the only one with prefer_cp437 set.
    const Case cases[] = {
        {"\xEF\xBB\xBFplain", false, TextEncoding::Utf8WithBom},
        {std::string("\xFF\xFE" "A\0B\0", 6), false, TextEncoding::Utf16LE},
        {std::string("\xFE\xFF\0A\0B", 6), false, TextEncoding::Utf16BE},
        {std::string("a\0b\0c\0d\0e\0", 10), false, TextEncoding::Utf16LE},
        {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e", false, TextEncoding::Utf8},
        {"\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8\xC3\xA8 \xE9", false, TextEncoding::Utf8}, // a stray byte
        {"plain text", false, TextEncoding::Windows1252},
        {"Cr\xE8me br\xFBl\xE9" "e \x93" "cold\x94", false, TextEncoding::Windows1252},
        {"Bake at 350\xB0 for 1\xBD hours", false, TextEncoding::Windows1252},
        {"Bake at 350\xF8 for 1\xAB hours; saut\x82 the onions", false, TextEncoding::Cp437},
        {"na\xEFve", false, TextEncoding::Windows1252},
        {"\xFF\xFF", true, TextEncoding::Cp437},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detect_text_encoding(c.bytes, c.prefer_cp437), c.found) << c.bytes;
        // The flag starts at true, so only the non-plain cases prove that the function writes it.
        bool plain_ascii = true;
        EXPECT_EQ(detect_text_encoding(c.bytes, c.prefer_cp437, &plain_ascii), c.found) << c.bytes;
        // Only text with no byte above 0x7F and no byte-order mark or UTF-16 is plain.
        EXPECT_EQ(plain_ascii, c.bytes == "plain text") << c.bytes;
    }
}

TEST(ImportEncoding, ConversionToWindows1252) {
    struct Case {
        std::string bytes;
        TextEncoding from;
        std::string text;
    };
    // Each case pairs the source bytes with the Windows-1252 text expected. Where they differ,
    // multi-byte sequences collapse to single bytes, get an ASCII spelling, or become '?'. A
    // UTF-16 pair of code units yields a single '?'.
    const Case cases[] = {
        {"Cr\xC3\xA8me \xC2\xBD cup", TextEncoding::Utf8, "Cr\xE8me \xBD cup"},
        {"\xEF\xBB\xBF\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 \xE2\x82\xAC" "5", TextEncoding::Utf8WithBom,
         "\x93quoted\x94 \x97 \x80" "5"},
        {"\xE2\x85\x93 cup, \xE2\x85\x9B tsp", TextEncoding::Utf8, "1/3 cup, 1/8 tsp"},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA, Dvo\xC5\x99\xC3\xA1k", TextEncoding::Utf8, "L\xF3" "dz, Dvor\xE1k"},
        {"e\xCC\x81t\xC3\xA9", TextEncoding::Utf8, "\xE9t\xE9"},
        {"\xCF\x83\xCE\xB1\xCE\xBB\xCE\xAC\xCF\x84\xCE\xB1 \xD0\xB1\xD0\xBE\xD1\x80\xD1\x89", TextEncoding::Utf8,
         "salata borshch"},
        {"\xE2\x94\x80\xE2\x94\x82\xE2\x94\x8C \xE2\x80\x8B|\xEF\xBC\xA1", TextEncoding::Utf8, "-|+ |A"},
        {"\xF0\x9F\x98\x80 \xE4\xB8\xAD", TextEncoding::Utf8, "? ?"},
        {std::string("\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDE", 10), TextEncoding::Utf16LE, "A\xE9?"},
        {std::string("\xFE\xFF\x01\x41", 4), TextEncoding::Utf16BE, "L"},
        {"saut\x82 350\xF8 1\xAB \xC4\xC4 \xFF", TextEncoding::Cp437, "saut\xE9 350\xB0 1\xBD -- \xA0"},
        {"saut\xE9" "ed at 350\xB0", TextEncoding::Cp437, "saut\xE9" "ed at 350\xB0"},
        {"gr\x81n \x80", TextEncoding::Windows1252, "gr\xFCn \x80"},
        {"a line of plain text long enough to be read in words \x81 then more", TextEncoding::Windows1252,
         "a line of plain text long enough to be read in words \xFC then more"},
        {"12 oz. cr\xE8" "me fra\xEE" "che, 2 \x93" "large\x94 eggs", TextEncoding::Windows1252,
         "12 oz. cr\xE8" "me fra\xEE" "che, 2 \x93" "large\x94 eggs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert_to_windows1252(c.bytes, c.from), c.text) << c.bytes;
        // The import takes the bytes over as they are exactly when nothing would change.
        EXPECT_EQ(converts_unchanged(c.bytes, c.from), c.from == TextEncoding::Windows1252 && c.bytes == c.text)
            << c.bytes;
    }
}

// Every byte value is fed through every encoding. The output may not exceed four bytes per input
// byte, whatever the bytes mean.
TEST(ImportEncoding, AnyBytesConvertWithoutGrowingWildly) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (TextEncoding e : {TextEncoding::Windows1252, TextEncoding::Cp437, TextEncoding::Utf8, TextEncoding::Utf8WithBom,
                           TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        std::string out = convert_to_windows1252(all, e);
        EXPECT_LE(out.size(), all.size() * 4) << text_encoding_name(e);
    }
}

} // namespace
} // namespace sap
