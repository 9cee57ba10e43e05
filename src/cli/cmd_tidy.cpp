// kbxtool delete, undelete, compact and duplicates.
#include <iostream>

#include "kbxtool.hpp"
#include "search/duplicates.hpp"
#include "store/compaction.hpp"
#include "store/deletion.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// The record numbers after the directory, each checked before anything is
// changed: a mistake in one leaves the cookbook as it was.
std::vector<int> records_to_change(const Args& args, const Cookbook& book, bool want_deleted) {
    // Either every record is valid, or the first bad one throws before the caller changes
    // anything.
    std::vector<int> out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int r = parse_int(args[i], "RECORD");
        if (!book.has_record(r)) throw StoreError("there is no recipe with record number " + args[i]);
        // Only a deleted field of exactly 1 counts as deleted here. For example, a delete request
        // for a record with deleted == 1 fails with "is already deleted".
        if ((book.record(r).deleted == 1) != want_deleted)
            throw StoreError("recipe " + args[i] + (want_deleted ? " is not deleted" : " is already deleted"));
        out.push_back(r);
    }
    return out;
}

// Reads the live and deleted totals the book holds after the changes, so the message shows the new
// state.
std::string counts(const Cookbook& book) {
    return "the cookbook holds " + std::to_string(book.total_recipes) + " live and " +
           std::to_string(book.deleted_count) + " deleted recipes";
}

// Delete and undelete share this path. They differ only in which recipes records_to_change accepts
// and which store call is made.
int change_deletion(const Args& args, bool undelete) {
    const char* name = undelete ? "undelete" : "delete";
    if (args.size() < 2) throw UsageError(std::string(name) + " takes a directory and record numbers");
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    load_book(book);
    int changed = 0;
    for (int r : records_to_change(args, book, undelete))
        changed += undelete ? undelete_record(book, r) : delete_record(book, r, true);
    // The index is written once, after every record has been changed.
    book.save_index();
    std::cout << (undelete ? "Undeleted " : "Deleted ") << changed << (changed == 1 ? " recipe; " : " recipes; ")
              << counts(book) << "\n";
    return 0;
}

int cmd_delete(const Args& args) { return change_deletion(args, false); }
int cmd_undelete(const Args& args) { return change_deletion(args, true); }

int cmd_compact(const Args& args) {
    if (args.size() != 1) throw UsageError("compact takes one directory");
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    load_book(book);
    CompactionReport r = compact_cookbook(book);
    // Zero is printed as a plain "0", and every other value goes through format_thousands.
    auto bytes = [](std::int64_t v) { return v == 0 ? std::string("0") : format_thousands(v); };
    std::cout << "Recovered space in bytes:\n"
              << "index.kbx\t" << bytes(r.index) << "\npointers.kbx\t" << bytes(r.pointers) << "\ningred.kbx\t"
              << bytes(r.ingredients) << "\ndirect.kbx\t" << bytes(r.directions) << "\ntotal\t" << bytes(r.total())
              << "\n";
    return 0;
}

// Accepts only the directory, optionally followed by exactly --mark as the second argument.
int cmd_duplicates(const Args& args) {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--mark"))
        throw UsageError("duplicates takes a directory and optionally --mark");
    const bool mark = args.size() == 2;
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    load_book(book);
    // Refused while any deleted recipe remains, and the message points to compact to remove them
    // first.
    if (book.deleted_count > 0)
        throw StoreError("the cookbook holds " + std::to_string(book.deleted_count) +
                         " deleted recipes; remove them first with kbxtool compact");
    DuplicatePairs found = duplicate_pairs(book);
    std::string out;
    // Each line holds the two record numbers and the name of the first, with trailing spaces cut.
    for (const auto& p : found.pairs)
        out += std::to_string(p.first) + "\t" + std::to_string(p.second) + "\t" +
               trim_trailing_spaces(book.record(p.first).name) + "\n";
    print(out);
    // When the limit is reached, the pairs printed so far are still printed. The warning goes to
    // standard error, and marking below still runs on those pairs.
    if (found.limit_reached)
        std::cerr << "kbxtool: more than " << kMaxDuplicatePairs
                  << " pairs; the search stopped there. Delete the duplicates and run it again.\n";
    // Marking happens after printing and is saved with one index write.
    if (mark) {
        mark_duplicates(book, found.pairs);
        book.save_index();
    }
    return 0;
}

KBXTOOL_COMMAND("delete", "  delete DIR RECORD...    delete recipes (they stay undeletable until compact)\n",
                cmd_delete, 60);
KBXTOOL_COMMAND("undelete",
                "  undelete DIR RECORD...  bring deleted recipes back, unmarked and without\n"
                "                          picture or media\n",
                cmd_undelete, 70);
KBXTOOL_COMMAND("compact",
                "  compact DIR             remove the deleted recipes and every record no recipe\n"
                "                          uses; prints the bytes recovered per file and in all\n",
                cmd_compact, 80);
KBXTOOL_COMMAND("duplicates",
                "  duplicates DIR [--mark] list recipes with identical names: the record of each\n"
                "                          one and of the next with its name, and the name (at\n"
                "                          most 251 pairs); --mark clears every mark and marks\n"
                "                          the first of each pair\n",
                cmd_duplicates, 90);

} // namespace
} // namespace kbxtool
