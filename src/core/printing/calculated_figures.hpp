#pragma once
// The nutrition calculation feeding the printed nutrition blocks.
#include "nutrition/nutrition.hpp"
#include "printing/nutrition_figures.hpp"

namespace sap {

class RecipeStore;

// The calculation's table as the blocks take it: line i of the recipe from
// row i, keyed by its description; totals over the whole recipe (the blocks
// divide by the servings); unknown (negative) values stay unknown.
NutritionFigures nutrition_figures(const NutritionTable& table, bool failed);

// The figures of `recipe` in a print run (an overflowing line becomes
// unknown instead of stopping the run). The store's current recipe is
// computed from its stored lines, scaled to the servings shown, as the
// nutrition window does; any other recipe, and one of no servings, from its
// lines as they stand.
NutritionFigures print_run_figures(RecipeStore& store, const CurrentRecipe& recipe, const FoodFile& foods);

} // namespace sap
