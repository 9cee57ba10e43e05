#include "printing/number_format.hpp"

#include <cmath>
#include <cstdio>

#include "store/text.hpp"

namespace sap {

std::string numeric_item(double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    std::string digits = buf;
    if (digits == "-0") digits = "0";
    if (digits[0] == '-') return digits + " ";
    return " " + digits + " ";
}

std::string format_pattern(double value, std::string_view pattern) {
    auto point = pattern.find('.');
    int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    int min_int = 0;
    for (std::size_t i = 0; i < (point == std::string_view::npos ? pattern.size() : point); ++i)
        if (pattern[i] == '0') ++min_int;
    double scale = std::pow(10.0, decimals);
    // Binary noise (0.1 x 3 = 0.30000000000000004) must not tip a half.
    double scaled = std::round(std::abs(value) * scale * (1 + 1e-12));
    bool negative = value < 0 && scaled != 0;
    auto whole = static_cast<long long>(scaled / scale);
    auto frac = static_cast<long long>(scaled - static_cast<double>(whole) * scale + 0.5);
    std::string int_part = whole == 0 ? "" : std::to_string(whole);
    while (static_cast<int>(int_part.size()) < min_int) int_part.insert(0, "0");
    std::string out = (negative ? "-" : "") + int_part;
    if (decimals > 0) {
        std::string f = std::to_string(frac);
        while (static_cast<int>(f.size()) < decimals) f.insert(0, "0");
        out += "." + f;
    }
    return out;
}

double serves_number(std::string_view serves) { return leading_number(serves); }

std::string servings_item(std::string_view serves) {
    std::string t = trim_spaces(serves);
    if (!t.empty() && leading_number_text(t) == t) return numeric_item(leading_number(t));
    return std::string(serves);
}

} // namespace sap
