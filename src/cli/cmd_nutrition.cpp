// kbxtool nutrition: the report of the nutrition window for one recipe.
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "kbxtool.hpp"
#include "nutrition/report.hpp"
#include "shell/session.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// The overflow message goes to standard error; there is nothing to answer.
class ReportPrompter : public Prompter {
public:
    // Every message is written to standard error, converted from CP1252 to UTF-8, and answered Ok.
    Answer ask(const Message& m) override {
        std::cerr << "kbxtool: " << cp1252_to_utf8(m.text) << "\n";
        return Answer::Ok;
    }
};

// Takes the directory and record number, then options. It computes the recipe's nutrition from a
// food file and prints the report for the recipe's servings.
int cmd_nutrition(const Args& args) {
    if (args.size() < 2) throw UsageError("nutrition takes a directory and a record number");
    const std::string dir = args[0];
    const int record = parse_int(args[1], "RECORD");
    // An empty value means no file was chosen, so --quicking "" also falls back to the program's
    // own file.
    std::string quicking;
    std::optional<int> serves;
    bool disclaimer = true;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--quicking" && i + 1 < args.size()) {
            quicking = args[++i];
        } else if (a == "--serves" && i + 1 < args.size()) {
            // 0 is accepted here, but it is refused below as zero servings; the upper bound is
            // 32767.
            serves = parse_int(args[++i], "--serves");
            if (*serves < 0 || *serves > 32767) throw UsageError("--serves takes 0 to 32767");
        } else if (a == "--no-disclaimer") {
            disclaimer = false;
        } else {
            throw UsageError("unknown option for nutrition: " + a);
        }
    }
    // Without --quicking the program's own food values are used, as the program does.
    if (quicking.empty()) quicking = program_dir() + kQuickIngredientFile;
    // The food file is checked before the recipe is read, so a missing file fails without touching
    // the cookbook.
    if (!std::filesystem::is_regular_file(quicking))
        throw std::runtime_error("no quick ingredient file " + quicking + " (give one with --quicking FILE)");

    ShownRecipe shown(dir, record, AmountOptions{});
    CurrentRecipe& cur = shown.store.current;
    // --serves replaces only the servings text of the loaded copy, and the report below is scaled
    // by it.
    if (serves) cur.serves = std::to_string(*serves);
    // This catches both --serves 0 and a recipe whose stored servings read as zero, before any
    // nutrition is computed.
    if (stored_servings(cur.serves) == 0) throw std::runtime_error(kZeroServingsText);

    const FoodFile foods = FoodFile::load(quicking);
    ReportPrompter prompter;
    NutritionTable table;
    // Only the Failed outcome stops the command, with exit status 1; every other outcome goes on
    // to the report.
    if (compute_recipe_nutrition(shown.store, foods, false, prompter, table) == NutritionOutcome::Failed) return 1;
    ReportOptions options;
    options.disclaimer = disclaimer;
    // The report is followed by a carriage return and line feed.
    print(nutrition_report(table, stored_servings(cur.serves), options) + "\r\n");
    return 0;
}

KBXTOOL_COMMAND("nutrition",
                "  nutrition DIR RECORD [--quicking FILE] [--serves N] [--no-disclaimer]\n"
                "                          print the nutrition report of one recipe; the food\n"
                "                          values come from FILE (default: quicking.ntr in the\n"
                "                          program folder); --serves N reports the recipe\n"
                "                          scaled to N servings; --no-disclaimer leaves out the\n"
                "                          disclaimer at the top\n",
                cmd_nutrition, 37);

} // namespace
} // namespace kbxtool
