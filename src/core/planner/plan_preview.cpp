/*
 * Builds the text of one day's nutrition preview. It walks slots 1 to 8 of each meal, looks each
 * name up in the recipe list and computes that recipe's values per serving. The values are taken
 * from the table in the food file's order and rearranged into the planner's columns, with sodium
 * before cholesterol. Each recipe line adds to its meal's totals, and each meal adds to the day's.
 * Missing recipes and zero servings are reported through the prompter.
 */
#include "planner/plan_preview.hpp"

#include "amounts/number_pattern.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

#include <array>
#include <cmath>

namespace sap {

namespace {

// The planner's column order over the food file's order.
constexpr std::array<Nutrient, kNutrientCount> kColumns = {
    Nutrient::Calories, Nutrient::Fat,   Nutrient::Sodium, Nutrient::Cholesterol, Nutrient::Protein,
    Nutrient::Carbohydrate, Nutrient::Fiber, Nutrient::User1, Nutrient::User2, Nutrient::Cost};

// These labels belong to the preview; the last is "Snack", unlike plan_meal_name's "Snacks".
constexpr const char* kMealNames[kPlanMeals] = {"Breakfast", "Lunch", "Dinner", "Snack"};

std::string figures(const PlanFigures& v) {
    std::string out;
    // The first nine figures take eight columns each through preview_figure, matching the 8-wide
    // heading fields. The cost keeps its decimals with "###.###".
    for (std::size_t i = 0; i + 1 < v.size(); ++i) out += preview_figure(v[i]);
    return out + format_pattern(v.back(), "###.###");
}

} // namespace

std::optional<PlanFigures> planned_per_serving(RecipeStore& store, const FoodFile& foods, int record,
                                               Prompter& prompter) {
    store.read_recipe(record);
    const int serves = stored_servings(store.current.serves);
    // Checked before any nutrition is computed, so a zero-serving recipe is never divided.
    if (serves == 0) return std::nullopt;
    NutritionTable table;
    (void)compute_recipe_nutrition(store, foods, false, prompter, table);
    PlanFigures per_serving{};
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        per_serving[c] = static_cast<double>(table.totals[static_cast<std::size_t>(kColumns[c])]) / serves;
    return per_serving;
}

void add_positive(PlanFigures& totals, const PlanFigures& values) {
    for (std::size_t c = 0; c < totals.size(); ++c)
        if (values[c] > 0) totals[c] += values[c];
}

std::string plan_slot_shown(std::string_view slot_text) {
    std::string out(slot_text);
    // The blanks after the name are kept. A 40-character slot text after the 5-blank indent
    // therefore puts the figures at column 45, where the headings put them.
    for (char& c : out) c = fold_case_cp1252(c);
    return out;
}

void report_missing_recipe(Prompter& prompter, const std::string& slot_text) {
    prompter.inform(kRecipeNotFoundTitle, "Could not find recipe " + trim_spaces(slot_text) + kRecipeNotFoundTail);
}

std::string preview_figure(double value) {
    // Infinite or NaN values print as 0. trunc drops the fraction toward zero, so 149.9 gives "
    // 149" and -3.7 gives "  -3".
    const double whole = std::isfinite(value) ? std::trunc(value) : 0;
    std::string text = std::to_string(static_cast<long long>(whole));
    // Only shorter texts are padded; 12345 stays five characters and pushes the later columns
    // right.
    if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
    return text + "    ";
}

std::string plan_day_preview(RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
                             const std::vector<ListRow>& recipes, int day, const std::string& user1_name,
                             const std::string& user2_name, Prompter& prompter) {
    std::string out = "Meal Plan For " + std::string(plan_day_name(day)) + ".  Food count values are by serving.\r\n\r\n";
    PlanFigures day_totals{};
    bool zero_serves = false;
    for (int m = 0; m < kPlanMeals; ++m) {
        out += pad_to(kMealNames[m], 45) + "Cal     Fat     Sod     Chol    Prot    Carb    Fiber   " +
               pad_to(user1_name, 8) + pad_to(user2_name, 8) + "Cost    \r\n";
        PlanFigures meal_totals{};
        for (int s = 1; s <= kPlanSlots; ++s) {
            const std::string& name = plan.slot(day, m, s);
            const int record = find_planned_recipe(plan, day, m, s, recipes);
            // A filled slot that no recipe answers to is reported each time it is met.
            if (record < 0) {
                if (!name.empty()) report_missing_recipe(prompter, name);
                continue;
            }
            const std::optional<PlanFigures> per_serving = planned_per_serving(store, foods, record, prompter);
            if (!per_serving) {
                // The name is shown without figures. The warning waits until the day is built, so
                // it appears only once.
                zero_serves = true;
                out += "     " + plan_slot_shown(name) + "\r\n";
                continue;
            }
            add_positive(meal_totals, *per_serving);
            out += "     " + plan_slot_shown(name) + figures(*per_serving) + "\r\n";
        }
        out += "\r\n" + pad_to(std::string(kMealNames[m]) + " Totals:", 45) + figures(meal_totals) + "\r\n";
        out += std::string(124, '-') + "\r\n";
        // The meal totals already hold only positive values, so they are added straight.
        for (std::size_t c = 0; c < day_totals.size(); ++c) day_totals[c] += meal_totals[c];
    }
    out += pad_to("Daily Totals:", 45) + figures(day_totals) + "\r\n";
    if (zero_serves) prompter.inform(kZeroServingTitle, kZeroServingText);
    return out;
}

} // namespace sap
