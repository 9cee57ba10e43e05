// Any bytes read as a meal plan file without crashing; a file that reads as
// a plan writes back to bytes that read as the same plan, and its text and
// meals stay within their limits.
#include "planner/meal_plan.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sap::MealPlanRead read = sap::read_meal_plan(bytes);
    if (!read.error.empty()) {
        if (read.plan.has_entries()) std::abort();
        return 0;
    }
    const sap::MealPlanRead again = sap::read_meal_plan(sap::write_meal_plan(read.plan));
    if (!again.error.empty() || !(again.plan == read.plan)) std::abort();
    for (int d = 0; d < sap::kPlanDays; ++d)
        for (int m = 0; m < sap::kPlanMeals; ++m)
            if (read.plan.meal(d, m).size() > static_cast<std::size_t>(sap::kPlanSlots)) std::abort();
    (void)sap::plan_text(read.plan);
    return 0;
}
