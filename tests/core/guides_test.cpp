/*
 * Tests the rich text reader and writer used for guides, the guide list file, the mapping from
 * guide entries to file names, and picking a media name out of guide text. Rich text is checked
 * three ways: writing a document and reading it back, reading snippets in forms word processors
 * produce, and reading every guide shipped under SAPORIA_DATA.
 */
#include "viewing/guides.hpp"
#include "viewing/rich_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_util.hpp"

using namespace sap;

using sap::test::slurp;

namespace {

rtf::Document sample_document() {
    rtf::Document d;
    d.fonts = {"Arial", "Times New Roman"};
    // Colour 0 is an empty entry, so a run's colour 1 picks the first real colour, as in an RTF
    // colour table.
    d.colours = {{}, {128, 0, 0}, {0, 96, 0}};
    rtf::Paragraph title;
    title.align = rtf::Align::centre;
    // The title's braces and backslash must be escaped on writing to survive the round trip.
    // half_points 36 matches RTF's \fs36.
    rtf::append(title, "Caf\xE9 {notes} \\ more", {.bold = true, .half_points = 36, .colour = 1});
    rtf::Paragraph table;
    table.tab_stops = {2880, 5040};
    table.left_indent = 5040;
    // Indents and tab stops use the same numbers \li and \fi carry. The first indent of -5040
    // brings the first line back to the left margin.
    table.first_indent = -5040;
    rtf::append(table, "Flour\t1 cup\t", {});
    rtf::append(table, "sifted", {.italic = true, .underline = true, .font = 1, .colour = 2});
    rtf::Paragraph right;
    right.align = rtf::Align::right;
    d.paragraphs = {title, table, right, {}};
    return d;
}

} // namespace

TEST(RichText, WriteThenReadGivesTheSameDocument) {
    const rtf::Document d = sample_document();
    const std::string bytes = rtf::write(d);
    auto back = rtf::read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    // Writing the read document gives the same bytes again. plain_text joins paragraphs with line
    // feeds, so the two paragraphs without runs give the line ends after "sifted".
    EXPECT_EQ(rtf::write(*back), bytes);
    EXPECT_EQ(rtf::plain_text(*back), "Caf\xE9 {notes} \\ more\nFlour\t1 cup\tsifted\n\n");
}

TEST(RichText, ReadsWhatWordProcessorsWrite) {
    struct Row {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Row rows[] = {
        {"plain paragraphs", "{\\rtf1 one\\par two}", "one\ntwo"},
        {"line ends in the file are not text", "{\\rtf1 on\r\ne\\par\r\n}", "one"},
        {"hex escapes", "{\\rtf1 cr\\'e8me br\\'FBl\\'e9e}", "cr\xE8me br\xFBl\xE9" "e"},
        {"unicode with its fallback", "{\\rtf1 na\\u239?ve \\uc2\\u8212\\'97-x}", "na\xEFve \x97x"},
        {"unicode written negative", "{\\rtf1 \\u-3913?}", "?"},
        {"a control symbol ends a word", "{\\rtf1 a\\~b\\_c\\{\\}}", "a\xA0" "b-c{}"},
        {"skipped destinations", "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator W;}x}", "x"},
        {"pictures are passed over", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab"},
        {"table rows as tab-separated lines",
         "{\\rtf1\\trowd\\cellx100\\cellx200 \\intbl Egg\\cell 50 g\\cell\\row\\trowd\\intbl Milk\\cell 1 cup\\cell\\row}",
         "Egg\t50 g\nMilk\t1 cup"},
        {"text after the closing brace is ignored", "{\\rtf1 in} out", "in"},
        {"missing closing braces", "{\\rtf1{\\b bold", "bold"},
        {"extra closing braces", "{\\rtf1 a}}}}", "a"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 a\\u99999999999999 ?b\\tx-99999999999}", "a?b"},
        {"binary data is skipped", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
        {"empty document", "{\\rtf1}\r\n", ""},
    };
    for (const Row& r : rows) {
        auto d = rtf::read(r.rtf);
        ASSERT_TRUE(d) << r.name;
        EXPECT_EQ(rtf::plain_text(*d), r.text) << r.name;
    }
}

TEST(RichText, ReadsStylesFontsAndColours) {
    auto d = rtf::read("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss\\fcharset0 Arial;}}"
                       "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\li720\\fi-360\\plain\\fs32\\b Big"
                       "{\\i\\cf1 red\\b0  thin} \\ul under\\ulnone\\par}");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fonts, (std::vector<std::string>{"Times", "Arial"}));
    ASSERT_EQ(d->colours.size(), 2u);
    EXPECT_EQ(d->colours[1], (rtf::Colour{255, 0, 0}));
    ASSERT_EQ(d->paragraphs.size(), 1u);
    const auto& p = d->paragraphs[0];
    EXPECT_EQ(p.align, rtf::Align::centre);
    EXPECT_EQ(std::pair(p.left_indent, p.first_indent), std::pair(720, -360));
    // \deff1 makes Arial the default font, so every run has font 1, and \cf1 is red because colour
    // 0 is the empty entry. The five runs are "Big", "red" in the group, " thin" after \b0, the
    // space after the group closes, and "under".
    ASSERT_EQ(p.runs.size(), 5u);
    EXPECT_EQ(p.runs[0].text, "Big");
    EXPECT_EQ(p.runs[0].style, (rtf::CharStyle{.bold = true, .half_points = 32, .font = 1}));
    EXPECT_EQ(p.runs[1].style, (rtf::CharStyle{.bold = true, .italic = true, .half_points = 32, .font = 1, .colour = 1}));
    EXPECT_EQ(p.runs[2].text, " thin");
    EXPECT_FALSE(p.runs[2].style.bold);
    EXPECT_EQ(p.runs[3].text, " "); // the group closed: bold again
    EXPECT_TRUE(p.runs[3].style.bold);
    EXPECT_TRUE(p.runs[4].style.underline);
}

TEST(RichText, OnlyRichTextIsRead) {
    // The bytes must begin exactly with "{\rtf": a leading space or a cut-off header is refused.
    for (const char* bytes : {"", "plain text", " {\\rtf1}", "{\\rt"}) EXPECT_FALSE(rtf::read(bytes)) << bytes;
}

TEST(RichText, EveryShippedGuideReadsAndHasText) {
    for (const BuiltinGuide& g : kBuiltinGuides) {
        auto d = rtf::read(slurp(std::string(SAPORIA_DATA) + "/guides/" + g.file));
        ASSERT_TRUE(d) << g.file;
        // Each guide must read, hold more than 1500 characters of text, and read back equal after
        // being written.
        EXPECT_GT(rtf::plain_text(*d).size(), 1500u) << g.file;
        EXPECT_EQ(rtf::read(rtf::write(*d)), d) << g.file;
    }
}

TEST(GuideList, ReadsAndWritesByteExact) {
    const std::string bytes = slurp(std::string(SAPORIA_FIXTURES) + "/guides/guides.kbx");
    const std::vector<std::string> entries = read_guide_list(bytes);
    EXPECT_EQ(entries, (std::vector<std::string>{"Grandma Pies", "Holiday Tips, Winter", "nut \"free\" cakes"}));
    EXPECT_EQ(write_guide_list(entries), bytes);
    // An empty list reads as no entries. Blank lines are dropped and surrounding quotes are taken
    // off.
    EXPECT_TRUE(read_guide_list("").empty());
    EXPECT_EQ(read_guide_list("plain\r\n\r\n\"quoted\"\r\n"), (std::vector<std::string>{"plain", "quoted"}));
}

TEST(GuideList, SortsIgnoringCase) {
    std::vector<std::string> e = {"pies", "Apple", "banana", "Cakes"};
    sort_guide_entries(e);
    EXPECT_EQ(e, (std::vector<std::string>{"Apple", "banana", "Cakes", "pies"}));
}

TEST(GuideNames, EntriesAndTypedNamesBecomeFilesInTheProgramDir) {
    struct Row {
        std::string text;
        std::optional<std::string> opened, created;
    };
    // Opening lowercases the entry and turns spaces into underscores, keeping outer spaces;
    // creating trims it and keeps its case. ".rtf" is added when missing, yet "artrtf" opens as it
    // stands. A slash refuses both, and a blank entry can be opened but not created.
    const Row rows[] = {
        {"Grandma Pies", "grandma_pies.rtf", "Grandma_Pies.rtf"},
        {"  Holiday Tips ", "__holiday_tips_.rtf", "Holiday_Tips.rtf"},
        {"Notes.RTF", "notes.rtf", "Notes.RTF"},
        {"artrtf", "artrtf", "artrtf.rtf"},
        {"../../etc/passwd", std::nullopt, std::nullopt},
        {"a/b", std::nullopt, std::nullopt},
        {"   ", "___.rtf", std::nullopt},
        {"", ".rtf", std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(guide_file_for_entry(r.text), r.opened) << r.text;
        EXPECT_EQ(new_guide_file_name(r.text), r.created) << r.text;
    }
    EXPECT_EQ(trimmed_guide_name("  Grandma Pies "), "Grandma Pies");
    EXPECT_EQ(entry_for_imported_file("Holiday_Tips.rtf"), "Holiday Tips");
    EXPECT_TRUE(is_guide_file_name("A.RTF"));
    EXPECT_FALSE(is_guide_file_name("clip.wav"));
}

TEST(GuideNames, FileNamesMatchIgnoringCase) {
    sap::test::TempDir dir;
    const std::string& d = dir.path();
    std::ofstream(d + "Grandma_Pies.rtf") << "x";
    // An existing file is found whatever its case. With no match, the path is built from the name
    // as asked.
    EXPECT_EQ(find_guide_path(d, "grandma_pies.rtf"), d + "Grandma_Pies.rtf");
    EXPECT_EQ(find_guide_path(d, "other.rtf"), d + "other.rtf");
}

TEST(GuideMedia, DoubleClickPicksTheNameBetweenTheSigns) {
    const std::string text = "Listen: <intro.wav> now. <a/b.wav> <open";
    struct Row {
        std::size_t caret;
        std::optional<std::string> name;
    };
    const Row rows[] = {
        {0, std::nullopt},
        {10, "intro.wav"},  // inside the name
        {19, "intro.wav"},  // just after the ">"
        {8, std::nullopt},  // a space before the caret
        {30, std::nullopt}, // a name leading out of the folder
        {40, std::nullopt}, // no closing sign
        {22, std::nullopt}, // in "now", after a name's ">"
        {3, std::nullopt},  // no "<" before: from the start of the text is no name
    };
    for (const Row& r : rows) EXPECT_EQ(media_link_at(text, r.caret), r.name) << r.caret;
    // A caret right after the closing ">" still picks the name. A name may begin at the start of
    // the text when no space lies before the ">", and a line break ends the search.
    EXPECT_EQ(media_link_at("<a.avi>", 7), "a.avi");
    EXPECT_EQ(media_link_at("clip.wav> at the start", 2), "clip.wav");
    EXPECT_EQ(media_link_at("<one\ntwo.wav>", 7), std::nullopt);
}
