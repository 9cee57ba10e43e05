#pragma once
// Recipe Box 5.5 text files: blocks of labelled lines ending in a line of
// underscores, ingredients as free text, directions as one paragraph.
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"

namespace sap {

void parse_recipe_box(ImportLineReader& in, ImportedRecipe& recipe, ImportSink& sink);

// One ingredient line as Recipe Box writes it ("1 1/2 cups flour", "For the
// topping:") as an IngredientLine.
std::string recipe_box_ingredient(std::string_view line);

// The servings field (characters 16 to 18 of its line).
std::string recipe_box_serves(std::string_view field);

} // namespace sap
