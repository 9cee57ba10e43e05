/*
 * Keeps the weekly plan as a flat array of 280 slot texts and converts it to and from the .pln
 * file, a text listing and a shopping list. Every slot access goes through index_of, which lays
 * the slots out day by meal by slot, as the file does. Because of that, write_meal_plan and
 * read_meal_plan walk the array straight through. Meal edits read the meal's non-empty names,
 * change that list and write it back with set_meal, which closes gaps and clears the slots left
 * over. Planned recipes are looked up by name through find_planned_recipe.
 */
#include "planner/meal_plan.hpp"

#include "store/record_file.hpp"
#include "store/text.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sap {

namespace {

constexpr const char* kDays[kPlanDays] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
// 7 days × 4 meals × 10 file slots.
constexpr std::size_t kFileLines = kPlanDays * kPlanMeals * kPlanFileSlots; // 280

constexpr const char* kMeals[kPlanMeals] = {"Breakfast", "Lunch", "Dinner", "Snacks"};

// There is no range check: day must be 0..6, meal 0..3 and slot 1..10. Example: Monday (1), Dinner
// (2), slot 3 gives (1 × 4 + 2) × 10 + 3 − 1 = 62.
std::size_t index_of(int day, int meal, int slot) {
    return static_cast<std::size_t>((day * kPlanMeals + meal) * kPlanFileSlots + slot - 1);
}

} // namespace

// Out-of-range numbers give an empty string instead of a name.
const char* plan_day_name(int day) { return day >= 0 && day < kPlanDays ? kDays[day] : ""; }
const char* plan_meal_name(int meal) { return meal >= 0 && meal < kPlanMeals ? kMeals[meal] : ""; }

const std::string& MealPlan::slot(int day, int meal, int slot) const { return slots_[index_of(day, meal, slot)]; }

void MealPlan::set_slot(int day, int meal, int slot, std::string name) {
    slots_[index_of(day, meal, slot)] = std::move(name);
}

std::vector<std::string> MealPlan::meal(int day, int meal) const {
    std::vector<std::string> out;
    // Walks all ten file slots, so names in slots 9 and 10 or after a gap are kept and come back
    // packed.
    for (int s = 1; s <= kPlanFileSlots; ++s)
        if (!slot(day, meal, s).empty()) out.push_back(slot(day, meal, s));
    return out;
}

void MealPlan::set_meal(int day, int meal, const std::vector<std::string>& names) {
    // Slots past the last name are set empty. Only the first ten names can be stored.
    for (int s = 1; s <= kPlanFileSlots; ++s)
        set_slot(day, meal, s, static_cast<std::size_t>(s) <= names.size() ? names[static_cast<std::size_t>(s - 1)] : "");
}

bool MealPlan::add(int day, int meal, std::string name) {
    std::vector<std::string> names = this->meal(day, meal);
    // Counts the names present, not the last used slot, so a meal with gaps can still be filled to
    // eight.
    if (names.size() >= static_cast<std::size_t>(kPlanSlots)) return false;
    names.push_back(std::move(name));
    set_meal(day, meal, names);
    return true;
}

void MealPlan::remove(int day, int meal, int index) {
    std::vector<std::string> names = this->meal(day, meal);
    // An index outside the meal's names changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return;
    names.erase(names.begin() + index);
    set_meal(day, meal, names);
}

bool MealPlan::has_entries() const {
    for (int d = 0; d < kPlanDays; ++d)
        if (day_has_entries(d)) return true;
    return false;
}

bool MealPlan::day_has_entries(int day) const {
    for (int m = 0; m < kPlanMeals; ++m)
        if (!meal(day, m).empty()) return true;
    return false;
}

void MealPlan::clear() {
    for (std::string& s : slots_) s.clear();
}

std::string write_meal_plan(const MealPlan& plan) {
    std::string out;
    for (int d = 0; d < kPlanDays; ++d)
        for (int m = 0; m < kPlanMeals; ++m)
            for (int s = 1; s <= kPlanFileSlots; ++s) {
                std::string name = plan.slot(d, m, s);
                // Turning CR and LF into spaces keeps the file at exactly one line per slot.
                // Quotes in a name are written as they are.
                std::replace(name.begin(), name.end(), '\r', ' ');
                std::replace(name.begin(), name.end(), '\n', ' ');
                out += '"' + name + "\"\r\n";
            }
    return out;
}

MealPlanRead read_meal_plan(std::string_view bytes) {
    MealPlanRead result;
    std::vector<std::string> texts;
    std::size_t pos = 0;
    int line_number = 0;
    // Every failure also empties the plan, so an error never comes with a partly read plan.
    auto fail = [&result](const std::string& why) {
        result.plan.clear();
        result.error = "This file is not a meal plan: " + why;
        return result;
    };
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        ++line_number;
        // One trailing CR is removed, so LF and CR LF files read the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(' ');
        // A line of only spaces, or a line that is exactly the end-of-file mark, is accepted only
        // after all 280 texts. Earlier, it is an error.
        if (first == std::string_view::npos || line == "\x1A") {
            if (texts.size() == kFileLines) continue;
            return fail("line " + std::to_string(line_number) + " is empty.");
        }
        std::size_t last = line.find_last_not_of(' ');
        // After the outer spaces, the line must begin and end with a quote. A lone quote fails
        // because first equals last. A NUL or a CR inside the line is refused.
        if (line[first] != '"' || line[last] != '"' || last == first || line.find('\0') != std::string_view::npos ||
            line.find('\r') != std::string_view::npos)
            return fail("line " + std::to_string(line_number) + " is not a quoted name.");
        if (texts.size() == kFileLines)
            return fail("it has more than 280 lines.");
        // Spaces inside the quotes are kept, so names keep their trailing blanks.
        texts.emplace_back(line.substr(first + 1, last - first - 1));
    }
    // Empty input ends here with "it has 0 of its 280 lines."
    if (texts.size() != kFileLines)
        return fail("it has " + std::to_string(texts.size()) + " of its 280 lines.");
    std::size_t i = 0;
    for (int d = 0; d < kPlanDays; ++d)
        for (int m = 0; m < kPlanMeals; ++m) {
            std::vector<std::string> names;
            // i steps through all ten file slots of each meal, empty ones included, so it stays in
            // step with the file order.
            for (int s = 1; s <= kPlanFileSlots; ++s, ++i)
                if (!texts[i].empty()) names.push_back(texts[i]);
            if (names.size() > static_cast<std::size_t>(kPlanSlots))
                return fail(std::string(kDays[d]) + " " + kMeals[m] + " holds more than eight recipes.");
            result.plan.set_meal(d, m, names);
        }
    return result;
}

MealPlanRead load_meal_plan(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a missing path or a directory into a reported error instead of
    // an exception.
    if (!std::filesystem::is_regular_file(path, ec)) {
        MealPlanRead result;
        result.error = "The file " + path + " cannot be read.";
        return result;
    }
    return read_meal_plan(read_whole_file(path));
}

void save_meal_plan(const std::string& path, const MealPlan& plan) { replace_file(path, write_meal_plan(plan)); }

int find_planned_recipe(const MealPlan& plan, int day, int meal, int slot, const std::vector<ListRow>& recipes) {
    const std::string& name = plan.slot(day, meal, slot);
    if (name.empty()) return -1;
    for (const ListRow& r : recipes)
        if (compare_ignoring_case(r.text, name) == 0) return r.record;
    return -1;
}

std::string plan_progress_text(int slot_number) {
    return "Processing Meal Planner Slot " + std::to_string(slot_number) + " of " + std::to_string(kPlanWalk);
}

ShoppingList build_plan_shopping_list(RecipeStore& store, const MealPlan& plan, const std::vector<ListRow>& recipes,
                                      bool totalling, const std::function<bool(int slot_number)>& progress,
                                      Problems* problems) {
    ShoppingList list;
    list.totalling = totalling;
    int n = 0;
    for (int d = 0; d < kPlanDays; ++d)
        for (int m = 0; m < kPlanMeals; ++m)
            for (int s = 1; s <= kPlanSlots; ++s) {
                ++n;
                // Checked before each slot, so the recipe that filled the list is the last one
                // added, and the partial list is returned.
                if (list.full) return list;
                if (progress && !progress(n)) return list;
                const int record = find_planned_recipe(plan, d, m, s, recipes);
                // Empty slots and unknown names give -1 and are passed over without notice.
                if (record > 0) process_recipe(list, store.stored_lines(record, problems));
            }
    return list;
}

std::string plan_text(const MealPlan& plan) {
    std::string out;
    for (int d = 0; d < kPlanDays; ++d) {
        // Days with no recipes are left out, and so are empty meals within a day.
        if (!plan.day_has_entries(d)) continue;
        out += std::string(kDays[d]) + "\r\n";
        for (int m = 0; m < kPlanMeals; ++m) {
            const std::vector<std::string> names = plan.meal(d, m);
            if (names.empty()) continue;
            out += "  " + std::string(kMeals[m]) + "\r\n";
            // Meal names are indented two blanks and recipes four, with the recipes' trailing
            // blanks trimmed.
            for (const std::string& name : names) out += "    " + trim_trailing_spaces(name) + "\r\n";
        }
    }
    return out;
}

} // namespace sap
