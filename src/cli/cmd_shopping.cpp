// kbxtool shopping: the shopping list the program builds from chosen recipes.
#include <iostream>
#include <stdexcept>

#include "kbxtool.hpp"
#include "shopping/shopping_list.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Options and record numbers may come in any order after the directory. Every record is checked as
// live before the list is built, so one bad number stops the command before any output.
int cmd_shopping(const Args& args) {
    if (args.size() < 2) throw UsageError("shopping takes a directory and record numbers");
    const std::string dir = args[0];
    std::vector<int> records;
    bool totalling = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--total") {
            totalling = true;
        } else if (!a.empty() && a[0] != '-') {
            records.push_back(parse_int(a, "RECORD"));
        } else {
            throw UsageError("unknown option for shopping: " + a);
        }
    }
    if (records.empty()) throw UsageError("shopping needs at least one record number");
    require_cookbook(dir);
    Cookbook book(as_cookbook_dir(dir));
    load_book(book);
    // A record whose deleted field is anything other than 0 is refused here, not only a deleted
    // field of 1.
    for (int r : records)
        if (!book.has_record(r) || book.record(r).deleted != 0)
            throw StoreError("there is no recipe with record number " + std::to_string(r));
    RecipeStore store(book);
    Problems problems;
    // Problems met while reading the recipes are collected and printed as warnings, but they do
    // not stop the list.
    ShoppingList list = build_shopping_list(store, records, totalling, {}, &problems);
    warn(problems);
    std::string out;
    // The rows are joined with CRLF. print turns each CRLF into a plain LF for the terminal.
    for (const std::string& row : list.rows()) out += row + "\r\n";
    print(out);
    // A full list is reported on standard error only, and the exit status stays 0.
    if (list.full) std::cerr << "kbxtool: " << kShoppingFullText << "\n";
    return 0;
}

KBXTOOL_COMMAND("shopping",
                "  shopping DIR RECORD... [--total]\n"
                "                          print the shopping list of the recipes, one row\n"
                "                          per line, sorted as the list window shows it;\n"
                "                          --total adds up the amounts of like measures\n"
                "                          (description, amount and measure TAB-separated)\n",
                cmd_shopping, 66);

} // namespace
} // namespace kbxtool
