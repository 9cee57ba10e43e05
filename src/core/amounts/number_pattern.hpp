#pragma once
// Figures written by a number pattern such as "##0.0", as the food-value grid,
// the nutrition report and printed nutrition blocks show them.
#include <string>
#include <string_view>

namespace sap {

// "0" digits always, "#" digits only when significant, rounded to the
// pattern's decimals with halves away from zero (taken from the value's
// shortest single-precision decimal form, so 0.35 rounds up).
// ("##0.0", 3.14159) -> "3.1"; ("###.000", 0.25) -> ".250"; ("####0", -1) -> "-1".
std::string format_pattern(double value, std::string_view pattern);

} // namespace sap
