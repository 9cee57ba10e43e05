#pragma once
// The windows that find and tidy recipes: the category and sub-category
// choosers, the ingredient, wildcard and duplicate searches, the two category
// windows, undelete and Remove Deleted Recipes.
//
// Each one runs its window modally. Those given the MainList fill it through
// the core and return true when the main list must be shown anew: the caller
// then calls MainWindow::show_list() and update_commands(). The list is only
// changed at the very end, so that while a window is open (and message boxes
// run their own event loops) the main list still shows rows that match its
// model.
#include "search/main_list.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QWidget;

namespace sap {

// Search mode Category: catsubsel. Cancel keeps the list as it was (false).
bool category_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Search mode Sub Category: frm_select_category. Nothing chosen lists all
// recipes.
bool subcategory_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Search mode Ingredient(s): ingsrch. Cancel during the search keeps what was
// found so far.
bool ingredient_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Search mode Wildcard Name: wildcard.
bool wildcard_search_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Recipe > Find Duplicates: the questions, the offer to remove deleted
// recipes first (the compress window), then srchdup while the search runs.
// Like compaction_window, the caller closes any recipe view first.
bool find_duplicates_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Utilities > Category Maintenance: catmain. Its only way out saves cat.kbx.
void category_maintenance_window(Session& session, Prompter& prompter, QWidget* parent);

// Utilities > Global Category Replacement: globcat. A replacement changes
// categories, which the list does not show, so this never asks for the list
// to be shown anew; it returns false.
bool global_category_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Recipe > Delete > Undelete Recipe: undel.
bool undelete_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

// Recipe > Delete > Remove Deleted Recipes: the confirmation, then compress.
// Compaction renumbers the recipes and reads the index anew, so the working
// copies of the open cookbook (CurrentRecipe, SecondRecipe) hold record
// numbers that no longer mean the same recipe: the caller closes any recipe
// view before calling this.
bool compaction_window(Session& session, Prompter& prompter, MainList& list, QWidget* parent);

} // namespace sap
