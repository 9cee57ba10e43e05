#pragma once
// Recipes as a Meal-Master file, the MMMMM variant nearly every other recipe
// program reads: the head (title, categories, yield), the ingredient block in
// its columns, the directions wrapped at 80 columns, the end line.
#include <string>
#include <vector>

#include "store/recipe.hpp"

namespace sap {

inline constexpr std::string_view kMealMasterHeader = "MMMMM----- Recipe via Meal-Master (tm) v8.05";
inline constexpr std::string_view kMealMasterFilter = "Meal-Master Files|*.mmf|All Files (*.*)|*.*";
inline constexpr std::string_view kMealMasterExtension = "mmf";

// The two-character Meal-Master code of one of the program's measure words
// ("Cup" -> "c ", "tbsp" -> "T "); empty when Meal-Master has none.
std::string meal_master_measure_code(std::string_view measure);

// The block of the recipe in the working copy, every line ended by CR LF.
std::string write_meal_master_block(const CurrentRecipe& recipe);

// Writes the blocks of the given records to a new file at path (an existing
// one is replaced through a temporary file), loading each recipe with
// read_recipe first. The progress callback gets (k, N) before the k-th
// recipe; returning false ends the export after it. Returns the number of
// recipes written. Throws StoreError when the file cannot be written.
int export_meal_master(RecipeStore& store, const std::vector<int>& records, const std::string& path,
                       const Progress& progress = {});

} // namespace sap
