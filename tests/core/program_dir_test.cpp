/*
 * Checks how the program folder is chosen and filled. default_program_dir derives it from
 * XDG_DATA_HOME or the home folder, program_dir_for makes a chosen folder absolute, and
 * shipped_dir_beside finds the shipped files from the executable's path. The fill tests build a
 * Shipped folder in a TempDir, call fill_program_dir, and compare its ProgramDirFill result
 * (first_start, copied, failed, first_cookbook_dir) with what landed on disk. The last tests check
 * that a Session with no settings opens the offered sample cookbook, and that kbxtool's
 * --program-dir option reaches the same fill.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kbxtool_run.hpp"
#include "shell/program_dir.hpp"
#include "shell/session.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

using test::slurp;
using test::spit;
using test::TempDir;
namespace fs = std::filesystem;

// An absolute XDG_DATA_HOME gets saporia/ appended, with a trailing slash folded, so "/data/"
// gives "/data/saporia/". An unset, empty or relative value falls back to home plus
// .local/share/saporia/. When neither gives an absolute base, as with null/null or
// relative/relative, a runtime_error is expected.
TEST(ProgramDir, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", "/data/saporia/"},
        {"/data/", "/home/ann", "/data/saporia/"},
        {nullptr, "/home/ann", "/home/ann/.local/share/saporia/"},
        {"", "/home/ann/", "/home/ann/.local/share/saporia/"},
        // A relative XDG_DATA_HOME is not to be used.
        {"data", "/home/ann", "/home/ann/.local/share/saporia/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(default_program_dir(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_THROW(default_program_dir(nullptr, nullptr), std::runtime_error);
    EXPECT_THROW(default_program_dir("data", "home"), std::runtime_error);
}

// A relative path is resolved against the current folder and a trailing "." is dropped, so "run/."
// becomes here + "/run/". Every result shown ends in a slash.
TEST(ProgramDir, AChosenFolderIsMadeAbsolute) {
    const std::string here = fs::current_path().string();
    EXPECT_EQ(program_dir_for("/data/pd"), "/data/pd/");
    EXPECT_EQ(program_dir_for("run/."), here + "/run/");
    EXPECT_EQ(program_dir_for("."), here + "/");
}

// The shipped folder is share/saporia/ beside the executable's bin folder, so /usr/bin/kbx32rs
// gives /usr/share/saporia/. An empty executable path gives an empty result, which the fill treats
// as nothing shipped.
TEST(ProgramDir, ShippedFilesSitBesideTheExecutable) {
    EXPECT_EQ(shipped_dir_beside("/usr/bin/kbx32rs"), "/usr/share/saporia/");
    EXPECT_EQ(shipped_dir_beside("/opt/saporia/bin/kbxtool"), "/opt/saporia/share/saporia/");
    EXPECT_EQ(shipped_dir_beside(""), "");
}

// A shipped folder: two program-wide files, one in a sub-folder, and a
// sample cookbook.
struct Shipped {
    // Each Shipped object owns a fresh temporary folder, so every test and every loop pass starts
    // from the same four files.
    TempDir dir;
    Shipped() {
        spit(dir / "quicking.ntr", "shipped food values");
        fs::create_directories(dir / "guides");
        spit(dir / "guides/tea.rtf", "shipped guide");
        fs::create_directories(dir / "sample");
        spit(dir / "sample/cat.kbx", "shipped categories");
        spit(dir / "sample/index.kbx", "shipped index");
    }
};

// Fails the fill test if a .part file is left anywhere below dir; a completed fill must leave none
// behind.
bool has_part_files(const std::string& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".part") return true;
    return false;
}

// A new folder with no kbx.ini is a first start. Every shipped file is copied and listed by
// relative path in lexical order, the sample folder is offered as the cookbook to open, and each
// copy must match its source byte for byte.
TEST(ProgramDir, FirstStartFillsANewFolderWithEverythingShipped) {
    Shipped shipped;
    TempDir home;
    // home / ... yields a std::string, so dir keeps its trailing slash and dir + f below forms
    // each full path.
    const std::string dir = home / "data/saporia/";
    ProgramDirFill fill = fill_program_dir(dir, shipped.dir.path());
    EXPECT_TRUE(fill.first_start);
    EXPECT_EQ(fill.copied, (std::vector<std::string>{"guides/tea.rtf", "quicking.ntr", "sample/cat.kbx",
                                                     "sample/index.kbx"}));
    EXPECT_TRUE(fill.failed.empty());
    EXPECT_EQ(fill.first_cookbook_dir, dir + "sample/");
    for (const auto& f : fill.copied) EXPECT_EQ(slurp(dir + f), slurp(shipped.dir / f)) << f;
    EXPECT_FALSE(has_part_files(dir));
}

// An existing quicking.ntr is never overwritten, so in every case only guides/tea.rtf is copied.
// The shipped sample is not added when the folder already has kbx.ini, has its own sample, or is
// itself a cookbook. The sample is offered to open only when there are no settings and a sample
// folder exists.
TEST(ProgramDir, LaterStartsAddOnlyWhatIsMissingAndLeaveTheSampleAlone) {
    struct Case {
        const char* what;
        bool settings_file;       // kbx.ini is there: not a first start
        bool own_sample;          // the ProgramDir has a sample folder of its own
        bool own_cookbook;        // the ProgramDir is a cookbook itself
        std::vector<std::string> copied;
        bool sample_opened;
    };
    const Case cases[] = {
        {"later start", true, false, false, {"guides/tea.rtf"}, false},
        {"later start, sample kept", true, true, false, {"guides/tea.rtf"}, false},
        {"no settings, sample kept as it is", false, true, false, {"guides/tea.rtf"}, true},
        {"no settings, a cookbook of its own", false, false, true, {"guides/tea.rtf"}, false},
    };
    for (const auto& c : cases) {
        Shipped shipped;
        TempDir dir;
        spit(dir / "quicking.ntr", "my food values");
        if (c.settings_file) spit(dir / "kbx.ini", "my settings");
        // Here the ProgramDir becomes a cookbook itself, and in that case no shipped sample may
        // appear.
        if (c.own_cookbook) create_new_cookbook(dir.path());
        if (c.own_sample) {
            fs::create_directories(dir / "sample");
            spit(dir / "sample/cat.kbx", "my categories");
        }
        ProgramDirFill fill = fill_program_dir(dir.path(), shipped.dir.path());
        // first_start depends only on kbx.ini, whatever other files the folder holds.
        EXPECT_EQ(fill.first_start, !c.settings_file) << c.what;
        EXPECT_EQ(fill.copied, c.copied) << c.what;
        EXPECT_EQ(slurp(dir / "quicking.ntr"), "my food values") << c.what;
        EXPECT_EQ(fs::exists(dir / "sample"), c.own_sample) << c.what;
        if (c.own_sample) {
            EXPECT_EQ(slurp(dir / "sample/cat.kbx"), "my categories") << c.what;
            EXPECT_FALSE(fs::exists(dir / "sample/index.kbx")) << c.what;
        }
        // dir / "sample/" is a std::string, so both branches are strings; an empty string means no
        // cookbook is offered.
        EXPECT_EQ(fill.first_cookbook_dir, c.sample_opened ? dir / "sample/" : "") << c.what;
    }
}

// The shipped sources are made owner read-only, yet the copies must still be writable by the
// owner. A copy that carried the source permissions over would fail this test.
TEST(ProgramDir, CopiesAreTheUsersToChange) {
    Shipped shipped;
    for (const char* f : {"quicking.ntr", "sample/cat.kbx"}) fs::permissions(shipped.dir / f, fs::perms::owner_read);
    TempDir dir;
    fill_program_dir(dir.path(), shipped.dir.path());
    for (const char* f : {"quicking.ntr", "sample/cat.kbx"})
        EXPECT_NE(fs::status(dir / f).permissions() & fs::perms::owner_write, fs::perms::none) << f;
}

TEST(ProgramDir, AFileThatCannotBeCopiedIsReportedAndTheRestArrive) {
    Shipped shipped;
    TempDir dir;
    // A plain file named guides blocks the guides folder, so only guides/tea.rtf fails. Its failed
    // entry starts with the relative path and ": ", and the other files, the sample included,
    // still arrive.
    spit(dir / "guides", "a file where the guides folder belongs");
    ProgramDirFill fill = fill_program_dir(dir.path(), shipped.dir.path());
    ASSERT_EQ(fill.failed.size(), 1u);
    EXPECT_EQ(fill.failed[0].rfind("guides/tea.rtf: ", 0), 0u) << fill.failed[0];
    EXPECT_EQ(slurp(dir / "quicking.ntr"), "shipped food values");
    EXPECT_EQ(fill.first_cookbook_dir, dir / "sample/");
}

// An empty shipped path and a missing shipped folder both count as nothing shipped. The program
// folder is still created, the fill is a first start, and no sample is offered.
TEST(ProgramDir, NoShippedFilesCopiesNothing) {
    TempDir dir;
    for (const std::string& shipped : {std::string(), dir / "missing/"}) {
        ProgramDirFill fill = fill_program_dir(dir / "pd", shipped);
        EXPECT_TRUE(fill.first_start);
        EXPECT_TRUE(fill.copied.empty());
        EXPECT_EQ(fill.first_cookbook_dir, "");
        EXPECT_TRUE(fs::is_directory(dir / "pd"));
    }
}

// A file at the target path, or a file where a parent folder should be, makes the folder
// impossible to create. That raises a runtime_error instead of adding an entry to failed.
TEST(ProgramDir, AFolderThatCannotBeMadeThrows) {
    TempDir dir;
    spit(dir / "taken", "");
    EXPECT_THROW(fill_program_dir(dir / "taken", ""), std::runtime_error);
    EXPECT_THROW(fill_program_dir(dir / "taken/below", ""), std::runtime_error);
}

// With no kbx.ini, start_settings takes first_cookbook_dir as the cookbook. Once written settings
// exist, their cookbook_dir wins. In both cases the cookbook name is expected to equal its folder.
TEST(ProgramDir, TheSampleCookbookIsOpenedOnlyWhileThereAreNoSettings) {
    TempDir dir;
    const std::string sample = dir / "sample/";
    Settings written = make_default_settings(dir / "elsewhere/");
    for (bool with_settings : {false, true}) {
        // Settings are written only on the second pass, so the first pass sees none.
        if (with_settings) write_settings_file(written, dir / "kbx.ini");
        Session s(dir.path());
        s.first_cookbook_dir = sample;
        s.start_settings();
        EXPECT_EQ(s.settings.cookbook_dir, with_settings ? dir / "elsewhere/" : sample);
        EXPECT_EQ(s.settings.cookbook_name, s.settings.cookbook_dir);
    }
}

// kbxtool's --program-dir, before or after the command, and its default.
TEST(ProgramDir, KbxtoolMakesTheProgramFolderReady) {
    // The three cases put --program-dir after the command, put it before the command, or leave it
    // out with XDG_DATA_HOME set to tmp. In each, kbxtool prints the folder with a trailing slash.
    TempDir tmp;
    struct Case {
        std::string args;
        const char* xdg;
        std::string dir;
    };
    const Case cases[] = {
        {"program-dir --program-dir " + tmp / "a", nullptr, tmp / "a/"},
        {"--program-dir " + tmp / "b/ program-dir", nullptr, tmp / "b/"},
        {"program-dir", tmp.path().c_str(), tmp / "saporia/"},
    };
    // The value is copied into saved because a pointer from getenv may not stay valid after
    // setenv. It is restored after each run so later tests see the environment unchanged.
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = old_xdg ? old_xdg : "";
    for (const auto& c : cases) {
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        test::ToolRun r = test::run_kbxtool(c.args);
        if (old_xdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, c.dir + "\n") << c.args;
        // Everything the build ships arrived, the sample cookbook included.
        for (const auto& e : fs::recursive_directory_iterator(SAPORIA_SHARE_DIR)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = e.path().lexically_relative(SAPORIA_SHARE_DIR).string();
            EXPECT_EQ(slurp(c.dir + rel), slurp(e.path().string())) << c.args << ": " << rel;
        }
        EXPECT_TRUE(fs::exists(c.dir + "sample/cat.kbx")) << c.args;
    }
    // The option given with no value is a usage error: exit status 2 and the message on stderr.
    test::ToolRun r = test::run_kbxtool("list --program-dir");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kbxtool: --program-dir takes a directory\n");
}

} // namespace
} // namespace sap
