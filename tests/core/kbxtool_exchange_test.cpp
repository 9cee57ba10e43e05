/*
 * Drives kbxtool as a separate process through import, list, show, export, web and backup on fresh
 * cookbooks made with kbxtool new, checking exact standard output, exit status and the files
 * written. Several tests read the cookbook back through Cookbook and RecipeStore and rebuild the
 * expected bytes with write_export_block or write_meal_master_block, so the tool's files are
 * compared with the library writers. Round trips import what was exported, written as web pages or
 * backed up into a second cookbook and compare the listings. Throughout, status 2 marks wrong
 * arguments and 1 a command that failed.
 */
#include <gtest/gtest.h>

#include "exchange/export_block.hpp"
#include "exchange/mealmaster_writer.hpp"
#include "exchange_test_support.hpp"
#include "kbxtool_run.hpp"

namespace sap {
namespace {

using test::run_kbxtool;
using test::slurp;
using test::TempDir;

// Uses EXPECT rather than ASSERT because gtest fatal assertions only work in functions returning
// void.
std::string new_book(const TempDir& d) {
    std::string dir = d / "book";
    EXPECT_EQ(run_kbxtool("new " + dir).status, 0);
    return dir;
}

TEST(KbxtoolExchange, ImportPrintsFormatAndCountsAndSavesCategories) {
    TempDir d;
    std::string dir = new_book(d);
    auto r = run_kbxtool("import " + dir + " " + test::exchange_fixture("mealmaster/v8.mmf"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The format line names the detected file kind and its character set before the counts.
    EXPECT_EQ(r.out, "format: Meal-Master V8 (DOS code page 437)\nimported 2, skipped 0, truncated 0\n");
    std::string cats = slurp(dir + "/cat.kbx");
    // Categories brought in by the import are saved to cat.kbx as quoted lines ending in CR LF.
    EXPECT_NE(cats.find("\"BEEF\"\r\n"), std::string::npos);
    EXPECT_NE(cats.find("\"SIDE-DISH\"\r\n"), std::string::npos);
    r = run_kbxtool("list " + dir);
    // list prints record number, name, category, subcategory, serves and a mark column, separated
    // by tabs.
    EXPECT_EQ(r.out, "1\tORANGE FRUIT SALAD\tMAIN-DISH\tBEEF\t12\t\n2\tPLAIN RICE\tSIDE-DISH\t\t4\t\n");
}

TEST(KbxtoolExchange, ShowWritesNoControlCharactersFromAnImportedExportFile) {
    TempDir d;
    std::string dir = new_book(d);
    ASSERT_EQ(run_kbxtool("import " + dir + " " + test::exchange_fixture("own_export/control_characters.exp")).status, 0);
    auto r = run_kbxtool("show " + dir + " 1");
    EXPECT_EQ(r.status, 0) << r.err;
    // The printable parts of the directions survive around the removed control bytes.
    EXPECT_NE(r.out.find("Steep ]0;owned  well."), std::string::npos) << r.out;
    // No escape, bell or backspace byte reaches standard output.
    EXPECT_EQ(r.out.find_first_of("\x1B\x07\x08"), std::string::npos) << r.out;
}

TEST(KbxtoolExchange, UnrecognisedFilesFail) {
    TempDir d;
    std::string dir = new_book(d);
    test::spit(d / "notes.txt", "Dear diary\r\nToday\r\n\r\n");
    auto r = run_kbxtool("import " + dir + " " + (d / "notes.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("is not a recognized formatted recipe file"), std::string::npos);
    // A missing file argument or an unknown option is a usage error.
    EXPECT_EQ(run_kbxtool("import " + dir).status, 2);
    EXPECT_EQ(run_kbxtool("import " + dir + " x --bogus").status, 2);
}

TEST(KbxtoolExchange, MarkAndStopOnDuplicates) {
    TempDir d;
    std::string dir = new_book(d);
    std::string file = test::exchange_fixture("own_export/two_recipes.exp");
    EXPECT_EQ(run_kbxtool("import " + dir + " " + file).status, 0);
    // With --mark, each recipe this import adds gets * in the last list column; the two added
    // earlier stay unmarked.
    auto r = run_kbxtool("import " + dir + " " + test::exchange_fixture("mealmaster/v8.mmf") + " --mark");
    EXPECT_EQ(r.status, 0) << r.err;
    r = run_kbxtool("list " + dir);
    EXPECT_EQ(r.out, "1\tAPPLE PIE\tDESSERT\tPIES\t8\t\n2\tBEEF CHILI\tMAIN-DISH\tGROUND-BEEF\t6\t\n"
                     "3\tORANGE FRUIT SALAD\tMAIN-DISH\tBEEF\t12\t*\n4\tPLAIN RICE\tSIDE-DISH\t\t4\t*\n");
    r = run_kbxtool("import " + dir + " " + test::exchange_fixture("mealmaster/v8.mmf") + " --stop-on-duplicates");
    // Both names are already stored, so --stop-on-duplicates skips both and imports nothing.
    EXPECT_EQ(r.out, "format: Meal-Master V8 (DOS code page 437)\nimported 0, skipped 2, truncated 0\n");
}

TEST(KbxtoolExchange, ExportAllInListOrderOrTheRecordsGiven) {
    TempDir d;
    std::string dir = new_book(d);
    run_kbxtool("import " + dir + " " + test::exchange_fixture("mealmaster/v8.mmf"));
    run_kbxtool("import " + dir + " " + test::exchange_fixture("own_export/two_recipes.exp"));
    auto r = run_kbxtool("export " + dir + " " + (d / "all.exp"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "exported 4 recipes\n");
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    std::string expected;
    // Export follows list order by name, not record order: the Meal-Master recipes were imported
    // first as records 1 and 2, the export-file ones as 3 and 4.
    for (int rec : {3, 4, 1, 2}) { // APPLE PIE, BEEF CHILI, ORANGE FRUIT SALAD, PLAIN RICE
        store.read_recipe(rec);
        expected += write_export_block(store.current);
    }
    EXPECT_EQ(slurp(d / "all.exp"), expected);
    // Record numbers after the file name export just those records.
    r = run_kbxtool("export " + dir + " " + (d / "one.exp") + " 2");
    EXPECT_EQ(r.out, "exported 1 recipe\n");
    store.read_recipe(2);
    EXPECT_EQ(slurp(d / "one.exp"), write_export_block(store.current));
    // Record 9 does not exist, so the export fails with status 1.
    r = run_kbxtool("export " + dir + " " + (d / "none.exp") + " 9");
    EXPECT_EQ(r.status, 1);
    // What was exported imports again as it was.
    std::string again = d / "again";
    EXPECT_EQ(run_kbxtool("new " + again).status, 0);
    r = run_kbxtool("import " + again + " " + (d / "all.exp"));
    // The file just exported is detected as an export file and all four recipes import.
    EXPECT_EQ(r.out, "format: export file (Windows-1252)\nimported 4, skipped 0, truncated 0\n");
}

TEST(KbxtoolExchange, SavedRecipePagesAndMealMasterFiles) {
    TempDir d;
    std::string dir = new_book(d);
    auto r = run_kbxtool("import " + dir + " " + test::exchange_fixture("jsonld/list.html"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "format: web page with a recipe (Windows-1252)\nimported 2, skipped 0, truncated 0\n");
    r = run_kbxtool("import " + dir + " " + test::exchange_fixture("jsonld/no_recipe.html"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds no recipe"), std::string::npos) << r.err;

    // The given records are written in the order given, 2 then 1.
    r = run_kbxtool("export " + dir + " " + (d / "two.mmf") + " --mealmaster 2 1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "exported 2 recipes\n");
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    std::string expected;
    for (int rec : {2, 1}) {
        store.read_recipe(rec);
        expected += write_meal_master_block(store.current);
    }
    EXPECT_EQ(slurp(d / "two.mmf"), expected);
    // A shortened option name is not accepted.
    EXPECT_EQ(run_kbxtool("export " + dir + " " + (d / "x.mmf") + " --meal").status, 2);
}

TEST(KbxtoolExchange, ImportReportFile) {
    TempDir d;
    std::string dir = new_book(d);
    const std::string file = test::exchange_fixture("mealmaster/v8.mmf");
    auto r = run_kbxtool("import " + dir + " " + file + " --report " + (d / "first.txt"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The report uses CR LF line ends and closes with a line saying nothing was skipped when that
    // holds.
    EXPECT_EQ(slurp(d / "first.txt"),
              "Import of " + file + ": imported 2, skipped 0, truncated 0\r\nNo recipe was skipped or truncated.\r\n");
    r = run_kbxtool("import " + dir + " " + file + " --stop-on-duplicates --report " + (d / "again.txt"));
    // Each skipped recipe gets a numbered line with its name as written in the file and the
    // reason.
    EXPECT_EQ(slurp(d / "again.txt"), "Import of " + file +
                                          ": imported 0, skipped 2, truncated 0\r\n"
                                          "1. Orange Fruit Salad - skipped: a recipe of this name is already in the cookbook\r\n"
                                          "2. Plain Rice - skipped: a recipe of this name is already in the cookbook\r\n");
    // --report without a file name is a usage error.
    EXPECT_EQ(run_kbxtool("import " + dir + " " + file + " --report").status, 2);
}

TEST(KbxtoolExchange, WebPagesAndTheBackupImportBack) {
    TempDir d;
    std::string dir = new_book(d);
    ASSERT_EQ(run_kbxtool("import " + dir + " " + test::exchange_fixture("own_export/two_recipes.exp")).status, 0);
    const std::string listed = run_kbxtool("list " + dir).out;

    // With a record number, web writes one page per recipe into the folder, named after the
    // recipe.
    auto r = run_kbxtool("web " + dir + " " + (d / "pages") + " 2");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote 1 recipe\n");
    EXPECT_NE(slurp(d / "pages/BEEF CHILI.html").find("<H2>BEEF CHILI"), std::string::npos);
    // Without record numbers every recipe is written to the single file given.
    r = run_kbxtool("web " + dir + " " + (d / "all.html"));
    EXPECT_EQ(r.out, "wrote 2 recipes\n");
    const std::string other = d / "other";
    ASSERT_EQ(run_kbxtool("new " + other).status, 0);
    // The written page imports back and the new cookbook lists exactly what the first did.
    r = run_kbxtool("import " + other + " " + (d / "all.html"));
    EXPECT_EQ(r.out, "format: web page (Windows-1252)\nimported 2, skipped 0, truncated 0\n");
    EXPECT_EQ(run_kbxtool("list " + other).out, listed);

    r = run_kbxtool("backup " + dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // The backup path holds a space, so the import below quotes it for the shell.
    EXPECT_EQ(r.out, "backed up 2 recipes to " + dir + "/Recipe Backup/Recipe_Backup.html\n");
    std::string restored = d / "restored";
    ASSERT_EQ(run_kbxtool("new " + restored).status, 0);
    r = run_kbxtool("import " + restored + " \"" + dir + "/Recipe Backup/Recipe_Backup.html\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_kbxtool("list " + restored).out, listed);
    // web without an output path is a usage error, and a record that does not exist fails with
    // status 1.
    EXPECT_EQ(run_kbxtool("web " + dir).status, 2);
    EXPECT_EQ(run_kbxtool("web " + dir + " x.html 99").status, 1);
}

} // namespace
} // namespace sap
