#pragma once
// The main window's import and export commands and Delete Multiple Recipes:
// each chooses what to work on, asks what it must and opens its window.
#include <QWidget>

#include "exchange/file_chooser.hpp"
#include "search/main_list.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

namespace sap {

// Export Recipe File: the selection window in export mode, then the save
// dialog and the Export window, then "Export Operation Completed".
void export_recipes_window(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                           QWidget* parent);

// Import Recipe File / Restore Recipes From Backup: the open dialog, the
// refusal of backup pages, the tracking question, then the Import window.
// Returns true when an import ran (recipes may have been added and marks
// cleared): the caller then lists all recipes and updates its commands.
bool import_recipes_window(Session& session, Prompter& prompter, FileChooser& files, bool restore, QWidget* parent);

// Delete Multiple Recipes: the selection window in group-delete mode, then
// the core's delete_multiple, which asks "Are you SURE ?" and lists all
// recipes in main_list whatever the answer. Returns true when it ran (the
// main list was rebuilt): the caller then shows it and updates its commands.
bool delete_multiple_window(Session& session, Prompter& prompter, MainList& main_list, QWidget* parent);

} // namespace sap
