/*
 * Turns a recipe's nutrition calculation into the figures of the printed nutrition blocks.
 * print_run_figures computes with a QuietPrompter, so no question halts a print run.
 * nutrition_figures then copies the table's rows, per-line values and totals, and marks the result
 * failed when the outcome was Failed.
 */
#include "printing/calculated_figures.hpp"

#include "store/recipe.hpp"

namespace sap {

namespace {

// Nothing is asked during a print run; a stray question is answered at once.
class QuietPrompter : public Prompter {
public:
    Answer ask(const Message&) override { return Answer::Ok; }
};

} // namespace

NutritionFigures nutrition_figures(const NutritionTable& table, bool failed) {
    NutritionFigures f;
    f.failed = failed;
    // Only the first table.count rows are taken.
    f.lines.resize(static_cast<std::size_t>(table.count));
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        const NutritionRow& row = table.rows[i];
        f.lines[i].key = row.key;
        for (std::size_t n = 0; n < row.values.size(); ++n) f.lines[i].values[n] = row.values[n];
    }
    for (std::size_t n = 0; n < table.totals.size(); ++n) f.totals[n] = table.totals[n];
    return f;
}

NutritionFigures print_run_figures(RecipeStore& store, const CurrentRecipe& recipe, const FoodFile& foods) {
    QuietPrompter quiet;
    NutritionTable table;
    NutritionOutcome outcome;
    // Only the store's own current recipe with a nonzero stored serving count goes through
    // compute_recipe_nutrition; any other recipe uses its first ingredient_count lines at factor
    // 1.
    if (&recipe == &store.current && stored_servings(recipe.serves) != 0) {
        outcome = compute_recipe_nutrition(store, foods, true, quiet, table);
    } else {
        const auto first = recipe.ingredients.begin();
        std::vector<std::string> lines(first, first + recipe.ingredient_count);
        outcome = compute_nutrition(lines, 1.0F, foods, true, quiet, table);
    }
    return nutrition_figures(table, outcome == NutritionOutcome::Failed);
}

} // namespace sap
