/*
 * Writes a number the way a pattern such as "##0.0" asks. The pattern gives the count of decimals,
 * the least number of fraction digits (up to its last "0" after the point) and the least number of
 * whole digits (its "0"s before the point). The value goes through its shortest single-precision
 * decimal text, round_decimal_text rounds that text, and format_pattern then trims it, pads it and
 * puts back the sign.
 */
#include "amounts/number_pattern.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace sap {

namespace {

// Rounds a decimal digit string (no sign) at `decimals` places, halves up.
std::string round_decimal_text(std::string digits, int decimals) {
    // Rounding works on the text so that 0.35 rounds as written. For "9.96" at 1 decimal the first
    // dropped digit is 6, so "99" carries to "100" and splits into "10.0"; with 0 decimals no
    // point is written.
    std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
    if (whole.empty()) whole = "0";
    bool up = frac.size() > static_cast<std::size_t>(decimals) && frac[static_cast<std::size_t>(decimals)] >= '5';
    frac.resize(static_cast<std::size_t>(decimals), '0');
    std::string all = whole + frac;
    if (up) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<std::size_t>(i)] == '9') {
                all[static_cast<std::size_t>(i)] = '0';
            } else {
                ++all[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::size_t whole_len = all.size() - static_cast<std::size_t>(decimals);
    return decimals > 0 ? all.substr(0, whole_len) + "." + all.substr(whole_len) : all;
}

} // namespace

std::string format_pattern(double value, std::string_view pattern) {
    std::size_t point = pattern.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
    std::string_view whole_pattern = pattern.substr(0, point);
    // Decimals past the pattern's last "0" are written only when not zero.
    const std::string_view frac_pattern = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    // "###.000" has its last zero at 2, so 3 decimals are always written; "##0.0#" gives 1.
    const std::size_t last_zero = frac_pattern.rfind('0');
    const std::size_t min_frac = last_zero == std::string_view::npos ? 0 : last_zero + 1;
    const auto min_whole = static_cast<std::size_t>(std::count(whole_pattern.begin(), whole_pattern.end(), '0'));
    if (std::isnan(value)) value = 0;
    const bool negative = value < 0;
    // The shortest text that reads back as the same single-precision value;
    // beyond that range, the largest such value.
    const float magnitude = static_cast<float>(std::min(std::fabs(value), static_cast<double>(FLT_MAX)));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    std::string digits(buf, res.ptr);
    std::string text = round_decimal_text(digits, decimals);
    std::size_t dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot);
    while (frac.size() > min_frac + 1 && frac.back() == '0') frac.pop_back();
    // Leading zeros go, all of them when the whole part is zero, so "###.000" writes 0.25 as
    // ".250".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() < min_whole) whole.insert(0, min_whole - whole.size(), '0');
    std::string out = whole + frac;
    // A value that rounds to nothing gets no sign: -0.01 under "0.0" is "0.0".
    const bool zero = out.find_first_of("123456789") == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

} // namespace sap
