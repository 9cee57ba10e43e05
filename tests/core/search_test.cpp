/*
 * Exercises the recipe searches over small cookbooks built with the Book fixture: list modes (all,
 * category, sub-category, marked), ingredient search, wildcard name search and the duplicate
 * finder. Each search fills a MainList's rows, mode and lbl_search caption, and may put messages
 * through a ScriptedPrompter. Its asked record lets a test check each message, and will_answer
 * steers the replies. A recurring rule is that a search finding nothing tells the user and falls
 * back to listing every live recipe. Marked rows carry a trailing " *", which is part of the row
 * text.
 */
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "scripted_prompter.hpp"
#include "search/duplicates.hpp"
#include "search/ingredient_search.hpp"
#include "search/search_modes.hpp"
#include "search/wildcard.hpp"

namespace sap {
namespace {

using test::Book;
using test::ScriptedPrompter;
using test::shown;
using Strings = std::vector<std::string>;

// --- search modes -----------------------------------------------------------

// Recipes in BREAKFAST and DESSERT with sub-categories, one deleted and two marked.
struct Modes : Book {
    // The fifth argument marks a recipe. Gone Pie is deleted after being marked, so the only live
    // marked recipes are Waffles and Trifle, and a recount gives 2.
    Modes() {
        add("Waffles", {}, "BREAKFAST", "SWEET", true);
        add("pancakes", {}, "BREAKFAST", "");
        add("Brownies", {}, "DESSERT", "SWEET");
        add("Trifle", {}, "DESSERT", "", true);
        add("Gone Pie", {}, "DESSERT", "SWEET", true);
        del(5);
        book.collect_active_categories();
    }
    MainList list;
    ScriptedPrompter prompter;
};

// Rows are sorted ignoring case, so pancakes falls between Brownies and Trifle, and the deleted
// recipe is skipped. marked_count is recounted from the rows and the caption is cleared. Row text
// is the name padded to 40 characters plus " *" when marked, or two spaces otherwise.
TEST(SearchModes, AllListsLiveRecipesInListOrderAndRecountsMarks) {
    Modes m;
    m.book.marked_count = 7;
    m.list.lbl_search = "(OLD)";
    list_all(m.book, m.list);
    EXPECT_EQ(shown(m.list.rows), (Strings{"Brownies", "pancakes", "Trifle *", "Waffles *"}));
    EXPECT_EQ(m.list.rows[2].text, test::field("Trifle", 40) + " *");
    EXPECT_EQ(m.list.rows[1].text, test::field("pancakes", 40) + "  ");
    EXPECT_EQ(m.book.marked_count, 2);
    EXPECT_EQ(m.list.lbl_search, "");
    EXPECT_EQ(m.list.mode, SearchMode::All);
}

// The third field brings the sub-category in and the fourth picks AND over OR; with the third
// false the sub-category is ignored. OR with SWEET adds Brownies from DESSERT. AND with an empty
// sub-category acts as category only. OR with an empty sub-category also takes every recipe
// lacking one, which is how pancakes appears.
TEST(SearchModes, CategoryChoiceMatchesAsTheCheckBoxAndOperatorSay) {
    struct Case {
        CategoryChoice choice;
        Strings rows;
    };
    for (const Case& c : {
             Case{{"BREAKFAST", "", false, false}, {"pancakes", "Waffles *"}},
             Case{{"BREAKFAST", "SWEET", true, false}, {"Brownies", "pancakes", "Waffles *"}},
             Case{{"BREAKFAST", "SWEET", true, true}, {"Waffles *"}},
             Case{{"DESSERT", "", true, true}, {"Brownies", "Trifle *"}},
             // Or with no sub-category chosen: every recipe without one matches.
             Case{{"DESSERT", "", true, false}, {"Brownies", "pancakes", "Trifle *"}},
         }) {
        Modes m;
        list_category(m.book, m.list, c.choice, m.prompter);
        EXPECT_EQ(shown(m.list.rows), c.rows) << c.choice.category << "/" << c.choice.subcategory;
        EXPECT_EQ(m.list.lbl_search, "(" + c.choice.category + ")");
        EXPECT_EQ(m.list.mode, SearchMode::Category);
        EXPECT_TRUE(m.prompter.asked.empty());
    }
}

// An AND with no match warns and beeps, naming the category and sub-category on CRLF-separated
// lines. It then lists all four live recipes in All mode, yet the caption still names the chosen
// category.
TEST(SearchModes, CategoryWithoutMatchesFallsBackToAllButKeepsTheCaption) {
    Modes m;
    list_category(m.book, m.list, {"BREAKFAST", "NOPE", true, true}, m.prompter);
    ASSERT_EQ(m.prompter.asked.size(), 1u);
    const Message& msg = m.prompter.asked[0];
    EXPECT_EQ(msg.title, "No Matching Recipes");
    EXPECT_EQ(msg.text, "No recipes found containing the categories:\r\n\r\nBREAKFAST\r\nNOPE");
    EXPECT_EQ(msg.icon, Icon::Warning);
    EXPECT_TRUE(msg.beep);
    EXPECT_EQ(m.list.rows.size(), 4u);
    EXPECT_EQ(m.list.mode, SearchMode::All);
    EXPECT_EQ(m.list.lbl_search, "(BREAKFAST)");

    // No category chosen at all: all recipes, no caption.
    list_category(m.book, m.list, {}, m.prompter);
    EXPECT_EQ(m.list.rows.size(), 4u);
    EXPECT_EQ(m.list.lbl_search, "");
}

// list_subcategory matches the sub-category across every category, and an empty one falls back to
// All. list_marked returns whether any rows were marked; when none are, it informs the user and
// lists all recipes.
TEST(SearchModes, SubCategoryAndMarked) {
    Modes m;
    list_subcategory(m.book, m.list, "SWEET");
    EXPECT_EQ(shown(m.list.rows), (Strings{"Brownies", "Waffles *"}));
    EXPECT_EQ(m.list.lbl_search, "(SWEET)");
    list_subcategory(m.book, m.list, "");
    EXPECT_EQ(m.list.mode, SearchMode::All);
    EXPECT_EQ(m.list.rows.size(), 4u);

    m.book.marked_count = 9; // whatever it was, the Marked mode sets it to the rows
    EXPECT_TRUE(list_marked(m.book, m.list, m.prompter));
    EXPECT_EQ(shown(m.list.rows), (Strings{"Trifle *", "Waffles *"}));
    EXPECT_EQ(m.book.marked_count, 2);

    // Records 1 and 4 (Waffles and Trifle) were the only live marked recipes, so clearing both
    // leaves none.
    m.book.record(1).marked = 0;
    m.book.record(4).marked = 0;
    m.book.marked_count = 0;
    EXPECT_FALSE(list_marked(m.book, m.list, m.prompter));
    ASSERT_EQ(m.prompter.asked.size(), 1u);
    EXPECT_EQ(m.prompter.asked[0].title, "INFORMATION");
    EXPECT_EQ(m.prompter.asked[0].text, "There are no MARKED recipes!");
    EXPECT_EQ(m.list.mode, SearchMode::All);
    EXPECT_EQ(m.list.rows.size(), 4u);
}

// Sorting folds case, so APPETIZER precedes Apple because "APPE" sorts before "APPL". type_ahead
// returns the index of the first row starting with the typed prefix, ignoring case, and nullopt
// for an empty or unmatched prefix. type_ahead_top_row gives no top row for index 4 but row 5 for
// index 9.
TEST(SearchModes, ChooserHelpers) {
    const Strings rows = sorted_ignoring_case({"DESSERT", "breakfast", "MAIN-DISH", "Apple", "APPETIZER"});
    EXPECT_EQ(rows, (Strings{"APPETIZER", "Apple", "breakfast", "DESSERT", "MAIN-DISH"}));
    EXPECT_EQ(type_ahead(rows, "de"), 3u);
    EXPECT_EQ(type_ahead(rows, "APPL"), 1u);
    EXPECT_EQ(type_ahead(rows, ""), std::nullopt);
    EXPECT_EQ(type_ahead(rows, "zz"), std::nullopt);
    EXPECT_EQ(type_ahead_top_row(4), std::nullopt);
    EXPECT_EQ(type_ahead_top_row(9), 5u);
    EXPECT_STREQ(category_status_text(false, true), "Select Recipes by Matching Category Only");
    EXPECT_STREQ(category_status_text(true, false), "Select Recipes by Matching Category OR Matching Subcategory");
    EXPECT_STREQ(category_status_text(true, true), "Select Recipes by Matching Category AND Subcategory");
}

// --- ingredient search ------------------------------------------------------

TEST(IngredientSearch, TermTestFollowsWholeWordFirstOccurrenceAndCase) {
    struct Case {
        const char* term;
        bool whole_word;
        Strings lines;
        bool match;
    };
    // Ingredient lines are amount TAB unit TAB text. With whole_word the term gets a space
    // appended, so "egg " misses "eggs". A word may start at the line start, after a space or
    // after a TAB. Only the first occurrence in each line is tested: "pegg egg" fails on that
    // line, though another line can still match. Case is ignored beyond ASCII too, and SOURCE
    // lines are searched like any other line.
    for (const Case& c : {
             Case{"egg", true, {"2\t\tEgg yolks"}, true},
             Case{"egg", true, {"2\t\teggs"}, false},
             Case{"egg", false, {"2\t\teggs"}, true},
             // Only the first occurrence in a line counts.
             Case{"egg", true, {"1\tcup\tpegg egg whites"}, false},
             Case{"egg", true, {"1\tcup\tpegg egg whites", "1\t\tegg yolk"}, true},
             // After a TAB is a word start; the added space must follow.
             Case{"cup", true, {"1\tCUP\tflour"}, false},
             Case{"flour", true, {"1\tCUP\tFlour  "}, true},
             Case{"\xE9pice", false, {"1\t\t\xC9PICES"}, true},
             Case{"mom", false, {"   \tSOURCE\tMom's book"}, true},
         }) {
        IngredientTerms t;
        t.text[0] = c.term;
        t.whole_word = c.whole_word;
        prepare_whole_word(t);
        // The terms pass through prepare_whole_word before the matcher is built. The space it
        // appends is what makes the whole-word cases reject "eggs".
        EXPECT_EQ(IngredientMatcher(t).matches(c.lines), c.match) << c.term << " in " << c.lines[0];
    }
}

// With whole_word off, the boxes are left exactly as typed. With it on, each non-empty box is
// trimmed on both sides and gets one trailing space, while an empty box stays empty.
TEST(IngredientSearch, WholeWordTrimsEachBoxAndAddsOneSpace) {
    IngredientTerms t;
    t.text = {"  egg ", "", " flour", "x"};
    prepare_whole_word(t);
    EXPECT_EQ(t.text, (std::array<std::string, 4>{"  egg ", "", " flour", "x"}));
    t.whole_word = true;
    prepare_whole_word(t);
    EXPECT_EQ(t.text, (std::array<std::string, 4>{"egg ", "", "flour ", "x "}));
}

// Box 0 (flour) may be excluded. For AND with flour excluded, sugar_only passes, both fails
// because it has flour, and neither fails because it lacks sugar. For OR with the exclusion every
// list passes, since having sugar or lacking flour is enough. Without exclusion, AND needs both
// words and OR needs either.
TEST(IngredientSearch, ExclusionAndOperator) {
    const Strings sugar_only = {"1\tcup\tsugar"};
    const Strings both = {"1\tcup\tsugar", "2\tcup\tflour"};
    const Strings neither = {"1\t\tlemon"};
    struct Case {
        bool use_or;
        bool exclude_flour;
        bool sugar_only, both, neither;
    };
    for (const Case& c : {Case{false, true, true, false, false}, Case{true, true, true, true, true},
                          Case{false, false, false, true, false}, Case{true, false, true, true, false}}) {
        IngredientTerms t;
        t.text = {"flour", "sugar", "", ""};
        t.exclude[0] = c.exclude_flour;
        t.use_or = c.use_or;
        IngredientMatcher m(t);
        EXPECT_EQ(m.matches(sugar_only), c.sugar_only) << c.use_or << c.exclude_flour;
        EXPECT_EQ(m.matches(both), c.both) << c.use_or << c.exclude_flour;
        EXPECT_EQ(m.matches(neither), c.neither) << c.use_or << c.exclude_flour;
    }
}

// Sponge opens with a SOURCE line. Old Cake, record 4, is deleted although it holds sugar, so the
// all-recipe searches must skip it.
struct Pantry : Book {
    Pantry() {
        add("Sponge", {"   \tSOURCE\tGran", "1/2\tcup\tsugar", "2\t\tflour"}, "DESSERT");
        add("Meringue", {"4\t\tegg whites", "1\tcup\tSUGAR"}, "DESSERT");
        add("Omelette", {"3\t\teggs", "1\tTbsp\tbutter"}, "BREAKFAST");
        add("Old Cake", {"1\tcup\tsugar"}, "DESSERT");
        del(4);
    }
    MainList list;
    ScriptedPrompter prompter;
};

// Amounts are matched in their displayed form. The plain default shows 1/2, decimals show 0.50,
// and the short form shows a one-byte text. Under both the decimal and short forms, the stored 1/2
// no longer matches.
TEST(IngredientSearch, LinesAreMatchedInTheirDisplayForm) {
    Pantry p;
    struct Case {
        const char* term;
        AmountOptions display;
        Strings found;
    };
    const AmountOptions decimals{true, DecimalFormat::ZeroPointZeroZero, false};
    const AmountOptions short_form{false, DecimalFormat::ZeroPointZeroZero, true};
    for (const Case& c : {Case{"1/2", {}, {"Sponge"}}, Case{"1/2", decimals, {}}, Case{"0.50", decimals, {"Sponge"}},
                          Case{"\xBD", short_form, {"Sponge"}}, Case{"1/2", short_form, {}}}) {
        IngredientTerms t;
        t.text[0] = c.term;
        std::vector<int> all = {1, 2, 3, 4};
        EXPECT_EQ(test::names(p.book, find_by_ingredients(p.book, t, c.display, all)), c.found) << c.term;
    }
}

// The flour exclusion drops Sponge, deleted Old Cake is skipped, and Meringue matches SUGAR in
// upper case. The caption shows only the first box.
TEST(IngredientSearch, AllRecipesSkipsDeletedOnesAndSetsTheCaption) {
    Pantry p;
    IngredientTerms t;
    t.text = {"sugar", "flour", "", ""};
    t.exclude[1] = true;
    auto out = ingredient_search(p.book, p.list, t, SearchScope::AllRecipes, {}, p.prompter);
    EXPECT_TRUE(out.ran);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(shown(p.list.rows), (Strings{"Meringue"}));
    EXPECT_EQ(p.list.lbl_search, "(sugar)");
    EXPECT_EQ(p.list.mode, SearchMode::Ingredients);
    EXPECT_TRUE(p.prompter.asked.empty());
}

// ListedRows narrows the current rows instead of searching the whole book. Among the DESSERT rows,
// only Meringue has a whole-word egg. prepare_whole_word changes the caller's terms in place, so
// both t and the caption show the appended space.
TEST(IngredientSearch, ListedRowsKeepOnlyTheMatchingOnes) {
    Pantry p;
    p.book.collect_active_categories();
    list_category(p.book, p.list, {"DESSERT", "", false, false}, p.prompter);
    ASSERT_EQ(shown(p.list.rows), (Strings{"Meringue", "Sponge"}));
    IngredientTerms t;
    t.text[0] = "egg";
    t.whole_word = true;
    ingredient_search(p.book, p.list, t, SearchScope::ListedRows, {}, p.prompter);
    EXPECT_EQ(shown(p.list.rows), (Strings{"Meringue"}));
    EXPECT_EQ(t.text[0], "egg ");
    EXPECT_EQ(p.list.lbl_search, "(egg )");
}

// No match informs the user and switches to All with the three live rows, while the caption keeps
// the searched term.
TEST(IngredientSearch, NothingFoundTellsTheUserAndListsAll) {
    Pantry p;
    IngredientTerms t;
    t.text[0] = "saffron";
    ingredient_search(p.book, p.list, t, SearchScope::AllRecipes, {}, p.prompter);
    ASSERT_EQ(p.prompter.asked.size(), 1u);
    EXPECT_EQ(p.prompter.asked[0].title, "No Matching Recipes");
    EXPECT_EQ(p.prompter.asked[0].text, "No recipes found containing the ingredient: saffron.");
    EXPECT_EQ(p.list.mode, SearchMode::All);
    EXPECT_EQ(p.list.rows.size(), 3u);
    EXPECT_EQ(p.list.lbl_search, "(saffron)");

    // An empty first box does not search at all.
    IngredientTerms none;
    none.text[1] = "sugar";
    EXPECT_FALSE(ingredient_search(p.book, p.list, none, SearchScope::AllRecipes, {}, p.prompter).ran);
}

// The progress callback receives the count done and the total and returns false to stop, which
// here happens once two are done. A cancelled ListedRows search leaves the rows and caption as
// they were. A cancelled AllRecipes search keeps the matches found so far and shows no message.
TEST(IngredientSearch, CancelKeepsWhatWasFoundOrTheUnfilteredList) {
    Pantry p;
    IngredientTerms t;
    t.text[0] = "e"; // every live recipe has an "e" somewhere
    auto stop_after_two = [](std::int64_t done, std::int64_t) { return done < 2; };
    list_all(p.book, p.list);
    p.list.lbl_search = "(before)";
    auto out = ingredient_search(p.book, p.list, t, SearchScope::ListedRows, {}, p.prompter, stop_after_two);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(p.list.rows.size(), 3u);
    EXPECT_EQ(p.list.lbl_search, "(before)");

    t.text[0] = "sugar";
    out = ingredient_search(p.book, p.list, t, SearchScope::AllRecipes, {}, p.prompter, stop_after_two);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(shown(p.list.rows), (Strings{"Meringue", "Sponge"}));
    EXPECT_TRUE(p.prompter.asked.empty());
}

// le32 writes 4-byte little-endian values over the first pointer record, giving a line count of 99
// and an offset far past the ingredient file.
TEST(IngredientSearch, DamagedPointerRecordsReadAsBlankLines) {
    Pantry p;
    // Recipe 1 claims 99 lines, the first far past the end of ingred.kbx.
    std::string ptrs = test::slurp(p.dir / "pointers.kbx");
    ptrs.replace(0, 4, test::le32(99));
    ptrs.replace(4, 4, test::le32(100000));
    test::spit(p.dir / "pointers.kbx", ptrs);
    // Recipe 5 has no pointer record at all.
    IndexRecord extra = p.book.record(3);
    extra.name = test::field("Pointerless", 40);
    extra.record_number = 5;
    p.book.append_record(extra);
    IngredientTerms t;
    t.text[0] = "sugar";
    EXPECT_EQ(test::names(p.book, find_by_ingredients(p.book, t, {}, {1, 2, 3, 5})), (Strings{"Sponge", "Meringue"}));
}

// --- wildcard ---------------------------------------------------------------

struct Names : Book {
    // Record 2, Rhubarb Crumble, is marked, so its row text ends in " *".
    Names() {
        for (const char* n : {"Barley Soup", "Rhubarb Crumble", "Ham Hock", "bar cookies", "Herb Bread"}) add(n);
        book.record(2).marked = 1;
    }
    MainList list;
    ScriptedPrompter prompter;
};

// Captions show the box upper-cased, and names are matched ignoring case. Plain text must be a
// prefix, so "h" finds Ham Hock and Herb Bread but not Rhubarb. A leading * makes the rest a
// substring, which adds Rhubarb Crumble to "*bar".
TEST(Wildcard, PrefixSubstringAndFirstCharacterDropped) {
    struct Case {
        const char* box;
        Strings rows;
        std::string caption;
    };
    for (const Case& c : {Case{"BAR", {"bar cookies", "Barley Soup"}, "(BAR)"},
                          Case{"*bar", {"bar cookies", "Barley Soup", "Rhubarb Crumble *"}, "(*BAR)"},
                          Case{"h", {"Ham Hock", "Herb Bread"}, "(H)"}}) {
        Names n;
        EXPECT_EQ(wildcard_search(n.book, n.list, c.box, SearchScope::AllRecipes, n.prompter), WildcardOutcome::Close);
        EXPECT_EQ(shown(n.list.rows), c.rows) << c.box;
        EXPECT_EQ(n.list.lbl_search, c.caption);
        EXPECT_EQ(n.list.mode, SearchMode::Wildcard);
        EXPECT_TRUE(n.prompter.asked.empty());
    }
    // B*AR looks for "*AR" anywhere, which no name holds.
    Names n;
    EXPECT_EQ(wildcard_search(n.book, n.list, "B*AR", SearchScope::AllRecipes, n.prompter), WildcardOutcome::Close);
    ASSERT_EQ(n.prompter.asked.size(), 1u);
    EXPECT_EQ(n.prompter.asked[0].title, "INFORMATION");
    EXPECT_EQ(n.prompter.asked[0].text, "Wildcard \"*AR\" has no MATCHING recipes!");
    EXPECT_EQ(n.list.mode, SearchMode::All);
    EXPECT_EQ(n.list.rows.size(), 5u);
    EXPECT_EQ(n.list.lbl_search, "");
    // A box of only spaces returns Ignored without searching. wildcard_box_text upper-cases, high
    // bytes included, unless its second argument is true.
    EXPECT_EQ(wildcard_search(n.book, n.list, "  ", SearchScope::AllRecipes, n.prompter), WildcardOutcome::Ignored);
    EXPECT_EQ(wildcard_box_text("bar\xE9", false), "BAR\xC9");
    EXPECT_EQ(wildcard_box_text("bar", true), "bar");
}

// In ListedRows scope the row text itself is tested. With no match the rows stay as they were and
// the result is KeepOpen, while a match returns Close. In both outcomes the earlier caption is
// kept.
TEST(Wildcard, ListedRowsAreTestedByTheirTextAndStayWhenNoneMatches) {
    Names n;
    list_all(n.book, n.list);
    n.list.lbl_search = "(X)";
    const auto before = n.list.rows;
    EXPECT_EQ(wildcard_search(n.book, n.list, "ZZ", SearchScope::ListedRows, n.prompter), WildcardOutcome::KeepOpen);
    EXPECT_EQ(n.list.rows, before);
    ASSERT_EQ(n.prompter.asked.size(), 1u);
    EXPECT_EQ(n.prompter.asked[0].text, "Wildcard \"ZZ\" has no MATCHING recipes!");
    // The mark is part of a row's text.
    EXPECT_EQ(wildcard_search(n.book, n.list, "* *", SearchScope::ListedRows, n.prompter), WildcardOutcome::Close);
    EXPECT_EQ(shown(n.list.rows), (Strings{"Rhubarb Crumble *"}));
    EXPECT_EQ(n.list.lbl_search, "(X)");
}

// --- duplicates -------------------------------------------------------------

TEST(Duplicates, ThreeOfOneNameGiveTwoPairsAndFourRows) {
    Book b;
    b.add("Stew");
    b.add("Apple");
    b.add("Stew", {}, "", "", true);
    b.add("Zucchini", {}, "", "", true);
    b.add("Stew");
    b.add("apple");
    MainList list;
    ScriptedPrompter prompter;
    auto out = find_duplicates(b.book, list, prompter, {});
    EXPECT_TRUE(out.ran);
    EXPECT_EQ(out.found.pairs, (std::vector<DuplicatePair>{{1, 3}, {3, 5}}));
    EXPECT_EQ(shown(list.rows), (Strings{"Stew *", "Stew", "Stew *", "Stew"}));
    EXPECT_EQ(list.records(), (std::vector<int>{1, 3, 3, 5}));
    EXPECT_EQ(b.book.marked_count, 2);
    EXPECT_EQ(b.book.record(4).marked, 0);
    ASSERT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(prompter.asked[0].title, "Search For Duplicate Recipes");
    EXPECT_EQ(prompter.asked[1].title, "Duplicate Recipes Exist");
    EXPECT_EQ(prompter.asked[1].text, "2 Duplicate Recipe(s) Were Found !");
}

// Deleted recipes block the search. A Yes answer calls the compact callback, but since the record
// is still deleted afterward nothing is searched and the caption and marks are untouched. A No
// answer stops without calling the callback.
TEST(Duplicates, DeletedRecipesMustGoFirst) {
    Book b;
    b.add("Stew");
    b.add("Stew");
    b.add("Gone");
    b.del(3);
    MainList list;
    list.lbl_search = "(kept)";
    ScriptedPrompter prompter;
    prompter.will_answer("Deleted Recipes Found !", Answer::Yes);
    bool compacted = false;
    // The compress window cancelled: deleted recipes remain, nothing is searched.
    auto out = find_duplicates(b.book, list, prompter, [&] { compacted = true; });
    EXPECT_TRUE(compacted);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(list.lbl_search, "(kept)");
    EXPECT_EQ(b.book.record(1).marked, 0);

    prompter.will_answer("Deleted Recipes Found !", Answer::No);
    EXPECT_FALSE(find_duplicates(b.book, list, prompter, [&] { FAIL(); }).ran);

    // Declining the search itself lists all recipes.
    ScriptedPrompter decline;
    decline.will_answer("Search For Duplicate Recipes", Answer::No);
    // Clearing the deleted flag and count by hand lets the search prompt come up, and declining it
    // lists all three recipes.
    b.book.record(3).deleted = 0;
    b.book.deleted_count = 0;
    EXPECT_FALSE(find_duplicates(b.book, list, decline, {}).ran);
    EXPECT_EQ(list.rows.size(), 3u);
}

// 260 duplicate pairs exist, but the finder stops once the pairs exceed 250, at 251. That lists
// 502 rows, marks 251 records, and shows a window-full message between the opening prompt and the
// final count.
TEST(Duplicates, StopsOnceThePairsExceedTheLimit) {
    Book b;
    {
        Cookbook::Hold hold(b.book);
        b.store.bulk_mode = 1;
        for (int i = 0; i < 260; ++i) {
            b.add("Dup " + std::to_string(i));
            b.add("Dup " + std::to_string(i));
        }
    }
    MainList list;
    ScriptedPrompter prompter;
    auto out = find_duplicates(b.book, list, prompter, {});
    EXPECT_TRUE(out.found.limit_reached);
    EXPECT_EQ(out.found.pairs.size(), 251u);
    EXPECT_EQ(list.rows.size(), 502u);
    EXPECT_EQ(b.book.marked_count, 251);
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[1].title, "Recipe Selection Window Full");
    EXPECT_EQ(prompter.asked[1].text, "Maximum number of duplicate recipes reached!  There may be more duplicate "
                                      "recipes.  After deleting the duplicates, run this option again.");
    EXPECT_EQ(prompter.asked[2].text, "251 Duplicate Recipe(s) Were Found !");
}

// A progress callback that returns false cancels at once. The rows fall back to All, and only the
// opening prompt was shown.
TEST(Duplicates, NoneFoundOrCancelledListsAll) {
    Book b;
    b.add("One", {}, "", "", true);
    b.add("Two");
    b.add("Two");
    MainList list;
    ScriptedPrompter prompter;
    auto out = find_duplicates(b.book, list, prompter, {}, [](std::int64_t, std::int64_t) { return false; });
    EXPECT_TRUE(out.found.cancelled);
    EXPECT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.mode, SearchMode::All);
    EXPECT_EQ(b.book.marked_count, 0); // the marks were cleared before the search began
    EXPECT_EQ(prompter.asked.size(), 1u);

    // Renaming record 3 removes the only pair, so the finder reports no duplicates with an
    // information icon.
    b.book.record(3).name = test::field("Three", 40);
    find_duplicates(b.book, list, prompter, {});
    ASSERT_EQ(prompter.asked.size(), 3u);
    EXPECT_EQ(prompter.asked[2].title, "INFORMATION");
    EXPECT_EQ(prompter.asked[2].text, "No Duplicate Recipe Names Found.");
    EXPECT_EQ(prompter.asked[2].icon, Icon::Information);
    EXPECT_EQ(duplicate_status_text(10, 250), "Searching Recipe 10 of 250");
}

} // namespace
} // namespace sap
