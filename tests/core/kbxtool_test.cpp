/*
 * Runs the kbxtool binary on a small cookbook built through the store classes. It checks the new,
 * list, show and check commands and the tool's error reporting. Sample writes each recipe through
 * RecipeStore, then flips the deleted flag in the Cookbook index and saves it, so the tool sees
 * three records. Expected output covers the conversion from Latin-1 text to UTF-8, spaces in
 * categories shown as hyphens, amount scaling and formatting, and exit status 1 for failures and 2
 * for usage errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/recipe.hpp"
#include "kbxtool_run.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

using test::slurp;
using test::TempDir;
namespace fs = std::filesystem;

using test::ToolRun;

ToolRun kbxtool(const std::string& args) { return test::run_kbxtool(args); }

// A cookbook of three recipes, one marked and one deleted.
struct Sample {
    TempDir dir;
    Sample() {
        create_new_cookbook(dir.path());
        Cookbook book(dir.path());
        book.load_index();
        RecipeStore store(book);
        // Each call resets store.current and fills every field. write_recipe then stores it as the
        // next record, so the three calls produce records 1, 2 and 3.
        auto add = [&](const std::string& name, const std::string& cat, std::vector<std::string> lines,
                       const std::string& directions) {
            store.current.clear();
            store.current.name = name;
            store.current.category = cat;
            store.current.subcategory = "GROUND BEEF";
            store.current.serves = "4";
            // Copies into the front of the store's fixed ingredient slots. ingredient_count then
            // tells how many of them are used.
            std::copy(lines.begin(), lines.end(), store.current.ingredients.begin());
            store.current.ingredient_count = static_cast<int>(lines.size());
            store.current.directions = directions;
            store.write_recipe();
        };
        add("zesty Chili", "MAIN DISH", {"   \tSOURCE\tMom", "1 1/2\tcup\tbeans", "\t******\tTopping", "1/3\tcup\tcheese"},
            "Simmer.\r\nServe hot.");
        // mark_new is set only around the second write, so only record 2 is stored marked.
        store.mark_new = 1;
        add("Cr\xE8me Caramel", "DESSERT", {"2\t\teggs"}, "");
        store.mark_new = 0;
        add("Gone", "", {}, "");
        // Only the index entry is flagged here. save_index writes it where the separate kbxtool
        // process can read it.
        book.record(3).deleted = 1;
        book.save_index();
    }
};

TEST(Kbxtool, NewCreatesACookbookAndNeverOverwritesOne) {
    TempDir d;
    std::string dir = d / "book";
    ToolRun r = kbxtool("new " + dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // A new cookbook comes with fixed-size picture and media slot files and an empty index.
    EXPECT_EQ(fs::file_size(dir + "/pictfile.kbx"), 380000u);
    EXPECT_EQ(fs::file_size(dir + "/media.kbx"), 300000u);
    EXPECT_EQ(fs::file_size(dir + "/index.kbx"), 0u);
    EXPECT_EQ(slurp(dir + "/cat.kbx").substr(0, 13), "\"BREAKFAST\"\r\n");
    r = kbxtool("new " + dir);
    EXPECT_EQ(r.status, 1);
    // The second "new" on the same directory must fail with status 1 and leave the existing
    // cookbook untouched.
    EXPECT_EQ(r.err, "kbxtool: " + dir + " already holds a cookbook\n");
}

TEST(Kbxtool, ListIsInMainListOrderAsUtf8) {
    Sample s;
    ToolRun r = kbxtool("list " + s.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The stored Latin-1 byte E8 comes out as UTF-8 C3 A8, and "MAIN DISH" and "GROUND BEEF" print
    // with hyphens. The deleted "Gone" record is left out.
    EXPECT_EQ(r.out, "2\tCr\xC3\xA8me Caramel\tDESSERT\tGROUND-BEEF\t4\t*\n"
                     "1\tzesty Chili\tMAIN-DISH\tGROUND-BEEF\t4\t\n");
}

TEST(Kbxtool, ShowPrintsTheExportBlock) {
    Sample s;
    // The expected export block is built from the same field widths the tool uses: 40 for the name
    // and 65 for each ingredient line.
    const std::string head = "KBX" + std::string(74, '-') + "\n\n" + test::field("zesty Chili", 40) +
                             "\nMAIN-DISH GROUND-BEEF\n";
    struct Case {
        std::string options;
        std::string serves;
        std::string beans;
        std::string cheese;
    };
    // Amounts scale by shown servings over stored servings (4). For --serves 6 the factor is 1.5,
    // giving 1 1/2 → 2 1/4 and 1/3 → 1/2. For --serves 1 the 1/3 becomes 1/12, which prints as
    // 1/16. Under --decimal 000.00 with 8 servings, 2/3 prints as 000.66, not rounded up.
    for (const Case& c : {Case{"", "4", "1 1/2", "1/3"}, Case{"--serves 6", "6", "2 1/4", "1/2"},
                          Case{"--serves 1", "1", "3/8", "1/16"}, Case{"--decimal .00", "4", "1.50", ".33"},
                          Case{"--decimal 000.00 --serves 8", "8", "003.00", "000.66"},
                          Case{"--short-form", "4", "1 \xC2\xBD", "1/3"}}) {
        ToolRun r = kbxtool("show " + s.dir.path() + " 1 " + c.options);
        EXPECT_EQ(r.status, 0) << c.options << r.err;
        std::string beans = test::field("1 1/2\tcup\tbeans", 65);
        beans.replace(0, 5, c.beans);
        std::string cheese = test::field("1/3\tcup\tcheese", 65);
        cheese.replace(0, 3, c.cheese);
        // In short form the half is built as the Latin-1 byte BD and then swapped for its two-byte
        // UTF-8 form C2 BD, the way the tool prints it.
        if (c.options == "--short-form") {
            beans = test::field("1 \xBD\tcup\tbeans", 63);
            beans.replace(2, 1, "\xC2\xBD");
        }
        // The SOURCE and ****** lines pass through unscaled. The CRLF in the directions becomes
        // LF, and the block ends with "+++".
        EXPECT_EQ(r.out, head + c.serves + "\n\n" + test::field("   \tSOURCE\tMom", 65) + "\n" + beans + "\n" +
                             test::field("\t******\tTopping", 65) + "\n" + cheese + "\n\nSimmer.\nServe hot.\n+++\n")
            << c.options;
    }
}

TEST(Kbxtool, ErrorsAreOneLineWithAStatus) {
    Sample s;
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // A missing record or directory is a runtime failure (status 1). A malformed argument or
    // unknown command is a usage error (status 2). Every message is one line on stderr with
    // nothing on stdout.
    for (const Case& c :
         {Case{"show " + s.dir.path() + " 9", 1, "kbxtool: there is no recipe with record number 9\n"},
          Case{"show " + s.dir.path() + " x", 2, "kbxtool: RECORD must be a whole number: x\n"},
          Case{"show " + s.dir.path() + " 1 --decimal 0.0", 2, "kbxtool: --decimal takes .00, 0.00 or 000.00, not 0.0\n"},
          Case{"list /nonexistent-saporia", 1, "kbxtool: /nonexistent-saporia is not a directory\n"},
          Case{"frobnicate", 2, "kbxtool: unknown command: frobnicate (try kbxtool --help)\n"}}) {
        ToolRun r = kbxtool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    ToolRun help = kbxtool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("kbxtool COMMAND"), std::string::npos);
}

TEST(Kbxtool, CheckReportsProblemsThroughItsStatus) {
    Sample s;
    Cookbook(s.dir.path()).ensure_slot_files();
    // The deleted recipe's picture slot still has to be marked deleted.
    PictureRecord p = PictureRecord::defaults();
    p.picture_file = kDeletedPictureMark;
    Cookbook(s.dir.path()).write_picture(3, p);
    ToolRun r = kbxtool("check " + s.dir.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "3 recipes (2 live, 1 marked, 1 deleted); 0 problems\n");

    test::spit(s.dir / "ingred.kbx", slurp(s.dir / "ingred.kbx").substr(0, 65 * 2));
    r = kbxtool("check " + s.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "pointers.kbx record 1: ingredient line 3 names record 3 of ingred.kbx, which holds 2 records\n"
                     "pointers.kbx record 1: ingredient line 4 names record 4 of ingred.kbx, which holds 2 records\n"
                     "pointers.kbx record 2: ingredient line 1 names record 5 of ingred.kbx, which holds 2 records\n"
                     "3 recipes (2 live, 1 marked, 1 deleted); 3 problems\n");
}

} // namespace
} // namespace sap
