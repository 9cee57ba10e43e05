/*
 * Tests the recipe print engine by drawing onto a RecordingSurface, which logs every text,
 * picture, page break and document end with its position, so layouts can be checked in twips (1440
 * to the inch). Rig builds a RecipePrinter over corrected default settings, with output marked as
 * going to the printer, and section_lines reads a section back by its heading. Every test builds
 * its own Rig, so settings changed in one case never reach another. The same file also checks the
 * number-formatting helpers and the bytes PdfSurface writes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "book_fixture.hpp"
#include "printing/font_widths.hpp"
#include "printing/number_format.hpp"
#include "printing/pdf_surface.hpp"
#include "printing/print_engine.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"

using namespace sap;
using namespace sap::test;

namespace {

// Default settings with the printing corrections applied and nutrition printing switched off
// (option 0), so layouts carry no nutrition blocks; the nutrition tests switch it back on.
Settings print_settings() {
    Settings s = make_default_settings("/tmp/");
    apply_settings_corrections(s); // right margin 7.5, top 0.1, page length 11
    s.nutrition_print_option = 0;
    return s;
}

// Ingredient lines hold amount, unit and description separated by TABs. The name is padded to 40
// characters, and the default directions are two short sentences that the wrap test expects on two
// lines.
CurrentRecipe pie(const std::string& directions = "Mix well. Bake") {
    CurrentRecipe r;
    r.current_record = 1;
    r.name = pad_to("APPLE PIE", 40);
    r.category = "DESSERT";
    r.subcategory = "PIES";
    r.serves = "8";
    r.ingredients[0] = "6\tcup\tapples, peeled and sliced";
    r.ingredients[1] = "3/4\tcup\tsugar";
    r.ingredients[2] = "2\tTbsp\tflour";
    r.ingredient_count = 3;
    r.directions = directions;
    return r;
}

// printer is built from settings and prompter, which are declared above it. Tests change
// rig.settings after construction and expect the change to show, so they rely on the printer
// reading this same Settings object.
struct Rig {
    Settings settings = print_settings();
    ScriptedPrompter prompter;
    RecordingSurface surface;
    RecipePrinter printer{settings, prompter, "/nonexistent/"};
    // Marks the output as a printer job, which the tests see as an EndDocument at the end; preview
    // mode instead leaves the document open.
    Rig() { printer.state.to_printer = true; }
    void print(const CurrentRecipe& r) { printer.print_recipe(&surface, r); }
};

// The lines after the header's closing separator, up to the next separator.
std::vector<std::string> section_lines(const RecordingSurface& s, const std::string& after) {
    std::vector<std::string> out;
    auto lines = s.lines();
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != after) ++i;
    // ++i skips the heading itself, and collecting stops at the first line holding "****", which
    // is the section's closing separator.
    for (++i; i < lines.size() && lines[i].find("****") == std::string::npos; ++i) out.push_back(lines[i]);
    return out;
}

} // namespace

// In a pattern, "#" is an optional digit and "0" a required one. For 0.25, "###.000" therefore
// gives ".250" while "#0.000" gives "0.250". Rounding is to the pattern's last place: 249.5 gives
// "250", and 2.675 gives "2.68" even though the double is stored just below 2.675.
TEST(PrintNumbers, NumericItemsAndPatterns) {
    EXPECT_EQ(numeric_item(3), " 3 ");
    EXPECT_EQ(numeric_item(-2), "-2 ");
    EXPECT_EQ(numeric_item(2.5), " 2.5 ");
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {3.14159, "##0.0", "3.1"},  {0.25, "###.000", ".250"}, {0.25, "#0.000", "0.250"}, {249.5, "####0", "250"},
        {36, "##0.00", "36.00"},    {-1, "####0", "-1"},       {0.04, "####0", "0"},      {1234.5678, "###0.000", "1234.568"},
        {0.05, "##0.0", "0.1"},     {2.675, "##0.00", "2.68"},
        // Decimals past the last "0" only when significant; the point stays.
        {2.5, "##0.0##", "2.5"},    {0, "##0.0##", "0.0"},     {1.2345, "##0.0##", "1.235"}, {0, "##.##", "."},
        {1.25, "##.##", "1.25"},    {0.1, "###.###", ".1"},
    };
    // Streaming the value and pattern names the failing case in the report.
    for (const auto& c : cases) EXPECT_EQ(format_pattern(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    // A numeric serves value is padded like a number, and free text is passed through unchanged.
    EXPECT_EQ(servings_item("4"), " 4 ");
    EXPECT_EQ(servings_item("a few"), "a few");
    EXPECT_EQ(copy_counter_text(2, 3), "Printing copy 2 of 3");
}

TEST(PrintEngine, StandardHeaderGeometry) {
    Rig rig;
    rig.print(pie());
    auto* name = rig.surface.find("APPLE PIE");
    auto* cat = rig.surface.find("DESSERT");
    auto* serves = rig.surface.find("Serves:  8 ");
    auto* sub = rig.surface.find("(PIES)");
    ASSERT_TRUE(name && cat && serves && sub);
    EXPECT_EQ(name->x, 144);
    EXPECT_DOUBLE_EQ(cat->x, 6480);
    EXPECT_DOUBLE_EQ(serves->x, 9180);
    EXPECT_DOUBLE_EQ(sub->x, 6480);
    // Two separators from y = 137, then the blank line, the sub-category line and the name.
    auto texts = rig.surface.texts();
    ASSERT_GE(texts.size(), 2u);
    // The first drawn item is the opening separator.
    EXPECT_EQ(rig.surface.drawn[0].y, 137);
    EXPECT_EQ(texts[0], std::string(89, '*')); // 89 x 120 is the first width past 10656
    // Each line advances 240 twips, so the sub-category lands at 137 + 720 = 857 and the name one
    // line further down, at 1097.
    EXPECT_EQ(sub->y, 137 + 3 * 240);
    EXPECT_EQ(name->y, 137 + 4 * 240);
    // One recipe on paper is one job: a single EndDocument and no page break.
    EXPECT_EQ(rig.surface.count(Drawn::EndDocument), 1);
    EXPECT_EQ(rig.surface.count(Drawn::NewPage), 0);
}

// The line's length depends on the surface's widths, not on the character: an empty separator, "*"
// and "-" all give 89 characters.
TEST(PrintEngine, SeparatorLineAlwaysEnds) {
    for (std::string c : {"", "*", "-"}) {
        Rig rig;
        rig.settings.separator_char = c;
        EXPECT_EQ(rig.printer.make_separator_line(rig.surface).size(), 89u) << "[" << c << "]";
    }
    // A character that measures nothing stops after one repetition.
    class ZeroWidth : public RecordingSurface {
    protected:
        // With every width 0, no repetition count ever reaches the line width, so the engine has
        // to stop on its own rather than loop.
        double measure(std::string_view) override { return 0; }
    } zero;
    Rig rig;
    EXPECT_EQ(rig.printer.make_separator_line(zero), "*");
}

TEST(PrintEngine, IngredientLayouts) {
    struct Case {
        const char* what;
        int format, two_column, lines;
        std::vector<std::string> expected; // the section's lines
    } cases[] = {
        {"normal one column", 0, 0, 3,
         {"6       cup     apples, peeled and sliced", "3/4     cup     sugar", "2       Tbsp    flour"}},
        {"two columns, odd count", 0, 1, 5,
         {"6       cup     apples, peeled and sliced 3/4     cup     sugar",
          "2       Tbsp    flour 1       tsp     cinnamon", "1/4     tsp     nutmeg"}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.settings.print_format = static_cast<std::int16_t>(c.format);
        rig.settings.two_column_ingredients = static_cast<std::int16_t>(c.two_column);
        CurrentRecipe r = pie();
        r.ingredients[3] = "1\ttsp\tcinnamon";
        r.ingredients[4] = "1/4\ttsp\tnutmeg";
        r.ingredient_count = c.lines;
        rig.print(r);
        std::vector<std::string> got;
        for (auto& l : section_lines(rig.surface, "Ingredients:")) {
            std::string t = trim_trailing_spaces(l);
            // Drops the blank lines the layout leaves between ingredient rows.
            if (!t.empty()) got.push_back(t);
        }
        // Collapse the padding runs the positioned fields leave in the joined text.
        EXPECT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < std::min(got.size(), c.expected.size()); ++i) {
            // Collapses runs of spaces to one, so the TAB-expanded fields and the column padding
            // compare word by word.
            auto squeeze = [](std::string s) {
                std::string o;
                for (char ch : s)
                    if (ch != ' ' || o.empty() || o.back() != ' ') o += ch;
                return o;
            };
            EXPECT_EQ(squeeze(got[i]), squeeze(c.expected[i])) << c.what;
        }
    }
}

// Print format 1 is the index layout.
TEST(PrintEngine, IndexFormatLeavesOutHeadingsAndSeparators) {
    Rig rig;
    rig.settings.print_format = 1;
    rig.print(pie());
    EXPECT_EQ(rig.surface.find("Ingredients:"), nullptr);
    EXPECT_EQ(rig.surface.find("Directions:"), nullptr);
    for (const auto& t : rig.surface.texts()) EXPECT_EQ(t.find("***"), std::string::npos) << t;
    // Exactly one empty line between the header's last line and the first ingredient.
    auto* serves = rig.surface.find("Serves:  8 ");
    auto* first = rig.surface.find("6       ");
    ASSERT_TRUE(serves && first);
    EXPECT_EQ(first->y - serves->y, 3 * 240); // the header's blank line, then the section's one
}

TEST(PrintEngine, DescriptionIsCutAtTheRightMargin) {
    Rig rig;
    rig.settings.right_margin = 4; // 5760 twips; descriptions start at 144 + 1584
    CurrentRecipe r = pie();
    // A 50-character description that cannot fit before a 4-inch margin.
    r.ingredients[0] = "1\tcup\t" + std::string(50, 'x');
    rig.print(r);
    int xs = 0;
    double last = 0;
    // Counts the texts that are a single "x", since near the margin the description is drawn one
    // character at a time.
    for (const auto& d : rig.surface.drawn)
        if (d.kind == Drawn::Text && d.text == "x") {
            ++xs;
            last = d.x;
        }
    EXPECT_EQ(xs, 34); // (5760 - 1728) / 120 = 33.6: characters start while x < 5760
    EXPECT_LT(last, 5760);
}

// strip_crlf 1 turns a CR LF pair into a space, joining the paragraphs; with 0 each pair ends its
// line. A blank paragraph prints as a single space.
TEST(PrintEngine, DirectionsWordWrap) {
    struct Case {
        const char* what;
        std::string text;
        int strip;
        std::vector<std::string> lines;
    } cases[] = {
        {"last word on its own", "Mix well. Bake", 0, {"Mix well. ", "Bake"}},
        {"paragraph end", "Stir.\r\nBake it.", 0, {"Stir.", "Bake it."}},
        {"strip CR LF", "Stir\r\nwell.", 1, {"Stir well."}},
        {"lone CR keeps the next character", "Stir.\rBake.", 0, {"Stir.", "Bake."}},
        {"lone LF ends the line", "Stir.\nBake.", 0, {"Stir.", "Bake."}},
        {"blank paragraph", "A.\r\n\r\nB.", 0, {"A.", " ", "B."}},
        {"wrap at the margin", std::string(60, 'a') + " " + std::string(40, 'b') + ".", 0,
         {std::string(60, 'a') + " ", std::string(40, 'b') + "."}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.settings.strip_crlf = static_cast<std::int16_t>(c.strip);
        rig.print(pie(c.text));
        auto got = section_lines(rig.surface, "Directions:");
        while (!got.empty() && got.front().empty()) got.erase(got.begin());
        EXPECT_EQ(got, c.lines) << c.what;
        // No drawn text may carry a CR or LF in any case.
        for (const auto& t : rig.surface.texts())
            EXPECT_EQ(t.find_first_of("\r\n"), std::string::npos) << c.what;
    }
}

// A 4-inch page forces the 40 paragraphs across several pages.
TEST(PrintEngine, LongDirectionsBreakPagesAndRepeatTheHeader) {
    Rig rig;
    rig.settings.page_length = 4;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Paragraph " + std::to_string(i) + ".\r\n";
    rig.printer.state.copies = 2;
    rig.print(pie(text));
    // One more page than there are page breaks.
    int pages = rig.surface.count(Drawn::NewPage) + 1;
    EXPECT_GE(pages, 4);
    EXPECT_EQ(rig.surface.count_text("APPLE PIE"), pages);        // the header on every page
    EXPECT_EQ(rig.surface.count_text("Directions:"), pages);      // and the heading again
    EXPECT_EQ(rig.surface.count_text("Paragraph 39."), 2);        // nothing lost, both copies
    EXPECT_EQ(rig.surface.count(Drawn::EndDocument), 1);
    for (const auto& d : rig.surface.drawn) {
        if (d.kind == Drawn::Text) {
            EXPECT_LE(d.y / 1370, 4 - 0.1 - 0.4 + 0.5) << d.text;
        }
    }

    // With header_first_page_only set, the name prints once however many pages follow.
    Rig first_only;
    first_only.settings.page_length = 4;
    first_only.settings.header_first_page_only = 1;
    first_only.print(pie(text));
    EXPECT_EQ(first_only.surface.count_text("APPLE PIE"), 1);
}

// With flags 0 and 3 copies, the only breaks are the 2 between copies. With flags 2 and 2 copies
// there are 4 breaks and one picture per copy, and each picture's page repeats the name, so the
// name appears copies plus pictures times.
TEST(PrintEngine, CopiesAndLastPagePictures) {
    Book book;
    int r = book.add("APPLE PIE", {"1\tcup\tsugar"});
    // An empty file is enough for the picture file to exist.
    spit(book.dir / "pie.jpg", "");
    PictureRecord pic = PictureRecord::defaults();
    pic.picture_file = pad_to("pie.jpg", 12);
    pic.picture_flags = 2;
    pic.print_size = 3040;
    book.book.write_picture(r, pic);

    struct Case {
        int flags, copies;
        int new_pages, pictures;
    } cases[] = {{0, 3, 2, 0}, {2, 2, 4, 2}};
    for (const auto& c : cases) {
        // The picture record is rewritten for each case before the recipe is read and printed.
        pic.picture_flags = static_cast<std::int16_t>(c.flags);
        book.book.write_picture(r, pic);
        Settings s = print_settings();
        ScriptedPrompter prompter;
        RecordingSurface surface;
        RecipePrinter printer(s, prompter, book.dir.path());
        printer.book = &book.book;
        printer.state.to_printer = true;
        printer.state.copies = c.copies;
        book.store.read_recipe(r);
        printer.print_recipe(&surface, book.store.current);
        EXPECT_EQ(surface.count(Drawn::NewPage), c.new_pages) << c.flags;
        EXPECT_EQ(surface.count(Drawn::Picture), c.pictures) << c.flags;
        EXPECT_EQ(surface.count(Drawn::EndDocument), 1);
        EXPECT_EQ(surface.count_text("APPLE PIE"), c.copies + c.pictures);
    }
}

// In a cookbook run each recipe ends with a page break and no EndDocument, so the caller ends the
// document. The page number goes from 1 to 3 over two recipes, and "Page  2" sits near the centre
// of the 10656-twip line.
TEST(PrintEngine, CookbookRunNumbersPagesWithoutEndingTheDocument) {
    Rig rig;
    rig.printer.state.cookbook_print = true;
    rig.printer.state.page_number = 1;
    rig.print(pie());
    rig.print(pie());
    EXPECT_EQ(rig.surface.count(Drawn::EndDocument), 0);
    EXPECT_EQ(rig.surface.count(Drawn::NewPage), 2);
    auto* p2 = rig.surface.find("Page  2 ");
    ASSERT_NE(p2, nullptr);
    EXPECT_NEAR(p2->x, 10656.0 / 2 - 276 + 144, 0.01);
    EXPECT_EQ(rig.printer.state.page_number, 3);

    // Pages whose header is suppressed still count, but show no number.
    Rig first_only;
    first_only.settings.page_length = 4;
    first_only.settings.header_first_page_only = 1;
    first_only.printer.state.cookbook_print = true;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Paragraph " + std::to_string(i) + ".\r\n";
    first_only.print(pie(text));
    const int pages = first_only.surface.count(Drawn::NewPage);
    EXPECT_GE(pages, 3);
    // Every page counts toward the page number, including pages whose header is suppressed.
    EXPECT_EQ(first_only.printer.state.page_number, pages + 1);
    EXPECT_NE(first_only.surface.find("Page  1 "), nullptr);
    EXPECT_EQ(first_only.surface.find("Page  2 "), nullptr);
}

// paper_option 1 pauses at each sheet. The first pause gets the case's answer and any second pause
// gets Cancel, so an Ok run stops at its second sheet, having printed the header twice.
TEST(PrintEngine, SingleSheetPauses) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "Paragraph " + std::to_string(i) + ".\r\n";
    for (Answer a : {Answer::Ok, Answer::Cancel}) {
        Rig rig;
        rig.settings.page_length = 4;
        rig.settings.paper_option = 1;
        rig.prompter.will_answer(kSingleSheetTitle, a);
        rig.prompter.will_answer(kSingleSheetTitle, Answer::Cancel);
        rig.print(pie(text));
        auto asked = rig.prompter.titled(kSingleSheetTitle);
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, kSingleSheetText);
        EXPECT_EQ(asked[0].buttons, Buttons::OkCancel);
        // Each pause ends the sheet's job; Cancel ends the directions there,
        // the rest of the recipe (the closing separators) still prints.
        EXPECT_EQ(rig.surface.count(Drawn::EndDocument), static_cast<int>(asked.size()) + 1);
        EXPECT_EQ(asked.size(), a == Answer::Ok ? 2u : 1u);
        EXPECT_EQ(rig.surface.count_text("APPLE PIE"), a == Answer::Ok ? 2 : 1);
        EXPECT_EQ(rig.surface.count_text("Paragraph 39."), 0);
    }
}

// The surface fails every picture. Each failure still records a Picture and asks one prompt with
// kPictureErrorText, and printing goes on to the directions.
TEST(PrintEngine, PictureErrorsAreReportedAndPrintingGoesOn) {
    Book book;
    int r = book.add("APPLE PIE", {"1\tcup\tsugar"}, "", "", false, "Bake.");
    spit(book.dir / "pie.jpg", "");
    PictureRecord pic = PictureRecord::defaults();
    pic.picture_file = pad_to("pie.jpg", 12);
    pic.picture_flags = 4 + 16; // thumbnail and directions picture
    pic.thumb_size = 1212;
    pic.thumb_position = 6760;
    pic.directions_picture_size = 2020;
    book.book.write_picture(r, pic);
    Settings s = print_settings();
    ScriptedPrompter prompter;
    RecordingSurface surface;
    surface.pictures_fail = true;
    RecipePrinter printer(s, prompter, book.dir.path());
    printer.book = &book.book;
    printer.state.to_printer = true;
    book.store.read_recipe(r);
    printer.print_recipe(&surface, book.store.current);
    ASSERT_EQ(surface.count(Drawn::Picture), 2);
    EXPECT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].text, kPictureErrorText);
    const Drawn* thumb = nullptr;
    for (const auto& d : surface.drawn)
        if (d.kind == Drawn::Picture && d.y != printer.state.directions_y) thumb = &d;
    ASSERT_NE(thumb, nullptr);
    EXPECT_DOUBLE_EQ(thumb->x, 6.7 * 1440);
    EXPECT_DOUBLE_EQ(thumb->y, 6.0 * 1440);
    EXPECT_TRUE(surface.find("Bake.") != nullptr);
}

// Header item 0 (the name) is not centred and is placed 1.5 inches (2160 twips) past the left
// offset. The category stays centred: the 7 characters of "DESSERT" at 120 twips each are halved
// off the line's centre, then floored.
TEST(PrintEngine, CustomHeaderPlacesItems) {
    Rig rig;
    rig.settings.use_custom_header = 1;
    rig.settings.header_item_center[0] = 0;
    rig.settings.header_item_pos[0] = 1.5f;
    rig.print(pie());
    auto* name = rig.surface.find("APPLE PIE");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->x, 144 + 2160);
    auto* cat = rig.surface.find("DESSERT");
    ASSERT_NE(cat, nullptr);
    EXPECT_DOUBLE_EQ(cat->x, std::floor(10656.0 / 2 - 7 * 120 / 2.0 + 144));
}

// Preview draws everything on one page, even 80 paragraphs, with no page breaks and no document
// end.
TEST(PrintEngine, PreviewIsOnePageWithoutBreaks) {
    Rig rig;
    rig.printer.state.preview = true;
    rig.printer.state.to_printer = false;
    std::string text;
    for (int i = 0; i < 80; ++i) text += "Paragraph " + std::to_string(i) + ".\r\n";
    rig.print(pie(text));
    EXPECT_EQ(rig.surface.count(Drawn::NewPage), 0);
    EXPECT_EQ(rig.surface.count(Drawn::EndDocument), 0);
    EXPECT_EQ(rig.surface.count_text("APPLE PIE"), 1);
    EXPECT_EQ(rig.surface.drawn[0].y, 144); // the top margin in 1440 units
}

TEST(PdfSurface, StandardMetricsAndDocument) {
    struct Case {
        const char* font;
        bool bold;
        const char* text;
        double width; // 1/1000 em, from the fonts' published metrics
    } cases[] = {
        {"Arial", false, "Hello", 722 + 556 + 222 + 222 + 556},
        {"Arial", true, "Hi", 722 + 278},
        {"Times New Roman", false, "Hi", 722 + 278},
        {"Courier New", false, "anything", 8 * 600},
        {"Arial", false, "\xE9\x80", 556 + 556}, // e acute and the euro sign in Windows-1252
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(standard_text_width(standard_family_for(c.font), c.bold, false, c.text), c.width) << c.font;

    PdfSurface pdf;
    pdf.set_font({"Arial", 10, true, false, false});
    // Width 1000/1000 em at 10 points, with 20 twips to the point, gives 200 twips.
    EXPECT_DOUBLE_EQ(pdf.text_width("Hi"), (722 + 278) * 10 * 20 / 1000.0);
    pdf.write_text("a(b)\\c");
    pdf.new_page();
    pdf.write_text("page two");
    // A rule 2 inches wide and 10 twips high, an inch from the left and top:
    // PDF points from the bottom-left corner of the 792-point page.
    pdf.set_color(0x0000FF);
    pdf.fill_rect(1440, 1440, 2880, 10);
    // A zero-height rectangle draws nothing, so only one " re f" appears in the output.
    pdf.fill_rect(0, 0, 100, 0); // nothing to fill
    pdf.new_page(); // a page break right before the end adds no page
    std::string bytes = pdf.bytes();
    EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.4");
    EXPECT_NE(bytes.find("/BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding"), std::string::npos);
    EXPECT_NE(bytes.find("(a\\(b\\)\\\\c) Tj"), std::string::npos);
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
    // 0x0000FF comes out as red ("1 0 0 rg"), so the low byte is red. One inch is 72 points, and
    // the y is 792 − 72 − 0.5 = 719.5 because PDF measures from the bottom and the rule's 10 twips
    // are 0.5 points.
    EXPECT_NE(bytes.find("1 0 0 rg 72 719.5 144 0.5 re f\n"), std::string::npos);
    EXPECT_EQ(bytes.find(" re f", bytes.find(" re f") + 1), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");
}
