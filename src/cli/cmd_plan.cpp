// kbxtool plan: a saved week of the meal planner.
#include <stdexcept>

#include "kbxtool.hpp"
#include "planner/meal_plan.hpp"

namespace kbxtool {
namespace {

using namespace sap;

int cmd_plan(const Args& args) {
    if (args.size() != 1) throw UsageError("plan takes one meal plan file");
    MealPlanRead read = load_meal_plan(args[0]);
    if (!read.error.empty()) throw std::runtime_error(args[0] + ": " + read.error);
    print(plan_text(read.plan));
    return 0;
}

KBXTOOL_COMMAND("plan",
                "  plan FILE               print the week of a meal plan file (.pln): each day\n"
                "                          with recipes, its meals and their recipes\n",
                cmd_plan, 67);

} // namespace
} // namespace kbxtool
