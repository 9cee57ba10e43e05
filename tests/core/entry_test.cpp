/*
 * Tests the recipe-entry code. It covers the IngredientList editing model with its Add, Insert and
 * Replace captions and its 48-line limit, and line helpers for the short amount form,
 * find-and-replace and quick ingredient lookup. It also covers trimming and date-stamping
 * directions, header rules for categories, names, servings and the source line, and the quick
 * amount, user measure and quick ingredient lists kept in Settings. A whole RecipeEntry visit runs
 * against a test book, from opening the ingredients through save or cancel. RecipeEntry edits the
 * store's current recipe as a working copy, so tests read the recipe back with read_recipe after
 * saving. Prompter answers are queued by question title before the call that asks.
 */
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "entry/directions.hpp"
#include "entry/ingredient_list.hpp"
#include "entry/quick_lists.hpp"
#include "entry/recipe_header.hpp"
#include "exchange/import_recipe.hpp"
#include "scripted_prompter.hpp"

using namespace sap;

namespace {

// Lines "1" to "n", so a reordering can be read straight off the result.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
    return out;
}

// Pads a line with spaces to 65 characters, matching ingredient lines read back from the store.
std::string stored_line(const std::string& line) { return line + std::string(65 - line.size(), ' '); }

} // namespace

// --- the ingredient list ------------------------------------------------------------

TEST(EntryLines, DraggingMovesOneLineAndShiftsTheOthers) {
    struct Case {
        int from, to; // 1-based, as the user sees the list
        std::vector<std::string> order;
    };
    // Dragging moves the line at from to position to and shifts the lines between by one, in
    // either direction. The caption stays at Add.
    for (const Case& c : {Case{5, 2, {"1", "5", "2", "3", "4", "6"}}, Case{2, 5, {"1", "3", "4", "5", "2", "6"}},
                          Case{1, 6, {"2", "3", "4", "5", "6", "1"}}, Case{6, 1, {"6", "1", "2", "3", "4", "5"}}}) {
        IngredientList list(numbered(6));
        EXPECT_TRUE(list.drag(c.from - 1, c.to - 1));
        EXPECT_EQ(list.lines(), c.order) << c.from << " onto " << c.to;
        EXPECT_EQ(list.caption(), IngredientList::Caption::Add);
    }
    IngredientList list(numbered(3));
    // Dragging a line onto itself, or to index 3 of a three-line list, is refused, and no drag is
    // allowed while an edit is pending.
    EXPECT_FALSE(list.drag(1, 1));
    EXPECT_FALSE(list.drag(0, 3));
    list.take_for_edit(0, false);
    EXPECT_FALSE(list.drag(0, 1)) << "no dragging while an edit is pending";
}

TEST(EntryLines, AddAppendsInsertsAndPutsAnEditBack) {
    IngredientList list;
    EXPECT_EQ(list.add("a"), 0);
    EXPECT_EQ(list.add("c"), 1);
    // Selecting a line turns Add into Insert. add then puts the new line at the selected index,
    // clears the selection and returns to Add.
    list.select(1);
    EXPECT_EQ(list.caption(), IngredientList::Caption::Insert);
    EXPECT_EQ(list.add("b"), 1);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.caption(), IngredientList::Caption::Add);
    EXPECT_FALSE(list.selected());

    // take_for_edit removes the line and returns its parts. The caption becomes Replace and stays
    // so through a select, and the next add goes back to index 1.
    IngredientParts p = list.take_for_edit(1, false);
    EXPECT_EQ(p.description, "b");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.caption(), IngredientList::Caption::Replace);
    // A click elsewhere does not lose the edited line's place.
    list.select(0);
    EXPECT_EQ(list.caption(), IngredientList::Caption::Replace);
    EXPECT_EQ(list.add("B"), 1);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"a", "B", "c"}));

    list.remove(0);
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"B", "c"}));
}

TEST(EntryLines, TheFortyNinthLineIsRefused) {
    // 47 lines leave room for one more. The 48th fills the list and the 49th is refused.
    IngredientList list(numbered(47));
    EXPECT_FALSE(list.full());
    EXPECT_EQ(list.add("48"), 47);
    EXPECT_TRUE(list.full());
    EXPECT_FALSE(list.add("49"));
    EXPECT_EQ(list.count(), 48);
    // An edit frees its place while it is pending, so putting it back works.
    list.take_for_edit(10, false);
    EXPECT_EQ(list.add("11"), 10);
    // A list built from 60 lines keeps only 48.
    EXPECT_EQ(IngredientList(numbered(60)).count(), 48);
}

TEST(EntryLines, ShortFormIsHeldInTheListAndEditedInLongForm) {
    // true gives the short form of the amount. take_for_edit with true turns it back into "1 1/2"
    // and splits out the tab-separated measure and description.
    const std::string shown = entry_line("1 1/2", "cup", "milk", true);
    EXPECT_EQ(shown, "1 \xBD\tcup\tmilk");
    EXPECT_EQ(entry_line("1 1/2", "cup", "milk", false), "1 1/2\tcup\tmilk");
    IngredientList list({shown});
    IngredientParts p = list.take_for_edit(0, true);
    EXPECT_EQ(p.amount, "1 1/2");
    EXPECT_EQ(p.measure, "cup");
    EXPECT_EQ(p.description, "milk");
    EXPECT_EQ(make_header_line("FILLING"), "\t******\tFILLING");
}

TEST(EntryLines, ReplaceEveryOccurrenceOnce) {
    struct Case {
        std::vector<std::string> lines;
        const char* search;
        const char* replacement;
        int count;
        std::vector<std::string> result;
    };
    const std::string long_line = "1\tcup\t" + std::string(50, 'a');
    // Each occurrence is replaced once from left to right and the search resumes after the
    // inserted text. "a" to "aa" in banana makes three replacements, and "aa" to "a" in aaa makes
    // one. Matching is case-sensitive, so Tsp is left alone.
    for (const Case& c : {
             Case{{"1\ttsp\tsalt"}, "tsp", "Tsp.", 1, {"1\tTsp.\tsalt"}},
             Case{{"1\t\tbanana"}, "a", "aa", 3, {"1\t\tbaanaanaa"}},
             Case{{"1\tTsp\tsalt", "2\ttsp\tsugar"}, "tsp", "t", 1, {"1\tTsp\tsalt", "2\tt\tsugar"}},
             Case{{"aaa"}, "aa", "a", 1, {"aa"}},
             Case{{"1\tcup\tflour"}, "egg", "eggs", 0, {"1\tcup\tflour"}},
             // The stored record has room for 65 characters only.
             Case{{long_line, "a"}, "a", "bb", 1, {long_line, "bb"}},
         }) {
        std::vector<std::string> lines = c.lines;
        LineReplacement r = replace_in_lines(lines, c.search, c.replacement);
        EXPECT_EQ(r.replacements, c.count) << c.search;
        EXPECT_EQ(lines, c.result) << c.search;
    }
}

TEST(EntryLines, FindReplaceRefusesEmptyAndEqualTexts) {
    test::ScriptedPrompter p;
    std::vector<std::string> lines{"1\ttsp\tsalt"};
    // Refused calls return false after a message. An accepted call reports its count with a beep,
    // even when the count is 0.
    EXPECT_FALSE(find_replace(lines, "", "x", p));
    EXPECT_FALSE(find_replace(lines, "tsp", "tsp", p));
    EXPECT_EQ(find_replace(lines, "tsp", "Tsp.", p), 1);
    ASSERT_EQ(p.asked.size(), 3u);
    EXPECT_EQ(p.asked[0].title, "Missing Text");
    EXPECT_EQ(p.asked[0].text, "Nothing to Do!");
    EXPECT_EQ(p.asked[1].text, "Search Text must be Different then Replace Text");
    EXPECT_EQ(p.asked[2].title, "INFORMATION");
    EXPECT_EQ(p.asked[2].text, "1 Replacements Made.");
    EXPECT_TRUE(p.asked[2].beep);
    EXPECT_EQ(find_replace(lines, "pepper", "salt", p), 0);
    EXPECT_EQ(p.asked.back().text, "0 Replacements Made.");
}

TEST(EntryLines, QuickIngredientLookupHalvesTheSortedNames) {
    // Names are sorted upper case and may carry trailing spaces, as MILK does. Lookup ignores case
    // and trailing spaces and accepts a leading part such as brown.
    const std::vector<std::string> names{"APPLE", "BROWN SUGAR", "BUTTER", "EGG", "FLOUR", "MILK    ", "SALT"};
    for (const char* found : {"apple", "brown", "Milk", "EGG", "salt", "flour"})
        EXPECT_TRUE(quick_ingredient_found(names, found)) << found;
    // Only the names met on the way count: "SUGAR" sorts far from BROWN SUGAR.
    for (const char* missing : {"", "zucchini", "aardvark", "pepper", "sugar"})
        EXPECT_FALSE(quick_ingredient_found(names, missing)) << missing;
    // An empty name list finds nothing.
    EXPECT_FALSE(quick_ingredient_found({}, "salt"));
}

// --- directions ------------------------------------------------------------------------

TEST(EntryDirections, TrimEndTakesSpacesAndLineEndsOffTheEnd) {
    // Only spaces, CR and LF are taken off the end; leading spaces stay.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"Mix well.\r\n  \r\n", "Mix well."}, {" \r\n \n\r ", ""}, {"", ""}, {"Bake.", "Bake."},
             {"  Stir.  ", "  Stir."}}) {
        trim_directions_end(in);
        EXPECT_EQ(in, out);
    }
}

TEST(EntryDirections, InsertDateOnceAndOnlyWhenItFits) {
    // The date is month-day-year on its own CR LF line before the text. The caret is at 23, the
    // end of the date before the line break.
    DateInsert d = insert_recipe_date("Mix well.", 2003, 3, 7);
    EXPECT_EQ(d.result, DateInsert::Result::Inserted);
    EXPECT_EQ(d.text, "Recipe Date: 03-07-2003\r\nMix well.");
    EXPECT_EQ(d.caret, 23u);
    // Text that already starts with a date line is returned unchanged.
    DateInsert again = insert_recipe_date(d.text, 2024, 12, 31);
    EXPECT_EQ(again.result, DateInsert::Result::AlreadyDated);
    EXPECT_EQ(again.text, d.text);
    EXPECT_EQ(insert_recipe_date("", 2024, 12, 31).text, "Recipe Date: 12-31-2024\r\n");
    // The limit falls between 5975 and 5976 characters of existing text.
    EXPECT_EQ(insert_recipe_date(std::string(5975, 'x'), 2024, 1, 1).result, DateInsert::Result::Inserted);
    EXPECT_EQ(insert_recipe_date(std::string(5976, 'x'), 2024, 1, 1).result, DateInsert::Result::NoRoom);
}

// --- header fields ------------------------------------------------------------------------

TEST(EntryHeader, CategoryFieldsAreNormalisedAndNewOnesOffered) {
    // Normalising upper-cases, trims both ends and turns each inner space into a dash, so two
    // spaces give two dashes.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"main dish", "MAIN-DISH"}, {"  soup ", "SOUP"}, {"", ""}, {"side  dish", "SIDE--DISH"}}) {
        EXPECT_EQ(normalise_category_field(in), out);
    }
    std::vector<std::string> cats{"MAIN-DISH", "SOUP"};
    test::ScriptedPrompter p;
    std::string field = "main dish";
    // A known category is kept after normalising, and no question is asked.
    EXPECT_EQ(leave_category_field(cats, field, p), CategoryLeave::Kept);
    EXPECT_EQ(field, "MAIN-DISH");
    EXPECT_TRUE(p.asked.empty());

    p.will_answer("New Category Found", Answer::No);
    field = "side dish";
    // Answering No to adding a new category clears the field.
    EXPECT_EQ(leave_category_field(cats, field, p), CategoryLeave::Cleared);
    EXPECT_EQ(field, "");
    EXPECT_EQ(p.asked.back().text, "Do you want to add this category to the master category list?");

    field = "side dish";
    // With no answer queued the new category is appended in normalised form.
    EXPECT_EQ(leave_category_field(cats, field, p), CategoryLeave::Added);
    EXPECT_EQ(cats.back(), "SIDE-DISH");

    std::vector<std::string> full(500, "X");
    field = "new";
    const std::size_t asked = p.asked.size();
    // With 500 categories a new one is kept in the field without a question, and the list does not
    // grow.
    EXPECT_EQ(leave_category_field(full, field, p), CategoryLeave::Kept);
    EXPECT_EQ(field, "NEW");
    EXPECT_EQ(full.size(), 500u);
    EXPECT_EQ(p.asked.size(), asked);
}

TEST(EntryHeader, DuplicateNamesAmongLiveRecipesOnly) {
    test::Book b;
    b.add("Apple Pie");
    b.del(b.add("Old Cake"));
    test::ScriptedPrompter p;
    // Matching ignores trailing spaces but not case, and deleted recipes such as Old Cake are
    // skipped.
    EXPECT_TRUE(recipe_name_defined(b.book, "Apple Pie  "));
    EXPECT_FALSE(recipe_name_defined(b.book, "APPLE PIE"));
    EXPECT_FALSE(recipe_name_defined(b.book, "Old Cake"));
    EXPECT_FALSE(check_new_recipe_name(b.book, "Apple Pie", p));
    EXPECT_EQ(p.asked.back().text, "The Recipe \"Apple Pie\" is Already Defined.");
    EXPECT_TRUE(p.asked.back().beep);
}

TEST(EntryHeader, ServingsSpinner) {
    // An empty field steps to 1 either way, and 1 never goes below 1. Leading zeros are read, so
    // 05 steps up to 6, and 999 does not go higher.
    for (auto [field, up, out] : std::vector<std::tuple<std::string, bool, std::string>>{
             {"", true, "1"}, {"", false, "1"}, {"5", false, "4"}, {"1", false, "1"}, {"05", true, "6"},
             {"999", true, "999"}}) {
        EXPECT_EQ(step_servings(field, up), out) << field;
    }
}

TEST(EntryHeader, SourceLineIsFirstAndSingle) {
    std::vector<std::string> lines;
    EXPECT_EQ(put_source_line(lines, "GRAN", true), SourcePut::Inserted);
    EXPECT_EQ(lines, (std::vector<std::string>{" \tSOURCE\tGRAN"}));
    // The same source again changes nothing, while a new source replaces the existing line rather
    // than adding one.
    EXPECT_EQ(put_source_line(lines, "GRAN", false), SourcePut::Unchanged);
    EXPECT_EQ(put_source_line(lines, "MOM", false), SourcePut::Replaced);
    EXPECT_EQ(lines, (std::vector<std::string>{"   \tSOURCE\tMOM"}));
    // A padded stored line still yields its source; a line without SOURCE gives no value.
    EXPECT_EQ(source_of_line("   \tSOURCE\tMOM" + std::string(52, ' ')), "MOM");
    EXPECT_FALSE(source_of_line("1\tcup\tflour"));

    std::vector<std::string> full = numbered(48);
    // A list of 48 lines has no room for a source line and is left as it was.
    EXPECT_EQ(put_source_line(full, "GRAN", false), SourcePut::Full);
    EXPECT_EQ(full.size(), 48u);
}

// --- a whole visit over the working copy -----------------------------------------------------

TEST(EntryVisit, NewRecipeWithSourceOpenedTwiceStoresOneSourceLine) {
    test::Book b;
    test::ScriptedPrompter p;
    Settings s = make_default_settings(b.dir.path());
    RecipeEntry e(b.store, RecipeEntry::Kind::Add);
    EXPECT_EQ(e.initial_fields(b.book).category, "APPETIZER");

    // The source arrives with a trailing space and is stored as GRAN.
    std::vector<std::string> lines = e.open_ingredients("GRAN ", s, true, p);
    EXPECT_EQ(s.prompt_quicking_search, 0) << "no quick ingredient file, no question";
    EXPECT_EQ(e.editor_mode(), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{" \tSOURCE\tGRAN"}));
    lines.push_back("1\tcup\tflour");
    e.ingredients_done(lines);
    // Reopening with the same source finds the existing source line and adds no second one.
    lines = e.open_ingredients("GRAN", s, true, p);
    EXPECT_EQ(lines, (std::vector<std::string>{" \tSOURCE\tGRAN", "1\tcup\tflour"}));
    e.ingredients_done(lines);
    EXPECT_EQ(e.source_shown(), "GRAN");

    // Servings "05" is stored as 5, and nothing is asked because category and servings are given.
    ASSERT_EQ(e.save({"BREAD", "BREAKFAST", "", "05", "GRAN"}, b.book, p), RecipeEntry::SaveResult::Saved);
    EXPECT_TRUE(p.asked.empty());
    // Reads record 1 into the store's current recipe and copies it out, so the checks see what was
    // saved.
    CurrentRecipe stored = [&] {
        b.store.read_recipe(1);
        return b.store.current;
    }();
    EXPECT_EQ(stored.ingredient_count, 2);
    EXPECT_EQ(stored.ingredients[0], stored_line(" \tSOURCE\tGRAN"));
    EXPECT_EQ(b.book.record(1).serves, 5);
    EXPECT_EQ(b.book.total_recipes, 1);
}

TEST(EntryVisit, TheQuickSearchQuestionCarriesItsHelpTopic) {
    test::Book b;
    test::ScriptedPrompter p;
    Settings s = make_default_settings(b.dir.path());
    RecipeEntry e(b.store, RecipeEntry::Kind::Add);
    // The queued Yes turns quick search on for this visit.
    p.will_answer("Question", Answer::Yes);
    e.open_ingredients("", s, false, p);
    EXPECT_TRUE(e.quicking_search_on());
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0].text, "Search Quicking File For Ingredients ?");
    EXPECT_EQ(p.asked[0].help_topic, 19);
}

TEST(EntryVisit, SaveChecksCategoryServingsAndDuplicateNames) {
    test::Book b;
    b.add("SOUP");
    test::ScriptedPrompter p;
    RecipeEntry e(b.store, RecipeEntry::Kind::Add);
    // SOUP is already a recipe name, so save sends focus back to the name field.
    EXPECT_EQ(e.save({"SOUP", "LUNCH", "", "4", ""}, b.book, p), RecipeEntry::SaveResult::FocusName);
    // An empty category gives an error message and focus on the category field.
    EXPECT_EQ(e.save({"STEW", "", "", "4", ""}, b.book, p), RecipeEntry::SaveResult::FocusCategory);
    EXPECT_EQ(p.asked.back().title, "Recipe Missing Category");
    EXPECT_EQ(p.asked.back().icon, Icon::Error);
    p.will_answer("Warning - No Serving Size Defined", Answer::No);
    // Empty servings asks first; answering No stops the save and nothing is stored.
    EXPECT_EQ(e.save({"STEW", "LUNCH", "", "", ""}, b.book, p), RecipeEntry::SaveResult::Stopped);
    EXPECT_EQ(p.asked.back().text,
              "You have not entered a serving size. Recipe sizing will be disabled for this recipe until a serving "
              "size is entered.\r\n\r\nSave this recipe without serving size?");
    EXPECT_EQ(b.book.total_recipes, 1);
    // A source typed without ever opening the ingredient editor is kept.
    EXPECT_EQ(e.save({"STEW", "LUNCH", "", "", "MOM"}, b.book, p), RecipeEntry::SaveResult::Saved);
    // Empty servings is stored as 0, and the MOM source becomes the first ingredient line.
    EXPECT_EQ(b.book.record(2).serves, 0);
    b.store.read_recipe(2);
    EXPECT_EQ(b.store.current.ingredients[0], stored_line(" \tSOURCE\tMOM"));
}

TEST(EntryVisit, RenamedEditAsNewRecipeKeepsTheOld) {
    for (Answer answer : {Answer::Yes, Answer::No}) {
        test::Book b;
        b.add("APPLE PIE", {"1\t\tapple"}, "DESSERT");
        b.store.read_recipe(1);
        test::ScriptedPrompter p;
        // Yes keeps the old recipe and adds the renamed one as a new record; No renames the
        // existing record.
        p.will_answer("Create New Recipe?", answer);
        RecipeEntry e(b.store, RecipeEntry::Kind::Edit);
        HeaderFields f = e.initial_fields(b.book);
        EXPECT_EQ(f.name, "APPLE PIE");
        EXPECT_EQ(f.category, "DESSERT");
        f.name = "APPLE TART";
        ASSERT_EQ(e.save(f, b.book, p), RecipeEntry::SaveResult::Saved);
        EXPECT_TRUE(e.name_changed());
        EXPECT_EQ(e.saved_as_new(), answer == Answer::Yes);
        EXPECT_EQ(p.asked.back().text, "The recipe name has changed.  Do you want to create a new recipe?");
        if (answer == Answer::Yes) {
            ASSERT_EQ(b.book.record_count(), 2);
            EXPECT_EQ(trim_trailing_spaces(b.book.record(1).name), "APPLE PIE");
            EXPECT_EQ(trim_trailing_spaces(b.book.record(2).name), "APPLE TART");
            b.store.read_recipe(1);
            EXPECT_EQ(b.store.current.ingredients[0], stored_line("1\t\tapple"));
        } else {
            ASSERT_EQ(b.book.record_count(), 1);
            EXPECT_EQ(trim_trailing_spaces(b.book.record(1).name), "APPLE TART");
        }
    }
}

TEST(EntryVisit, BlankLinesInTheWorkingCopyDoNotCostTheLinesAfterThem) {
    test::Book b;
    // The blank middle line is dropped on save and the line after it moves up, leaving two lines.
    b.add("STEW", {"1\tlb\tbeef", std::string(65, ' '), "2\t\tcarrots"}, "LUNCH");
    b.store.read_recipe(1);
    test::ScriptedPrompter p;
    RecipeEntry e(b.store, RecipeEntry::Kind::Edit);
    ASSERT_EQ(e.save(e.initial_fields(b.book), b.book, p), RecipeEntry::SaveResult::Saved);
    b.store.read_recipe(1);
    EXPECT_EQ(b.store.current.ingredient_count, 2);
    EXPECT_EQ(b.store.current.ingredients[1], stored_line("2\t\tcarrots"));
}

TEST(EntryVisit, CancelPutsTheWorkingCopyBack) {
    test::Book b;
    b.add("STEW", {"1\tlb\tbeef"}, "LUNCH", "", false, "Brown.");
    b.store.read_recipe(1);
    const CurrentRecipe before = b.store.current;
    Settings s = make_default_settings(b.dir.path());
    test::ScriptedPrompter p;
    RecipeEntry e(b.store, RecipeEntry::Kind::Edit);
    // Changes to both the ingredients and the directions of the working copy.
    e.ingredients_done({"2\tlb\tbeef", "1\t\tonion"});
    b.store.current.directions = "Changed.";
    p.will_answer("CONFIRMATION", Answer::No);
    // Answering No keeps the changes. The second cancel, with no answer queued, restores the
    // ingredients and directions from when the entry began and leaves replace_mode at 0.
    EXPECT_FALSE(e.cancel(s, p));
    EXPECT_EQ(p.asked.back().text, "All Changes to Recipe Will be LOST!\r\nAre you Sure ?");
    EXPECT_TRUE(e.cancel(s, p));
    EXPECT_EQ(b.store.current.ingredients, before.ingredients);
    EXPECT_EQ(b.store.current.directions, before.directions);
    EXPECT_EQ(b.store.replace_mode, 0);
}

// --- quick lists --------------------------------------------------------------------------------

TEST(EntryQuick, QuickAmountsRefuseTheThirtyFirst) {
    Settings s = make_default_settings("/tmp/");
    s.quick_amounts = {};
    QuickAmountList list(s);
    AmountOptions fractions;
    // Thirty amounts fill the list; the thirty-first is refused.
    for (int i = 1; i <= 30; ++i) ASSERT_EQ(list.add(std::to_string(i), fractions), QuickAmountList::AddResult::Added);
    EXPECT_TRUE(list.full());
    EXPECT_EQ(list.add("31", fractions), QuickAmountList::AddResult::Full);
    EXPECT_EQ(list.count_text(), "30 Items");

    QuickAmountList small(s);
    // More than a whole number and a fraction is a syntax error. 2/4 is stored as 1/2, and 99999
    // is stored as 32767.
    EXPECT_EQ(small.add("1 1/2 3", fractions), QuickAmountList::AddResult::SyntaxError);
    EXPECT_EQ(small.add("2/4", fractions), QuickAmountList::AddResult::Added);
    EXPECT_EQ(small.add("99999", fractions), QuickAmountList::AddResult::Added);
    EXPECT_EQ(small.entries(), (std::vector<std::string>{"1/2", "32767"}));
    // Moving entry 1 to the front; store writes the entries in list order and blanks the slots
    // after them.
    EXPECT_TRUE(small.move(1, 0));
    small.store(s);
    EXPECT_EQ(s.quick_amounts[0], "32767");
    EXPECT_EQ(s.quick_amounts[1], "1/2");
    EXPECT_EQ(s.quick_amounts[2], "");
    EXPECT_EQ(quick_amount_entries(s), (std::vector<std::string>{"32767", "1/2"}));
}

TEST(EntryQuick, UserMeasuresRefuseTheTwentyFirstAndDuplicates) {
    Settings s = make_default_settings("/tmp/");
    test::ScriptedPrompter p;
    UserMeasureList list(s);
    // Adding m20 down to m1 leaves m1 at list index 0 and in slot 19.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(list.add("m" + std::to_string(20 - i), p), UserMeasureList::AddResult::Added);
    EXPECT_TRUE(list.full());
    EXPECT_EQ(list.add("extra", p), UserMeasureList::AddResult::Full);
    EXPECT_EQ(list.count_text(), "20 of 20 Defined");
    // Surrounding spaces are ignored when looking for a duplicate.
    EXPECT_EQ(list.add(" m5 ", p), UserMeasureList::AddResult::Duplicate);
    EXPECT_EQ(p.asked.back().title, "Duplicate Definition");
    EXPECT_EQ(p.asked.back().text, "That Measure is already defined!");

    p.will_answer("Confirm Deletion", Answer::No);
    EXPECT_FALSE(list.remove(0, p));
    EXPECT_EQ(p.asked.back().text, "Delete the user defined measure \"m1\" ?");
    EXPECT_TRUE(list.remove(0, p));
    // Removing m1 blanks its slot at once, and the next add takes that slot.
    EXPECT_EQ(s.user_measures[19], "      ") << "the slot of m1 is free at once";
    EXPECT_EQ(list.add("Jar", p), UserMeasureList::AddResult::Added);
    EXPECT_EQ(s.user_measures[19], "Jar   ");
    // store rewrites the slots in list order, with each name padded to six characters.
    list.store();
    EXPECT_EQ(s.user_measures[0], "Jar   ");
    EXPECT_EQ(s.user_measures[1], "m10   ");
}

TEST(EntryQuick, QuickMeasureListStartsBlankAndSortsTheUserMeasuresIn) {
    Settings s = make_default_settings("/tmp/");
    s.user_measures[3] = "Jar   ";
    s.user_measures[7] = "Cup   ";
    // Twenty entries: a blank first and Whole last. The user measures are sorted in and trimmed,
    // and Cup appears only once.
    std::vector<std::string> list = quick_measure_entries(s);
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], "      ");
    EXPECT_EQ(list[1], "As req");
    EXPECT_EQ(list.back(), "Whole");
    EXPECT_NE(std::find(list.begin(), list.end(), "Jar"), list.end());
    EXPECT_EQ(std::count(list.begin(), list.end(), "Cup"), 1);
}

TEST(EntryQuick, QuickIngredientNamesAndTheirPickedForm) {
    test::TempDir dir;
    std::string bytes;
    for (const char* n : {"SALT", "BROWN SUGAR", "APPLE"})
        bytes += test::field(n, 50) + std::string(34, '\0');
    test::spit(dir / "quicking.ntr", bytes);
    // Names come back sorted and trimmed, and a missing file gives an empty list.
    EXPECT_EQ(read_quick_ingredient_names(dir / "quicking.ntr"), (std::vector<std::string>{"APPLE", "BROWN SUGAR", "SALT"}));
    EXPECT_TRUE(read_quick_ingredient_names(dir / "none.ntr").empty());
    // false capitalises only the first word, true each word; trailing spaces are dropped in both.
    EXPECT_EQ(picked_quick_name("BROWN SUGAR  ", false), "Brown sugar");
    EXPECT_EQ(picked_quick_name("BROWN SUGAR", true), "Brown Sugar");
}
