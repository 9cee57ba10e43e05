#include "planner/plan_preview.hpp"

#include "amounts/number_pattern.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

#include <array>
#include <cmath>

namespace sap {

namespace {

using Values = std::array<double, kNutrientCount>;

// The preview's column order over the food file's order.
constexpr std::array<Nutrient, kNutrientCount> kColumns = {
    Nutrient::Calories, Nutrient::Fat,   Nutrient::Sodium, Nutrient::Cholesterol, Nutrient::Protein,
    Nutrient::Carbohydrate, Nutrient::Fiber, Nutrient::User1, Nutrient::User2, Nutrient::Cost};

constexpr const char* kMealNames[kPlanMeals] = {"Breakfast", "Lunch", "Dinner", "Snack"};

std::string figures(const Values& v) {
    std::string out;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) out += preview_figure(v[i]);
    return out + format_pattern(v.back(), "###.###");
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = fold_case_cp1252(c);
    return out;
}

} // namespace

std::string preview_figure(double value) {
    const double whole = std::isfinite(value) ? std::trunc(value) : 0;
    std::string text = std::to_string(static_cast<long long>(whole));
    if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
    return text + "    ";
}

std::string plan_day_preview(RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
                             const std::vector<ListRow>& recipes, int day, const std::string& user1_name,
                             const std::string& user2_name, Prompter& prompter) {
    std::string out = "Meal Plan For " + std::string(plan_day_name(day)) + ".  Food count values are by serving.\r\n\r\n";
    Values day_totals{};
    bool zero_serves = false;
    for (int m = 0; m < kPlanMeals; ++m) {
        out += pad_to(kMealNames[m], 45) + "Cal     Fat     Sod     Chol    Prot    Carb    Fiber   " +
               pad_to(user1_name, 8) + pad_to(user2_name, 8) + "Cost    \r\n";
        Values meal_totals{};
        for (int s = 1; s <= kPlanSlots; ++s) {
            const std::string& name = plan.slot(day, m, s);
            const int record = find_planned_recipe(plan, day, m, s, recipes);
            if (record < 0) {
                if (!name.empty())
                    prompter.inform(kRecipeNotFoundTitle,
                                    "Could not find recipe " + trim_spaces(name) + kRecipeNotFoundTail);
                continue;
            }
            store.read_recipe(record);
            const int serves = stored_servings(store.current.serves);
            if (serves == 0) {
                zero_serves = true;
                out += "     " + lower(name) + "\r\n";
                continue;
            }
            NutritionTable table;
            (void)compute_recipe_nutrition(store, foods, false, prompter, table);
            Values per_serving{};
            for (std::size_t c = 0; c < kColumns.size(); ++c) {
                per_serving[c] = static_cast<double>(table.totals[static_cast<std::size_t>(kColumns[c])]) / serves;
                if (per_serving[c] > 0) meal_totals[c] += per_serving[c];
            }
            out += "     " + lower(name) + figures(per_serving) + "\r\n";
        }
        out += "\r\n" + pad_to(std::string(kMealNames[m]) + " Totals:", 45) + figures(meal_totals) + "\r\n";
        out += std::string(124, '-') + "\r\n";
        for (std::size_t c = 0; c < day_totals.size(); ++c) day_totals[c] += meal_totals[c];
    }
    out += pad_to("Daily Totals:", 45) + figures(day_totals) + "\r\n";
    if (zero_serves) prompter.inform(kZeroServingTitle, kZeroServingText);
    return out;
}

} // namespace sap
