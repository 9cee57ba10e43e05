#include "amounts/amount.hpp"

#include "store/text.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace sap {

namespace {

constexpr char kTab = '\t';
constexpr char kQuarterChar = static_cast<char>(0xBC);
constexpr char kHalfChar = static_cast<char>(0xBD);
constexpr char kThreeQuartersChar = static_cast<char>(0xBE);
constexpr std::int16_t kMaxWhole = 32767;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

// Amounts are made only of these; anything else (a range "1-2", a word, a
// short-form character) is an amount we cannot do arithmetic on.
bool readable_amount(std::string_view amount) {
    return std::all_of(amount.begin(), amount.end(),
                       [](char c) { return is_digit(c) || c == ' ' || c == '/' || c == '.'; });
}

bool has_point_in_first_six(std::string_view s) {
    auto dot = s.find('.');
    return dot != std::string_view::npos && dot < 6;
}

void replace_first_in(std::string& line, std::string_view from, std::string_view to, std::size_t start = 0) {
    auto at = line.find(from, start);
    if (at != std::string::npos) line.replace(at, from.size(), to);
}

// Where the short and long forms begin to apply: at the start of the line,
// or after its amount when that holds a range ("1/2-3/4" is kept as typed).
std::size_t form_start(std::string_view line) {
    auto tab = line.find(kTab);
    if (tab == std::string_view::npos) return 0;
    return line.substr(0, tab).find('-') == std::string_view::npos ? 0 : tab;
}

// Numbers as text without the process locale, which the windowing toolkit
// sets from the user's environment (a German locale would write "0,5").
std::string print(double v, std::chars_format fmt, int precision) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    if (r.ec != std::errc()) return {};
    return std::string(buf, r.ptr);
}

std::string strip_trailing_fraction_zeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Shortest text with up to 7 significant digits, as a single is shown, but
// never with an exponent: the result is read again by format_decimal, which
// would take "3.051851e-05" for 3.05.
std::string general_number(float value) {
    auto v = static_cast<double>(value);
    std::string g = print(v, std::chars_format::general, 7);
    if (g.find('e') == std::string::npos) return g;
    int exponent = 0;
    std::string e = print(v, std::chars_format::scientific, 6);
    auto at = e.find('e');
    if (at != std::string::npos) exponent = std::atoi(e.c_str() + at + 1);
    int decimals = std::max(0, 6 - exponent);
    return strip_trailing_fraction_zeros(print(v, std::chars_format::fixed, decimals));
}

// Rounds a decimal digit string to two decimals, halves away from zero, and
// lays it out in the chosen format. Working on the digits keeps "1.005" a
// true half.
std::string layout_decimal(std::string_view number_text, DecimalFormat format) {
    std::string whole;
    std::string fraction;
    auto dot = number_text.find('.');
    if (dot == std::string_view::npos) {
        whole = std::string(number_text);
    } else {
        whole = std::string(number_text.substr(0, dot));
        fraction = std::string(number_text.substr(dot + 1));
    }
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    bool round_up = fraction[2] >= '5';
    fraction.resize(2);

    // Whole and hundredths as one digit string, so a carry runs through both.
    std::string digits = whole + fraction;
    if (round_up) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    std::string int_part = digits.substr(0, digits.size() - 2);
    std::string hundredths = digits.substr(digits.size() - 2);
    auto first = int_part.find_first_not_of('0');
    int_part = first == std::string::npos ? std::string() : int_part.substr(first);

    std::size_t min_digits = 0;
    switch (format) {
    case DecimalFormat::PointZeroZero: min_digits = 0; break;
    case DecimalFormat::ZeroPointZeroZero: min_digits = 1; break;
    case DecimalFormat::ThreeZeroPointZeroZero: min_digits = 3; break;
    }
    if (int_part.size() < min_digits) int_part.insert(0, min_digits - int_part.size(), '0');
    return int_part + "." + hundredths;
}

// Fraction of the hundredths (0..99) of a decimal amount, "" for none.
const char* fraction_for_hundredths(int h) {
    struct Band {
        int upto;
        const char* fraction;
    };
    static constexpr Band kBands[] = {
        {3, ""},     {9, "1/16"},  {18, "1/8"},  {22, "3/16"}, {28, "1/4"},
        {35, "1/3"}, {41, "3/8"},  {47, "7/16"}, {54, "1/2"},  {60, "9/16"},
        {65, "5/8"}, {71, "2/3"},  {80, "3/4"},  {99, "7/8"},
    };
    for (const Band& b : kBands)
        if (h <= b.upto) return b.fraction;
    return "";
}

} // namespace

std::optional<DecimalFormat> decimal_format_from_text(std::string_view text) {
    if (text == ".00") return DecimalFormat::PointZeroZero;
    if (text == "0.00") return DecimalFormat::ZeroPointZeroZero;
    if (text == "000.00") return DecimalFormat::ThreeZeroPointZeroZero;
    return std::nullopt;
}

const char* decimal_format_text(DecimalFormat format) {
    switch (format) {
    case DecimalFormat::PointZeroZero: return ".00";
    case DecimalFormat::ZeroPointZeroZero: return "0.00";
    case DecimalFormat::ThreeZeroPointZeroZero: return "000.00";
    }
    return "0.00";
}

IngredientParts split_ingredient_line(std::string_view line) {
    IngredientParts parts;
    auto first = line.find(kTab);
    if (first == std::string_view::npos) {
        parts.description = trim_spaces(line);
        return parts;
    }
    parts.amount = std::string(line.substr(0, first));
    auto rest = line.substr(first + 1);
    auto second = rest.find(kTab);
    if (second == std::string_view::npos) {
        parts.measure = trim_spaces(rest);
        return parts;
    }
    parts.measure = trim_spaces(rest.substr(0, second));
    parts.description = trim_spaces(rest.substr(second + 1));
    return parts;
}

std::string join_ingredient_line(std::string_view amount, std::string_view measure,
                                 std::string_view description) {
    std::string line(amount);
    line += kTab;
    line += measure;
    line += kTab;
    line += description;
    return line;
}

bool check_amount_syntax(std::string_view text, bool decimals) {
    if (decimals) return true;
    std::string t = trim_spaces(text);
    if (t.empty()) return true;

    auto spaces = std::count(t.begin(), t.end(), ' ');
    if (spaces > 1) return false;
    if (t.front() == '/' || t.back() == '/') return false;
    auto slash = t.find('/');
    if (slash == std::string::npos) {
        if (spaces == 1) return false; // "1 2": two numbers and no fraction
    } else {
        // The slash is neither first nor last here, so both neighbours exist.
        if (t[slash - 1] == ' ') return false;
        if (t[slash + 1] == '/' || t[slash + 1] == ' ') return false;
        if (t.size() - slash - 1 > 2) return false;
    }
    return t.find('-') == std::string::npos; // a range such as 1-2
}

std::optional<ParsedAmount> read_amount(std::string_view text, float multiplier) {
    // Leading blanks are dropped too: left in, the first space of " 1 2/4"
    // would be taken for the one between whole and fraction, giving 1/4.
    std::string t = trim_spaces(text);
    ParsedAmount a;
    auto slash = t.find('/');
    auto space = t.find(' ');
    std::string_view tv(t);

    if (slash == std::string::npos) {
        auto whole = leading_int16(tv);
        if (!whole) return std::nullopt;
        a.whole = *whole;
        a.value_numerator = static_cast<float>(a.whole) * multiplier;
        a.value_denominator = 1;
        return a;
    }

    auto denominator = leading_int16(tv.substr(slash + 1));
    if (!denominator) return std::nullopt;
    a.denominator = *denominator == 0 ? std::int16_t{16} : *denominator;

    if (space != std::string::npos && space < slash) {
        auto whole = leading_int16(tv.substr(0, space));
        auto numerator = leading_int16(tv.substr(space + 1, slash - space - 1));
        if (!whole || !numerator) return std::nullopt;
        a.whole = *whole;
        a.numerator = *numerator;
    } else {
        auto numerator = leading_int16(tv.substr(0, slash));
        if (!numerator) return std::nullopt;
        a.numerator = *numerator;
    }
    // Held as singles rather than 16-bit products, so "3000 1/16" cannot
    // overflow on the way.
    float d = static_cast<float>(a.denominator);
    a.value_numerator =
        (d * static_cast<float>(a.whole) + static_cast<float>(a.numerator)) * multiplier;
    a.value_denominator = d;
    return a;
}

std::string write_fraction(float value_numerator, float value_denominator) {
    float v = value_numerator / value_denominator;
    // Amounts are never negative; treat nonsense input as nothing rather than
    // letting it reach the integer conversions below.
    if (std::isnan(v) || v < 0) v = 0;

    int whole;
    float fraction;
    if (v >= static_cast<float>(kMaxWhole) + 1.0f) {
        whole = kMaxWhole;
        fraction = std::isinf(v) ? 0.0f : v - std::floor(v);
    } else {
        float fl = std::floor(v);
        whole = static_cast<int>(fl);
        fraction = v - fl;
    }

    float s = fraction * 16.0f;
    float sf = std::floor(s);
    int n = static_cast<int>(sf);
    if (s - sf >= 0.5f) ++n;
    int d = 16;
    while (n != 0 && n % 2 == 0 && d % 2 == 0) {
        n /= 2;
        d /= 2;
    }
    if (d == 16) {
        // 5/16 and 11/16 are what a third rounds to; show the third.
        if (n == 5) {
            n = 1;
            d = 3;
        } else if (n == 11) {
            n = 2;
            d = 3;
        }
    }
    if (n == 1 && d == 1) {
        n = 0;
        whole = std::min(whole + 1, static_cast<int>(kMaxWhole));
    }
    // Coarser fractions for big wholes keep the text within 7 characters.
    if (whole > 9 && d == 16 && n == 15) {
        n = 7;
        d = 8;
    }
    if (whole > 9 && d == 16 && n == 13) {
        n = 3;
        d = 4;
    }
    if (whole >= 100 && d == 16) n = 0;
    if (whole >= 1000) n = 0;

    std::string out;
    if (whole > 0) out = std::to_string(whole);
    if (n > 0) {
        if (whole > 0) out += ' ';
        out += std::to_string(n) + "/" + std::to_string(d);
    }
    return out;
}

std::optional<std::string> scale_amount(std::string_view text, float multiplier) {
    auto a = read_amount(text, multiplier);
    if (!a) return std::nullopt;
    return trim_spaces(write_fraction(a->value_numerator, a->value_denominator));
}

std::optional<std::string> amount_to_decimal(std::string_view text) {
    auto a = read_amount(text, 1.0f);
    if (!a) return std::nullopt;
    return general_number(a->value_numerator / a->value_denominator);
}

std::string format_decimal(std::string_view text, DecimalFormat format) {
    if (trim_spaces(text).empty()) return {};
    return layout_decimal(leading_number_text(text), format);
}

std::string format_decimal_value(double value, DecimalFormat format) {
    if (!std::isfinite(value)) return {};
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    // 15 significant digits is what a double holds reliably; the digits
    // beyond are the noise of the binary product.
    std::string text = print(magnitude, std::chars_format::general, 15);
    if (text.find('e') != std::string::npos) {
        // Only far outside any amount: tiny values round to nothing, huge
        // ones carry no decimals worth keeping.
        text = magnitude < 1.0 ? std::string("0") : print(magnitude, std::chars_format::fixed, 0);
    }
    std::string out = layout_decimal(text, format);
    if (negative && out.find_first_not_of("0.") != std::string::npos) out.insert(0, "-");
    return out;
}

std::string decimal_to_fraction(std::string_view amount) {
    std::string t = trim_spaces(amount);
    if (!has_point_in_first_six(t) || t.find('/') != std::string::npos)
        return std::string(amount);
    auto dot = t.find('.');
    std::string_view whole_text = std::string_view(t).substr(0, dot);
    std::string_view decimals = std::string_view(t).substr(dot + 1);
    if (!all_digits(whole_text) || !all_digits(decimals)) return std::string(amount);

    auto whole16 = leading_int16(whole_text);
    if (!whole16) return std::string(amount);
    int whole = *whole16;

    // Two decimals are what the program writes; other lengths (imported
    // text) are rounded to hundredths so the value survives.
    std::string digits(decimals);
    digits.resize(std::max<std::size_t>(digits.size(), 2), '0');
    int hundredths = (digits[0] - '0') * 10 + (digits[1] - '0');
    if (digits.size() > 2 && digits[2] >= '5') ++hundredths;
    if (hundredths == 100) {
        hundredths = 0;
        if (whole == kMaxWhole) return std::string(amount);
        ++whole;
    }

    std::string out;
    if (whole != 0) out = std::to_string(whole);
    std::string fraction = fraction_for_hundredths(hundredths);
    if (!fraction.empty()) {
        if (!out.empty()) out += ' ';
        out += fraction;
    }
    return out;
}

AmountEntryResult normalise_amount_entry(std::string_view text, const AmountOptions& options) {
    std::string t(text);
    if (leading_number(t) > static_cast<double>(kMaxWhole)) t = std::to_string(kMaxWhole);
    if (!check_amount_syntax(t, options.decimals)) return {true, {}};

    std::string result;
    if (options.decimals) {
        result = format_decimal(t, options.format);
    } else {
        // A fraction part beyond 16 bits ("1 40000/3") cannot be normalised;
        // asking for a correction beats storing an amount nothing can read.
        auto scaled = scale_amount(t, 1.0f);
        if (!scaled) return {true, {}};
        result = *scaled;
    }
    return {false, trim_spaces(result)};
}

void prepare_line_for_display(std::string_view line, const AmountOptions& options, std::string& out) {
    auto as_it_stands = [&] { out.assign(line); };
    auto tab = line.find(kTab);
    if (tab == std::string_view::npos) return as_it_stands();
    std::string_view amount = line.substr(0, tab);
    // Shown as fractions in the long form, a line changes only for a decimal
    // amount or a fraction character; nearly every line has neither.
    if (!options.decimals && !options.short_form && amount.find('.') == std::string_view::npos &&
        !holds_fraction_character(line))
        return as_it_stands();
    if (line.find("SOURCE") != std::string_view::npos) return as_it_stands();
    // An amount that cannot be read stays as it is; the rest of the line
    // still gets the short or long form.
    auto with_form = [&](std::string_view shown) {
        out.assign(shown);
        out.append(line.substr(tab));
        if (options.short_form) make_short_form(out);
        else make_long_form(out);
    };
    if (!readable_amount(amount)) return with_form(amount);

    std::string shown;
    if (options.decimals) {
        if (has_point_in_first_six(amount)) {
            // Re-written so that a change of format shows at once.
            shown = format_decimal(amount, options.format);
        } else if (spaces_trimmed(amount).empty()) {
            shown = std::string(amount);
        } else {
            auto value = amount_to_decimal(amount);
            if (!value) return with_form(amount);
            shown = format_decimal(*value, options.format);
        }
    } else {
        std::string_view trimmed = spaces_trimmed(amount);
        if (has_point_in_first_six(trimmed) && trimmed.find('/') == std::string_view::npos) {
            shown = decimal_to_fraction(trimmed);
            // Still a point: decimal_to_fraction could not read it.
            if (shown.find('.') != std::string::npos) return with_form(amount);
        } else {
            shown = std::string(amount);
        }
    }

    with_form(shown);
}

std::string prepare_line_for_display(std::string_view line, const AmountOptions& options) {
    std::string out;
    prepare_line_for_display(line, options, out);
    return out;
}

void make_short_form(std::string& line) {
    const std::size_t start = form_start(line);
    replace_first_in(line, "1/4", std::string_view(&kQuarterChar, 1), start);
    replace_first_in(line, "1/2", std::string_view(&kHalfChar, 1), start);
    replace_first_in(line, "3/4", std::string_view(&kThreeQuartersChar, 1), start);
}

bool lines_shown_as_stored(std::string_view lines, const AmountOptions& options) {
    // A line changes only under the other options, for a decimal point in
    // its amount or for a fraction character.
    return !options.decimals && !options.short_form && lines.find('.') == std::string_view::npos &&
           !holds_fraction_character(lines);
}

bool holds_fraction_character(std::string_view line) {
    // Nearly every line holds none of the three characters, which are
    // neighbours: one pass over the line for all three tells so.
    static_assert(kHalfChar == kQuarterChar + 1 && kThreeQuartersChar == kQuarterChar + 2);
    return has_byte_below(line, 3, static_cast<unsigned char>(kQuarterChar));
}

void make_long_form(std::string& line) {
    if (!holds_fraction_character(line)) return;
    const std::size_t start = form_start(line);
    replace_first_in(line, std::string_view(&kQuarterChar, 1), "1/4", start);
    replace_first_in(line, std::string_view(&kHalfChar, 1), "1/2", start);
    replace_first_in(line, std::string_view(&kThreeQuartersChar, 1), "3/4", start);
}

std::string to_short_form(std::string_view line) {
    std::string out(line);
    make_short_form(out);
    return out;
}

std::string to_long_form(std::string_view line) {
    std::string out(line);
    make_long_form(out);
    return out;
}

std::string figure_column(std::string_view text) {
    std::string out(text);
    if (out.find('-') != std::string::npos) out = "    ?";
    if (out.size() < 6) out.insert(0, 6 - out.size(), ' ');
    return out;
}

} // namespace sap
