/*
 * Tests the program's own export format in both directions. Import tests feed fixtures or built
 * blocks through ImportBook, whose scripted prompter records every message and answers questions
 * in queue order; stored fields are then read back. Export tests write chosen records with
 * export_recipes and compare the file to write_export_block of each record read into the store's
 * working copy. That keeps the expectation tied to the block writer itself. A last test imports
 * the shipped sample cookbook.
 */
#include <gtest/gtest.h>

#include "exchange/export_block.hpp"
#include "exchange/export_file.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::crlf;
using test::ImportBook;
using test::slurp;

// "KBX" plus 74 dashes, 77 characters, opens every block; block() and the exact-file test both
// start each recipe with it.
const std::string kSeparator = "KBX" + std::string(74, '-');

TEST(OwnExportImport, ReadsEveryFieldOfBothRecipes) {
    ImportBook b;
    ImportSummary s = b.import_fixture("own_export/two_recipes.exp");
    EXPECT_EQ(s.format, ImportFormat::OwnExport);
    // line() gives the imported, skipped and truncated counts as one sentence.
    EXPECT_EQ(s.line(), "imported 2, skipped 0, truncated 0");
    ASSERT_EQ(b.book->total_recipes, 2);
    EXPECT_EQ(b.name(1), "APPLE PIE");
    EXPECT_EQ(b.category(1), "DESSERT");
    EXPECT_EQ(b.subcategory(1), "PIES");
    EXPECT_EQ(b.serves(1), 8);
    EXPECT_EQ(b.lines(1), (std::vector<std::string>{"6\tcup\tapples, sliced", "3/4\tcup\tsugar"}));
    EXPECT_EQ(b.directions(1), "Bake.");
    EXPECT_EQ(b.name(2), "BEEF CHILI");
    EXPECT_EQ(b.category(2), "MAIN-DISH");
    EXPECT_EQ(b.subcategory(2), "GROUND-BEEF");
    EXPECT_EQ(b.lines(2), (std::vector<std::string>{"\tSOURCE\tAunt Mary", "\t******\tChili", "1 1/2\tlb\tground beef",
                                                    "2\tTbsp\tchili powder"}));
    EXPECT_EQ(b.directions(2), "Brown the beef.\r\nSimmer 45 minutes.");
    // New names join the category list in stored form; known ones are not repeated.
    const auto& cats = b.book->categories;
    EXPECT_EQ(std::count(cats.begin(), cats.end(), "PIES"), 1);
    EXPECT_EQ(std::count(cats.begin(), cats.end(), "GROUND-BEEF"), 1);
    EXPECT_EQ(std::count(cats.begin(), cats.end(), "MAIN-DISH"), 1);
    // Exactly two names were added, so two of the four names read were already in the default
    // list.
    EXPECT_EQ(cats.size(), default_categories().size() + 2);
}

// After an import the working copy is the last recipe imported, as a fresh
// copy would hold it: no line of a longer recipe before it, nor of what it
// held before the import; a recipe skipped after it changes nothing.
TEST(OwnExportImport, TheWorkingCopyEndsAsTheLastRecipeAlone) {
    std::string file;
    // The first recipe has 4 ingredient lines and the second 1, so leftovers of the longer one
    // would show in the working copy.
    for (int lines : {4, 1}) {
        CurrentRecipe c;
        c.name = "r" + std::to_string(lines);
        // Lines are padded to 65 characters, the stored width. Unused slots of a fresh copy hold
        // 65 spaces, as the loop below checks.
        for (int i = 0; i < lines; ++i) c.ingredients[static_cast<std::size_t>(i)] = pad_to(std::to_string(i + 1) + "\tcup\tx", 65);
        c.ingredient_count = lines;
        c.directions = "Mix " + std::to_string(lines) + ".";
        file += write_export_block(c);
    }
    struct Case {
        Answer second; // to "Import this Recipe ?" for the second recipe
        int imported;
        int lines; // of the working copy
        std::string name;
        std::string directions;
    };
    // With Yes the second recipe is imported and the copy is it (1 line, "R1"). With No it is
    // skipped and the copy stays as the first recipe (4 lines, "R4"). Names come back upper-cased.
    for (const Case& k : {Case{Answer::Yes, 2, 1, "R1", "Mix 1."}, Case{Answer::No, 1, 4, "R4", "Mix 4."}}) {
        ImportBook b;
        // Slot 2 lies inside the first recipe's four lines and slot 47 past both recipes, so
        // either kind of leftover would fail the per-slot check.
        b.store->current.ingredients[47] = "left from before";
        b.store->current.ingredients[2] = "also from before";
        // Two answers under one title reply to the two questions in order: the first recipe is
        // always accepted, the second as the case says.
        b.prompter.will_answer("Import Recipes", Answer::Yes);
        b.prompter.will_answer("Import Recipes", k.second);
        ImportOptions o;
        o.non_stop = false;
        EXPECT_EQ(b.import_bytes(file, "two.exp", o).imported, k.imported);
        const CurrentRecipe c = b.store->current;
        // The stored name is padded, so trailing spaces are trimmed before comparing.
        EXPECT_EQ(trim_trailing_spaces(c.name), k.name);
        EXPECT_EQ(c.ingredient_count, k.lines);
        for (std::size_t i = 0; i < c.ingredients.size(); ++i)
            EXPECT_EQ(c.ingredients[i], i < static_cast<std::size_t>(k.lines) ? pad_to(std::to_string(i + 1) + "\tcup\tx", 65)
                                                                             : std::string(65, ' '))
                << i;
        EXPECT_EQ(c.directions, k.directions);
        // It stands for the recipe as stored: a change written now replaces it.
        EXPECT_EQ(c.current_record, k.imported);
        // A fresh read gives the pointers the record is stored under; the copy's must match so a
        // later write goes to the same places.
        b.store->read_recipe(k.imported);
        EXPECT_EQ(c.pointers, b.store->current.pointers);
    }
}

// The expectations show accented bytes kept and upper-cased, missing measure or description left
// empty, and a "+++" line inside the directions kept as text. The second recipe has an empty
// category and empty directions.
TEST(OwnExportImport, CommasShortLinesAccentsAndPlusLines) {
    ImportBook b;
    ImportSummary s = b.import_fixture("own_export/commas_and_plus.exp");
    EXPECT_EQ(s.imported, 2);
    EXPECT_EQ(b.name(1), "CR\xC8ME BR\xDBL\xC9" "E");
    EXPECT_EQ(b.category(1), "DESSERT");
    EXPECT_EQ(b.subcategory(1), "\xC9" "CLAIRS");
    EXPECT_EQ(b.lines(1), (std::vector<std::string>{"1\tcup\tcream", "2\t\tegg yolks", "3\t\t"}));
    EXPECT_EQ(b.directions(1), "Whisk.\r\n+++\r\nBake slowly.");
    EXPECT_EQ(b.category(2), "");
    EXPECT_EQ(b.subcategory(2), "BREADS");
    EXPECT_EQ(b.directions(2), "");
}

// Both fixtures must give the same two recipes: blank lines between or after blocks are dropped,
// while the blank line inside the chili's directions stays.
TEST(OwnExportImport, BlankLinesAroundBlocksNeitherMergeRecipesNorKeepTheEndLine) {
    for (const char* fixture : {"own_export/blank_line_between_blocks.exp", "own_export/blank_lines_after_last_block.exp"}) {
        ImportBook b;
        ImportSummary s = b.import_fixture(fixture);
        EXPECT_EQ(s.line(), "imported 2, skipped 0, truncated 0") << fixture;
        ASSERT_EQ(b.book->total_recipes, 2) << fixture;
        EXPECT_EQ(b.directions(1), "Bake.") << fixture;
        EXPECT_EQ(b.name(2), "BEEF CHILI") << fixture;
        EXPECT_EQ(b.lines(2), (std::vector<std::string>{"1 1/2\tlb\tground beef"})) << fixture;
        EXPECT_EQ(b.directions(2), "Brown the beef.\r\n\r\nSimmer.") << fixture;
    }
}

TEST(OwnExportImport, ControlCharactersAreBlanked) {
    ImportBook b;
    ASSERT_EQ(b.import_fixture("own_export/control_characters.exp").imported, 1);
    // Counts bytes below 0x20 that are not in kept. The cast stops accented bytes, negative as
    // signed char, from counting as controls.
    auto controls = [](const std::string& text, std::string_view kept) {
        return std::count_if(text.begin(), text.end(), [&](char c) {
            return static_cast<unsigned char>(c) < 0x20 && kept.find(c) == std::string_view::npos;
        });
    };
    // Control bytes become spaces while the printable characters after them stay.
    EXPECT_EQ(b.name(1), "TEA [31M");
    EXPECT_EQ(controls(b.category(1) + b.subcategory(1), ""), 0);
    ASSERT_EQ(b.lines(1).size(), 1u);
    EXPECT_EQ(b.lines(1)[0], "1\tcup\twater [2J");
    EXPECT_EQ(b.directions(1), "Steep ]0;owned  well.\r\nPour .");
    // CR and LF are exempt because directions join their lines with CRLF.
    EXPECT_EQ(controls(b.directions(1), "\r\n"), 0);
}

// The recipe before the bad line stays imported while the summary reports failure. Exactly one
// fatal message appears, as a beeping error box quoting the line.
TEST(OwnExportImport, AnUndelimitedLineStopsTheImportAfterTheRecipesBefore) {
    ImportBook b;
    ImportSummary s = b.import_fixture("own_export/not_delimited.exp");
    EXPECT_TRUE(s.failed);
    EXPECT_EQ(s.imported, 1);
    EXPECT_EQ(b.name(1), "FIRST");
    auto m = b.prompter.titled("FATAL ERROR");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, Icon::Error);
    EXPECT_TRUE(m[0].beep);
    EXPECT_EQ(m[0].text, "1 cup water\r\n\r\nAbove Ingredient is not comma delimited.  There must be a COMMA between "
                         "the amount and the measure, and a COMMA between the measure and ingredient description."
                         "\r\n\r\nThe Import operation will abort.");
}

// One block with n ingredient lines and directions of the given length.
std::string block(const std::string& name, int lines, std::size_t directions) {
    // Block layout: separator, blank, name, "Soup " as the category line, serves "2", blank, lines
    // "i\tcup\tline i", blank, directions, "+++", all joined with CRLF.
    std::vector<std::string> out = {kSeparator, "", name, "Soup ", "2", ""};
    for (int i = 1; i <= lines; ++i) out.push_back(std::to_string(i) + "\tcup\tline " + std::to_string(i));
    out.push_back("");
    // Directions go in lines of at most 100 'x'. For 250 that gives 100, 100 and 50, and 0 gives
    // no line.
    for (std::size_t done = 0; done < directions; done += 100) out.push_back(std::string(std::min<std::size_t>(100, directions - done), 'x'));
    out.push_back("+++");
    return crlf(out);
}

TEST(OwnExportImport, LimitsCutAndWarnButTheNextRecipeIsStillFound) {
    struct Case {
        int lines;
        std::size_t directions;
        bool warned;
        int kept_lines;
    };
    // The 49th line is cut with a warning and 48 are kept. 5990 characters in 60 lines joined by
    // 59 CRLFs make 6108 stored characters, over the 6000 limit, so it warns like 7000 does.
    // Either way the next block is still imported.
    for (const Case& c : {Case{48, 100, false, 48}, Case{49, 100, true, 48}, Case{3, 7000, true, 3}, Case{3, 5990, true, 3}}) {
        ImportBook b;
        ImportSummary s = b.import_bytes(block("Big", c.lines, c.directions) + block("After", 1, 10), "big.exp");
        EXPECT_EQ(s.imported, 2) << c.lines << " " << c.directions;
        EXPECT_EQ(s.truncated, c.warned ? 1 : 0);
        EXPECT_EQ(b.prompter.titled("WARNING").size(), c.warned ? 1u : 0u);
        EXPECT_EQ(static_cast<int>(b.lines(1).size()), c.kept_lines);
        EXPECT_LE(b.directions(1).size(), 6000u);
        EXPECT_EQ(b.name(2), "AFTER");
    }
    // Answering No skips the truncated recipe.
    ImportBook b;
    // No to the truncation warning skips the cut recipe, so "After" becomes record 1 and the
    // summary counts one skip and no truncation.
    b.prompter.will_answer("WARNING", Answer::No);
    ImportSummary s = b.import_bytes(block("Big", 49, 10) + block("After", 1, 10), "big.exp");
    EXPECT_EQ(s.line(), "imported 1, skipped 1, truncated 0");
    EXPECT_EQ(b.name(1), "AFTER");
}

TEST(OwnExportFile, ApplePieBlockIsExact) {
    ImportBook b;
    b.import_fixture("own_export/two_recipes.exp");
    std::string path = b.files / "out.exp";
    EXPECT_EQ(export_recipes(*b.store, {1}, path), 1);
    // The name is padded to 40 ("APPLE PIE" is 9 plus 31 spaces) and each ingredient line to 65
    // ("6\tcup\tapples, sliced" is 20 plus 45). Category and subcategory share one line, separated
    // by a space.
    EXPECT_EQ(slurp(path), crlf({kSeparator, "", "APPLE PIE" + std::string(31, ' '), "DESSERT PIES", "8", "",
                                 "6\tcup\tapples, sliced" + std::string(65 - 20, ' '),
                                 "3/4\tcup\tsugar" + std::string(65 - 13, ' '), "", "Bake.", "+++"}));
}

TEST(OwnExportFile, ImportExportReimportKeepsEverything) {
    ImportBook first;
    first.import_fixture("own_export/two_recipes.exp");
    first.import_fixture("own_export/commas_and_plus.exp");
    std::string one = first.files / "one.exp", two = first.files / "two.exp";
    // Four records: two from each fixture, exported in sorted order.
    ASSERT_EQ(export_recipes(*first.store, first.book->sorted_live_records(), one), 4);

    ImportBook second;
    ImportSummary s = second.import_file(one);
    EXPECT_EQ(s.line(), "imported 4, skipped 0, truncated 0");
    ASSERT_EQ(export_recipes(*second.store, second.book->sorted_live_records(), two), 4);
    // Exporting the reimport must give identical bytes, so a second round changes nothing.
    EXPECT_EQ(slurp(one), slurp(two));
    for (int r = 1; r <= 4; ++r) {
        // The second book holds the recipes in the first book's sorted order, so its record r
        // matches that list's r-th entry.
        int from = first.book->sorted_live_records()[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(second.book->record(r).name, first.book->record(from).name);
        EXPECT_EQ(second.book->record(r).category, first.book->record(from).category);
        EXPECT_EQ(second.book->record(r).subcategory, first.book->record(from).subcategory);
        EXPECT_EQ(second.book->record(r).serves, first.book->record(from).serves);
        EXPECT_EQ(second.lines(r), first.lines(from));
        EXPECT_EQ(second.directions(r), first.directions(from));
    }
}

TEST(OwnExportFile, CancelKeepsTheBlocksWrittenWhole) {
    ImportBook b;
    b.import_fixture("own_export/two_recipes.exp");
    b.import_fixture("own_export/two_recipes.exp");
    std::string path = b.files / "part.exp";
    std::vector<std::string> labels;
    int n = export_recipes(*b.store, {1, 2, 3}, path, [&](std::int64_t k, std::int64_t total) {
        labels.push_back(export_progress_label(static_cast<int>(k), static_cast<int>(total)));
        // The callback gets the 1-based recipe count. Returning false at 2 stops the export, yet
        // the second block is finished, so the file never ends mid-block.
        return k < 2; // Cancel pressed while the second recipe is written
    });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(labels, (std::vector<std::string>{"Exporting recipe  1 of  3", "Exporting recipe  2 of  3"}));
    b.store->read_recipe(1);
    std::string expected = write_export_block(b.store->current);
    b.store->read_recipe(2);
    expected += write_export_block(b.store->current);
    EXPECT_EQ(slurp(path), expected);
    // Two gauge values checked on their own: 1 of 3 gives 50 and 0 of 1 gives 0.
    EXPECT_EQ(export_gauge_percent(1, 3), 50);
    EXPECT_EQ(export_gauge_percent(0, 1), 0);
}

// The blocks follow the list's order whatever order the recipes lie in; a
// record that cannot be read stops the export after the blocks before it.
TEST(OwnExportFile, BlocksFollowTheListAndStopAtARecordThatIsNotThere) {
    ImportBook b;
    b.import_fixture("own_export/two_recipes.exp");
    b.import_fixture("own_export/commas_and_plus.exp");
    struct Case {
        std::vector<int> records;
        std::vector<int> written; // the blocks the file holds, in order
        bool throws;
    };
    // Repeats are written again in list order. Record 99 lies past the four records, so the export
    // throws after the blocks listed before it.
    const Case cases[] = {
        {{4, 1, 3, 2}, {4, 1, 3, 2}, false},
        {{2, 2, 1}, {2, 2, 1}, false},
        {{3, 1, 99, 2}, {3, 1}, true},
        // Numbers far from the cookbook's, of any size or sign, stop it where they stand.
        {{2, 4, 70000, 1}, {2, 4}, true},
        {{4, 3, -5, 1}, {4, 3}, true},
    };
    for (const Case& c : cases) {
        const std::string path = b.files / "list.exp";
        if (c.throws) {
            EXPECT_THROW(export_recipes(*b.store, c.records, path), StoreError);
        } else {
            EXPECT_EQ(export_recipes(*b.store, c.records, path), static_cast<int>(c.records.size()));
            // A finished export leaves the working copy on the list's last record.
            EXPECT_EQ(b.store->current.current_record, c.records.back()) << "the working copy";
        }
        // This also runs after a throw: the file must still hold the blocks written before the bad
        // number.
        std::string expected;
        for (int r : c.written) {
            b.store->read_recipe(r);
            expected += write_export_block(b.store->current);
        }
        EXPECT_EQ(slurp(path), expected) << c.records.size() << " records";
    }
}

// A pass over many recipes reads them without the working copy; the blocks
// must be the working copy's, byte for byte, under every display option.
TEST(OwnExportFile, AGlancedRecipeGivesTheWorkingCopysBlock) {
    ImportBook b;
    CurrentRecipe& c = b.store->current;
    // The name has a double space, the category dashes at both ends and the subcategory a lone
    // space. The lines include an empty one, a decimal amount and "x1/4", all of which the block
    // must carry unchanged.
    c.name = "CR\xC8ME  BR\xDBL\xC9" "E";
    c.category = "-MAIN-DISH-";
    c.subcategory = " ";
    c.serves = "12";
    const char* lines[] = {"1.5\tcup\tflour", "", "1/2\tTbsp\tsalt", "\tSOURCE\t1.25 Aunt Mary", "3/4\t\t", "x1/4\tlb\tbutter"};
    for (std::size_t i = 0; i < std::size(lines); ++i) c.ingredients[i] = pad_to(lines[i], kIngredientLineLength);
    c.ingredient_count = static_cast<int>(std::size(lines));
    c.directions = "  Mix.\r\nBake.   ";
    // Record 1. The same copy is then changed and written as record 2, and the fixture adds
    // records 3 and 4.
    b.store->write_recipe();
    // No decimal point anywhere: only a fraction character, as older files
    // store them, changes a line.
    c.name = "MILK";
    c.ingredients[0] = pad_to("1/2\tcup\tmilk", kIngredientLineLength);
    c.ingredients[1] = pad_to("2\tcup\tflour", kIngredientLineLength);
    c.ingredient_count = 2;
    c.directions = "Stir.";
    b.store->write_recipe();
    // The first ingredient of MILK is rewritten straight into the ingredients file, past the
    // store, in the fraction-byte form. Glance and full read must then turn it into the same line.
    const std::string stored = pad_to("\xBD\tcup\tmilk", kIngredientLineLength);
    b.book->file(Cookbook::FileId::Ingredients)
        .write(c.pointers.ingredient_records[0], reinterpret_cast<const std::uint8_t*>(stored.data()));
    b.import_fixture("own_export/two_recipes.exp");
    AmountOptions decimals;
    decimals.decimals = true;
    AmountOptions short_form;
    short_form.short_form = true;
    // Default, decimals and short form: the block must not depend on the display option.
    for (const AmountOptions& display : {AmountOptions{}, decimals, short_form}) {
        b.store->display = display;
        for (int r = 1; r <= 4; ++r) {
            GrowBuffer<char> viewed;
            // glance_recipe reads record r without the working copy, and its block is appended to
            // a GrowBuffer. The full read afterwards gives the reference block.
            append_export_block(b.store->glance_recipe(r), viewed);
            b.store->read_recipe(r);
            EXPECT_EQ(std::string_view(viewed.data(), viewed.size()), write_export_block(b.store->current))
                << r << (display.decimals ? " decimals" : "");
        }
    }
}

TEST(OwnExportFile, AFileThatCannotBeCreatedThrows) {
    ImportBook b;
    // Even an empty list needs the file, and a path through missing directories cannot be created.
    EXPECT_THROW(export_recipes(*b.store, {}, b.files / "no/such/dir/x.exp"), StoreError);
}

} // namespace
} // namespace sap

namespace sap {
namespace {

TEST(SampleCookbook, TheShippedExportFileImportsWithoutAQuestion) {
    test::ImportBook b;
    // Strict mode is set for a test whose name says the import must finish without asking
    // anything.
    b.prompter.strict = true;
    // The sample file lies three levels above the fixtures directory, under data.
    ImportSummary s = b.import_file(std::string(SAPORIA_FIXTURES) + "/../../../data/sample-cookbook.exp");
    EXPECT_EQ(s.format, ImportFormat::OwnExport);
    EXPECT_EQ(s.encoding, TextEncoding::Windows1252);
    EXPECT_GE(s.imported, 40);
    EXPECT_EQ(s.skipped + s.truncated, 0);
    // Every imported recipe must have at least one line, directions, a category and a positive
    // serves count.
    for (int r = 1; r <= b.book->total_recipes; ++r) {
        EXPECT_GE(b.lines(r).size(), 1u) << b.name(r);
        EXPECT_FALSE(b.directions(r).empty()) << b.name(r);
        EXPECT_FALSE(b.category(r).empty()) << b.name(r);
        EXPECT_GT(b.serves(r), 0) << b.name(r);
    }
}

} // namespace
} // namespace sap
