#pragma once
// Find Duplicates: recipes whose 40-character names are identical are listed
// in pairs, the first of each pair marked.
#include <functional>
#include <string>
#include <vector>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"

namespace sap {

inline constexpr int kMaxDuplicatePairs = 250;
inline constexpr const char* kDuplicateSearchCaption = "Duplicate Recipe Search";

// The srchdup status line while recipe a of total is compared.
std::string duplicate_status_text(int a, int total);

struct DuplicatePair {
    int first = 0;  // a: marked
    int second = 0; // the first later record with the same name: unmarked
    bool operator==(const DuplicatePair&) const = default;
};

struct DuplicatePairs {
    std::vector<DuplicatePair> pairs;
    bool limit_reached = false; // more than kMaxDuplicatePairs: the search stopped
    bool cancelled = false;
};

// The pairs in the order the search finds them: for each live record a (in
// record order) the first later live record whose name is exactly the same.
// The search stops once the pairs exceed kMaxDuplicatePairs. Progress is
// (a, records); returning false stops it. Nothing is changed.
DuplicatePairs duplicate_pairs(const Cookbook& book, const Progress& progress = {});

// Marks the first record of each pair and unmarks the second, in the order
// found, after clearing every mark; marked_count is recounted.
void mark_duplicates(Cookbook& book, const std::vector<DuplicatePair>& pairs);

struct DuplicateOutcome {
    bool ran = false; // the search itself ran
    DuplicatePairs found;
};

// Recipe > Find Duplicates. With deleted recipes present the user is offered
// their removal first: `remove_deleted` runs it (the compress window); if
// deleted recipes remain afterwards nothing else happens. Then, if the user
// agrees, every mark is cleared, the pairs are marked and listed (each record
// with the mark it had at that moment), and the user is told the result.
// When nothing was found or the search did not run, all recipes are listed.
DuplicateOutcome find_duplicates(Cookbook& book, MainList& list, Prompter& prompter,
                                 const std::function<void()>& remove_deleted, const Progress& progress = {});

} // namespace sap
