// Feeds arbitrary bytes through every amount and ingredient-line operation
// under every combination of display options, and checks the promises the
// rest of the program relies on (widths, round trips, lines left alone).
#include "amounts/amount.hpp"
#include "amounts/serving.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborting turns a broken promise into a crash that the fuzzer records together with the input
// that caused it.
void require(bool condition) {
    if (!condition) std::abort();
}

bool has_short_form_char(std::string_view s) {
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        // Any byte from 0xBC to 0xBE counts as a short-form character, and text holding one skips
        // the round-trip check below.
        if (b >= 0xBC && b <= 0xBE) return true;
    }
    return false;
}

template <typename T> T take(const std::uint8_t* data, std::size_t size, std::size_t at) {
    T value{};
    // Too few bytes left gives a zero value rather than a partial read. For example, with size 6
    // and at 4, a float needs 4 + 4 = 8 bytes, so it stays 0.
    if (size >= at + sizeof(T)) std::memcpy(&value, data + at, sizeof(T));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto parts = sap::split_ingredient_line(text);
    // Only text holding a tab goes through the join and split round trip, and the check covers
    // only the amount column.
    if (text.find('\t') != std::string::npos) {
        auto joined = sap::join_ingredient_line(parts.amount, parts.measure, parts.description);
        require(sap::split_ingredient_line(joined).amount == parts.amount);
    }

    // The multipliers include 0 and extremes in both directions, so the 7-character limit is
    // tested where results grow or shrink the most.
    for (float m : {1.0f, 0.5f, 1.5f, 2.0f / 3.0f, 999.0f, 1.0f / 999.0f, 0.0f}) {
        if (auto a = sap::read_amount(text, m)) {
            require(a->denominator != 0 && a->value_denominator > 0);
            require(sap::write_fraction(a->value_numerator, a->value_denominator).size() <= 7);
        }
        if (auto s = sap::scale_amount(text, m)) require(s->size() <= 7);
    }
    (void)sap::write_fraction(take<float>(data, size, 0), take<float>(data, size, 4));
    (void)sap::format_decimal_value(take<double>(data, size, 0), sap::DecimalFormat::PointZeroZero);
    (void)sap::amount_to_decimal(text);
    (void)sap::decimal_to_fraction(text);
    (void)sap::figure_column(text);
    require(sap::figure_column(text).size() >= 6);

    if (!has_short_form_char(text)) require(sap::to_long_form(sap::to_short_form(text)) == text);

    // The input is tried three ways: as a whole line, as the description after a fixed amount and
    // measure, and as the amount before a fixed measure and description.
    const std::vector<std::string> lines = {text, "1 1/2\tcup\t" + text, text + "\tcup\tmilk"};
    for (bool decimals : {false, true}) {
        require(sap::check_amount_syntax(text, true));
        for (auto format : {sap::DecimalFormat::PointZeroZero, sap::DecimalFormat::ZeroPointZeroZero,
                            sap::DecimalFormat::ThreeZeroPointZeroZero}) {
            auto formatted = sap::format_decimal(text, format);
            // The point sitting three characters from the end means exactly two digits follow it.
            // For example, "1.50" has size 4 and its point at 1 = 4 - 3.
            require(formatted.empty() || formatted.find('.') == formatted.size() - 3);
            for (bool short_form : {false, true}) {
                const sap::AmountOptions options{decimals, format, short_form};
                auto entry = sap::normalise_amount_entry(text, options);
                require(!entry.syntax_error || entry.text.empty());
                // The 7-character width is promised only for fraction entries, so the check is
                // skipped when decimals are on.
                if (!decimals && !entry.syntax_error) require(entry.text.size() <= 7);
                for (const auto& line : lines) {
                    auto shown = sap::prepare_line_for_display(line, options);
                    // Any line that holds "SOURCE" must come back unchanged under every option.
                    if (line.find("SOURCE") != std::string::npos) require(shown == line);
                }
                int old_serves = sap::servings_for_entry(text);
                // The new serving count, 1 + size % 999, stays between 1 and 999. For example, a
                // 1000-byte input asks for 2 servings.
                auto scaled = sap::scale_lines(lines, old_serves, 1 + (size % 999), options);
                require(scaled.size() == lines.size());
            }
        }
    }
    return 0;
}
