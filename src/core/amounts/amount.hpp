#pragma once
// Amount text and the ingredient line.
//
// An ingredient is one line of Windows-1252 text: amount TAB measure TAB
// description (7 + 1 + 6 + 1 + 50 bytes at most). Amounts are written either
// in fraction form ("1 1/2", "3/4", "2") or in decimal form ("1.50", ".33",
// "001.50"). Everything here is a pure function of its arguments.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sap {

// How decimal amounts are written: always two decimals, with no, at least one
// or at least three digits before the point.
enum class DecimalFormat {
    PointZeroZero,          // ".00"
    ZeroPointZeroZero,      // "0.00"
    ThreeZeroPointZeroZero, // "000.00"
};

// ".00", "0.00" or "000.00"; anything else is not a format.
std::optional<DecimalFormat> decimal_format_from_text(std::string_view text);
const char* decimal_format_text(DecimalFormat format);

// The display settings that decide how amounts are entered and shown.
struct AmountOptions {
    bool decimals = false; // amounts as decimals instead of fractions
    DecimalFormat format = DecimalFormat::ZeroPointZeroZero;
    bool short_form = false; // 1/4, 1/2, 3/4 as the single characters 0xBC..0xBE
};

struct IngredientParts {
    std::string amount;      // as it stands, blanks included
    std::string measure;     // trimmed
    std::string description; // trimmed
};

// A line without a TAB is all description; one TAB gives no description.
IngredientParts split_ingredient_line(std::string_view line);
std::string join_ingredient_line(std::string_view amount, std::string_view measure,
                                 std::string_view description);

// Under fractions: an optional whole number, a space, an optional fraction
// with a one- or two-digit denominator. Under decimals every text passes (the
// entry field already admits only digits and the point).
bool check_amount_syntax(std::string_view text, bool decimals);

struct ParsedAmount {
    std::int16_t whole = 0;
    std::int16_t numerator = 0;
    std::int16_t denominator = 16; // 16 when the text gives none or 0
    float value_numerator = 0;     // (whole and fraction) x multiplier, over...
    float value_denominator = 1;   // ...the denominator, or 1 for a whole number
};

// Empty when one of the integers does not fit 16 bits; such an amount cannot
// be processed and its line is left alone.
std::optional<ParsedAmount> read_amount(std::string_view text, float multiplier);

// The value numerator / denominator as a whole number and a fraction rounded
// to sixteenths (thirds kept), never wider than 7 characters; 0 gives "".
std::string write_fraction(float value_numerator, float value_denominator);

// write_fraction of read_amount, trimmed; empty when the amount is unreadable.
// With multiplier 1 this normalises an amount ("2/4" -> "1/2").
std::optional<std::string> scale_amount(std::string_view text, float multiplier);

// The amount's value in general number format ("1.5", "0.3333333", "2");
// empty when the amount is unreadable.
std::optional<std::string> amount_to_decimal(std::string_view text);

// The number at the start of the text with two decimals, rounded half away
// from zero, in the given format. Blank text gives "".
std::string format_decimal(std::string_view text, DecimalFormat format);
// The same for a computed value; binary noise (1.0000000298...) is dropped
// before rounding so that products round as their decimal value would.
std::string format_decimal_value(double value, DecimalFormat format);

// A decimal amount ("12.50", ".33") as a fraction ("12 1/2", "1/3") by the
// hundredths table. Text that is not a plain decimal number, or whose whole
// part does not fit 16 bits, is returned unchanged.
std::string decimal_to_fraction(std::string_view amount);

inline constexpr std::string_view kAmountSyntaxErrorTitle = "Syntax Error";
inline constexpr std::string_view kAmountSyntaxErrorText =
    "Invalid Syntax for amount.  Please enter an optional whole number, followed by a "
    "space, followed by an optional fraction.";

struct AmountEntryResult {
    bool syntax_error = false; // show kAmountSyntaxErrorTitle / kAmountSyntaxErrorText
    std::string text;          // the normalised amount (empty on a syntax error)
};

// What an amount typed into an entry field becomes when the field is left.
AmountEntryResult normalise_amount_entry(std::string_view text, const AmountOptions& options);

// A stored line as it is shown under the options: amount in fraction or
// decimal form, then short or long form. The source line and a line without
// a TAB are returned as they are; an amount that cannot be read is kept as it
// is while the rest of the line still gets the short or long form.
std::string prepare_line_for_display(std::string_view line, const AmountOptions& options);
// The same into `out`, reusing its storage (line must not lie inside out).
void prepare_line_for_display(std::string_view line, const AmountOptions& options, std::string& out);
// Whether prepare_line_for_display leaves every one of `lines` (stored lines
// one after another) as it stands: one look for a whole recipe's lines, which
// nearly always holds.
bool lines_shown_as_stored(std::string_view lines, const AmountOptions& options);

// Only the first occurrence of each of 1/4, 1/2, 3/4 (in that order) anywhere
// in the line is swapped, except in an amount that holds a range ("1/2-3/4"),
// which stays as typed.
std::string to_short_form(std::string_view line);
std::string to_long_form(std::string_view line);
// The same on a line in place.
void make_short_form(std::string& line);
void make_long_form(std::string& line);
// Whether the line holds a fraction character (the long form changes only such a line).
bool holds_fraction_character(std::string_view line);

// A whole-number figure right-aligned in 6 columns; a negative (unknown)
// figure shows as "?". Longer texts are returned unchanged.
std::string figure_column(std::string_view text);

} // namespace sap
