// The cookbook run: page numbers, page ranges, contents, index and cover on
// the recording surface; the checks and messages of the cover window.
#include <gtest/gtest.h>

#include <map>

#include "book_fixture.hpp"
#include "printing/cookbook_printer.hpp"
#include "printing/number_format.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"

using namespace sap;
using namespace sap::test;

namespace {

// Four recipes that start on pages 1, 3, 4 and 7 of a 3-inch page: a recipe of
// k ingredient lines takes the pages its line count asks for.
struct CookbookRig : Book {
    // Corrections run before the values set below, so the 3-inch page and the cover line set here
    // are what the printer gets. Nutrition printing is off, so a recipe's pages come only from its
    // ingredient lines.
    Settings settings = [] {
        Settings s = make_default_settings("/tmp/");
        apply_settings_corrections(s);
        s.nutrition_print_option = 0;
        s.page_length = 3;
        s.cover_line_text = {"MY COOKBOOK", "", "", "", ""};
        return s;
    }();
    ScriptedPrompter prompter;
    // Members are built in declaration order, so settings and prompter already exist when the
    // printer is constructed from them.
    RecipePrinter printer{settings, prompter, dir.path()};
    RecordingSurface paper, layout;
    std::vector<CookbookEntry> entries;

    explicit CookbookRig(const std::vector<int>& line_counts = {5, 1, 10, 1}) {
        const char* names[] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
        // BRAVO's category SOUP is not in book.categories below, so BRAVO is absent from the
        // index.
        const char* cats[][2] = {{"DESSERT", "PIES"}, {"SOUP", ""}, {"MAIN-DISH", ""}, {"DESSERT", ""},
                                 {"BREAD", ""}};
        book.categories = {"DESSERT", "MAIN-DISH", "PIES", "BREAD"};
        for (std::size_t i = 0; i < line_counts.size(); ++i) {
            std::vector<std::string> lines;
            for (int k = 0; k < line_counts[i]; ++k) lines.push_back("1\tcup\tflour " + std::to_string(k));
            int r = add(names[i], lines, cats[i][0], cats[i][1]);
            // Each entry pairs the list row shown for the recipe with its record number.
            entries.push_back({book.list_row(r), r});
        }
        // The printer's book is set only after all recipes are added.
        printer.book = &book;
    }
    CookbookResult run(const CookbookRun& options) {
        return print_cookbook(printer, store, entries, options, paper, layout);
    }
};

// What reached the paper, in order: "p3" for a recipe header's page number,
// "toc" and "index" for their headings, "cover" for the cover line.
std::vector<std::string> parts(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const auto& t : s.texts()) {
        // "Page  3" gives p3: substr(5) keeps the number with its padding, which trim_spaces
        // strips.
        if (t.rfind("Page  ", 0) == 0) out.push_back("p" + trim_spaces(t.substr(5)));
        else if (t == "Table Of Contents") out.push_back("toc");
        else if (t == "Recipe Index by Category") out.push_back("index");
        else if (t == "MY COOKBOOK") out.push_back("cover");
    }
    return out;
}

// A line with its runs of dots cut to one.
std::string squeezed(const std::string& line) {
    std::string out;
    // A dot is dropped when the text so far already ends in one, so ALPHA..... 1 becomes ALPHA. 1
    // and the length of the dot leader stops mattering.
    for (char c : line)
        if (!(c == '.' && !out.empty() && out.back() == '.')) out += c;
    return out;
}

// The contents or index lines that name a recipe or a category.
std::vector<std::string> listed(const RecordingSurface& s, const std::string& heading) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& line : s.lines()) {
        // Meeting either heading turns collection on only for the heading asked for. A recipe
        // header starting with *** turns it off, and separator, column-heading and page-footer
        // lines are skipped.
        if (line == "Table Of Contents" || line == "Recipe Index by Category") in = line == heading;
        else if (line.rfind("***", 0) == 0) in = false; // a recipe's header
        else if (in && line.find("---") == std::string::npos && line.find("Recipe Name") == std::string::npos &&
                 line.rfind("Page", 0) != 0)
            out.push_back(squeezed(line));
    }
    return out;
}

} // namespace

TEST(CookbookPrint, RunsPrintWhatTheirOptionsAsk) {
    // A default CookbookRun prints recipes, contents, index and cover; each copy then changes only
    // the options it tests.
    CookbookRun all, range, toc, recipes, book_order, book_range;
    range.range = book_range.range = true;
    range.from = book_range.from = 3;
    range.to = book_range.to = 5;
    toc.toc_only = true;
    recipes.recipes_only = true;
    book_order.book_order = book_range.book_order = true;
    const std::vector<std::string> seven = {"p1", "p2", "p3", "p4", "p5", "p6", "p7"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        const char* what;
        CookbookRun options;
        std::vector<std::string> paper;
        int toc_pages, index_pages;
        int end_documents;
    } cases[] = {
        {"all", all, with(seven, {"toc", "index", "cover"}), 1, 1, 2},
        // The recipes starting on 3 and 4 print, the second one to its end on 6.
        {"range 3-5", range, {"p3", "p4", "p5", "p6", "toc", "index", "cover"}, 1, 1, 2},
        {"contents, index and cover only", toc, {"toc", "index", "cover"}, 1, 1, 2},
        {"recipes only", recipes, seven, 0, 0, 1},
        {"book order", book_order, with({"cover", "toc"}, with(seven, {"index"})), 1, 1, 1},
        {"book order with a range", book_range, {"cover", "toc", "p3", "p4", "p5", "p6", "index"}, 1, 1, 1},
    };
    // Page numbers and start pages are worked out even for recipes that don't print, so every case
    // reports 1, 3, 4, 7 and seven pages. Without book order, the recipes come first and the
    // contents, index and cover follow in a second document. Book order puts the cover and
    // contents ahead of the recipes in one document.
    for (const auto& c : cases) {
        CookbookRig rig;
        CookbookResult r = rig.run(c.options);
        EXPECT_EQ(r.start_pages, (std::vector<int>{1, 3, 4, 7})) << c.what;
        EXPECT_EQ(r.recipe_pages, 7) << c.what;
        EXPECT_EQ(parts(rig.paper), c.paper) << c.what;
        EXPECT_EQ(r.toc_pages, c.toc_pages) << c.what;
        EXPECT_EQ(r.index_pages, c.index_pages) << c.what;
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(rig.paper.count(Drawn::EndDocument), c.end_documents) << c.what;
        // The contents list every recipe with its page, printed or not.
        if (c.toc_pages > 0) {
            EXPECT_EQ(listed(rig.paper, "Table Of Contents"),
                      (std::vector<std::string>{"ALPHA. 1 ", "BRAVO. 3 ", "CHARLIE. 4 ", "DELTA. 7 "}))
                << c.what;
        }
        // cookbook_print is clear when the run ends, whichever parts were printed.
        EXPECT_FALSE(rig.printer.state.cookbook_print) << c.what;
    }
}

TEST(CookbookPrint, ProgressAndCancel) {
    CookbookRig rig;
    CookbookRun range;
    range.range = true;
    range.from = 3;
    range.to = 5;
    std::vector<std::string> seen;
    CookbookHooks hooks;
    hooks.status = [&](const std::string& s) { seen.push_back(s); };
    print_cookbook(rig.printer, rig.store, rig.entries, range, rig.paper, rig.layout, hooks);
    // Recipes outside pages 3 to 5 are only formatted, so the page count still advances past them.
    // BRAVO and CHARLIE, starting on pages 3 and 4, are printed.
    EXPECT_EQ(seen, (std::vector<std::string>{"Formatting recipe  1 of  4. ", "Printing recipe  2 of  4. ",
                                              "Printing recipe  3 of  4. ", "Formatting recipe  4 of  4. ",
                                              "Printing Table of Contents", "Printing Index", "Printing Cover",
                                              "Cookbook Printing Complete"}));
    CookbookRig stopped;
    int asked = 0;
    hooks.status = {};
    // The third call to cancelled returns true. Printing stops after page 3, the result says
    // cancelled, and a single EndDocument still closes what was drawn.
    hooks.cancelled = [&] { return ++asked == 3; };
    CookbookResult r = print_cookbook(stopped.printer, stopped.store, stopped.entries, {}, stopped.paper,
                                      stopped.layout, hooks);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(parts(stopped.paper), (std::vector<std::string>{"p1", "p2", "p3"}));
    EXPECT_EQ(stopped.paper.count(Drawn::EndDocument), 1);
}

TEST(CookbookPrint, IndexListsRecipesUnderCategoryAndSubCategory) {
    CookbookRig rig({2, 2, 2, 2, 2});
    // Each entry gets its own page, 1 to 5, so an index line's number shows which recipe it is.
    print_index(rig.printer, rig.paper, rig.book, rig.entries, {1, 2, 3, 4, 5});
    // BRAVO's SOUP is not in the category list: not indexed. ALPHA is under
    // DESSERT and PIES; MAIN-DISH shows with its space.
    EXPECT_EQ(listed(rig.paper, "Recipe Index by Category"),
              (std::vector<std::string>{"DESSERT", "ALPHA. 1 ", "DELTA. 4 ", "MAIN DISH", "CHARLIE. 3 ", "PIES",
                                        "ALPHA. 1 ", "BREAD", "ECHO. 5 "}));
    // Category headings are bold and recipe lines plain. The Category/Page column heading sits at
    // three quarters of 7.5 inches, 5.625 inches or 8100 twips.
    EXPECT_TRUE(rig.paper.find("DESSERT")->font.bold);
    EXPECT_FALSE(rig.paper.find("ALPHA")->font.bold);
    EXPECT_EQ(rig.paper.find("Category/Page")->x, 7.5 * 1440 * 0.75);
}

TEST(CookbookPrint, ContentsNumberTheirPagesOnlyWhenThereAreSeveral) {
    struct Case {
        int entries;
        std::vector<std::string> footers; // "page: text"
    } cases[] = {{3, {}}, {80, {"1: Page  1 ", "2: Page  2 "}}};
    for (const auto& c : cases) {
        CookbookRig rig({1});
        rig.settings.page_length = 11;
        std::vector<CookbookEntry> entries(static_cast<std::size_t>(c.entries), rig.entries[0]);
        rig.paper.new_page(); // the recipes' pages went before: the count is the contents' own
        int pages = print_contents(rig.printer, rig.paper, entries, std::vector<int>(entries.size(), 1));
        std::vector<std::string> footers;
        for (const auto& d : rig.paper.drawn)
            if (d.kind == Drawn::Text && d.text.rfind("Page", 0) == 0)
                footers.push_back(std::to_string(d.page - 1) + ": " + d.text);
        EXPECT_EQ(footers, c.footers) << c.entries;
        EXPECT_EQ(pages, c.footers.empty() ? 1 : 2);
        if (!c.footers.empty()) {
            // 11 inches less 0.1 and 0.3 is 10.6, and at 1370 units per inch down the page that is
            // 14522.
            EXPECT_NEAR(rig.paper.drawn.back().y, (11 - 0.1 - 0.3) * 1370, 0.01) << "the last page's number at its foot";
        }
    }
}

// However many entries fill the pages, no page is left with its heading alone.
TEST(CookbookPrint, NoPageHoldsAHeadingAlone) {
    // For each count from 1 to 70 on 3-inch pages, every page of the contents and of the index
    // must list at least one ALPHA. The number of pages holding text must equal the page count
    // each printer returns.
    for (int count = 1; count <= 70; ++count) {
        CookbookRig rig({1});
        std::vector<CookbookEntry> entries(static_cast<std::size_t>(count), rig.entries[0]);
        const std::vector<int> pages(entries.size(), 1);
        RecordingSurface contents, index;
        int toc_pages = print_contents(rig.printer, contents, entries, pages);
        int index_pages = print_index(rig.printer, index, rig.book, entries, pages);
        for (const auto* s : {&contents, &index}) {
            std::map<int, int> listed_on; // page -> entries
            for (const auto& d : s->drawn)
                if (d.kind == Drawn::Text) listed_on[d.page] += d.text == "ALPHA";
            for (const auto& [page, n] : listed_on) EXPECT_GT(n, 0) << count << " entries, page " << page;
            EXPECT_EQ(static_cast<int>(listed_on.size()), s == &contents ? toc_pages : index_pages) << count;
        }
    }
}

TEST(CookbookPrint, CoverCentresBetweenTheMarginsAndSkipsAMissingPicture) {
    struct Case {
        const char* picture;
        bool drawn;
    } cases[] = {{"cover.jpg", true}, {"missing.jpg", false}};
    for (const auto& c : cases) {
        CookbookRig rig;
        // Only cover.jpg exists, so the missing.jpg case checks that an absent picture is skipped
        // and no Picture is drawn.
        spit(rig.dir / "cover.jpg", "any");
        Settings& s = rig.settings;
        s.left_margin = 0.1f;
        s.right_margin = 7.5f;
        s.cover_line_text = {"ABCD", "AT 1.5", "", "", ""};
        s.cover_line_center = {1, 0, 1, 1, 1};
        s.cover_line_xpos = {0, 1.5f, 0, 0, 0};
        s.cover_line_size = {10, 10, 10, 10, 10};
        s.cover_picture_on = 1;
        s.cover_picture_path = rig.dir.path();
        s.cover_picture_name = c.picture;
        print_cover(rig.paper, s);
        const Drawn* centred = rig.paper.find("ABCD");
        ASSERT_TRUE(centred);
        // The four-character line is 4 times 120, or 480 units wide, so its start plus 240 is its
        // middle. That middle must fall halfway between 0.1 and 7.5 inches: 3.8 times 1440 is
        // 5472. The first line's y is 3.1 inches at 1370 units per inch, 4247.
        EXPECT_NEAR(centred->x + 4 * 120 / 2.0, (0.1 + 7.5) / 2 * 1440, 0.01);
        EXPECT_NEAR(centred->y, (3.0 + 0.1) * 1370, 0.01);
        // A line whose centre flag is 0 starts at its xpos in inches times 1440.
        EXPECT_NEAR(rig.paper.find("AT 1.5")->x, 1.5 * 1440, 0.01);
        EXPECT_EQ(rig.paper.count(Drawn::Picture), c.drawn ? 1 : 0) << c.picture;
        // print_cover draws onto the surface without ending the document.
        EXPECT_EQ(rig.paper.count(Drawn::EndDocument), 0);
    }
}

TEST(CookbookPrint, RangeChecksAndMessages) {
    struct Case {
        bool range;
        const char* from;
        const char* to;
        const char* title; // "" when accepted
        CookbookRangeProblem::Focus focus;
    } cases[] = {
        {false, "", "", "", {}},
        {true, "", "5", "Required Information Missing", CookbookRangeProblem::Focus::From},
        {true, "12", "9", "Invalid Range", CookbookRangeProblem::Focus::To},
        {true, "9", "12", "", {}},
        {true, "5", "", "Invalid Range", CookbookRangeProblem::Focus::To},
    };
    // A problem is returned only when range is on. An empty From is reported as missing
    // information and focuses From; an empty To, or a To below From, is an invalid range that
    // focuses To; 9 to 12 passes.
    for (const auto& c : cases) {
        auto p = check_cookbook_range(c.range, c.from, c.to);
        // A non-empty title marks the cases where a problem is expected.
        ASSERT_EQ(p.has_value(), *c.title != 0) << c.from << "-" << c.to;
        if (!p) continue;
        EXPECT_EQ(p->message.title, c.title);
        EXPECT_EQ(p->focus, c.focus);
        EXPECT_EQ(p->message.icon, Icon::Error);
    }
    EXPECT_EQ(check_cookbook_range(true, "12", "9")->message.text,
              "\"To\" value must be GREATER then \"From\" value.");
    // With both fields empty, the missing-information text names both FROM and TO.
    EXPECT_EQ(check_cookbook_range(true, "", "")->message.text, "You must enter values for FROM and TO.");

    CookbookRun toc, recipes, range, all;
    toc.toc_only = true;
    recipes.recipes_only = true;
    range.range = true;
    const std::string ask = "Do you want to keep these options?";
    struct Confirm {
        CookbookRun run;
        std::string text;
    } confirms[] = {
        {all, "You are printing the TOC, Index, and Cover Sheet.\r\n\r\nYou are printing all recipes.\r\n\r\n" + ask},
        {toc, "You are printing the TOC, Index, and Cover Sheet only\r\n\r\n" + ask},
        {recipes, "You are printing the recipes only (No TOC, No Index, No Cover Sheet).\r\n\r\n" + ask},
        {range, "You are printing the TOC, Index, and Cover Sheet.\r\n\r\nYou are printing a range of recipe pages: "
                "3 - 5\r\n\r\n" + ask},
    };
    for (const auto& c : confirms) {
        // The from and to texts appear only in the range message, as 3 - 5. Every message ends
        // with the same keep-options question and has Yes and No buttons.
        Message m = cookbook_confirmation(c.run, "3", "5");
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.title, "Confirmation");
        EXPECT_EQ(m.buttons, Buttons::YesNo);
    }
    CookbookResult result;
    result.recipe_pages = 12;
    // Page counts left at their defaults print as 0.
    Message done = cookbook_pages_message(result);
    EXPECT_EQ(done.title, "Cookbook Pages Printed");
    EXPECT_EQ(done.text,
              "Recipe pages printed:  12\r\n\r\nTOC pages printed:  0\r\n\r\nIndex pages printed:  0\r\n\r\n");
}
