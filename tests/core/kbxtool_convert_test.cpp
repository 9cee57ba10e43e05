/*
 * Runs kbxtool convert against a one-recipe cookbook and compares its whole standard output with a
 * block built here from the expected ingredient lines. The first test gives each set of unit
 * options with the lines it should change, then checks that the ingredient file is byte for byte
 * what it was before. The second test checks the exit status and the exact error text for refused
 * conversions and bad arguments, with nothing on standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"

namespace sap {
namespace {

using test::field;
using test::run_kbxtool;
using test::ToolRun;

// Six tab-separated lines: the first has a blank amount and SOURCE, the last an empty unit, and
// the units differ in letter case, so each case shows which lines a unit option picks up.
const std::vector<std::string> kLines = {"   \tSOURCE\tMom", "2\ttbsp\tbutter", "1\tCup\tflour",
                                         "1\tcup\tmilk",      "8\toz\tcheese",   "2\t\teggs"};

struct ConvertBook : test::Book {
    ConvertBook() { add("Cheese Bake", kLines, "MAIN DISH", "BAKED", false, "Bake."); }
};

// The block show prints, with the given lines in place of the stored ones.
std::string block(const std::vector<std::string>& lines) {
    // Mirrors the show layout: a rule, the name padded to 40, the category line, serves 4, then
    // each line padded to 65 and converted to UTF-8, a blank line, the directions and the +++ end
    // mark.
    std::string out = "KBX" + std::string(74, '-') + "\n\n" + field("Cheese Bake", 40) + "\nMAIN-DISH BAKED\n4\n\n";
    for (const auto& l : lines) out += cp1252_to_utf8(field(l, 65)) + "\n";
    return out + "\nBake.\n+++\n";
}

TEST(KbxtoolConvert, PrintsTheConvertedRecipeAndLeavesTheFilesAlone) {
    ConvertBook b;
    const std::string before = test::slurp(b.dir / "ingred.kbx");
    // One raw byte that block converts from code page 1252 like every other line; the short-form
    // case expects it where the amount stood.
    const std::string half(1, static_cast<char>(0xBD));
    struct Case {
        std::string options;
        std::vector<std::string> lines;
    };
    // Each case lists all six expected lines and takes unchanged ones from kLines, so only the
    // converted lines differ: with --flour-weight 4.5, 1 Cup flour becomes 4 1/2 Ounces while 1
    // cup milk becomes 8.
    const Case cases[] = {
        {"--from tablespoon --to TEASPOON",
         {kLines[0], "6\tTeaspo\tbutter", kLines[2], kLines[3], kLines[4], kLines[5]}},
        {"--from Cup --to Ounces --flour-weight 4.5",
         {kLines[0], kLines[1], "4 1/2\tOunces\tflour", "8\tOunces\tmilk", kLines[4], kLines[5]}},
        {"--from cup --to ounces", {kLines[0], kLines[1], "8\tOunces\tflour", "8\tOunces\tmilk", kLines[4], kLines[5]}},
        {"--from Ounces --to Cup --flour-weight 4", {kLines[0], kLines[1], kLines[2], kLines[3], "1\tCup\tcheese", kLines[5]}},
        {"--from Ounces --to Grams --decimal 0.00",
         {kLines[0], "2.00\ttbsp\tbutter", "1.00\tCup\tflour", "1.00\tcup\tmilk", "226.67\tGrams\tcheese", "2.00\t\teggs"}},
        {"--from Cup --to Pint --short-form",
         {kLines[0], kLines[1], half + "\tPint\tflour", half + "\tPint\tmilk", kLines[4], kLines[5]}},
    };
    for (const Case& c : cases) {
        ToolRun r = run_kbxtool("convert " + b.dir.path() + " 1 " + c.options);
        EXPECT_EQ(r.status, 0) << c.options << r.err;
        EXPECT_EQ(r.out, block(c.lines)) << c.options;
    }
    // Convert only prints, so the stored ingredient file must match the bytes read before any run.
    EXPECT_EQ(test::slurp(b.dir / "ingred.kbx"), before);
}

TEST(KbxtoolConvert, RefusalsAndMistakes) {
    ConvertBook b;
    const std::string cmd = "convert " + b.dir.path() + " ";
    struct Case {
        std::string args;
        int status;
        std::string err;
    };
    // Status 1 is a refused conversion or a record that does not exist, 2 is wrong usage; both
    // report only on standard error.
    const Case cases[] = {
        {"1 --from Teaspoon --to Pint", 1, "kbxtool: Conversion is not Practical\n"},
        {"1 --from cup --to CUP", 1, "kbxtool: Conversion is not Practical\n"},
        {"9 --from Cup --to Ounces", 1, "kbxtool: there is no recipe with record number 9\n"},
        {"1 --from cups --to Ounces", 2,
         "kbxtool: --from takes one of Cup, Grams, Ounces, Pint, Pound, Quart, Tablespoon, Teaspoon, not cups\n"},
        {"1 --from Cup --to Ounces --flour-weight 6", 2, "kbxtool: --flour-weight takes 4, 4.5, 5 or 8, not 6\n"},
        {"1 --from Cup", 2, "kbxtool: convert needs --from UNIT and --to UNIT\n"},
        {"1 --from Cup --to Ounces --decimal .00 --short-form", 2,
         "kbxtool: --short-form goes with fractions, not with --decimal\n"},
        {"1 --from Cup --to Ounces --serves 2", 2, "kbxtool: unknown option for convert: --serves\n"},
    };
    for (const Case& c : cases) {
        ToolRun r = run_kbxtool(cmd + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

} // namespace
} // namespace sap
