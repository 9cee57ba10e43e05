/*
 * Tests the recipe deletion routines against a book of four recipes. The routines covered are
 * deleting the selected row or a group of records, undeleting, the confirmation questions, and the
 * rows offered to the selection window. The Shelf fixture builds the book, writes a picture and a
 * media slot for each record and lists every row once. Each test then calls delete_selected,
 * delete_multiple, delete_record, the undelete functions or selection_window_rows. It checks the
 * list rows, the book's counters and active categories, and the slot files. Answers are queued on
 * the scripted prompter before the call that asks, and asked records every question in order.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "book_fixture.hpp"
#include "scripted_prompter.hpp"
#include "store/deletion.hpp"

namespace sap {
namespace {

using test::Book;
using test::ScriptedPrompter;
using test::shown;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Four recipes; the second marked and in a category of its own; every
// recipe has a picture and a media clip.
struct Shelf : Book {
    // Record numbers follow the order of add, so Apple Pie is 1 and Borscht 2. The loop writes
    // slots 1 to 4 under those numbers, and list_all runs last so every test starts with all four
    // rows listed.
    Shelf() {
        add("Apple Pie", {}, "DESSERT");
        add("Borscht", {}, "SOUP", "", true);
        add("Crumble", {}, "DESSERT");
        add("Dumplings", {}, "DESSERT");
        for (int r = 1; r <= 4; ++r) {
            PictureRecord p = PictureRecord::defaults();
            p.picture_file = "pic" + std::to_string(r) + ".bmp";
            // Nonzero flags let the tests tell a single deletion, which keeps them, from a group
            // deletion, which zeroes them.
            p.picture_flags = 4 | 8;
            // Checked after undeleting, to show that the window position survives when the picture
            // name and flags are cleared.
            p.window_top = 100;
            book.write_picture(r, p);
            MediaRecord m;
            m.media_file = "clip" + std::to_string(r) + ".wav";
            book.write_media(r, m);
        }
        list_all(book, list);
    }
    MainList list;
    ScriptedPrompter prompter;
};

TEST(Deletion, SelectedRecipeIsFlaggedAndItsSlotsMarkedAtOnce) {
    Shelf s;
    // Row 1 of the list is Borscht. The true argument makes it ask for confirmation, and with no
    // answer queued the question does not stop the deletion.
    auto out = delete_selected(s.book, s.list, 1, true, s.prompter);
    ASSERT_EQ(s.prompter.asked.size(), 1u);
    EXPECT_EQ(s.prompter.asked[0].title, "Confirmation");
    // The name appears as test::field gives it at width 40, followed by " *" because Borscht is
    // the marked recipe.
    EXPECT_EQ(s.prompter.asked[0].text, "Delete Recipe: " + test::field("Borscht", 40) + " *\r\n\r\nAre you sure ?");
    EXPECT_EQ(s.prompter.asked[0].icon, Icon::Question);
    EXPECT_TRUE(out.deleted);
    // The selection stays at index 1, which now holds Crumble, the row after the deleted one.
    EXPECT_EQ(out.select, 1u);
    EXPECT_EQ(shown(s.list.rows), (Strings{"Apple Pie", "Crumble", "Dumplings"}));
    const IndexRecord& rec = s.book.record(2);
    EXPECT_EQ(rec.deleted, 1);
    // Deleting clears the mark, so marked_count drops from 1 to 0 while total_recipes drops from 4
    // to 3.
    EXPECT_EQ(rec.marked, 0);
    EXPECT_EQ(s.book.marked_count, 0);
    EXPECT_EQ(s.book.total_recipes, 3);
    EXPECT_EQ(s.book.deleted_count, 1);
    // Its category has no live recipe left.
    EXPECT_EQ(s.book.active_categories, (Strings{"DESSERT"}));
    PictureRecord p = s.book.read_picture(2);
    // The picture name is replaced by kDeletedPictureMark and the media name is blanked to 30
    // spaces. Record 1's slot is untouched.
    EXPECT_EQ(p.picture_file, kDeletedPictureMark);
    EXPECT_EQ(p.picture_flags, 4 | 8); // a single deletion keeps the flags
    EXPECT_EQ(s.book.read_media(2).media_file, std::string(30, ' '));
    EXPECT_EQ(s.book.read_picture(1).picture_file, test::field("pic1.bmp", 12));
    // The index file gets the deletion at shutdown, not now.
    Cookbook fresh(s.dir.path());
    // A second Cookbook over the same directory sees only what is on disk. Its deleted_count of 0
    // shows the index file was not rewritten by the deletion.
    fresh.load_index();
    EXPECT_EQ(fresh.deleted_count, 0);
}

TEST(Deletion, SelectionAfterwardsAndRefusal) {
    Shelf s;
    s.prompter.will_answer("Confirmation", Answer::No);
    // Row 3 is Dumplings. Answering No keeps all four rows and the counters unchanged.
    EXPECT_FALSE(delete_selected(s.book, s.list, 3, true, s.prompter).deleted);
    EXPECT_EQ(s.list.rows.size(), 4u);
    EXPECT_EQ(s.book.deleted_count, 0);

    // The last row: the new last row is selected. No question without the setting.
    auto out = delete_selected(s.book, s.list, 3, false, s.prompter);
    EXPECT_EQ(out.select, 2u);
    EXPECT_EQ(s.prompter.asked.size(), 1u);
    // Index 7 is past the three remaining rows, so nothing is deleted.
    EXPECT_FALSE(delete_selected(s.book, s.list, 7, false, s.prompter).deleted);
    MainList one;
    one.rows = {list_record(s.book, 1)};
    // A one-row list has nothing left to select, so select is empty. The deletion still counts,
    // bringing deleted_count to 2.
    out = delete_selected(s.book, one, 0, false, s.prompter);
    EXPECT_TRUE(out.deleted);
    EXPECT_EQ(out.select, std::nullopt);
    EXPECT_EQ(s.book.deleted_count, 2);
}

TEST(Deletion, EveryRowOfTheRecordGoesAndAnotherDeletionChangesNothing) {
    Shelf s;
    // The duplicate search lists a record twice.
    s.list.rows = {list_record(s.book, 1), list_record(s.book, 3), list_record(s.book, 3), list_record(s.book, 4)};
    // Deleting row 2 removes both rows that hold record 3, leaving records 1 and 4. Select 1 then
    // points at record 4.
    auto out = delete_selected(s.book, s.list, 2, false, s.prompter);
    EXPECT_EQ(s.list.records(), (std::vector<int>{1, 4}));
    EXPECT_EQ(out.select, 1u);
    // delete_record returns false for a record already deleted and for a number beyond the book,
    // and neither call moves the counters.
    EXPECT_FALSE(delete_record(s.book, 3, false));
    EXPECT_FALSE(delete_record(s.book, 99, false));
    EXPECT_EQ(s.book.deleted_count, 1);
    EXPECT_EQ(s.book.total_recipes, 3);
}

TEST(Deletion, GroupDeleteAsksThenRelistsInEveryCase) {
    Shelf s;
    s.prompter.will_answer("", Answer::No);
    // The list is emptied first, so four rows afterwards prove the list is rebuilt even when the
    // answer is No.
    s.list.rows.clear();
    EXPECT_EQ(delete_multiple(s.book, s.list, {2, 3}, s.prompter), 0);
    ASSERT_EQ(s.prompter.asked.size(), 1u);
    EXPECT_EQ(s.prompter.asked[0].text, "You have selected 2 recipes for deletion.\r\n\r\nAre you SURE ?");
    EXPECT_EQ(s.prompter.asked[0].icon, Icon::Error);
    EXPECT_EQ(s.prompter.asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(s.list.rows.size(), 4u);

    // The repeated 3 is counted once, so two recipes go. The list, counters and active categories
    // change together.
    EXPECT_EQ(delete_multiple(s.book, s.list, {2, 3, 3}, s.prompter), 2);
    EXPECT_EQ(shown(s.list.rows), (Strings{"Apple Pie", "Dumplings"}));
    EXPECT_EQ(s.book.deleted_count, 2);
    EXPECT_EQ(s.book.total_recipes, 2);
    EXPECT_EQ(s.book.marked_count, 0);
    EXPECT_EQ(s.book.active_categories, (Strings{"DESSERT"}));
    EXPECT_EQ(s.book.read_picture(2).picture_flags, 0); // a group deletion clears them
    EXPECT_EQ(s.book.read_picture(3).picture_file, kDeletedPictureMark);
}

TEST(Deletion, SlotsPastTheEndOfTheirFilesAreNotWritten) {
    Shelf s;
    // An upgraded picture file of two slots and a media file of three.
    test::spit(s.dir / "pictfile.kbx", test::slurp(s.dir / "pictfile.kbx").substr(0, 2 * 38));
    test::spit(s.dir / "media.kbx", test::slurp(s.dir / "media.kbx").substr(0, 3 * 30));
    // Record 4 lies beyond both shortened files and record 3 lies beyond the picture file only.
    // Deleting them must not lengthen either file.
    EXPECT_TRUE(delete_record(s.book, 4, true));
    EXPECT_TRUE(delete_record(s.book, 3, true));
    EXPECT_EQ(fs::file_size(s.dir / "pictfile.kbx"), 2u * 38);
    EXPECT_EQ(fs::file_size(s.dir / "media.kbx"), 3u * 30);
    // Record 3 is inside the media file's three slots, so its media name is still blanked.
    EXPECT_EQ(s.book.read_media(3).media_file, std::string(30, ' '));
    fs::remove(s.dir / "media.kbx");
    // Without a media file the deletion still succeeds and creates no media file.
    EXPECT_TRUE(delete_record(s.book, 1, true));
    EXPECT_FALSE(fs::exists(s.dir / "media.kbx"));
}

TEST(Deletion, UndeleteBringsRecipesBackWithoutPictureOrMedia) {
    Shelf s;
    // With nothing deleted it returns false after one error message that beeps.
    EXPECT_FALSE(has_deleted_recipes(s.book, s.prompter));
    ASSERT_EQ(s.prompter.asked.size(), 1u);
    EXPECT_EQ(s.prompter.asked[0].title, "NOTHING TO DO!");
    EXPECT_EQ(s.prompter.asked[0].text, "There are NO Deleted Recipes !");
    EXPECT_EQ(s.prompter.asked[0].icon, Icon::Error);
    EXPECT_TRUE(s.prompter.asked[0].beep);

    // Row 3 is Dumplings. After it goes, row 1 is still Borscht, so both are deleted.
    delete_selected(s.book, s.list, 3, false, s.prompter);
    delete_selected(s.book, s.list, 1, false, s.prompter);
    EXPECT_EQ(undelete_heading(s.book), "There are 2 deleted Recipes");
    EXPECT_EQ(shown(deleted_rows(s.book)), (Strings{"Borscht", "Dumplings"}));
    EXPECT_EQ(deleted_rows(s.book)[0].text, test::field("Borscht", 40));

    // The arguments are record numbers. 2 (Borscht) comes back; 1 (Apple Pie) is not deleted and
    // is skipped, so the count is 1.
    EXPECT_EQ(undelete_recipes(s.book, s.list, {2, 1}), 1);
    EXPECT_EQ(shown(s.list.rows), (Strings{"Apple Pie", "Borscht", "Crumble"}));
    EXPECT_EQ(s.book.deleted_count, 1);
    EXPECT_EQ(s.book.total_recipes, 3);
    // Borscht was marked before its deletion, but undeleting does not restore the mark.
    EXPECT_EQ(s.book.marked_count, 0);
    EXPECT_EQ(s.book.active_categories, (Strings{"DESSERT", "SOUP"}));
    PictureRecord p = s.book.read_picture(2);
    // The picture name is blanked rather than restored, and the flags are cleared.
    EXPECT_EQ(p.picture_file, std::string(12, ' '));
    EXPECT_EQ(p.picture_flags, 0);
    EXPECT_EQ(p.window_top, 100); // the window's place is kept
    EXPECT_EQ(s.book.read_media(2).media_file, std::string(30, ' '));
}

TEST(Deletion, RemoveDeletedAsksFirst) {
    Shelf s;
    // Each of the three calls asks one question. The first finds nothing deleted, the second is
    // answered No, and the third goes ahead with no answer queued.
    EXPECT_FALSE(confirm_remove_deleted(s.book, s.prompter));
    s.del(1);
    s.prompter.will_answer("ARE YOU SURE ?", Answer::No);
    EXPECT_FALSE(confirm_remove_deleted(s.book, s.prompter));
    EXPECT_TRUE(confirm_remove_deleted(s.book, s.prompter));
    ASSERT_EQ(s.prompter.asked.size(), 3u);
    EXPECT_EQ(s.prompter.asked[1].icon, Icon::Error);
    EXPECT_EQ(s.prompter.asked[1].text.substr(0, 40), "This option recovers space in the databa");
}

TEST(Deletion, SelectionWindowRows) {
    Shelf s;
    s.list.rows = {list_record(s.book, 4), list_record(s.book, 2)};
    // CopyMainList returns the main list's rows unchanged, here record 4 before record 2.
    EXPECT_EQ(selection_window_rows(s.book, SelectionRows::CopyMainList, s.list), s.list.rows);
    // AllRecipes ignores the main list and lists every recipe, each text at width 40.
    auto all = selection_window_rows(s.book, SelectionRows::AllRecipes, s.list);
    EXPECT_EQ(shown(all), (Strings{"Apple Pie", "Borscht", "Crumble", "Dumplings"}));
    EXPECT_EQ(all[1].text, test::field("Borscht", 40));
    // MarkedOnly gives just Borscht, record 2, the one recipe marked by the fixture.
    auto marked = selection_window_rows(s.book, SelectionRows::MarkedOnly, s.list);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].record, 2);
}

} // namespace
} // namespace sap
