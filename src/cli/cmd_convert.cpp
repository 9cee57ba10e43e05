// kbxtool convert: the measure conversion of the recipe view, on one recipe.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "amounts/conversion.hpp"
#include "exchange/export_block.hpp"
#include "kbxtool.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Returns the unit named by text; for any other text it throws a UsageError that names the option
// and lists every accepted unit name, comma-separated, in the order units_by_name gives.
Unit parse_unit(const std::string& text, const char* option) {
    if (auto u = unit_from_name(text)) return *u;
    std::string names;
    // The separator is added only before the second and later names, so the list never starts with
    // a comma.
    for (Unit u : units_by_name()) names += std::string(names.empty() ? "" : ", ") + unit_name(u);
    throw UsageError(std::string(option) + " takes one of " + names + ", not " + text);
}

// The flour option by the weight its button shows.
int parse_flour_weight(const std::string& text) {
    // The index of the matching text is the flour option number: "4" gives 0, "4.5" gives 1, "5"
    // gives 2 and "8" gives 3. The match is exact, so "8.0" or " 8" is refused.
    static const char* const weights[] = {"4", "4.5", "5", "8"};
    for (int option = 0; option < 4; ++option)
        if (text == weights[option]) return option;
    throw UsageError("--flour-weight takes 4, 4.5, 5 or 8, not " + text);
}

// Takes the directory and record number first, then options in any order. It converts the recipe's
// ingredient lines from one unit to another and prints the result as an export block.
int cmd_convert(const Args& args) {
    if (args.size() < 2) throw UsageError("convert takes a directory and a record number");
    std::string dir = args[0];
    int record = parse_int(args[1], "RECORD");
    std::optional<Unit> from;
    std::optional<Unit> to;
    // Option 3 is the index of "8" in parse_flour_weight's table, so leaving out --flour-weight is
    // the same as giving --flour-weight 8.
    int flour_option = 3; // the program's own default, 8 ounces to the cup
    AmountOptions display;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Display options go to parse_display_option first; only an argument it does not accept is
        // tried as --from, --to or --flour-weight.
        if (parse_display_option(args, i, display)) continue;
        // Each of these options needs a value after it. One given as the last argument is reported
        // as unknown.
        if ((a == "--from" || a == "--to" || a == "--flour-weight") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--from") {
                from = parse_unit(v, "--from");
            } else if (a == "--to") {
                to = parse_unit(v, "--to");
            } else {
                flour_option = parse_flour_weight(v);
            }
        } else {
            throw UsageError("unknown option for convert: " + a);
        }
    }
    // Both units are required; if either option is repeated, the last value given is the one used.
    if (!from || !to) throw UsageError("convert needs --from UNIT and --to UNIT");
    check_display_options(display);
    // A conversion factor of exactly 1 ends the command with kConversionRefusedText before any
    // recipe is opened.
    if (conversion_factor(*from, *to) == 1.0F) throw std::runtime_error(kConversionRefusedText);

    ShownRecipe shown(dir, record, display);
    CurrentRecipe& cur = shown.store.current;
    // Only the first ingredient_count lines are copied, so the unused slots of the ingredient
    // array are not touched.
    std::vector<std::string> lines(cur.ingredients.begin(), cur.ingredients.begin() + cur.ingredient_count);
    // The converted lines replace the copy and are written back below, each to the same index it
    // came from.
    lines = convert_lines(lines, *from, *to, flour_option, display).lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A longer measure pushes the record's padding past its width; show
        // the line at the width it would be stored with, but never cut text.
        std::string text = trim_trailing_spaces(lines[i]);
        cur.ingredients[i] = pad_to(text, std::max<std::size_t>(kIngredientLineLength, text.size()));
    }
    // The modified recipe is printed only; nothing here writes it back to the cookbook.
    print(write_export_block(cur));
    return 0;
}

// Registers convert under its name, with the help text and cmd_convert as the handler.
KBXTOOL_COMMAND("convert",
                "  convert DIR RECORD --from UNIT --to UNIT [--flour-weight OUNCES]\n"
                "          [--decimal FORMAT] [--short-form]\n"
                "                          print one recipe with the lines measured in one unit\n"
                "                          converted to another (Cup, Grams, Ounces, Pint, Pound,\n"
                "                          Quart, Tablespoon, Teaspoon; the files are not\n"
                "                          changed); --flour-weight gives the ounces of flour to\n"
                "                          a cup (4, 4.5, 5 or 8; default 8); --decimal and\n"
                "                          --short-form as for show\n",
                cmd_convert, 35);

} // namespace
} // namespace kbxtool
