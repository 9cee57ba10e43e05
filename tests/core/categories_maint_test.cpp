/*
 * Checks category upkeep. typed_category normalizes what the user types. CategoryMaintenance keeps
 * a sorted, bounded list, refuses empty, duplicate and overflowing additions through the prompter,
 * and save writes the list to cat.kbx. The replacement tests run on Kitchen, where DESSERT is the
 * category of four recipes (one of them deleted) and the sub-category of a fifth. They follow
 * replace_category through its confirmation, record count, follow-up question and final notice.
 */
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "scripted_prompter.hpp"
#include "search/categories.hpp"

namespace sap {
namespace {

using test::Book;
using test::ScriptedPrompter;
using Strings = std::vector<std::string>;

TEST(CategoryMaintenance, TypingAddingAndRefusals) {
    // Spaces become hyphens and letters are upper-cased.
    EXPECT_EQ(typed_category("main dish"), "MAIN-DISH");
    EXPECT_EQ(typed_category("cr\xE8me br\xFBl\xE9"
                             "e"),
              "CR\xC8ME-BR\xDBL\xC9"
              "E");
    // Names are cut to 25 characters, the width of the category field seen in the record checks
    // below.
    EXPECT_EQ(typed_category(std::string(30, 'a')), std::string(25, 'A'));

    ScriptedPrompter prompter;
    CategoryMaintenance m({"SOUP", "BREAKFAST", "dessert"});
    // Rows sort without regard to case, so "dessert" falls between BREAKFAST and SOUP.
    EXPECT_EQ(m.rows(), (Strings{"BREAKFAST", "dessert", "SOUP"}));
    EXPECT_EQ(m.add("main dish", prompter), CategoryMaintenance::AddResult::Added);
    EXPECT_EQ(m.rows(), (Strings{"BREAKFAST", "dessert", "MAIN-DISH", "SOUP"}));
    // Trailing spaces are dropped before the duplicate check. The successful add asked nothing, so
    // this notice is the only question so far.
    EXPECT_EQ(m.add("SOUP  ", prompter), CategoryMaintenance::AddResult::Duplicate);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].title, "INFORMATION");
    EXPECT_EQ(prompter.asked[0].text, "The Category \"SOUP\" is Already Defined.");
    EXPECT_TRUE(prompter.asked[0].beep);
    // Empty text is refused without a prompt, and the count stays 4.
    EXPECT_EQ(m.add("", prompter), CategoryMaintenance::AddResult::Empty);
    EXPECT_EQ(m.count(), 4);

    Strings many;
    for (int i = 0; i < 499; ++i) many.push_back("C" + std::to_string(i));
    CategoryMaintenance full(many);
    // The list already counts as full at 499 entries. After one is removed, leaving 498, the add
    // fits again.
    EXPECT_EQ(full.add("ONE-MORE", prompter), CategoryMaintenance::AddResult::Full);
    EXPECT_EQ(prompter.asked.back().title, "No More Room");
    EXPECT_EQ(prompter.asked.back().text, "Category List is Full (500 Categories)!");
    EXPECT_EQ(full.count(), 499);
    full.remove(0);
    EXPECT_EQ(full.add("ONE-MORE", prompter), CategoryMaintenance::AddResult::Added);
}

TEST(CategoryMaintenance, EditDeleteGenericAndSave) {
    Book b;
    ScriptedPrompter prompter;
    CategoryMaintenance m({"LUNCH", "SOUP"});
    // edit returns the row's text and takes that row out of the list.
    EXPECT_EQ(m.edit(1), "SOUP");
    EXPECT_EQ(m.rows(), (Strings{"LUNCH"}));
    m.remove(0);
    // Removing the last row leaves GENERIC, so the list is never empty.
    EXPECT_EQ(m.rows(), (Strings{"GENERIC"}));
    m.remove(5); // no such row
    EXPECT_EQ(m.count(), 1);

    // The text left in the box is added before saving.
    m.save(b.book, "soup", prompter);
    EXPECT_EQ(b.book.categories, (Strings{"GENERIC", "SOUP"}));
    EXPECT_EQ(test::slurp(b.dir / "cat.kbx"), "\"GENERIC\"\r\n\"SOUP\"\r\n");
}

// Recipes of DESSERT (three live, one deleted) and a sub-category DESSERT.
struct Kitchen : Book {
    // Records are numbered in add order, so del(4) deletes Old Trifle, and Stew (record 5) uses
    // DESSERT only as its sub-category. maintenance is built last, from the categories collected
    // here, which is why it is held in an optional.
    Kitchen() {
        add("Tart", {}, "DESSERT");
        add("Fool", {}, "DESSERT");
        add("Jelly", {}, "DESSERT");
        add("Old Trifle", {}, "DESSERT");
        add("Stew", {}, "MAIN DISH", "DESSERT");
        del(4);
        book.collect_active_categories();
        maintenance.emplace(book.categories);
    }
    ScriptedPrompter prompter;
    std::optional<CategoryMaintenance> maintenance;
};

TEST(CategoryReplacement, CategoryOnlyChangesDeletedRecipesToo) {
    Kitchen k;
    // Four changes: Tart, Fool, Jelly and the deleted Old Trifle. Stew's sub-category is left
    // alone.
    auto n = replace_category(k.book, *k.maintenance, ReplaceAction::CategoryOnly, "DESSERT", "SWEETS", k.prompter);
    EXPECT_EQ(n, 4);
    ASSERT_EQ(k.prompter.asked.size(), 2u);
    EXPECT_EQ(k.prompter.asked[0].title, "Confirm");
    EXPECT_EQ(k.prompter.asked[0].text, "Replacing  Category DESSERT with SWEETS.\n\r\n\rThis will apply to all recipes "
                                        "in the database.\n\r\n\rAre You Sure ?");
    EXPECT_EQ(k.prompter.asked[1].title, "Information");
    EXPECT_EQ(k.prompter.asked[1].text, "4 recipes were changed.");
    EXPECT_EQ(k.book.record(4).category, test::field("SWEETS", 25));
    EXPECT_EQ(k.book.record(5).subcategory, test::field("DESSERT", 25));
    EXPECT_EQ(k.book.active_categories, (Strings{"SWEETS", "MAIN-DISH"}));
    MainList list;
    // The undeleted record still carries SWEETS, which shows that deleted records were rewritten
    // too.
    undelete_recipes(k.book, list, {4});
    EXPECT_EQ(k.book.record(4).category, test::field("SWEETS", 25));

    k.prompter.will_answer("Confirm", Answer::No);
    // Answering No to the confirmation returns nullopt before any record changes.
    EXPECT_EQ(replace_category(k.book, *k.maintenance, ReplaceAction::CategoryOnly, "SWEETS", "X", k.prompter),
              std::nullopt);
    EXPECT_EQ(k.book.record(1).category, test::field("SWEETS", 25));
}

TEST(CategoryReplacement, BothCountsEachFieldAndOffersToDeleteTheCategory) {
    struct Case {
        Answer delete_it;
        Strings categories;
    };
    for (const Case& c :
         {Case{Answer::Yes, {"APPETIZER", "BREAKFAST", "LOWCAL", "LUNCH", "MAIN-DISH", "SALAD", "SOUP"}},
          Case{Answer::No, {"APPETIZER", "BREAKFAST", "DESSERT", "LOWCAL", "LUNCH", "MAIN-DISH", "SALAD", "SOUP"}}}) {
        Kitchen k;
        // Undeleting record 4 in memory and moving Jelly to SOUP leaves three category uses
        // (records 1, 2 and 4) plus Stew's sub-category: four fields in all.
        k.book.record(4).deleted = 0; // three uses as category, one as sub-category
        k.book.record(3).category = test::field("SOUP", 25);
        k.prompter.will_answer("Question", c.delete_it);
        auto n = replace_category(k.book, *k.maintenance, ReplaceAction::Both, "DESSERT", "LUNCH", k.prompter);
        EXPECT_EQ(n, 4);
        ASSERT_EQ(k.prompter.asked.size(), 3u);
        EXPECT_EQ(k.prompter.asked[0].text.substr(0, 64),
                  "Replacing  Both Category and Subcategory DESSERT with LUNCH.\n\r\n\r");
        EXPECT_EQ(k.prompter.asked[1].text, "Do you want to delete DESSERT from the category list?");
        EXPECT_EQ(k.book.categories, c.categories);
        EXPECT_EQ(k.maintenance->rows(), c.categories);
        EXPECT_EQ(k.book.record(5).subcategory, test::field("LUNCH", 25));
        bool saved = test::slurp(k.dir / "cat.kbx").find("\"DESSERT\"") == std::string::npos;
        // Only a Yes rewrites cat.kbx without DESSERT; after a No the file still lists it.
        EXPECT_EQ(saved, c.delete_it == Answer::Yes);
    }
}

TEST(CategoryReplacement, ListsComeFromTheFirst200SlotsSorted) {
    Kitchen k;
    Strings cats;
    // Book order runs from C1250 down to C1001. The first 200 are C1250 to C1051, and sorting puts
    // C1051 first.
    for (int i = 250; i > 0; --i) cats.push_back("C" + std::to_string(1000 + i));
    k.book.categories = cats;
    k.book.active_subcategories = {"ZED", "", "alpha"};
    auto both = replacement_lists(k.book, ReplaceAction::Both);
    EXPECT_EQ(both.from.size(), 200u);
    EXPECT_EQ(both.from.front(), "C1051"); // C1250 down to C1051 are the first 200
    EXPECT_EQ(both.to, both.from);
    auto sub = replacement_lists(k.book, ReplaceAction::SubcategoryOnly);
    // Empty names are dropped and the rest are sorted without regard to case.
    EXPECT_EQ(sub.from, (Strings{"alpha", "ZED"}));
    auto cat = replacement_lists(k.book, ReplaceAction::CategoryOnly);
    EXPECT_EQ(cat.from, (Strings{"DESSERT", "MAIN-DISH"}));

    EXPECT_FALSE(replacement_ready(std::nullopt, "A"));
    EXPECT_FALSE(replacement_ready("A", "A"));
    EXPECT_TRUE(replacement_ready("A", "B"));
    // Fields are compared trimmed on both sides.
    k.book.record(1).category = "  DESSERT" + std::string(16, ' ');
    // All four DESSERT records count, the deleted one included, despite the padding around both
    // names.
    EXPECT_EQ(replace_in_records(k.book, ReplaceAction::CategoryOnly, " DESSERT ", "PUDDING"), 4);
}

} // namespace
} // namespace sap
