// kbxtool: batch work on cookbooks from the command line.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "amounts/serving.hpp"
#include "exchange/export_block.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

const char* kUsage =
    "Usage: kbxtool COMMAND ARGS\n"
    "\n"
    "Commands:\n"
    "  new DIR                 create a new, empty cookbook in DIR\n"
    "  list DIR                list the live recipes in the order of the main list:\n"
    "                          record, name, category, sub-category, servings, mark\n"
    "                          (TAB-separated; \"*\" when marked)\n"
    "  show DIR RECORD [--serves N] [--decimal FORMAT] [--short-form]\n"
    "                          print one recipe in the export block layout;\n"
    "                          --serves scales it to N servings (the files are not\n"
    "                          changed), --decimal shows amounts as decimals in\n"
    "                          FORMAT (.00, 0.00 or 000.00), --short-form shows\n"
    "                          1/4, 1/2 and 3/4 as single characters\n"
    "  check DIR               check the cookbook's files; exit status 0 only when\n"
    "                          nothing is wrong\n"
    "  --help                  show this text\n"
    "\n"
    "Text is printed as UTF-8 with LF line ends.\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Cookbook text is Windows-1252 with CR LF; the terminal wants UTF-8 and LF.
void print(const std::string& cp1252) {
    std::string text;
    text.reserve(cp1252.size());
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        if (cp1252[i] == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n') continue;
        text += cp1252[i];
    }
    std::cout << cp1252_to_utf8(text);
}

int parse_int(const std::string& s, const char* what) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) throw UsageError(std::string(what) + " must be a whole number: " + s);
    return v;
}

void require_cookbook(const std::string& dir) {
    if (!fs::is_directory(dir)) throw StoreError(dir + " is not a directory");
    if (!fs::is_regular_file(as_cookbook_dir(dir) + kCategoryFile))
        throw StoreError(dir + " holds no cookbook (cat.kbx is missing)");
}

void warn(const Problems& problems) {
    for (const auto& p : problems) std::cerr << "kbxtool: warning: " << cp1252_to_utf8(p) << "\n";
}

int cmd_new(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("new takes one directory");
    std::string dir = as_cookbook_dir(args[0]);
    if (fs::exists(dir + kCategoryFile) || fs::exists(dir + kIndexFile))
        throw StoreError(args[0] + " already holds a cookbook");
    create_new_cookbook(dir);
    Cookbook book(dir);
    book.ensure_slot_files();
    std::cout << "Created a new cookbook in " << dir << "\n";
    return 0;
}

int cmd_list(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("list takes one directory");
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    Problems problems;
    book.load_index({}, &problems);
    warn(problems);
    std::string out;
    for (int r : book.sorted_live_records()) {
        const IndexRecord& rec = book.record(r);
        out += std::to_string(r) + "\t" + trim_trailing_spaces(rec.name) + "\t" + trim_trailing_spaces(rec.category) +
               "\t" + trim_trailing_spaces(rec.subcategory) + "\t" + std::to_string(rec.serves) + "\t" +
               (rec.marked == 1 ? "*" : "") + "\n";
    }
    print(out);
    return 0;
}

int cmd_show(const std::vector<std::string>& args) {
    if (args.size() < 2) throw UsageError("show takes a directory and a record number");
    std::string dir = args[0];
    int record = parse_int(args[1], "RECORD");
    int serves = -1;
    AmountOptions display;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--short-form") {
            display.short_form = true;
        } else if ((a == "--serves" || a == "--decimal") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--serves") {
                serves = parse_int(v, "--serves");
                if (serves < 0) throw UsageError("--serves must not be negative");
            } else {
                auto f = decimal_format_from_text(v);
                if (!f) throw UsageError("--decimal takes .00, 0.00 or 000.00, not " + v);
                display.decimals = true;
                display.format = *f;
            }
        } else {
            throw UsageError("unknown option for show: " + a);
        }
    }
    if (display.decimals && display.short_form)
        throw UsageError("--short-form goes with fractions, not with --decimal");
    require_cookbook(dir);
    Cookbook book(dir);
    Problems problems;
    book.load_index({}, &problems);
    if (!book.has_record(record)) throw StoreError("there is no recipe with record number " + args[1]);
    RecipeStore store(book);
    store.display = display;
    store.read_recipe(record, &problems);
    warn(problems);
    CurrentRecipe& cur = store.current;
    if (serves >= 0) {
        int old = book.record(record).serves;
        if (old <= 0) throw StoreError("recipe " + args[1] + " gives no servings to scale from");
        int target = servings_for_entry(std::to_string(serves));
        std::vector<std::string> lines(cur.ingredients.begin(), cur.ingredients.begin() + cur.ingredient_count);
        lines = scale_lines(lines, old, target, display);
        std::copy(lines.begin(), lines.end(), cur.ingredients.begin());
        cur.serves = std::to_string(target);
    }
    print(write_export_block(cur));
    return 0;
}

int cmd_check(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("check takes one directory");
    std::string summary;
    Problems problems = check_cookbook(args[0], &summary);
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    out += summary + "\n";
    print(out);
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::string cmd = args.front();
    args.erase(args.begin());
    try {
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::cout << kUsage;
            return 0;
        }
        if (cmd == "new") return cmd_new(args);
        if (cmd == "list") return cmd_list(args);
        if (cmd == "show") return cmd_show(args);
        if (cmd == "check") return cmd_check(args);
        throw UsageError("unknown command: " + cmd + " (try kbxtool --help)");
    } catch (const UsageError& e) {
        std::cerr << "kbxtool: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kbxtool: " << cp1252_to_utf8(e.what()) << "\n";
        return 1;
    }
}
