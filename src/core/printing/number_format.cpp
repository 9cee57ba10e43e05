/*
 * Formats printed numbers as print items with the sign position padded, and turns a servings text
 * into such an item only when the whole text is a number.
 */
#include "printing/number_format.hpp"

#include <cmath>
#include <cstdio>

#include "store/text.hpp"

namespace sap {

std::string numeric_item(double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    std::string digits = buf;
    // Negative zero prints as " 0 " rather than "-0 ".
    if (digits == "-0") digits = "0";
    if (digits[0] == '-') return digits + " ";
    return " " + digits + " ";
}

double serves_number(std::string_view serves) { return leading_number(serves); }

std::string servings_item(std::string_view serves) {
    std::string t = trim_spaces(serves);
    // The text becomes a numeric item only when its leading number spans the whole trimmed text.
    if (!t.empty() && leading_number_text(t) == t) return numeric_item(leading_number(t));
    return std::string(serves);
}

} // namespace sap
