#pragma once
// The planner's nutrition preview: for one day of the plan, every planned
// recipe with its food values per serving, the totals of each meal and of the
// day, as plain text in columns.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "nutrition/nutrition.hpp"
#include "planner/meal_plan.hpp"
#include "shell/prompter.hpp"

namespace sap {

// Food values in the planner's column order: Cal, Fat, Sod, Chol, Prot,
// Carb, Fiber, User1, User2, Cost.
using PlanFigures = std::array<double, kNutrientCount>;

// Reads the recipe into the working copy and gives its food values per
// serving; empty when it serves 0 (nothing can be divided).
std::optional<PlanFigures> planned_per_serving(RecipeStore& store, const FoodFile& foods, int record,
                                               Prompter& prompter);
// Adds the positive values, as meal totals are summed.
void add_positive(PlanFigures& totals, const PlanFigures& values);
// The slot text lower-cased, as the plan's lines show names.
std::string plan_slot_shown(std::string_view slot_text);
// "Could not find recipe NAME.  This recipe has been deleted ..." for a
// filled slot no recipe answers to.
void report_missing_recipe(Prompter& prompter, const std::string& slot_text);

// The integer part right-aligned in 4 characters (a longer number whole)
// and 4 blanks.
std::string preview_figure(double value);

// The text of the preview, CR LF after every line. A slot naming a recipe
// no longer there is reported through the prompter ("Recipe Not Found!") and
// left out; a recipe serving 0 gets its name without figures, adds nothing,
// and is reported once at the end.
std::string plan_day_preview(RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
                             const std::vector<ListRow>& recipes, int day, const std::string& user1_name,
                             const std::string& user2_name, Prompter& prompter);

inline constexpr const char* kRecipeNotFoundTitle = "Recipe Not Found!";
// "Could not find recipe " + name + kRecipeNotFoundTail
inline constexpr const char* kRecipeNotFoundTail =
    ".  This recipe has been deleted since the meal plan was created.  It will not be included in the nutrition "
    "totals.";
inline constexpr const char* kZeroServingTitle = "Serving Size of Zero Found";
inline constexpr const char* kZeroServingText =
    "Recipes were processed that have serving sizes of zero.  Nutrition values cannot be calculated for these "
    "recipes.";

} // namespace sap
