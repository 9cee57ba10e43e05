#pragma once
// Scaling the ingredient lines of a recipe to another number of servings.
#include "amounts/amount.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sap {

// The servings typed into the servings box; nothing or 0 means 1, and the
// box never holds more than 999.
int servings_for_entry(std::string_view typed);

// Every amount multiplied by new_serves / old_serves and written back in the
// form it is shown in: decimal amounts in the chosen decimal format, all
// others as a whole number and a fraction rounded to sixteenths. The source
// line, lines without an amount and lines whose amount cannot be read are
// returned as they were. Non-positive servings change nothing.
std::vector<std::string> scale_lines(const std::vector<std::string>& lines, int old_serves,
                                     int new_serves, const AmountOptions& options);

} // namespace sap
