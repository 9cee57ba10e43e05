#pragma once
// Writing an export file: one block per recipe (export_block.hpp), in the
// order of the list the user chose from.
#include <string>
#include <string_view>
#include <vector>

#include "store/recipe.hpp"

namespace sap {

inline constexpr std::string_view kExportCaption = "Export Recipes";
inline constexpr std::string_view kExportDialogTitle = "Select File Name For Export";
inline constexpr std::string_view kExportFilter = "Export Files|*.EXP|All Files (*.*)|*.*";
inline constexpr std::string_view kExportDefaultExtension = "exp";
inline constexpr std::string_view kExportDoneTitle = "Export Completed";
inline constexpr std::string_view kExportDoneText = "Export Operation Completed";

// "Exporting recipe  3 of  10": each number with one leading space.
std::string export_progress_label(int k, int count);
// The progress bar for entry `index` (from 0) of a list of `count` entries.
int export_gauge_percent(int index, int count);

// Writes the blocks of the given records to a new file at path (an existing
// file is replaced), loading each recipe with read_recipe first, so the
// store's working copy changes. The progress callback gets (k, N) before the
// k-th block is written; returning false ends the export once that block is
// complete, so the file always holds whole blocks. Returns the number of
// blocks written. Throws StoreError when the file cannot be created or
// written; the blocks written before stay in it.
int export_recipes(RecipeStore& store, const std::vector<int>& records, const std::string& path,
                   const Progress& progress = {});

} // namespace sap
