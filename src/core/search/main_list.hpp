#pragma once
// The contents of the main list and the All Recipes mode that every command
// falls back to. The windows hold one MainList, hand it to the searches and
// show what comes back: the rows, their count and the criteria caption.
#include <functional>
#include <string>
#include <vector>

#include "store/cookbook.hpp"

namespace sap {

// The index of the search buttons and of the "*" indicators.
enum class SearchMode { All = 0, Category = 1, SubCategory = 2, Ingredients = 3, Wildcard = 4, Marked = 5 };

// Where a search looks: every live recipe, or the rows listed now.
enum class SearchScope { AllRecipes, ListedRows };

// One row: its text (the 40-character name and " *" or two spaces) and its
// record number. The text is kept with the row because the duplicate search
// lists one record twice with different marks.
struct ListRow {
    int record = 0;
    std::string text;
    bool operator==(const ListRow&) const = default;
};

struct MainList {
    SearchMode mode = SearchMode::All;
    std::vector<ListRow> rows; // in the order the sorted list shows them
    std::string lbl_search;    // "" or the criteria in round brackets

    std::vector<int> records() const;
    // The row count, which matching_recipes shows.
    int matching() const { return static_cast<int>(rows.size()); }
};

// The row of record r as every list fill adds it.
ListRow list_record(const Cookbook& book, int r);

// Rows of the given records, in list order.
std::vector<ListRow> rows_for(const Cookbook& book, const std::vector<int>& records);
// Rows of the live records that satisfy `keep`, in list order.
std::vector<ListRow> live_rows_where(const Cookbook& book, const std::function<bool(const IndexRecord&)>& keep);
// Puts rows in list order: by name ignoring case, then by record number; two
// rows of one record keep the order they were added in.
void sort_rows(const Cookbook& book, std::vector<ListRow>& rows);

// All Recipes: every live record, with marked_count recounted on the way;
// the criteria caption is emptied.
void list_all(Cookbook& book, MainList& list);

// The refresh after recipes were changed, deleted or brought back: the active
// category lists are rebuilt, then all recipes are listed.
void relist_after_change(Cookbook& book, MainList& list);

// The recipe selection window's choice of rows.
enum class SelectionRows { AllRecipes, MarkedOnly, CopyMainList };
// All Recipes and Marked Only give the 40-character names of the live (and
// marked) recipes in list order; Copy RSW gives the main list's rows as they
// are, marks included.
std::vector<ListRow> selection_window_rows(const Cookbook& book, SelectionRows which, const MainList& list);

} // namespace sap
