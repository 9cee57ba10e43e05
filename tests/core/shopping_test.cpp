// Merging and totalling recipe lines into a shopping list, the .shl file and
// the rows the window shows, copies and loads.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"
#include "shopping/shopping_file.hpp"
#include "shopping/shopping_list.hpp"
#include "shopping/shopping_print.hpp"
#include "recording_surface.hpp"

namespace sap {
namespace {

// Builds a totalled row the way the list shows one: the description padded to 30 characters, then
// the amount and the measure, each after a tab.
std::string row(const std::string& description, const std::string& amount, const std::string& measure) {
    return pad_to(description, 30) + '\t' + amount + '\t' + measure;
}

// Runs each recipe's lines through process_recipe into one list, so lines merge across recipes as
// well as within one, then returns the rows the window would show.
std::vector<std::string> build(const std::vector<std::vector<std::string>>& recipes, bool totalling) {
    ShoppingList list;
    list.totalling = totalling;
    for (const auto& lines : recipes) process_recipe(list, lines);
    return list.rows();
}

// normalise_measure maps each listed spelling, with or without a trailing dot or plural s, to one
// code; a word it does not know, such as pinch, comes back as typed, and an empty measure stays
// empty.
TEST(ShoppingMeasure, WholeSpellingsOnly) {
    struct Case {
        const char* measure;
        const char* expected;
    } cases[] = {
        {"tablespoon", "TBL"}, {"Tbsp.", "TBL"}, {"T", "TBL"},    {"tsp.", "TSP"},    {"ts", "TSP"},
        {"cups", "CUP"},       {"c", "CUP"},     {"qts", "QT"},   {"pt", "PT"},       {"pts", "PT"},
        {"pint", "PT"},        {"PT.", "PT"},    {"oz.", "OZ"},   {"lbs", "LB"},      {"grams", "GM"},
        {"ea", "EACH"},        {"pk.", "PACK"},  {"package", "PACK"}, {"", ""},       {"pinch", "pinch"},
        {"clove", "clove"},    {"P", "PT"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise_measure(c.measure), c.expected) << c.measure;
}

// The cases pin the totalling rules: lines merge only when description and normalised measure both
// match; a total of whole numbers and fractions is rounded up to a whole number after summing
// (four halves give 2, a quarter alone gives 1), while a total with a decimal line keeps its
// decimals; SOURCE, header, blank-description and tabless lines add no entry; rows sort ignoring
// case.
TEST(ShoppingList, TotallingMergesLikeMeasures) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> recipes;
        std::vector<std::string> rows;
    } cases[] = {
        {"2.5 cups round halves up", {{"2\tcups\tflour"}, {"1/2\tcup\tflour"}}, {row("flour", "3", "CUP")}},
        {"decimals add as decimals", {{"1.5\ttsp\tsalt", "0.25\tteaspoon\tsalt"}}, {row("salt", "1.75", "TSP")}},
        {"no measure", {{"3\t\teggs"}, {"2\t\teggs"}}, {row("eggs", "5", "")}},
        {"a quarter cup is still one", {{"1/4\tcup\tmilk"}}, {row("milk", "1", "CUP")}},
        {"other measures stay apart", {{"1\tcup\tsugar", "2\ttbl\tsugar"}},
         {row("sugar", "1", "CUP"), row("sugar", "2", "TBL")}},
        {"pints add up", {{"1\tpt\tcream"}, {"1\tpint\tcream", "1\tpts\tcream"}}, {row("cream", "3", "PT")}},
        {"halves summed before rounding",
         {{"1/2\tcup\tsugar"}, {"1/2\tcup\tsugar"}, {"1/2\tcup\tsugar"}, {"1/2\tcup\tsugar"}},
         {row("sugar", "2", "CUP")}},
        {"a decimal total keeps its value", {{"1.5\tcup\tmilk"}, {"1/4\tcup\tmilk"}}, {row("milk", "1.75", "CUP")}},
        {"source line adds nothing", {{"\tSOURCE\tGrandma's kitchen", "1\tcup\tflour"}}, {row("flour", "1", "CUP")}},
        {"header swallows nothing", {{"\t******\tSAUCE", "1\tcup\ttomato sauce"}},
         {row("tomato sauce", "1", "CUP")}},
        {"blank description swallows nothing", {{"2\tcup\t", "1\tcup\tflour", "no tab at all"}},
         {row("flour", "1", "CUP")}},
        {"sorted ignoring case", {{"1\t\tbasil", "1\t\tApples"}}, {row("Apples", "1", ""), row("basil", "1", "")}},
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.recipes, true), c.rows) << c.what;
}

// Without totalling the rows are bare descriptions; a description containing an earlier one, as
// all-purpose flour contains flour, is taken into that first entry, and the measure plays no part.
TEST(ShoppingList, WithoutTotallingDescriptionsOnly) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> recipes;
        std::vector<std::string> rows;
    } cases[] = {
        {"containing description merges into the first", {{"1\tcup\tflour"}, {"2\tcup\tall-purpose flour"}},
         {"flour"}},
        {"measures do not matter", {{"1\tcup\tsugar", "2\ttbl\tsugar"}}, {"sugar"}},
        {"header and blank lines are not entries", {{"\t******\tSAUCE", "1\tcup\t", "1\tcan\ttomato sauce"}},
         {"tomato sauce"}},
    };
    for (const Case& c : cases) EXPECT_EQ(build(c.recipes, false), c.rows) << c.what;
}

// Makes count lines of one cup each, numbered from from with four zero-padded digits so every
// description differs and none merges; the 16-byte buffer holds item 9999 and its terminator.
std::vector<std::string> distinct_lines(int from, int count) {
    std::vector<std::string> lines;
    for (int i = from; i < from + count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "item %04d", i);
        lines.push_back(std::string("1\tcup\t") + name);
    }
    return lines;
}

// 500 distinct lines fit without setting full; the 501st sets it and is dropped, so the entry
// count stays at 500.
TEST(ShoppingList, FullAtFiveHundredAndThenStill) {
    ShoppingList list;
    list.totalling = true;
    process_recipe(list, distinct_lines(1, 500));
    EXPECT_FALSE(list.full);
    process_recipe(list, distinct_lines(501, 1));
    EXPECT_TRUE(list.full);
    EXPECT_EQ(list.entry_count(), 500);
    // Once full, nothing more is taken, not even a line that would merge.
    process_recipe(list, {"1\tcup\titem 0001"});
    EXPECT_EQ(list.entries.front().amount_text(), "1");
}

// Twelve recipes of 48 distinct lines each: ten recipes give 480 entries, and the eleventh reaches
// 500 part-way and sets full, so building stops before the twelfth.
TEST(ShoppingList, BuildStopsWhenFull) {
    test::Book b;
    std::vector<int> records;
    for (int r = 0; r < 12; ++r) records.push_back(b.add("RECIPE " + std::to_string(r), distinct_lines(r * 48, 48)));
    std::vector<std::string> progress;
    // The callback receives the recipes done so far, the total and the entry count; done + 1
    // numbers the recipe about to be read, and it returns true on every call.
    ShoppingList list = build_shopping_list(b.store, records, false, [&](int done, int total, int entries) {
        progress.push_back(shopping_progress_text(done + 1, total, entries));
        return true;
    });
    EXPECT_TRUE(list.full);
    EXPECT_EQ(list.entry_count(), 500);
    ASSERT_EQ(progress.size(), 11U); // the eleventh recipe fills the list; the twelfth is never read
    // 480 is 10 × 48, the count before the eleventh recipe is read, which shows each report is
    // made ahead of its recipe.
    EXPECT_EQ(progress.back(), "Processing recipe 11 of 12.  Ingredients: 480");
}

// hand_row gives a full row when totalling and otherwise the description padded to 50; adapt_row
// turns a plain description into a row with empty amount and measure, and a totalled row back into
// its description padded to 30.
TEST(ShoppingRows, HandSplitAdaptAndClipboard) {
    EXPECT_EQ(hand_row("butter", "2", "TBL", true), row("butter", "2", "TBL"));
    EXPECT_EQ(hand_row("butter", "2", "TBL", false), pad_to("butter", 50));
    RowParts p = split_row(row("butter", "2", "TBL"), true);
    EXPECT_EQ(p.ingredient + "|" + p.amount + "|" + p.measure, "butter|2|TBL");
    EXPECT_EQ(adapt_row("butter", true), "butter\t\t");
    EXPECT_EQ(adapt_row(row("butter", "2", "TBL"), false), pad_to("butter", 30));

    // With 499 rows, only the first of the three appended rows fits under the 500 limit, and it is
    // adapted to the untotalled form, losing its amount and measure.
    std::vector<std::string> rows(499, "x");
    EXPECT_TRUE(append_rows(rows, {"a\t1\tCUP", "b", "c"}, false));
    EXPECT_EQ(rows.size(), 500U);
    EXPECT_EQ(rows.back(), "a");

    // The copied text opens with a title and two blank lines, a column heading, a rule of 79
    // dashes, then each row indented four spaces, all with CRLF line ends; the 26 spaces after
    // eggs pad its description to 30.
    std::string text = clipboard_text({row("eggs", "5", "")}, true);
    std::string heading = "    Ingredient" + std::string(24, ' ') + "Amount  Measure" + std::string(26, ' ');
    std::string eggs = "    eggs" + std::string(26, ' ') + "\t5\t" + std::string(42, ' ');
    EXPECT_EQ(text, "    Shopping List\r\n\r\n\r\n" + heading + "\r\n" + std::string(79, '-') + "\r\n" + eggs + "\r\n");
}

TEST(ShoppingFile, ByteExactAndRoundTrip) {
    // Each row is written in double quotes with CRLF and no escaping: the quote inside 12" pizza
    // pan is written as it stands and a byte with its high bit set passes through unchanged, and
    // reading gives the same rows back.
    const std::vector<std::string> rows = {row("flour", "3", "CUP"), "eggs", "12\" pizza pan", "caf\xE9 au lait"};
    const std::string bytes = write_shopping_rows(rows);
    EXPECT_EQ(bytes, "\"" + row("flour", "3", "CUP") + "\"\r\n\"eggs\"\r\n\"12\" pizza pan\"\r\n\"caf\xE9 au lait\"\r\n");
    ShoppingFileRead back = read_shopping_rows(bytes);
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.rows, rows);

    test::TempDir dir;
    save_shopping_file(dir / "week.shl", rows);
    EXPECT_EQ(test::slurp(dir / "week.shl"), bytes);
    EXPECT_EQ(read_shopping_file(dir / "week.shl").rows, rows);
    EXPECT_EQ(shopping_files_in(dir.path()), std::vector<std::string>{"week.shl"});
}

// Any line that is not a whole quoted row, including one holding a zero byte or a lone quote,
// fails the whole file with that line's number and yields no rows; a line ending in LF alone, a
// blank line and a trailing control byte are accepted.
TEST(ShoppingFile, DamagedOrForeignGivesNoRows) {
    struct Case {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"\"flour\"\r\nnot quoted\r\n", "This file is not a shopping list: line 2 is not a quoted row."},
        {"\"unterminated\r\n", "This file is not a shopping list: line 1 is not a quoted row."},
        {std::string("\"a\0b\"\r\n", 7), "This file is not a shopping list: line 1 is not a quoted row."},
        {"\"\r\n", "This file is not a shopping list: line 1 is not a quoted row."},
        {"[settings]\nx=1\n", "This file is not a shopping list: line 1 is not a quoted row."},
        {"\"eggs\"\n\r\n\x1A", ""},
    };
    for (const Case& c : cases) {
        ShoppingFileRead r = read_shopping_rows(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.bytes;
        if (!c.error.empty()) {
            EXPECT_TRUE(r.rows.empty());
        }
    }
    // A file that cannot be opened also reports an error rather than an empty list.
    EXPECT_NE(read_shopping_file("/nonexistent/x.shl").error, "");
}

// Forty rows of 50 characters print as a check list: each name followed by dots to 53 characters
// in all, then an underline for ticking.
TEST(ShoppingPrint, CheckListWithPagesAndColumns) {
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) rows.push_back(pad_to("item " + std::to_string(i), 50));
    test::RecordingSurface s;
    print_shopping_list(s, rows, false);
    const auto lines = s.lines();
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(lines[0], "Shopping List");
    EXPECT_EQ(lines[1], "IngredientCouponIn Cart");
    EXPECT_EQ(lines[2], std::string(70, '-'));
    EXPECT_EQ(lines[3], "item 0" + std::string(47, '.') + "__________");
    const double column = 12 * 12; // a character of the 12-point font
    // The headings stand at columns 57 and 67, measured in character widths.
    EXPECT_EQ(s.find("Coupon")->x, 57 * column);
    EXPECT_EQ(s.find("In Cart")->x, 67 * column);
    EXPECT_EQ(s.find("Shopping List")->font.size, 20);
    // 39 rows fill the first page; the fortieth starts the second under a new heading.
    ASSERT_NE(s.find("Page 1"), nullptr);
    EXPECT_EQ(s.find("Page 1")->page, 1);
    EXPECT_EQ(s.find("Page 2")->page, 2);
    EXPECT_EQ(s.find("Page 2")->y, kShoppingPageFull + 2 * 24 * 12);
    EXPECT_EQ(s.find("item 39" + std::string(46, '.'))->page, 2);
    EXPECT_EQ(s.find("item 38" + std::string(46, '.'))->page, 1);
    EXPECT_EQ(s.drawn.back().kind, test::Drawn::EndDocument);

    // Printing totalled rows puts the padded description, the amount and the measure on one line,
    // separated by single spaces.
    test::RecordingSurface totalled;
    print_shopping_list(totalled, {row("flour", "3", "CUP")}, true);
    EXPECT_NE(totalled.find(pad_to("flour", 30) + " 3 CUP"), nullptr);
}

// Runs the command-line tool over two recipes: with --total the flours add to 2 + 1/2, shown as 3,
// and the sugars to 1; without it only descriptions are printed. Naming no record gives status 2
// and a record that does not exist gives 1; output is compared only on success.
TEST(KbxtoolShopping, PrintsTheRows) {
    test::Book b;
    int pie = b.add("PIE", {"2\tcups\tflour", "1/2\tcup\tsugar"});
    int cake = b.add("CAKE", {"1/2\tcup\tflour", "1/2\tcup\tsugar"});
    const std::string recs = " " + std::to_string(pie) + " " + std::to_string(cake);
    struct Case {
        std::string args;
        int status;
        std::string out;
    } cases[] = {
        {"shopping " + b.dir.path() + recs + " --total", 0,
         row("flour", "3", "CUP") + "\n" + row("sugar", "1", "CUP") + "\n"},
        {"shopping " + b.dir.path() + recs, 0, "flour\nsugar\n"},
        {"shopping " + b.dir.path(), 2, ""},
        {"shopping " + b.dir.path() + " 99", 1, ""},
    };
    for (const Case& c : cases) {
        auto run = test::run_kbxtool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.out, c.out) << c.args;
        }
    }
}

} // namespace
} // namespace sap
