#pragma once
// MasterCook export files ("Mastercook II"): each recipe begins at its
// "* Exported from MasterCook *" line.
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"

namespace sap {

void parse_mastercook(ImportLineReader& in, ImportedRecipe& recipe, ImportSink& sink);

// True for the line that begins a recipe. MasterCook writes one or two
// spaces after the asterisk depending on its version.
bool is_mastercook_start(std::string_view line);

// One line of the ingredient table as an IngredientLine.
std::string mastercook_ingredient(std::string_view line);

} // namespace sap
