/*
 * Tests the amount and servings functions. They cover splitting and joining tab-separated
 * ingredient lines, checking and reading amounts, scaling to sixteenths, and converting between
 * fractions and two-decimal text under each DecimalFormat. Most tests are tables whose rows run
 * one by one under SCOPED_TRACE, so a failure names its input. The short-form tests use the
 * one-character strings kQuarter, kHalf and kThreeQuarters. The AmountOptions built by fractions
 * and decimals choose the form that prepare_line_for_display, normalise_amount_entry and
 * scale_lines write.
 */
#include "amounts/amount.hpp"
#include "amounts/serving.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sap;

namespace {

// Each is one char built from its code, so the source itself holds only ASCII.
const std::string kQuarter(1, static_cast<char>(0xBC));
const std::string kHalf(1, static_cast<char>(0xBD));
const std::string kThreeQuarters(1, static_cast<char>(0xBE));

constexpr auto kPoint = DecimalFormat::PointZeroZero;
constexpr auto kZeroPoint = DecimalFormat::ZeroPointZeroZero;
constexpr auto kThreeZero = DecimalFormat::ThreeZeroPointZeroZero;

// These are the two option sets the tests use, and only fractions can ask for the short form.
AmountOptions fractions(bool short_form = false) { return {false, kZeroPoint, short_form}; }
AmountOptions decimals(DecimalFormat f) { return {true, f, false}; }

// Amounts that are not "whole, space, fraction" under fractions.
const std::vector<std::string> kInvalidUnderFractions = {
    "1 /2", "1/ 2", "1//2", "/2", "1/", "1 2", "1 1 1/2", "1/100", "1-2"};

} // namespace

// The amount keeps its surrounding spaces while measure and description are trimmed. A line
// without a tab is all description, and only the first two tabs split, so later tabs stay in the
// description.
TEST(AmountLine, SplitsAtTheFirstTwoTabs) {
    struct Row {
        std::string line, amount, measure, description;
    };
    const Row rows[] = {
        {"1 1/2\tcup \t milk   ", "1 1/2", "cup", "milk"},
        {" 2 \tTbsp\tbutter, soft", " 2 ", "Tbsp", "butter, soft"},
        {"   \tSOURCE\tGrandma", "   ", "SOURCE", "Grandma"},
        {"\t******\tSauce", "", "******", "Sauce"},
        {" salt to taste ", "", "", "salt to taste"},
        {"2\tcups ", "2", "cups", ""},
        {"1\tcup\tmilk\tor cream", "1", "cup", "milk\tor cream"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        auto p = split_ingredient_line(r.line);
        EXPECT_EQ(p.amount, r.amount);
        EXPECT_EQ(p.measure, r.measure);
        EXPECT_EQ(p.description, r.description);
    }
    // Joining puts exactly one tab between parts and keeps an empty amount.
    EXPECT_EQ(join_ingredient_line("1 1/2", "cup", "milk"), "1 1/2\tcup\tmilk");
    EXPECT_EQ(join_ingredient_line("", "******", "Sauce"), "\t******\tSauce");
}

// Every string in kInvalidUnderFractions fails with false and passes with true. Blank text and the
// decimal "1.5" pass even with false.
TEST(AmountSyntax, RejectsMalformedFractionsOnlyUnderFractions) {
    for (const auto& text : kInvalidUnderFractions) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(check_amount_syntax(text, false));
        EXPECT_TRUE(check_amount_syntax(text, true));
    }
    for (const char* text : {"", "   ", "2", "3/4", "1 1/2", " 12 15/16 ", "1/16", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(check_amount_syntax(text, false));
    }
}

// The value is (whole × denominator + numerator) × multiplier over denominator. For example, "1
// 1/2" at 1.5 gives (1×2+1)×1.5 = 4.5 over 2, and "32767 15/16" gives 32767×16+15 = 524287 over
// 16. A whole number reports denominator 16 but a value over 1, "1/0" reads as 1/16, and an
// unreduced " 1 2/4" gives 6 over 4.
TEST(AmountRead, FillsWholeFractionAndScaledValue) {
    struct Row {
        std::string text;
        float multiplier;
        int whole, numerator, denominator;
        float vn, vd;
    };
    const Row rows[] = {
        {"1 1/2", 1, 1, 1, 2, 3, 2},    {"2", 1, 2, 0, 16, 2, 1},
        {"3/4", 1, 0, 3, 4, 3, 4},      {"1/0", 1, 0, 1, 16, 1, 16},
        {"", 3, 0, 0, 16, 0, 1},        {"1 1/2  ", 1.5f, 1, 1, 2, 4.5f, 2},
        {"2.5", 1, 2, 0, 16, 2, 1},     {"3.5", 1, 4, 0, 16, 4, 1}, // halves to even
        {"32767 15/16", 1, 32767, 15, 16, 524287, 16}, {" 1 2/4", 1, 1, 2, 4, 6, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        auto a = read_amount(r.text, r.multiplier);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->whole, r.whole);
        EXPECT_EQ(a->numerator, r.numerator);
        EXPECT_EQ(a->denominator, r.denominator);
        EXPECT_FLOAT_EQ(a->value_numerator, r.vn);
        EXPECT_FLOAT_EQ(a->value_denominator, r.vd);
    }
    // Any part above 32767 fails, and so does "32767.5", because half to even rounds it to 32768.
    for (const char* text : {"40000", "1 40000/2", "40000/3", "1/99999", "32767.5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_amount(text, 1).has_value());
    }
}

TEST(AmountScale, RoundsToSixteenthsKeepingThirdsAndWidth) {
    struct Row {
        std::string text;
        float multiplier;
        std::string expected;
    };
    // Traced examples: 1/5 is 3.2 sixteenths, written 3/16, and 31/32 is 15.5 sixteenths, which
    // goes to the even 16 and so gives "1". "12 13/16" cannot be written in seven characters and
    // becomes 6.5 eighths, which rounds to 6 and gives "12 3/4". 20000 × 2 is capped at 32767.
    const Row rows[] = {
        // Normalisation of typed amounts.
        {"2/4", 1, "1/2"},
        {"3/2", 1, "1 1/2"},
        {"1 2/4", 1, "1 1/2"},
        {"1/3", 1, "1/3"},
        {"1/5", 1, "3/16"},
        {"1/0", 1, "1/16"},
        {"0", 1, ""},
        // Edge cases.
        {"1 1/2", 1, "1 1/2"},
        {"2", 1, "2"},
        {"3/4", 1, "3/4"},
        {"2/3", 1, "2/3"},
        {"1/6", 1, "3/16"},
        {"1/32", 1, "1/16"},
        {"15/16", 1, "15/16"},
        {"12 15/16", 1, "12 7/8"},
        {"12 13/16", 1, "12 3/4"},
        {"150 9/16", 1, "150"},
        {"1500 1/2", 1, "1500"},
        {"15/16", 2, "1 7/8"},
        {"1/3", 3, "1"},
        {"", 2.5f, ""},
        {"31/32", 1, "1"},
        {"  3/4", 1, "3/4"},
        {"32767 15/16", 1, "32767"},
        {"20000", 2, "32767"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text + " x " + std::to_string(r.multiplier));
        EXPECT_EQ(scale_amount(r.text, r.multiplier), std::optional<std::string>(r.expected));
    }
    EXPECT_EQ(scale_amount("1 40000/2", 1), std::nullopt);
}

// The inputs are a value as numerator over denominator, e.g. 159/16 is 9 15/16. Sixteenths 5 and
// 11 come out as 1/3 and 2/3, and no result is longer than seven characters.
TEST(AmountScale, WritesTheWidestFormsWithinSevenCharacters) {
    struct Row {
        float vn, vd;
        std::string expected;
    };
    const Row rows[] = {
        {159, 16, "9 15/16"}, {1593, 16, "99 9/16"}, {15999, 16, "999 7/8"},
        {16009, 16, "1000"}, {16008, 16, "1000"}, {40000.5f, 1, "32767"},
        {0, 1, ""},           {5, 16, "1/3"},         {11, 16, "2/3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.expected);
        EXPECT_EQ(write_fraction(r.vn, r.vd), r.expected);
        EXPECT_LE(write_fraction(r.vn, r.vd).size(), 7u);
    }
}

// An empty amount reads as 0, and an amount that read_amount refuses gives nullopt.
TEST(AmountDecimal, GeneralNumberOfTheValue) {
    struct Row {
        std::string text, expected;
    };
    const Row rows[] = {{"1 1/2", "1.5"},  {"1/3", "0.3333333"}, {"2", "2"},
                        {"", "0"},         {"1/32767", "0.00003051851"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(amount_to_decimal(r.text), std::optional<std::string>(r.expected));
    }
    EXPECT_EQ(amount_to_decimal("40000"), std::nullopt);
}

// PointZeroZero drops the leading zero, ZeroPointZeroZero keeps one, and ThreeZeroPointZeroZero
// pads the whole part to three digits without ever cutting it. Rounding of the decimal text is
// half away from zero, so 1.005 gives 1.01 and 9.995 gives 10.00. Blank text gives empty, and text
// after the number is ignored.
TEST(AmountDecimal, FormatsTwoDecimalsHalfAwayFromZero) {
    struct Row {
        std::string text;
        DecimalFormat format;
        std::string expected;
    };
    const Row rows[] = {
        {"1.5", kPoint, "1.50"},    {"1.5", kZeroPoint, "1.50"}, {"1.5", kThreeZero, "001.50"},
        {".5", kPoint, ".50"},      {".5", kZeroPoint, "0.50"},  {".5", kThreeZero, "000.50"},
        {"12.25", kThreeZero, "012.25"}, {"1234.5", kThreeZero, "1234.50"},
        {"0", kPoint, ".00"},       {"", kZeroPoint, ""},        {"  ", kThreeZero, ""},
        {"1.005", kZeroPoint, "1.01"}, {"1.0049", kZeroPoint, "1.00"},
        {"9.995", kPoint, "10.00"}, {"0.333", kPoint, ".33"},    {"007", kZeroPoint, "7.00"},
        {" 2.5 cups", kZeroPoint, "2.50"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text + " as " + decimal_format_text(r.format));
        EXPECT_EQ(format_decimal(r.text, r.format), r.expected);
    }
}

// 1.15 × 3 is held as 3.4499999999999997 yet prints 3.45, so rounding allows for binary error.
// -0.001 prints with no minus sign, and large values are never cut.
TEST(AmountDecimal, FormatsComputedValuesWithoutBinaryNoise) {
    struct Row {
        double value;
        DecimalFormat format;
        std::string expected;
    };
    const Row rows[] = {
        {1.5 * static_cast<double>(2.0f / 3.0f), kZeroPoint, "1.00"},
        {1.15 * 3, kZeroPoint, "3.45"}, // 3.4499999999999997 in binary
        {0.005 * 3, kPoint, ".02"},
        {1e-20, kThreeZero, "000.00"},
        {-1.5, kZeroPoint, "-1.50"},
        {-0.001, kZeroPoint, "0.00"},
        {1e20, kPoint, "100000000000000000000.00"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(format_decimal_value(r.value, r.format), r.expected);
    }
}

TEST(AmountDecimal, FormatNamesRoundTrip) {
    for (auto f : {kPoint, kZeroPoint, kThreeZero})
        EXPECT_EQ(decimal_format_from_text(decimal_format_text(f)), f);
    // "0.0" matches none of the format names.
    EXPECT_EQ(decimal_format_from_text("0.0"), std::nullopt);
}

TEST(AmountDecimal, ToFractionByHundredths) {
    struct Row {
        std::string amount, expected;
    };
    // Traced examples: every value from .29 to .35 gives 1/3. "1.995" rounds to 2.00 and gives
    // "2", while "1.994" rounds to 1.99, which lies in the last band and gives "1 7/8".
    const Row rows[] = {
        // Each band of the table at both ends.
        {".03", ""}, {".04", "1/16"}, {".09", "1/16"}, {".10", "1/8"}, {".18", "1/8"},
        {".19", "3/16"}, {".22", "3/16"}, {".23", "1/4"}, {".28", "1/4"}, {".29", "1/3"},
        {".35", "1/3"}, {".36", "3/8"}, {".41", "3/8"}, {".42", "7/16"}, {".47", "7/16"},
        {".48", "1/2"}, {".54", "1/2"}, {".55", "9/16"}, {".60", "9/16"}, {".61", "5/8"},
        {".65", "5/8"}, {".66", "2/3"}, {".71", "2/3"}, {".72", "3/4"}, {".80", "3/4"},
        {".81", "7/8"}, {".99", "7/8"},
        {"12.50", "12 1/2"}, {"001.50", "1 1/2"}, {"2.00", "2"}, {".00", ""},
        {" 3.99 ", "3 7/8"}, {".33", "1/3"},
        // Other than two decimals: rounded to hundredths.
        {".5", "1/2"}, {"5.", "5"}, {"1.5", "1 1/2"}, {"1.995", "2"}, {"1.994", "1 7/8"},
        {"1.005", "1"}, {".", ""},
        // Not a plain decimal number: unchanged.
        {"1/2", "1/2"}, {" 12 ", " 12 "}, {"1.2.3", "1.2.3"}, {"a.50", "a.50"},
        {"1 2.50", "1 2.50"}, {"123456.5", "123456.5"}, {"99999.50", "99999.50"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.amount);
        EXPECT_EQ(decimal_to_fraction(r.amount), r.expected);
    }
}

// Under fractions, the typed text is normalised as scale_amount does at multiplier 1. A too-large
// whole or fraction result is capped at 32767, but a fraction part beyond 16 bits is a syntax
// error. Under decimals, none of the fraction-only errors are reported.
TEST(AmountEntry, NormalisesOrReportsSyntaxError) {
    struct Row {
        std::string typed;
        AmountOptions options;
        std::string expected;
    };
    const Row rows[] = {
        {"2/4", fractions(), "1/2"},       {"3/2", fractions(), "1 1/2"},
        {" 1 2/4 ", fractions(), "1 1/2"}, {"1/5", fractions(), "3/16"},
        {"0", fractions(), ""},            {"", fractions(), ""},
        {"40000", fractions(), "32767"},   {"40000/3", fractions(), "32767"},
        {"40000", decimals(kZeroPoint), "32767.00"},
        {"1.5", decimals(kPoint), "1.50"}, {".5", decimals(kThreeZero), "000.50"},
        {"", decimals(kPoint), ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        auto result = normalise_amount_entry(r.typed, r.options);
        EXPECT_FALSE(result.syntax_error);
        EXPECT_EQ(result.text, r.expected);
    }
    auto with_invalid = kInvalidUnderFractions;
    with_invalid.push_back("1 40000/3"); // a fraction part beyond 16 bits
    for (const auto& typed : with_invalid) {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(normalise_amount_entry(typed, fractions()).syntax_error);
    }
    for (const auto& typed : kInvalidUnderFractions) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(normalise_amount_entry(typed, decimals(kZeroPoint)).syntax_error);
    }
    // The prompt constants are checked word for word.
    EXPECT_EQ(kAmountSyntaxErrorTitle, "Syntax Error");
    EXPECT_EQ(kAmountSyntaxErrorText,
              "Invalid Syntax for amount.  Please enter an optional whole number, followed by "
              "a space, followed by an optional fraction.");
}

// SOURCE lines and "******" headings are never converted, even with a readable amount such as 1.5.
// Under fractions, decimal amounts go through decimal_to_fraction, so .02 leaves an empty amount.
// Under decimals, fraction amounts are formatted to two places.
TEST(AmountDisplay, ShowsStoredLinesUnderTheOptions) {
    struct Row {
        std::string line;
        AmountOptions options;
        std::string expected;
    };
    const std::string source = "   \tSOURCE\tBook of 1/2 measures";
    const Row rows[] = {
        {"1 1/2\tcup\tmilk", decimals(kPoint), "1.50\tcup\tmilk"},
        {"1 1/2\tcup\tmilk", decimals(kThreeZero), "001.50\tcup\tmilk"},
        {"1 1/2\tcup\tmilk", fractions(), "1 1/2\tcup\tmilk"},
        {"1/3\tcup\tsugar", decimals(kPoint), ".33\tcup\tsugar"},
        {"2\tcup\tflour", decimals(kPoint), "2.00\tcup\tflour"},
        {"1.5\tcup\tmilk", decimals(kThreeZero), "001.50\tcup\tmilk"},
        {"1.50\tcup \tmilk   ", fractions(), "1 1/2\tcup \tmilk   "},
        {"001.50\tcup\tmilk", fractions(), "1 1/2\tcup\tmilk"},
        {".06\tcup\tmilk", fractions(), "1/16\tcup\tmilk"},
        {".02\tcup\tmilk", fractions(), "\tcup\tmilk"},
        {"3.99\tcup\tmilk", fractions(), "3 7/8\tcup\tmilk"},
        {" 2 \tcup\tmilk", fractions(), " 2 \tcup\tmilk"},
        {"   \tpinch\tsalt", decimals(kZeroPoint), "   \tpinch\tsalt"},
        {"\t******\tSauce", decimals(kZeroPoint), "\t******\tSauce"},
        {source, decimals(kZeroPoint), source},
        {source, fractions(true), source},
        {"1.5\tSOURCE\tBook, " + kHalf + " page", fractions(), "1.5\tSOURCE\tBook, " + kHalf + " page"},
        // Lines without a TAB stay exactly as they are; unreadable amounts
        // too, while the rest of the line gets the short or long form.
        {"salt to taste, 1/2 tsp", fractions(true), "salt to taste, 1/2 tsp"},
        {"1-2\tcup\tmilk", decimals(kZeroPoint), "1-2\tcup\tmilk"},
        {"1.2.3\tcup\t1/2", fractions(true), "1.2.3\tcup\t" + kHalf},
        {"40000\tg\tflour", decimals(kZeroPoint), "40000\tg\tflour"},
        {"1/2-3/4\tcup\tcut in 1/4 inch", fractions(true), "1/2-3/4\tcup\tcut in " + kQuarter + " inch"},
        {"1 " + kHalf + "\tcup\tmilk", fractions(), "1 1/2\tcup\tmilk"},
        {kHalf + "-1\tcup\t" + kHalf + " milk", decimals(kZeroPoint), kHalf + "-1\tcup\t1/2 milk"},
        // Short form: the first occurrence of each fraction in the whole line.
        {"1 1/2\tcup\tmilk", fractions(true), "1 " + kHalf + "\tcup\tmilk"},
        {"1/2\tcup\t1/2 and 1/2", fractions(true), kHalf + "\tcup\t1/2 and 1/2"},
        {"2\tcup\tcut in 1/4 inch slices", fractions(true),
         "2\tcup\tcut in " + kQuarter + " inch slices"},
        {".75\tcup\tmilk", fractions(true), kThreeQuarters + "\tcup\tmilk"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(prepare_line_for_display(r.line, r.options), r.expected);
    }
}

// Only 1/4, 1/2 and 3/4 have short forms, and each is swapped at its first occurrence only.
// to_long_form restores exactly the long text, so each row round-trips.
TEST(AmountShortForm, SwapsOnlyTheFirstOccurrenceOfEach) {
    struct Row {
        std::string long_form, short_form;
    };
    const Row rows[] = {
        {"1/4 1/2 3/4 1/4", kQuarter + " " + kHalf + " " + kThreeQuarters + " 1/4"},
        {"1 1/2\tcup\t1/2 and 1/2", "1 " + kHalf + "\tcup\t1/2 and 1/2"},
        // An amount that holds a range stays as typed; the rest of the line swaps.
        {"1/2-3/4\tcup\t1/2 and 3/4", "1/2-3/4\tcup\t" + kHalf + " and " + kThreeQuarters},
        {"1-1 1/2\tcup\tmilk", "1-1 1/2\tcup\tmilk"},
        {"2\tcup\tflour", "2\tcup\tflour"},
        {"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.long_form);
        EXPECT_EQ(to_short_form(r.long_form), r.short_form);
        EXPECT_EQ(to_long_form(r.short_form), r.long_form);
    }
}

// Negative figures show as "?", empty text gives six spaces, and text longer than six characters
// is left as it is.
TEST(AmountFigureColumn, RightAlignsInSixColumns) {
    struct Row {
        std::string text, expected;
    };
    const Row rows[] = {{"125", "   125"},         {"0", "     0"},   {"-1", "     ?"},
                        {"-250", "     ?"},        {"", "      "},    {"123456", "123456"},
                        {"1234567", "1234567"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(figure_column(r.text), r.expected);
    }
}

// Empty, zero or unreadable input gives one serving.
TEST(ServingEntry, EmptyOrZeroMeansOne) {
    struct Row {
        std::string typed;
        int expected;
    };
    const Row rows[] = {{"", 1}, {"0", 1}, {"000", 1}, {"6", 6}, {"999", 999}, {"x", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(servings_for_entry(r.typed), r.expected);
    }
}

// Each amount is multiplied by new over old serves. For example, 1 1/2 × 6/4 = 2 1/4, 1 1/2 × 1/4
// = 3/8, and 1/3 × 5/4 = 6.67 sixteenths, which gives 7/16. Spaces around an amount go while the
// measure and description keep theirs. An old serving count of 0 leaves the line unchanged.
TEST(ServingScale, ScalesEachLineByTheRatio) {
    struct Row {
        std::string line;
        int old_serves, new_serves;
        AmountOptions options;
        std::string expected;
    };
    const std::string source = "   \tSOURCE\tMother, 1/2 page";
    const Row rows[] = {
        {"1 1/2\tcup\tflour", 4, 6, fractions(), "2 1/4\tcup\tflour"},
        {"1 1/2\tcup\tflour", 4, 2, fractions(), "3/4\tcup\tflour"},
        {"1 1/2\tcup\tflour", 4, 1, fractions(), "3/8\tcup\tflour"},
        {"1/3\tcup\tsugar", 4, 3, fractions(), "1/4\tcup\tsugar"},
        {"1/3\tcup\tsugar", 4, 5, fractions(), "7/16\tcup\tsugar"},
        {"1.50\tcup\tmilk", 3, 2, decimals(kZeroPoint), "1.00\tcup\tmilk"},
        {".00\tcup\tmilk", 3, 2, decimals(kZeroPoint), ".00\tcup\tmilk"},
        {".50\tcup\tmilk", 1, 3, decimals(kThreeZero), "001.50\tcup\tmilk"},
        {" 1/2 \tcup \tmilk  ", 1, 2, fractions(), "1\tcup \tmilk  "},
        {"20000\tg\tflour", 1, 2, fractions(), "32767\tg\tflour"},
        // Lines that are not scaled at all.
        {source, 1, 2, fractions(), source},
        {"\t******\tSauce", 1, 2, fractions(), "\t******\tSauce"},
        {"   \tpinch\tsalt", 1, 2, fractions(), "   \tpinch\tsalt"},
        {"salt to taste", 1, 2, fractions(), "salt to taste"},
        {"1-2\tcup\tmilk", 1, 2, fractions(), "1-2\tcup\tmilk"},
        {"1 40000/2\tcup\tmilk", 1, 2, fractions(), "1 40000/2\tcup\tmilk"},
        {"1\tcup\tmilk", 0, 2, fractions(), "1\tcup\tmilk"},
        // Short form is undone for the arithmetic and put back after it.
        {"1 " + kHalf + "\tcup\tmilk", 1, 2, fractions(true), "3\tcup\tmilk"},
        {kQuarter + "\tcup\tmilk", 1, 2, fractions(true), kHalf + "\tcup\tmilk"},
        {kThreeQuarters + "\tcup\tmilk", 4, 2, fractions(true), "3/8\tcup\tmilk"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line + " " + std::to_string(r.old_serves) + "->" +
                     std::to_string(r.new_serves));
        auto out = scale_lines({r.line}, r.old_serves, r.new_serves, r.options);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], r.expected);
    }
}

// SOURCE and heading lines keep their places. Scaling the result again compounds: 2 1/4 × 3/6
// gives 1 1/8, and the sugar goes from 1/3 to 1/2 and then to 1/4.
TEST(ServingScale, KeepsLinePositionsAndCompounds) {
    const std::vector<std::string> recipe = {"   \tSOURCE\tAunt", "\t******\tDough",
                                             "1 1/2\tcup\tflour", "1/3\tcup\tsugar"};
    auto six = scale_lines(recipe, 4, 6, fractions());
    EXPECT_EQ(six, (std::vector<std::string>{"   \tSOURCE\tAunt", "\t******\tDough",
                                             "2 1/4\tcup\tflour", "1/2\tcup\tsugar"}));
    // Scaling again starts from the scaled lines.
    auto three = scale_lines(six, 6, 3, fractions());
    EXPECT_EQ(three[2], "1 1/8\tcup\tflour");
    EXPECT_EQ(three[3], "1/4\tcup\tsugar");
}
