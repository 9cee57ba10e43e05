#pragma once
// Deleting and undeleting recipes. A deletion only flags the RecipeIndex
// record (index.kbx gets it at shutdown) and clears the recipe's media slot
// and marks its picture slot at once; the recipe stays undeletable until the
// deleted recipes are removed (compaction.hpp).
#include <optional>
#include <string>
#include <vector>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"
#include "store/cookbook.hpp"

namespace sap {

inline constexpr const char* kGroupDeleteCaption = "Select Recipes For Group Delete";
inline constexpr const char* kGroupDeleteAction = "&Delete";
inline constexpr const char* kUndeleteCaption = "Undelete Recipes";
inline constexpr const char* kCompactionCaption = "Remove Deleted Recipes";

// The flags and slots of one deletion. `clear_picture_flags` is what a group
// deletion does; a single one keeps them. A record that is not live is left
// alone. Returns whether the record was deleted.
bool delete_record(Cookbook& book, int r, bool clear_picture_flags);
// Brings a deleted record back, unmarked and without picture or media (the
// picture slot's name and flags are cleared, its window and sizes kept).
// Returns whether it was deleted before.
bool undelete_record(Cookbook& book, int r);

struct DeleteOutcome {
    bool deleted = false;
    std::optional<std::size_t> select; // the row to select afterwards
};

// Delete selected recipe (Del, tb_del) for row `row` of the list: asks first
// when `confirm` (the delete_confirmation setting) is on, then deletes the
// record and removes its rows; the same row number stays selected, or the
// new last row.
DeleteOutcome delete_selected(Cookbook& book, MainList& list, std::size_t row, bool confirm, Prompter& prompter);

// The group delete action of the recipe selection window for the records of
// the selected rows: asks "Are you SURE ?", then deletes them. In every case
// the active category lists are rebuilt and all recipes are listed. Returns
// the number deleted.
int delete_multiple(Cookbook& book, MainList& list, const std::vector<int>& selected, Prompter& prompter);

// Tells the user when there is nothing deleted (undelete and Remove Deleted
// Recipes both start with it); returns whether there is.
bool has_deleted_recipes(const Cookbook& book, Prompter& prompter);

// The undel window: its heading and its rows (the 40-character names of the
// deleted records in record order).
std::string undelete_heading(const Cookbook& book);
std::vector<ListRow> deleted_rows(const Cookbook& book);
// "&Undel": brings the records back, then rebuilds the active lists and
// lists all recipes. Returns the number undeleted.
int undelete_recipes(Cookbook& book, MainList& list, const std::vector<int>& records);

// Remove Deleted Recipes up to the compress window: nothing deleted, or the
// user not sure, gives false.
bool confirm_remove_deleted(const Cookbook& book, Prompter& prompter);

} // namespace sap
