#pragma once
// The weekly meal plan: seven days, four meals a day, up to eight recipes a
// meal, each slot holding a recipe name as the planner's list shows it (the
// 40-character name with its trailing blanks), and the .pln file it is kept
// in: 280 lines, one per slot, day by day, meal by meal, slots 1 to 10 (9 and
// 10 always empty), each the slot text in double quotes, CR LF after each.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/main_list.hpp"
#include "shopping/shopping_list.hpp"

namespace sap {

inline constexpr int kPlanDays = 7;
inline constexpr int kPlanMeals = 4;
inline constexpr int kPlanSlots = 8;      // slots a meal uses
inline constexpr int kPlanFileSlots = 10; // slots a meal has in the file
inline constexpr int kPlanWalk = kPlanDays * kPlanMeals * kPlanSlots; // 224

// "Sunday" .. "Saturday"; "Breakfast", "Lunch", "Dinner", "Snacks".
const char* plan_day_name(int day);
const char* plan_meal_name(int meal);

class MealPlan {
public:
    // Slots count from 1; an empty text is an empty slot.
    const std::string& slot(int day, int meal, int slot) const;
    void set_slot(int day, int meal, int slot, std::string name);

    // The meal's recipes in slot order (empty slots passed over).
    std::vector<std::string> meal(int day, int meal) const;
    // Slots 1 to 10 refilled from the names in order.
    void set_meal(int day, int meal, const std::vector<std::string>& names);
    // Appends a recipe to the meal; false when it already holds eight.
    bool add(int day, int meal, std::string name);
    // Removes the meal's entry at `index` (from 0) and closes the gap.
    void remove(int day, int meal, int index);

    bool has_entries() const;
    bool day_has_entries(int day) const;
    void clear();

    bool operator==(const MealPlan&) const = default;

private:
    std::array<std::string, kPlanDays * kPlanMeals * kPlanFileSlots> slots_;
};

// The file's bytes. A line end in a name would split it, so it is written
// as a space.
std::string write_meal_plan(const MealPlan& plan);

struct MealPlanRead {
    MealPlan plan;
    std::string error; // empty when the bytes are a whole plan
};

// Exactly 280 quoted lines (blank lines and an end-of-file mark after them
// ignored). The slot text is what stands between the line's first and last
// quote, so a name holding a quote comes back whole. A meal's recipes close
// up into slots 1, 2, ...; more than eight in a meal, a short or long file or
// a line that is not quoted is an error and gives an empty plan.
MealPlanRead read_meal_plan(std::string_view bytes);
MealPlanRead load_meal_plan(const std::string& path);
// Writes through a temporary file and a rename; throws on failure.
void save_meal_plan(const std::string& path, const MealPlan& plan);

// The record of the first recipe in `recipes` whose name equals the slot
// text, ignoring case; -1 for an empty slot or a name no recipe has.
int find_planned_recipe(const MealPlan& plan, int day, int meal, int slot, const std::vector<ListRow>& recipes);

// "Processing Meal Planner Slot n of 224"
std::string plan_progress_text(int slot_number);

// The shopping list of every recipe the plan names, walking the 224 slots
// day by meal by slot; stops when the list is full. `progress` gets the slot
// number (1..224) before each slot; false stops the walk.
ShoppingList build_plan_shopping_list(RecipeStore& store, const MealPlan& plan, const std::vector<ListRow>& recipes,
                                      bool totalling, const std::function<bool(int slot_number)>& progress = {},
                                      Problems* problems = nullptr);

// The plan as text: each day that has recipes, its meals with recipes and
// their names trimmed, CR LF after each line.
std::string plan_text(const MealPlan& plan);

} // namespace sap
