/*
 * Tests drive a Session through start-up, shutdown and the picture-file upgrade, with a
 * ScriptedPrompter that answers dialogs by title and records every question in asked. Each Session
 * test builds a TempDir, constructs the Session on its path and calls start_settings before
 * load_cookbook, the order every test keeps. The assertions check which dialogs appeared, in what
 * order and with which icon or buttons, and what ended up on disk. A final test walks
 * ProtectionSteps through setting, verifying, switching on and changing the delete-protection
 * password.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "scripted_prompter.hpp"
#include "shell/session.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

using test::ScriptedPrompter;
using test::slurp;
using test::spit;
using test::TempDir;
namespace fs = std::filesystem;

// In an empty directory exactly one error-icon question is asked; answering Yes creates and loads
// a cookbook with eight categories and no recipes, and writes kbx.ini.
TEST(Session, FirstRunOffersANewCookbookInTheWorkingDirectory) {
    TempDir d;
    Session s(d.path());
    s.start_settings();
    ScriptedPrompter p;
    p.strict = true;
    p.will_answer("Start a new Database", Answer::Yes);
    ASSERT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0].text, "Cannot find a database in the current directory.  Do You want to start a new Database ?");
    EXPECT_EQ(p.asked[0].icon, Icon::Error);
    EXPECT_EQ(s.book().categories.size(), 8u);
    EXPECT_EQ(s.book().total_recipes, 0);
    EXPECT_TRUE(fs::exists(d / "kbx.ini"));
    // A newly created picture file has this full size, unlike the 15000-byte file that the upgrade
    // tests treat as old.
    EXPECT_EQ(fs::file_size(d / "pictfile.kbx"), 380000u);
    EXPECT_EQ(s.settings.cookbook_name, d.path());
}

// Answering No makes load_cookbook return Quit, and neither cat.kbx nor kbx.ini is created.
TEST(Session, DecliningANewCookbookWritesNothing) {
    TempDir d;
    Session s(d.path());
    s.start_settings();
    ScriptedPrompter p;
    p.will_answer("Start a new Database", Answer::No);
    EXPECT_EQ(s.load_cookbook(p), Session::LoadResult::Quit);
    EXPECT_FALSE(fs::exists(d / "cat.kbx"));
    EXPECT_FALSE(fs::exists(d / "kbx.ini"));
}

TEST(Session, MissingCookbookElsewhereFallsBackToTheWorkingDirectory) {
    struct Case {
        Answer answer;
        Session::LoadResult result;
    };
    // Each pass answers the OkCancel warning about the missing configured directory differently:
    // Ok loads from the working directory, Cancel quits.
    for (Case c : {Case{Answer::Ok, Session::LoadResult::Loaded}, Case{Answer::Cancel, Session::LoadResult::Quit}}) {
        TempDir d;
        // A real cookbook in the working directory gives the fallback something to load.
        create_new_cookbook(d.path());
        Session s(d.path());
        s.start_settings();
        s.settings.cookbook_dir = "/nonexistent/saporia/";
        ScriptedPrompter p;
        p.strict = true;
        p.will_answer("Missing Database", c.answer);
        EXPECT_EQ(s.load_cookbook(p), c.result);
        ASSERT_EQ(p.asked.size(), 1u);
        EXPECT_EQ(p.asked[0].text, "Cannot Find a database in directory /nonexistent/saporia/.  Attempting to use the "
                                   "current directory.  If this fails, erase the KBX.INI file from the program "
                                   "directory and restart the program.");
        EXPECT_EQ(p.asked[0].buttons, Buttons::OkCancel);
        if (c.result == Session::LoadResult::Loaded) {
            // After a successful fallback, cookbook_dir is repointed at the working directory.
            EXPECT_EQ(s.settings.cookbook_dir, d.path());
        }
    }
}

TEST(Session, ANewCookbookThatCannotBeWrittenLooksInTheWorkingDirectory) {
    TempDir d;
    // A regular file occupies the path configured as the cookbook directory, so nothing can be
    // created there.
    spit(d / "blocked", "a file where the cookbook directory should be");
    Session s(d.path());
    s.start_settings();
    s.settings.cookbook_dir = d / "blocked/";
    ScriptedPrompter p;
    EXPECT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
    // Creating in blocked fails, the Missing Database warning follows, and the second offer in the
    // empty working directory succeeds, giving three questions.
    ASSERT_EQ(p.asked.size(), 3u);
    EXPECT_EQ(p.asked[0].title, "Start a new Database");
    EXPECT_EQ(p.asked[1].title, "Missing Database");
    EXPECT_EQ(p.asked[2].title, "Start a new Database");
    EXPECT_EQ(s.settings.cookbook_dir, d.path());
    // The blocking file is left byte for byte as it was.
    EXPECT_EQ(slurp(d / "blocked"), "a file where the cookbook directory should be");
}

TEST(Session, ShutdownSavesIndexCategoriesAndSettingsInOrder) {
    TempDir d;
    create_new_cookbook(d.path());
    Session s(d.path());
    s.start_settings();
    ScriptedPrompter p;
    ASSERT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
    s.store().current.name = "Stew";
    s.store().write_recipe();
    // set_marked returns true only when it changes the mark; marking recipe 1 again returns false,
    // so marked_count stays at 1.
    ASSERT_TRUE(s.set_marked(1, true));
    EXPECT_FALSE(s.set_marked(1, true));
    s.book().categories.push_back("apples");
    std::vector<std::string> statuses;
    // The callback receives each status line in order; the final empty string clears the status.
    EXPECT_TRUE(s.save_on_exit(p, [&](const std::string& t) { statuses.push_back(t); }));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Saving Index File...", "Saving Category List...",
                                                   "Saving User Preferences...", ""}));
    // A second Cookbook reads the files back, so the checks prove what save_on_exit wrote rather
    // than what is in memory.
    Cookbook again(d.path());
    again.load_index();
    again.load_categories();
    EXPECT_EQ(again.marked_count, 1);
    // The category list is saved sorted ignoring case.
    EXPECT_EQ(again.categories.front(), "APPETIZER");
    // Compared without case, "APPE" sorts before "APPL" because E comes before L.
    EXPECT_EQ(again.categories[1], "apples");
    EXPECT_TRUE(fs::exists(d / "kbx.ini"));
    EXPECT_TRUE(p.asked.empty());

    // The reminder shows once; after disable_backup_warning is set, the second call asks nothing,
    // so asked still holds only that one question.
    s.backup_reminder(p);
    ASSERT_EQ(p.titled("Words of Wisdom (and Warning!)").size(), 1u);
    s.settings.disable_backup_warning = 1;
    s.backup_reminder(p);
    EXPECT_EQ(p.asked.size(), 1u);
}

TEST(Session, OldPictureFileIsUpgradedOnce) {
    TempDir d;
    create_new_cookbook(d.path());
    // A picture file of 15000 bytes is recognised as old style, so old_picture_file_length has a
    // value.
    spit(d / "pictfile.kbx", std::string(15000, ' '));
    Session s(d.path());
    s.start_settings();
    ScriptedPrompter p;
    ASSERT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
    ASSERT_TRUE(s.old_picture_file_length().has_value());
    s.upgrade_picture_file(p);
    // The upgrade rewrites the file to 19000 bytes, and old_picture_file_length then has no value,
    // so the upgrade does not run a second time.
    EXPECT_EQ(fs::file_size(d / "pictfile.kbx"), 19000u);
    ASSERT_EQ(p.titled("Automatic Upgrade.").size(), 1u);
    EXPECT_EQ(p.asked[0].icon, Icon::Warning);
    EXPECT_FALSE(s.old_picture_file_length().has_value());
}

// A folder where the upgrade cannot write its files (a directory stands in
// the way, as a read-only folder would): start-up goes on with a message, and
// pictfile.kbx keeps every link.
TEST(Session, OldPictureFileThatCannotBeUpgradedStaysAndStartUpGoesOn) {
    // Each pass blocks one of the two working names with a directory that cannot be replaced by a
    // file.
    for (const char* blocked : {"pictfile.new", "pictfile.old"}) {
        TempDir d;
        create_new_cookbook(d.path());
        std::string old(15000, ' ');
        // A picture name padded to 12 characters at offset 30 lets the content check prove the
        // link survived.
        old.replace(30, 12, "pie.jpg     ");
        spit(d / "pictfile.kbx", old);
        fs::create_directories(fs::path(d / blocked) / "in-the-way");
        Session s(d.path());
        s.start_settings();
        ScriptedPrompter p;
        ASSERT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
        EXPECT_NO_THROW(s.upgrade_picture_file(p)) << blocked;
        auto m = p.titled("Automatic Upgrade.");
        ASSERT_EQ(m.size(), 1u) << blocked;
        EXPECT_EQ(m[0].icon, Icon::Error);
        // The error text begins with the cookbook directory, so the user learns which database was
        // left as it was.
        EXPECT_TRUE(m[0].text.starts_with("The old style database in " + s.settings.cookbook_dir +
                                          " could not be upgraded")) << m[0].text;
        EXPECT_EQ(slurp(d / "pictfile.kbx"), old) << blocked;
        EXPECT_TRUE(s.old_picture_file_length().has_value());
        // Apart from the blocked name, no working file is left behind.
        for (const char* left : {"pictfile.new", "pictfile.old"}) {
            if (std::string(left) == blocked) continue;
            EXPECT_FALSE(fs::exists(d / left)) << blocked << " left " << left;
        }
    }
}

// Default settings have protection_on at -1 and no password, so the first prompt asks for a new
// password and changing is not offered.
TEST(Protection, StepsFromFirstPasswordToSwitchingAndChanging) {
    Settings st = make_default_settings("/x/");
    ScriptedPrompter p;
    ProtectionSteps steps(st);
    EXPECT_EQ(st.protection_on, -1);
    EXPECT_EQ(steps.prompt(), "Enter New Password");
    EXPECT_FALSE(steps.change_enabled());
    EXPECT_EQ(steps.status_text(), "Delete Protection is OFF");

    steps.accept("pie", p);
    EXPECT_EQ(steps.prompt(), "Reenter Password to Verify.");
    // A mismatched second entry reports a Verification Error and starts again from the
    // new-password prompt.
    steps.accept("pia", p);
    EXPECT_EQ(p.asked.back().title, "Verification Error");
    EXPECT_EQ(steps.prompt(), "Enter New Password");
    steps.accept("pie", p);
    // A matching pair stores a salted digest rather than the typed text, and marks the settings as
    // changed.
    auto out = steps.accept("pie", p);
    EXPECT_EQ(p.asked.back().title, "Password Accepted");
    EXPECT_TRUE(out.settings_changed);
    EXPECT_TRUE(is_password_digest(st.protection_password));
    EXPECT_EQ(steps.counter(), 3);

    // While switching protection on, a wrong password keeps the dialog open (Stay); the right one
    // closes it and sets protection_on to 1.
    out = steps.accept("nope", p);
    EXPECT_EQ(p.asked.back().text, "Incorrect Password. Please try again.");
    EXPECT_EQ(out.after, ProtectionSteps::After::Stay);
    out = steps.accept("pie", p);
    EXPECT_EQ(p.asked.back().text, "Recipe Protection is now ON.");
    EXPECT_EQ(out.after, ProtectionSteps::After::Close);
    EXPECT_EQ(st.protection_on, 1);

    // Changing: the old password first, then a new one twice.
    ProtectionSteps again(st);
    EXPECT_EQ(again.status_text(), "Delete Protection is ON");
    again.set_change(true);
    EXPECT_EQ(again.prompt(), "Enter Old Password");
    // When changing, a wrong old password closes the dialog instead of staying, so a fresh
    // ProtectionSteps is needed for the next attempt.
    out = again.accept("wrong", p);
    EXPECT_EQ(p.asked.back().title, "Incorrect Password");
    EXPECT_EQ(out.after, ProtectionSteps::After::Close);
    ProtectionSteps third(st);
    third.set_change(true);
    third.accept("pie", p);
    EXPECT_EQ(third.prompt(), "Enter New Password");
    third.accept("tart", p);
    third.accept("tart", p);
    // After the change, only the new password checks.
    EXPECT_TRUE(check_protection_password(st, "tart"));
    EXPECT_FALSE(check_protection_password(st, "pie"));
}

} // namespace
} // namespace sap
