/*
 * Scales ingredient lines by the single-precision ratio of new to old servings. Each line is
 * brought to its long form, and its amount (the text before the first tab) is multiplied as a
 * decimal or as a fraction. The line is then put back in the form it came in.
 */
#include "amounts/serving.hpp"

#include "store/text.hpp"

#include <algorithm>

namespace sap {

namespace {

constexpr int kMaxServings = 999;

// Only digits, spaces, "/" and "." are allowed; a line with any other character in its amount is
// left alone.
bool readable_amount(std::string_view amount) {
    return std::all_of(amount.begin(), amount.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '.';
    });
}

std::string scale_line(const std::string& line, float ratio, const AmountOptions& options) {
    // SOURCE anywhere in the line keeps the whole line as it is.
    if (line.find("SOURCE") != std::string::npos) return line;
    // Arithmetic works on "1/2", not on the single character shown for it.
    std::string work = options.short_form ? to_long_form(line) : line;
    auto tab = work.find('\t');
    if (tab == std::string::npos) return line;
    std::string amount = work.substr(0, tab);
    if (trim_spaces(amount).empty() || !readable_amount(amount)) return line;

    std::string scaled;
    if (amount.find('.') != std::string::npos) {
        double product = leading_number(amount) * static_cast<double>(ratio);
        // Nothing times anything stays as it was written (".00" stays ".00").
        scaled = product != 0.0 ? format_decimal_value(product, options.format) : amount;
    } else {
        auto fraction = scale_amount(amount, ratio);
        if (!fraction) return line;
        scaled = *fraction;
    }

    std::string out = trim_spaces(scaled) + work.substr(tab);
    return options.short_form ? to_short_form(out) : out;
}

} // namespace

int servings_for_entry(std::string_view typed) {
    // Halves round to even, so "2.5" serves 2 and "3.5" serves 4.
    double n = round_half_even(leading_number(typed));
    if (n < 1.0) return 1;
    return n > kMaxServings ? kMaxServings : static_cast<int>(n);
}

std::vector<std::string> scale_lines(const std::vector<std::string>& lines, int old_serves,
                                     int new_serves, const AmountOptions& options) {
    if (old_serves <= 0 || new_serves <= 0) return lines;
    // The ratio is a single, as the amounts are.
    float ratio = static_cast<float>(new_serves) / static_cast<float>(old_serves);
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) out.push_back(scale_line(line, ratio, options));
    return out;
}

} // namespace sap
