/*
 * Exercises the cookbook list kept in the program folder and the Session's switching between
 * cookbooks. The list is a file of fixed 40-byte title and 255-byte path records addressed by
 * 1-based index, which add, rename, remove, seed and find all share. Folder naming, cookbook
 * deletion and the depth-first search for cookbook folders build on it. The Books fixture writes
 * two cookbooks to disk, lists only the first and loads it through a Session, so the switch tests
 * can check which marks, counters, categories and settings survive moving between books.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/web_pages.hpp"
#include "scripted_prompter.hpp"
#include "shell/cookbook_list.hpp"
#include "shell/session.hpp"
#include "store/recipe.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

namespace fs = std::filesystem;
using test::field;
using test::slurp;
using test::spit;
using test::TempDir;

TEST(CookbookList, RecordsAreByteExactAndRoundTrip) {
    TempDir d;
    // add_cookbook_record appends a record and returns its 1-based number.
    EXPECT_EQ(add_cookbook_record(d.path(), "Family Favourites", "/home/cook/family/"), 1);
    EXPECT_EQ(add_cookbook_record(d.path(), std::string(45, 'T'), "/srv/b/"), 2);
    // Records are concatenated with no separator. The 45-letter title is cut to its first 40
    // bytes, whereas a path longer than 255 bytes throws StoreError instead of being cut.
    const std::string expected = field("Family Favourites", 40) + field("/home/cook/family/", 255) +
                                 std::string(40, 'T') + field("/srv/b/", 255);
    const std::string bytes = slurp(d / kCookbookListFile);
    EXPECT_EQ(bytes, expected);
    // A trailing fragment shorter than a record is ignored when parsing, and serializing the two
    // parsed records gives back the file's exact bytes.
    const auto list = parse_cookbook_list(bytes + "torn record");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title(), "Family Favourites");
    EXPECT_EQ(list[1].path(), "/srv/b/");
    EXPECT_EQ(serialize_cookbook_list(list), expected);
    EXPECT_THROW(add_cookbook_record(d.path(), "Deep", "/" + std::string(255, 'd') + "/"), StoreError);
}

TEST(CookbookList, SeedRenameRemove) {
    TempDir d;
    // Seeding an empty list adds one record named Unnamed Cookbook for the given path; seeding
    // again leaves the existing list as it is.
    auto list = seed_cookbook_list(d.path(), "/books/main/");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title(), "Unnamed Cookbook");
    EXPECT_EQ(seed_cookbook_list(d.path(), "/elsewhere/").size(), 1u);
    add_cookbook_record(d.path(), "Second", "/books/second/");
    add_cookbook_record(d.path(), "Third", "/books/third/");
    // Indexes are 1-based and refer to the list as it stands: record 2 is Second here, and once
    // record 1 is removed, Renamed moves to position 1.
    rename_cookbook_record(d.path(), 2, "Renamed");
    remove_cookbook_record(d.path(), 1);
    list = read_cookbook_list(d.path());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title(), "Renamed");
    EXPECT_EQ(list[0].path(), "/books/second/");
    EXPECT_EQ(list[1].title(), "Third");
    // Paths are compared as stored, so the same path without its trailing slash is not found.
    EXPECT_EQ(find_cookbook_record(list, "/books/third/"), 2);
    EXPECT_EQ(find_cookbook_record(list, "/books/third"), std::nullopt);
    // Rewrites go through this temporary file, which must not be left behind afterwards.
    EXPECT_FALSE(fs::exists(d / kCookbookListTemp));
    remove_cookbook_record(d.path(), 1);
    remove_cookbook_record(d.path(), 1);
    // Removing the last two records leaves a list file that reads back as empty.
    EXPECT_EQ(slurp(d / kCookbookListFile), "");
}

TEST(CookbookList, NewCookbookFolders) {
    TempDir d;
    add_cookbook_record(d.path(), "Mine", d / "My_Co/");
    add_cookbook_record(d.path(), "Also", d / "my_co1/");
    const auto list = read_cookbook_list(d.path());
    struct Case {
        const char* title;
        const char* folder;
    };
    // Folder names come from the trimmed title, cut to five characters, with slash, backslash,
    // colon, star, question mark, space and a leading dot each turned into an underscore. My
    // Cookbook gives My_Co, which the list already holds, and my_co1 also counts as taken despite
    // its case, so the first free suffix is 2. Neither listed folder is created on disk, so the
    // clash comes from the list alone.
    const Case cases[] = {
        {"My Cookbook", "My_Co2/"}, {"Soups", "Soups/"},   {"a/../x", "a_.._/"},
        {"..", "_./"},              {"  Pies  ", "Pies/"}, {"C:\\*?", "C____/"},
    };
    for (const Case& c : cases) EXPECT_EQ(new_cookbook_directory(d.path(), list, c.title), d / c.folder) << c.title;
}

TEST(CookbookList, DeletingACookbook) {
    TempDir d;
    const std::string open = d / "open/", other = d / "other/";
    create_new_cookbook(open);
    create_new_cookbook(other);
    spit(other + "notes.txt", "keep");
    add_cookbook_record(d.path(), "Open", open);
    add_cookbook_record(d.path(), "Other", other);
    test::ScriptedPrompter p;
    // The open cookbook is refused with an error and no confirmation question.
    EXPECT_FALSE(delete_cookbook(d.path(), 1, open, p));
    ASSERT_EQ(p.titled("ERROR").size(), 1u);
    EXPECT_EQ(p.titled("ERROR")[0].text, kActiveCookbookText);
    p.will_answer("Confirmation", Answer::No);
    // A No at the confirmation leaves every file in place.
    EXPECT_FALSE(delete_cookbook(d.path(), 2, open, p));
    EXPECT_TRUE(fs::exists(other + kCategoryFile));
    // This confirmation is not scripted, and the delete goes ahead. It removes only the files
    // named by cookbook_file_names, keeps notes.txt, and drops the record from the list.
    EXPECT_TRUE(delete_cookbook(d.path(), 2, open, p));
    EXPECT_EQ(p.titled("Confirmation")[1].text, kDeleteCookbookText);
    for (const std::string& name : cookbook_file_names()) EXPECT_FALSE(fs::exists(other + name)) << name;
    EXPECT_EQ(slurp(other + "notes.txt"), "keep");
    ASSERT_EQ(read_cookbook_list(d.path()).size(), 1u);
    EXPECT_EQ(read_cookbook_list(d.path())[0].title(), "Open");
}

TEST(CookbookList, FindingCookbooksDepthFirst) {
    TempDir d;
    for (const char* dir : {"b/", "b/z/", "b/a/", "a/", "c/deep/er/"}) create_new_cookbook(d / dir);
    fs::create_directories(d / "c/empty");
    fs::create_directory_symlink(d.path(), d / "c/loop");
    // Folders are visited in name order, depth first, and each one holding a cookbook is returned
    // with a trailing slash. The empty folder is skipped, and the symlink back to the root adds no
    // entries.
    EXPECT_EQ(find_cookbooks(d.path()),
              (std::vector<std::string>{d / "a/", d / "b/", d / "b/a/", d / "b/z/", d / "c/deep/er/"}));
    int visited = 0;
    // The callback runs as folders are visited, and returning false stops the search. Its third
    // call returns false, by which time only a/ has been found.
    EXPECT_EQ(find_cookbooks(d.path(), [&visited](const std::string&) { return ++visited < 3; }),
              (std::vector<std::string>{d / "a/"}));
    // A root that does not exist yields an empty list rather than an exception.
    EXPECT_TRUE(find_cookbooks(d / "missing/").empty());
}

// --- switching ----------------------------------------------------------------------

struct Books {
    TempDir program;
    std::string a = program / "a/", b = program / "b/";
    test::ScriptedPrompter prompter;
    std::unique_ptr<Session> session;
    // Builds cookbooks a and b, each with two recipes named ONE and TWO plus the book's letter,
    // clearing the record buffer before each write so no field carries over. Only Book A is
    // listed, and a is opened through settings that point at it. A constructor cannot use ASSERT,
    // so a failed load aborts the run.
    Books() {
        for (const std::string* dir : {&a, &b}) {
            create_new_cookbook(*dir);
            Cookbook book(*dir);
            book.load_index();
            RecipeStore store(book);
            for (const char* name : {"ONE", "TWO"}) {
                store.current.clear();
                store.current.name = name + std::string(" ") + (dir == &a ? "A" : "B");
                store.write_recipe();
            }
        }
        add_cookbook_record(program.path(), "Book A", a);
        Settings s = make_default_settings(program.path());
        s.cookbook_dir = a;
        write_settings_file(s, program / kSettingsFile);
        session = std::make_unique<Session>(program.path());
        session->start_settings();
        if (session->load_cookbook(prompter) != Session::LoadResult::Loaded) std::abort();
    }
};

TEST(CookbookSwitch, EachCookbookKeepsItsMarksAndCounters) {
    Books t;
    t.session->set_marked(2, true);
    t.session->book().categories.push_back("IMPORTED");
    int named = 0;
    Session::SwitchHooks hooks;
    hooks.ask_name = [&named]() -> std::optional<std::string> {
        ++named;
        return std::string("  Book B  ");
    };
    // Book b is not in the list, so switching to it asks for a name once. The answer is trimmed to
    // Book B, and b is appended as record 2.
    ASSERT_EQ(t.session->switch_cookbook(t.b, false, "", t.prompter, hooks), Session::SwitchResult::Opened);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(t.session->settings.cookbook_dir, t.b);
    EXPECT_EQ(t.session->settings.cookbook_name, "Book B");
    EXPECT_EQ(t.session->book().marked_count, 0);
    EXPECT_EQ(t.session->book().total_recipes, 2);
    EXPECT_EQ(find_cookbook_record(read_cookbook_list(t.program.path()), t.b), 2);
    t.session->set_marked(1, true);
    t.session->book().record(2).deleted = 1;
    t.session->book().deleted_count = 1;
    --t.session->book().total_recipes;

    // Switching back with a doubled slash still lands on a, saved as t.a. Since a is listed, no
    // name is asked, and a's mark on record 2 and its IMPORTED category come back with it.
    ASSERT_EQ(t.session->switch_cookbook(t.a + "//", true, "Book A", t.prompter, hooks), Session::SwitchResult::Opened);
    EXPECT_EQ(named, 1); // listed: no question
    EXPECT_EQ(t.session->settings.cookbook_name, "Book A");
    EXPECT_EQ(t.session->book().marked_count, 1);
    EXPECT_EQ(t.session->book().record(2).marked, 1);
    EXPECT_NE(std::find(t.session->book().categories.begin(), t.session->book().categories.end(), "IMPORTED"),
              t.session->book().categories.end());
    Settings saved = make_default_settings(t.program.path());
    load_settings_file(saved, t.program / kSettingsFile);
    EXPECT_EQ(saved.cookbook_dir, t.a);

    // The mark, the deleted record and the lowered total set in b before leaving are all as they
    // were left.
    ASSERT_EQ(t.session->switch_cookbook(t.b, true, "Book B", t.prompter, hooks), Session::SwitchResult::Opened);
    EXPECT_EQ(t.session->book().marked_count, 1);
    EXPECT_EQ(t.session->book().deleted_count, 1);
    EXPECT_EQ(t.session->book().total_recipes, 1);
}

TEST(CookbookSwitch, AFolderWithoutRecipes) {
    struct Case {
        Answer start;
        Answer same_categories;
        Session::SwitchResult result;
        const char* first_category;
    };
    // The first Question asks whether to start a new database; No cancels and leaves the open book
    // and the empty folder untouched. After Yes, the second Question decides the categories: Yes
    // keeps the open book's OWN list, and No gives a list starting with BREAKFAST.
    const Case cases[] = {
        {Answer::No, Answer::Yes, Session::SwitchResult::Cancelled, nullptr},
        {Answer::Yes, Answer::Yes, Session::SwitchResult::Started, "OWN"},
        {Answer::Yes, Answer::No, Session::SwitchResult::Started, "BREAKFAST"},
    };
    for (const Case& c : cases) {
        Books t;
        t.session->book().categories = {"OWN"};
        const std::string fresh = t.program / "fresh/";
        fs::create_directories(fresh);
        t.prompter.will_answer("Question", c.start);
        t.prompter.will_answer("Question", c.same_categories);
        // The name passed with a trailing space is saved trimmed, as Fresh.
        const auto result = t.session->switch_cookbook(fresh, true, "Fresh ", t.prompter);
        EXPECT_EQ(result, c.result);
        const auto asked = t.prompter.titled("Question");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0].text, fresh + " does not contain recipe files.  Do you want to start a new database ?");
        if (!c.first_category) {
            EXPECT_EQ(asked.size(), 1u);
            EXPECT_EQ(t.session->settings.cookbook_dir, t.a);
            EXPECT_EQ(t.session->book().total_recipes, 2);
            EXPECT_TRUE(fs::is_empty(fresh)); // nothing written where no cookbook was wanted
            continue;
        }
        EXPECT_EQ(t.session->settings.cookbook_dir, fresh);
        EXPECT_EQ(t.session->settings.cookbook_name, "Fresh");
        EXPECT_EQ(t.session->book().total_recipes, 0);
        EXPECT_EQ(t.session->book().categories.front(), c.first_category);
        EXPECT_TRUE(fs::exists(fresh + kCategoryFile));
    }
}

TEST(CookbookSwitch, AMissingFolderOffersRetryThenKeepsTheOpenCookbook) {
    Books t;
    t.prompter.will_answer("ERROR", Answer::Retry);
    t.prompter.will_answer("ERROR", Answer::Cancel);
    const std::string gone = t.program / "gone/";
    // Retry shows the Error 76 message a second time, and Cancel ends the switch with the open
    // cookbook kept.
    EXPECT_EQ(t.session->switch_cookbook(gone, true, "Gone", t.prompter), Session::SwitchResult::Cancelled);
    const auto errors = t.prompter.titled("ERROR");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text, "Error 76 - Path not found: " + gone);
    EXPECT_EQ(errors[0].buttons, Buttons::RetryCancel);
    EXPECT_EQ(t.session->settings.cookbook_dir, t.a);
    // In this fixture the cookbook name loaded from settings is the folder path itself, and it
    // stays that way.
    EXPECT_EQ(t.session->settings.cookbook_name, t.a);
    EXPECT_EQ(t.session->book().total_recipes, 2);
}

TEST(CookbookSwitch, TheBackupQuestionAtClose) {
    Books t;
    t.prompter.will_answer(std::string(kBackupQuestionTitle), Answer::No);
    // Answering No skips the backup and returns false.
    EXPECT_FALSE(t.session->backup_on_exit(t.prompter));
    EXPECT_FALSE(fs::exists(t.a + "Recipe Backup"));
    std::vector<std::string> statuses;
    // This call has no scripted answer and goes ahead. It writes Recipe_Backup.html under Recipe
    // Backup in the open book and reports a status, then an empty one.
    EXPECT_TRUE(t.session->backup_on_exit(t.prompter, [&statuses](const std::string& s) { statuses.push_back(s); }));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Backing up Recipe Database...", ""}));
    const auto asked = t.prompter.titled(std::string(kBackupQuestionTitle));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].help_topic, 31);
    EXPECT_NE(slurp(t.a + "Recipe Backup/Recipe_Backup.html").find("ONE A"), std::string::npos);
    t.session->settings.backup_prompt = 0;
    // With backup_prompt at 0, the call returns false without asking.
    EXPECT_FALSE(t.session->backup_on_exit(t.prompter));
    EXPECT_EQ(t.prompter.titled(std::string(kBackupQuestionTitle)).size(), 2u);
}

} // namespace
} // namespace sap
