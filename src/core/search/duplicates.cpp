/*
 * Finds recipes with identical names, marks them and lists them in pairs in the main list.
 * duplicate_pairs does the read-only search, and mark_duplicates turns its pairs into record
 * marks. find_duplicates drives both: it insists that no deleted recipes remain and asks for
 * confirmation. It then reports the result through the Prompter and fills the MainList, falling
 * back to list_all when nothing is found.
 */
#include "search/duplicates.hpp"

#include <unordered_map>

#include "store/text.hpp"

namespace sap {

std::string duplicate_status_text(int a, int total) {
    return "Searching Recipe " + std::to_string(a) + " of " + std::to_string(total);
}

DuplicatePairs duplicate_pairs(const Cookbook& book, const Progress& progress) {
    DuplicatePairs out;
    const int n = book.record_count();
    // For each record the next one with the same name: the first b > a that
    // a comparison of a with every later record would find.
    std::vector<int> next(static_cast<std::size_t>(n) + 1, 0);
    // Maps a 40-character padded name to the smallest record number seen so far in the backward
    // walk, which is the nearest later record with that name.
    std::unordered_map<std::string, int> later;
    for (int r = n; r >= 1; --r) {
        const IndexRecord& rec = book.record(r);
        // Deleted records never enter the map, so they neither get a partner nor serve as one.
        if (rec.deleted == 1) continue;
        auto [it, fresh] = later.try_emplace(pad_to(rec.name, 40), r);
        if (!fresh) {
            // Example: live records 2, 5 and 9 with the same name give next[5] = 9 and next[2] =
            // 5, so the pairs become (2,5) and (5,9); record 9 keeps 0.
            next[static_cast<std::size_t>(r)] = it->second;
            it->second = r;
        }
    }
    for (int a = 1; a <= n; ++a) {
        // The progress callback is asked before each record; a false answer stops the loop and
        // keeps the pairs found so far.
        if (progress && !progress(a, n)) {
            out.cancelled = true;
            break;
        }
        int b = next[static_cast<std::size_t>(a)];
        if (b == 0) continue;
        out.pairs.push_back({a, b});
        // The pair is added before the check, so a search that hits the limit returns 251 pairs.
        if (static_cast<int>(out.pairs.size()) > kMaxDuplicatePairs) {
            out.limit_reached = true;
            break;
        }
    }
    return out;
}

void mark_duplicates(Cookbook& book, const std::vector<DuplicatePair>& pairs) {
    for (int r = 1; r <= book.record_count(); ++r) book.record(r).marked = 0;
    for (const auto& p : pairs) {
        book.record(p.first).marked = 1;
        // Pairs are applied in order, so a record in the middle of a chain ends marked: with (2,5)
        // and (5,9), record 5 is unmarked by the first pair and marked by the second.
        book.record(p.second).marked = 0;
    }
    book.marked_count = 0;
    for (int r = 1; r <= book.record_count(); ++r)
        if (book.record(r).deleted != 1 && book.record(r).marked == 1) ++book.marked_count;
}

DuplicateOutcome find_duplicates(Cookbook& book, MainList& list, Prompter& prompter,
                                 const std::function<void()>& remove_deleted, const Progress& progress) {
    DuplicateOutcome outcome;
    if (book.deleted_count > 0) {
        if (!prompter.yes("Deleted Recipes Found !",
                          "Find Duplicate Recipes Cannot Proceed Until All DELETED recipes are removed from the "
                          "database.\r\n\r\nDo you want to remove deleted recipes at this time?",
                          Icon::Warning))
            return outcome;
        if (remove_deleted) remove_deleted();
        // remove_deleted may be empty or may leave deleted recipes behind; either way the search
        // does not start and ran stays false.
        if (book.deleted_count > 0) return outcome;
    }
    if (!prompter.yes("Search For Duplicate Recipes",
                      "Searching for duplicate recipes will first clear all recipe marks.  Then, all duplicate "
                      "recipes will be marked and displayed in the Recipe Selection Window.\r\n\r\nDo you want to "
                      "Continue ?",
                      Icon::None)) {
        list_all(book, list);
        return outcome;
    }
    outcome.ran = true;
    outcome.found = duplicate_pairs(book, progress);
    const auto& pairs = outcome.found.pairs;
    mark_duplicates(book, pairs);
    std::vector<ListRow> rows;
    for (const auto& p : pairs) {
        // Each pair adds two rows with a fixed suffix, so a record in two pairs appears twice,
        // once with " *" and once without.
        rows.push_back({p.first, pad_to(book.record(p.first).name, 40) + " *"});
        rows.push_back({p.second, pad_to(book.record(p.second).name, 40) + "  "});
    }
    if (outcome.found.limit_reached)
        prompter.ask({"Recipe Selection Window Full",
                      "Maximum number of duplicate recipes reached!  There may be more duplicate recipes.  After "
                      "deleting the duplicates, run this option again.",
                      Icon::Warning, Buttons::Ok, 0, true});
    // A cancelled search skips the count message but still lists what it found.
    if (!outcome.found.cancelled) {
        if (!pairs.empty())
            prompter.ask({"Duplicate Recipes Exist", std::to_string(pairs.size()) + " Duplicate Recipe(s) Were Found !",
                          Icon::Warning, Buttons::Ok, 0, true});
        else
            prompter.ask({"INFORMATION", "No Duplicate Recipe Names Found.", Icon::Information, Buttons::Ok, 0, true});
    }
    if (pairs.empty()) {
        list_all(book, list);
    } else {
        // sort_rows keeps the two rows of one record in the order they were added.
        sort_rows(book, rows);
        list.rows = std::move(rows);
    }
    return outcome;
}

} // namespace sap
