/*
 * Checks how loose recipe text becomes recipe parts: ingredient lines split into amount, measure
 * and description, a selection cut at its first empty line, ingredients taken directly or through
 * a confirmation callback, and source, directions and categories stored within their limits. A
 * ScriptedPrompter stands in for the dialogs, recording each question and giving the answers
 * queued with will_answer. The write test creates a cookbook in a TempDir, writes the recipe, then
 * opens the cookbook again to read back what was stored. The last test loads a file into
 * CRLF-ended lines.
 */
#include <gtest/gtest.h>

#include "entry/unformatted.hpp"
#include "scripted_prompter.hpp"
#include "store/cookbook.hpp"
#include "store/text.hpp"
#include "test_util.hpp"

namespace {

using namespace sap;
using sap::test::ScriptedPrompter;
using sap::test::spit;
using sap::test::TempDir;

// The comma in "flour, sifted" becomes a space, so the description keeps two spaces; "1-2" still
// splits into its three parts but is flagged as a bad amount.
TEST(Unformatted, SplitRuleGivesAmountMeasureAndDescription) {
    struct Case {
        std::string line, amount, measure, description;
        bool ok;
    } cases[] = {
        {"1 1/2 cups flour, sifted", "1 1/2", "cups", "flour  sifted", true},
        {"2 large eggs", "2", "large", "eggs", true},
        {"Salt and pepper", "", "", "Salt and pepper", true},
        {"1-2 tsp salt", "1-2", "tsp", "salt", false},
        {"3/4\tc\tmilk", "3/4", "c", "milk", true},
        {"2  cups   water ", "2", "cups", "water", true},
        {"12", "12", "", "", true},
        {"", "", "", "", true},
    };
    for (const auto& c : cases) {
        // Every case runs inside one test, so the trace names the line whose expectation failed.
        SCOPED_TRACE(c.line);
        SplitLine s = split_unformatted_line(c.line, false);
        EXPECT_EQ(s.amount, c.amount);
        EXPECT_EQ(s.measure, c.measure);
        EXPECT_EQ(s.description, c.description);
        EXPECT_EQ(s.amount_ok, c.ok);
    }
}

// Leading blanks are trimmed from each line, a lone CR also ends a line, and a line of only spaces
// counts as empty, which is why the second case stops after "a" and "b".
TEST(Unformatted, BlockEndsAtTheFirstEmptyLine) {
    struct Case {
        std::string selection;
        std::vector<std::string> lines;
    } cases[] = {
        {"  a\r\n  b\r\nc\r\n\r\nd\r\ne\r\n", {"a", "b", "c"}},
        {"a\nb\r\n   \r\nc", {"a", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(ingredient_block_lines(c.selection), c.lines);
    }
    // The outer spaces go and CR, LF and tab each become one space, so "\r\n\t" turns into three
    // spaces between the words.
    EXPECT_EQ(clean_selection("  Apple\r\n\tPie  "), "Apple   Pie");
}

TEST(Unformatted, IngredientsGoInDirectlyOrThroughTheConfirmation) {
    ScriptedPrompter p;
    UnformattedRecipe r;
    std::vector<IngredientParts> asked;
    // Returning a line puts that text in place of the ingredient and returning nullopt drops it;
    // here only the "1-2" amount is rewritten, to "1".
    auto confirm = [&](const IngredientParts& parts) -> std::optional<std::string> {
        asked.push_back(parts);
        if (parts.amount == "1-2") return unformatted_ingredient_line("1", parts.measure, parts.description);
        return std::nullopt;
    };
    const std::string sel = "1 1/2 cups flour, sifted\r\n2 large eggs\r\nSalt and pepper\r\n1-2 tsp salt\r\n\r\n"
                            "3 cups water\r\n";
    // Only the four lines before the empty line are taken, so "3 cups water" is ignored; each line
    // is stored as amount, tab, measure, tab, description, and a line with no amount gets two
    // leading tabs.
    EXPECT_EQ(r.take_ingredients(sel, false, false, p, confirm), 4);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"1 1/2\tcups\tflour  sifted", "2\tlarge\teggs",
                                                 "\t\tSalt and pepper", "1\ttsp\tsalt"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].amount, "1-2");
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0].title, "Invalid Syntax for Amount \"1-2\"");
    EXPECT_EQ(p.asked[0].text, std::string(kInvalidAmountText) + kInvalidAmountNext);

    // Confirm Ingredients: every line is asked, Cancel drops it, no error box.
    UnformattedRecipe all;
    asked.clear();
    // With the second argument true both lines go to the callback and the error box is not shown,
    // so "2 eggs" is dropped by nullopt, one line is kept, and the prompter still holds only the
    // earlier question.
    EXPECT_EQ(all.take_ingredients("2 eggs\r\n1-2 tsp salt", true, false, p, confirm), 1);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(p.asked.size(), 1u);
}

TEST(Unformatted, LongDescriptionsAreCutAndTheListStopsAt48) {
    ScriptedPrompter p;
    UnformattedRecipe r;
    const std::string long_text(60, 'x');
    r.take_ingredients("1 cup " + long_text, false, false, p, {});
    ASSERT_EQ(r.lines.size(), 1u);
    // A 60-character description keeps its first 50 characters, and a single notice shows the
    // original next to what was imported.
    EXPECT_EQ(r.lines[0], "1\tcup\t" + long_text.substr(0, 50));
    ASSERT_EQ(p.titled("Ingredient Description Shortened to 50 Characters").size(), 1u);
    EXPECT_EQ(p.asked[0].text, "The imported ingredient description was over 50 characters and has been shortened "
                               "to 50 characters.\r\n\r\nOriginal: " +
                                   long_text + "\r\n\r\nImported: " + long_text.substr(0, 50));

    std::string many;
    for (int i = 1; i <= 50; ++i) many += std::to_string(i) + " cup item\r\n";
    // One line is already stored, so of the 50 offered only 47 fit under the cap of 48, and one
    // "Ingredient List Full" notice is shown.
    EXPECT_EQ(r.take_ingredients(many, false, false, p, {}), 47);
    EXPECT_EQ(r.lines.size(), 48u);
    ASSERT_EQ(p.titled("Ingredient List Full").size(), 1u);
    EXPECT_EQ(p.asked.back().text, "The ingredient list is full (48 ingredients)");
}

TEST(Unformatted, SourceLineDirectionsAndCategories) {
    ScriptedPrompter p;
    UnformattedRecipe r;
    // Blank text is refused; the source is uppercased and put first as a "\tSOURCE\t" line, and a
    // second source is refused while one is there.
    EXPECT_FALSE(r.put_source("   "));
    r.lines.push_back("2\tlarge\teggs");
    EXPECT_TRUE(r.put_source("Grandma"));
    EXPECT_FALSE(r.put_source("Aunt May"));
    EXPECT_EQ(r.lines.front(), "\tSOURCE\tGRANDMA");

    // Leading spaces and trailing empty lines are dropped; text longer than 6000 characters is cut
    // to 6000 with one notice.
    r.take_directions("  Mix.\r\nBake.\r\n\r\n", p);
    EXPECT_EQ(r.directions, "Mix.\r\nBake.");
    r.take_directions(std::string(6100, 'a'), p);
    EXPECT_EQ(r.directions.size(), 6000u);
    ASSERT_EQ(p.titled("DIRECTIONS ADJUSTMENT").size(), 1u);

    std::vector<std::string> categories{"DESSERTS", "MAIN-DISH"};
    // "main dish" matches "MAIN-DISH", so the field takes the listed spelling and the list is left
    // as it was.
    EXPECT_EQ(r.take_category(r.category, "main dish\r\n", categories, p), CategoryLeave::Kept);
    EXPECT_EQ(r.category, "MAIN-DISH");
    p.will_answer("New Category Found", Answer::No);
    // Answering No to the new-category question clears the field; the second call, with nothing
    // queued, appends "SUPPER" to the list.
    EXPECT_EQ(r.take_category(r.subcategory, "Supper", categories, p), CategoryLeave::Cleared);
    EXPECT_EQ(r.subcategory, "");
    EXPECT_EQ(r.take_category(r.subcategory, "Supper", categories, p), CategoryLeave::Added);
    EXPECT_EQ(categories.back(), "SUPPER");
}

TEST(Unformatted, WriteRecipeAsksForMissingPartsThenStoresAndClears) {
    TempDir d;
    create_new_cookbook(d.path());
    Cookbook book(d.path());
    book.load_index();
    book.load_categories();
    RecipeStore store(book);
    Settings s = make_default_settings(d.path());
    ScriptedPrompter p;
    UnformattedRecipe r;
    // The name is trimmed at both ends and uppercased, but the run of spaces inside it is kept, as
    // the read-back shows.
    r.take_name("  Grandma's   Stew ");
    r.category = "MAIN-DISH";
    r.serves = "4";
    p.will_answer("INCOMPLETE RECIPE", Answer::No);
    // Missing parts are asked about one at a time, directions before ingredients, and a No answer
    // leaves the write undone and returns false.
    EXPECT_FALSE(r.write(store, s, false, p));
    EXPECT_EQ(p.asked.back().text, "Recipe is missing DIRECTIONS. Write it to the Cookbook anyway?");
    r.directions = "Simmer.";
    p.will_answer("INCOMPLETE RECIPE", Answer::No);
    EXPECT_FALSE(r.write(store, s, false, p));
    EXPECT_EQ(p.asked.back().text, "Recipe is missing INGREDIENTS. Write it to the Cookbook anyway?");
    r.lines = {"2\tlb\tbeef"};
    // In the new cookbook the recipe becomes record 1; with true passed here it is stored marked,
    // and afterwards the recipe is cleared so started() is false.
    EXPECT_EQ(r.write(store, s, true, p), 1);
    EXPECT_EQ(p.asked.back().title, "SUCCESS");
    EXPECT_EQ(p.asked.back().text, "Recipe Written to Cookbook");
    EXPECT_FALSE(r.started());

    Cookbook again(d.path());
    again.load_index();
    RecipeStore read(again);
    read.read_recipe(1);
    EXPECT_EQ(trim_trailing_spaces(read.current.name), "GRANDMA'S   STEW");
    // The category comes back padded with spaces to 25 characters.
    EXPECT_EQ(again.record(1).category, sap::test::field("MAIN-DISH", 25));
    EXPECT_EQ(again.record(1).serves, 4);
    EXPECT_EQ(again.record(1).marked, 1);
    EXPECT_EQ(read.current.ingredient_count, 1);
    EXPECT_EQ(trim_trailing_spaces(read.current.directions), "Simmer.");
}

TEST(Unformatted, FilesLoadAsLinesEndedByCrLfAndLargeOnesAreRefused) {
    TempDir d;
    // The file mixes LF and CRLF endings, has no final line end, and holds a two-byte UTF-8
    // sequence.
    spit(d / "r.txt", "Apple Pie\nMain Dish\r\n2 cups flour\n\xC3\xA9" "clair");
    LoadedText t = load_unformatted_file(d / "r.txt");
    EXPECT_EQ(t.result, LoadedText::Result::Loaded);
    // Every line now ends in CRLF, one is added at the end, and the UTF-8 pair becomes the single
    // byte E9.
    EXPECT_EQ(t.text, "Apple Pie\r\nMain Dish\r\n2 cups flour\r\n\xE9" "clair\r\n");
    // With a limit of 10 this file counts as too large, and a path that does not exist is reported
    // as unreadable.
    EXPECT_EQ(load_unformatted_file(d / "r.txt", 10).result, LoadedText::Result::TooLarge);
    EXPECT_EQ(load_unformatted_file(d / "missing.txt").result, LoadedText::Result::Unreadable);
}

} // namespace
