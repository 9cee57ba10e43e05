#pragma once
// How printed figures are written: the numeric print item (a space where the
// plus sign would be, one space after the digits) and the "##0.0" style
// patterns of the nutrition blocks.
#include <string>
#include <string_view>

#include "amounts/number_pattern.hpp"

namespace sap {

// 3 -> " 3 ", -2 -> "-2 ", 2.5 -> " 2.5 " (at most seven significant digits,
// as a single-precision number prints).
std::string numeric_item(double value);

// A typed servings text read as a number ("4", " 2.5", "abc" -> 0).
double serves_number(std::string_view serves);

// "Serves: " is followed by the servings as a numeric print item when the
// text is a number, else by the text as it is.
std::string servings_item(std::string_view serves);

} // namespace sap
