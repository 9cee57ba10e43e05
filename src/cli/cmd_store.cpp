// kbxtool new, list, show and check.
#include <filesystem>
#include <iostream>

#include "amounts/serving.hpp"
#include "exchange/export_block.hpp"
#include "kbxtool.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

namespace fs = std::filesystem;
using namespace sap;

// Refuses a directory that already holds either the category file or the index file, so an
// existing cookbook is never overwritten.
int cmd_new(const Args& args) {
    if (args.size() != 1) throw UsageError("new takes one directory");
    // as_cookbook_dir gives the form of the directory to which the file names below are appended
    // directly.
    std::string dir = as_cookbook_dir(args[0]);
    if (fs::exists(dir + kCategoryFile) || fs::exists(dir + kIndexFile))
        throw StoreError(args[0] + " already holds a cookbook");
    create_new_cookbook(dir);
    Cookbook book(dir);
    // The slot files are made after the cookbook exists, through a fresh Cookbook opened on the
    // new directory.
    book.ensure_slot_files();
    std::cout << "Created a new cookbook in " << dir << "\n";
    return 0;
}

int cmd_list(const Args& args) {
    if (args.size() != 1) throw UsageError("list takes one directory");
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    load_book(book);
    // Only live records are included, in the order of the main list.
    const std::vector<int> records = book.sorted_live_records();
    // Room for every row at its longest: grown step by step, the rows would
    // be copied over and over into fresh memory.
    std::string out;
    out.reserve(records.size() * kLongestListLine);
    for (int r : records) append_list_line(out, book, r);
    print(out);
    return 0;
}

int cmd_show(const Args& args) {
    if (args.size() < 2) throw UsageError("show takes a directory and a record number");
    std::string dir = args[0];
    int record = parse_int(args[1], "RECORD");
    // -1 means --serves was not given. Any value the user gives is checked to be 0 or more.
    int serves = -1;
    AmountOptions display;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Display options are tried first. A --serves with no value after it is not consumed and
        // ends as an unknown option.
        if (parse_display_option(args, i, display)) continue;
        if (a == "--serves" && i + 1 < args.size()) {
            serves = parse_int(args[++i], "--serves");
            if (serves < 0) throw UsageError("--serves must not be negative");
        } else {
            throw UsageError("unknown option for show: " + a);
        }
    }
    check_display_options(display);
    // Opens the cookbook and reads the one recipe with the chosen display options, which the
    // scaling below reuses.
    ShownRecipe shown(dir, record, display);
    Cookbook& book = shown.book;
    RecipeStore& store = shown.store;
    CurrentRecipe& cur = store.current;
    if (serves >= 0) {
        // The scaling base comes from the index record, not from the recipe text. A base of 0 or
        // less cannot be scaled from.
        int old = book.record(record).serves;
        if (old <= 0) throw StoreError("recipe " + args[1] + " gives no servings to scale from");
        int target = servings_for_entry(std::to_string(serves));
        // Only the first ingredient_count lines are used ones, so only they are scaled and written
        // back over themselves.
        std::vector<std::string> lines(cur.ingredients.begin(), cur.ingredients.begin() + cur.ingredient_count);
        lines = scale_lines(lines, old, target, display);
        std::copy(lines.begin(), lines.end(), cur.ingredients.begin());
        // The servings shown become the target, so the printed block matches the scaled amounts.
        // Nothing is saved to the files.
        cur.serves = std::to_string(target);
    }
    print(write_export_block(cur));
    return 0;
}

// The problems are printed one per line, with the summary after them. The exit status is 1 when
// any problem was found.
int cmd_check(const Args& args) {
    if (args.size() != 1) throw UsageError("check takes one directory");
    std::string summary;
    Problems problems = check_cookbook(args[0], &summary);
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    out += summary + "\n";
    print(out);
    return problems.empty() ? 0 : 1;
}

// The last number orders the command in the help text, from lowest to highest.
KBXTOOL_COMMAND("new", "  new DIR                 create a new, empty cookbook in DIR\n", cmd_new, 10);
KBXTOOL_COMMAND("list",
                "  list DIR                list the live recipes in the order of the main list:\n"
                "                          record, name, category, sub-category, servings, mark\n"
                "                          (TAB-separated; \"*\" when marked)\n",
                cmd_list, 20);
KBXTOOL_COMMAND("show",
                "  show DIR RECORD [--serves N] [--decimal FORMAT] [--short-form]\n"
                "                          print one recipe in the export block layout;\n"
                "                          --serves scales it to N servings (the files are not\n"
                "                          changed), --decimal shows amounts as decimals in\n"
                "                          FORMAT (.00, 0.00 or 000.00), --short-form shows\n"
                "                          1/4, 1/2 and 3/4 as single characters\n",
                cmd_show, 30);
KBXTOOL_COMMAND("check",
                "  check DIR               check the cookbook's files; exit status 0 only when\n"
                "                          nothing is wrong\n",
                cmd_check, 40);

} // namespace
} // namespace kbxtool
