#pragma once
// The printed meal plan: a summary of the week (which recipe on which day
// for which meal) and, for each chosen day, a sheet with its recipes, their
// food values per serving and the totals of each meal and of the day. Each is
// a document of its own. The sheets are laid out in print columns (the
// average character width of the current font) on a page whose centre stands
// at 5610 twips, without the recipe print engine's margins.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/nutrition.hpp"
#include "planner/meal_plan.hpp"
#include "printing/print_surface.hpp"
#include "shell/prompter.hpp"

namespace sap {

using PlanDate = std::chrono::year_month_day;

struct PlanPrintOptions {
    PlanDate week_start;                  // a Sunday
    std::array<bool, kPlanDays> day_plans{}; // print that day's sheet
    bool summary = true;
    std::array<bool, kPlanDays> summary_days{true, true, true, true, true, true, true};
};

// Where the printable page lies on the surface, twips: the origin of the
// layout and the line below which a new page begins (0: never).
struct PlanPrintPage {
    double left = 0;
    double top = 0;
    double bottom = 0;
};

bool is_sunday(PlanDate date);
PlanDate add_days(PlanDate date, int days);
// The coming Sunday; the day itself when it is one.
PlanDate coming_sunday(PlanDate date);
// MM/DD/YYYY, the dates kbxtool reads and writes; parsing gives nothing for
// a text that is no such date.
std::string us_date_text(PlanDate date);
std::optional<PlanDate> parse_us_date(std::string_view text);

// Prints the chosen documents: the summary first, then the day sheets in
// week order; each ends its own document. A filled slot no recipe answers to
// is reported through the prompter once per slot. `date_text` writes a date
// as the desktop's short form. Returns the number of documents.
int print_meal_plan(PrintSurface& surface, RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
                    const std::vector<ListRow>& recipes, const PlanPrintOptions& options, Prompter& prompter,
                    const std::function<std::string(PlanDate)>& date_text = us_date_text,
                    const PlanPrintPage& page = {});

inline constexpr const char* kZeroServingLine = "Serving size of zero.  Nutrition cannot be calcualted";

} // namespace sap
