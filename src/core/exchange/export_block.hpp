#pragma once
// One recipe as a block of the export file: the layout the import reads back.
#include <string>

#include "store/grow_buffer.hpp"
#include "store/recipe.hpp"

namespace sap {

// "KBX" followed by 74 dashes.
const std::string& export_separator();

// The category line: category and sub-category each trimmed with inner spaces
// turned into dashes, joined by one space.
std::string export_category_line(const std::string& category, const std::string& subcategory);

// The block for the recipe in the working copy, every line ended by CR LF.
std::string write_export_block(const CurrentRecipe& recipe);
// The same, appended to out.
void append_export_block(const CurrentRecipe& recipe, std::string& out);
// The block of a recipe read with glance_recipe, the same bytes as from the
// working copy after read_recipe.
void append_export_block(const RecipeGlance& recipe, GrowBuffer<char>& out);

} // namespace sap
