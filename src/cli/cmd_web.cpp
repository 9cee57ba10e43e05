// kbxtool web and backup: recipe pages and the backup page.
#include <iostream>
#include <memory>

#include "exchange/web_pages.hpp"
#include "kbxtool.hpp"
#include "store/recipe.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Checks that the directory holds a cookbook, loads its index with warnings printed, and returns
// the book held on the heap.
std::unique_ptr<Cookbook> open_book(const std::string& dir) {
    require_cookbook(dir);
    auto book = std::make_unique<Cookbook>(dir);
    load_book(*book);
    return book;
}

// Every record number from args[first] onward must name a live recipe, and one bad number throws.
// When no numbers follow, every live recipe is returned in main list order.
std::vector<int> chosen_records(const Cookbook& book, const Args& args, std::size_t first) {
    std::vector<int> records;
    for (std::size_t i = first; i < args.size(); ++i) {
        int r = parse_int(args[i], "RECORD");
        if (!book.has_record(r) || book.record(r).deleted != 0)
            throw StoreError("there is no live recipe with record number " + args[i]);
        records.push_back(r);
    }
    return args.size() == first ? book.sorted_live_records() : records;
}

// --own-folders may stand anywhere among the arguments. Any other argument starting with "--" is
// refused, and the rest are positional: the directory, the target, then record numbers.
int cmd_web(const Args& args) {
    WebOptions options;
    Args positional;
    for (const auto& a : args) {
        if (a == "--own-folders") options.own_folder = true;
        else if (a.starts_with("--")) throw UsageError("unknown option for web: " + a);
        else positional.push_back(a);
    }
    if (positional.size() < 2) throw UsageError("web takes a directory, a file or folder and optionally record numbers");
    auto book = open_book(positional[0]);
    const std::vector<int> records = chosen_records(*book, positional, 2);
    RecipeStore store(*book);
    const std::string& target = positional[1];
    // A target ending in .html or .HTML means all recipes go into that one page. Any other target
    // is taken as a folder.
    const bool one_page = target.size() >= 5 && (target.ends_with(".html") || target.ends_with(".HTML"));
    options.combine = one_page;
    // For a single page the root is the current directory and the page's own path is passed
    // separately. For a folder, the folder itself is the root and no page path is passed.
    const std::string root = one_page ? std::string(".") : target;
    int n = write_web_pages(store, records, options, root, {}, nullptr, one_page ? target : std::string());
    std::cout << "wrote " << n << (n == 1 ? " recipe\n" : " recipes\n");
    return 0;
}

// Backs up every live recipe in main list order. The message names the backup folder and page
// inside the cookbook directory.
int cmd_backup(const Args& args) {
    if (args.size() != 1) throw UsageError("backup takes a directory");
    auto book = open_book(args[0]);
    RecipeStore store(*book);
    int n = write_backup_pages(store, book->sorted_live_records());
    std::cout << "backed up " << n << (n == 1 ? " recipe" : " recipes") << " to " << book->dir() << kBackupFolder
              << kBackupPage << "\n";
    return 0;
}

KBXTOOL_COMMAND("web",
                "  web DIR FILE-OR-FOLDER [RECORD...] [--own-folders]\n"
                "                          write the given recipes (or every live recipe) as\n"
                "                          web pages with their pictures and media: into one\n"
                "                          page when the target ends in .html, otherwise one\n"
                "                          page each in that folder (--own-folders: each in a\n"
                "                          folder of its own)\n",
                cmd_web, 62);
KBXTOOL_COMMAND("backup",
                "  backup DIR              write the backup page of every live recipe to\n"
                "                          DIR/Recipe Backup/, keeping the previous one as\n"
                "                          Recipe_Backup_old.html; restore it with import\n",
                cmd_backup, 64);

} // namespace
} // namespace kbxtool
