/*
 * Converts ingredient lines from one kitchen unit to another. convert_lines looks up the factor
 * for the pair and, if the pair is not offered, returns the lines untouched. Otherwise it passes
 * each line through convert_line, which checks the measure against the source unit's aliases,
 * rescales the amount with the amount helpers and writes the target unit's measure. The kUnits
 * table answers the name, measure, alias and spelling lookups. Flour lines replace the cup/ounce
 * factor with a weight chosen by convert_option.
 */
#include "amounts/conversion.hpp"

#include "store/text.hpp"

#include <algorithm>
#include <array>

namespace sap {

namespace {

// aliases is searched as one run-together string, so any piece of it matches; spellings is the
// list used for prefix matching of whole words.
struct UnitInfo {
    const char* name;
    const char* aliases;
    std::array<const char*, 4> spellings; // the words the aliases run together
};

// Indexed by Unit.
constexpr std::array<UnitInfo, kUnitCount> kUnits{{
    {"Tablespoon", "TABLESPOONTBLTBLSPTBSP", {"TABLESPOON", "TBL", "TBLSP", "TBSP"}},
    {"Teaspoon", "TEASPOONTSPTSP.TS", {"TEASPOON", "TSP", "TS", nullptr}},
    {"Cup", "CUPCUPS", {"CUPS", nullptr, nullptr, nullptr}},
    {"Quart", "QUARTSQTSQRTS", {"QUARTS", "QTS", "QRTS", nullptr}},
    {"Pint", "PINTSPTSPT.", {"PINTS", "PTS", nullptr, nullptr}},
    {"Ounces", "OUNCESOZ.", {"OUNCES", "OZ", nullptr, nullptr}},
    {"Pound", "POUNDSLBSPNDS", {"POUNDS", "LBS", "PNDS", nullptr}},
    {"Grams", "GRAMSGRMS", {"GRAMS", "GRMS", nullptr, nullptr}},
}};

// One directed pair; the reverse pair is a separate entry with its own factor.
struct Factor {
    Unit from;
    Unit to;
    float factor;
};

// The pairs that are offered; every other pair has factor 1. The values are
// the single-precision figures the nutrition tables were built with, so
// 0.33334 stays 0.33334 rather than a third.
constexpr Factor kFactors[] = {
    {Unit::Teaspoon, Unit::Tablespoon, 0.33334F},
    {Unit::Teaspoon, Unit::Cup, 0.0208333F},
    {Unit::Teaspoon, Unit::Ounces, 0.1666667F},
    {Unit::Tablespoon, Unit::Teaspoon, 3.0F},
    {Unit::Tablespoon, Unit::Cup, 0.0625F},
    {Unit::Tablespoon, Unit::Ounces, 0.5F},
    {Unit::Cup, Unit::Teaspoon, 48.0F},
    {Unit::Cup, Unit::Tablespoon, 16.0F},
    {Unit::Cup, Unit::Pint, 0.5F},
    {Unit::Cup, Unit::Quart, 0.25F},
    {Unit::Cup, Unit::Ounces, 8.0F},
    {Unit::Pint, Unit::Cup, 2.0F},
    {Unit::Pint, Unit::Quart, 0.5F},
    {Unit::Pint, Unit::Ounces, 16.0F},
    {Unit::Quart, Unit::Cup, 4.0F},
    {Unit::Quart, Unit::Pint, 2.0F},
    {Unit::Quart, Unit::Ounces, 32.0F},
    {Unit::Ounces, Unit::Teaspoon, 6.0F},
    {Unit::Ounces, Unit::Tablespoon, 2.0F},
    {Unit::Ounces, Unit::Cup, 0.125F},
    {Unit::Ounces, Unit::Pint, 0.0625F},
    {Unit::Ounces, Unit::Quart, 0.03125F},
    {Unit::Ounces, Unit::Pound, 0.0625F},
    {Unit::Ounces, Unit::Grams, 28.333333F},
    {Unit::Pound, Unit::Ounces, 16.0F},
    {Unit::Pound, Unit::Grams, 454.0F},
    {Unit::Grams, Unit::Ounces, 0.0352941F},
    {Unit::Grams, Unit::Pound, 0.0022026F},
};

// u must lie below kUnitCount, as nothing here checks the index.
const UnitInfo& info(Unit u) { return kUnits[static_cast<std::size_t>(u)]; }

// Anything but digits, blanks, "/" and "." would read as a made-up number
// ("a few" as 0), so such an amount is left for the user to deal with.
bool processable_amount(std::string_view amount) {
    return std::all_of(amount.begin(), amount.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '.';
    });
}

// Any line it cannot convert is returned exactly as given, short-form characters included, rather
// than the long-form working copy.
std::string convert_line(const std::string& line, Unit from, Unit to, float factor, int convert_option,
                         const AmountOptions& display) {
    if (line.find("SOURCE") != std::string::npos) return line;
    // Arithmetic works on "1/2", not on the single character shown for it.
    std::string work = display.short_form ? to_long_form(line) : line;
    IngredientParts parts = split_ingredient_line(work);
    if (!measure_matches_unit(parts.measure, from)) return line;
    if (!processable_amount(parts.amount)) return line;

    // The description goes back exactly as it was, trailing blanks included.
    std::size_t first_tab = work.find('\t');
    // The measure matched, so it is non-empty and the line holds at least one TAB; with only one
    // TAB the description is empty.
    std::size_t second_tab = work.find('\t', first_tab + 1);
    std::string description = second_tab == std::string::npos ? std::string() : work.substr(second_tab + 1);

    // A cup of flour weighs far less than a cup of water.
    if (upper_case_cp1252(description).find("FLOUR") != std::string::npos) {
        // Only cup-to-ounce and ounce-to-cup change; with convert_option 1, 2 cups of flour become
        // 2 x 4.5 = 9 ounces instead of 16.
        float cup = flour_ounces_per_cup(convert_option);
        if (from == Unit::Cup && to == Unit::Ounces) factor = cup;
        if (from == Unit::Ounces && to == Unit::Cup) factor = 1.0F / cup;
    }

    std::string amount;
    // A decimal amount is multiplied as a double: "1.50" tablespoons to teaspoons gives 1.5 x 3 =
    // 4.5, written "4.50" under the 0.00 format. A fraction goes through scale_amount: "1 1/2"
    // cups to tablespoons is (2 x 1 + 1) x 16 over 2 = 24.
    if (parts.amount.find('.') != std::string::npos) {
        amount = format_decimal_value(leading_number(parts.amount) * static_cast<double>(factor), display.format);
    } else {
        auto scaled = scale_amount(parts.amount, factor);
        if (!scaled) return line;
        amount = trim_spaces(*scaled);
    }
    // unit_measure keeps the text within the 6-byte measure field of an ingredient line.
    std::string out = amount + '\t' + unit_measure(to) + '\t' + description;
    return display.short_form ? to_short_form(out) : out;
}

} // namespace

const char* unit_name(Unit u) { return info(u).name; }

// The first six characters of the name, so "Tablespoon" becomes "Tables".
std::string unit_measure(Unit u) { return std::string(info(u).name).substr(0, 6); }

const char* unit_aliases(Unit u) { return info(u).aliases; }

bool measure_matches_unit(std::string_view measure, Unit u) {
    std::string m = upper_case_cp1252(trim_spaces(measure));
    // Because this is a substring test, "SP" matches Tablespoon's "TBLSP", and unit_of_measure
    // returns the first matching unit in Unit order.
    return !m.empty() && std::string_view(info(u).aliases).find(m) != std::string_view::npos;
}

std::optional<Unit> unit_of_measure(std::string_view measure) {
    for (int i = 0; i < kUnitCount; ++i) {
        auto u = static_cast<Unit>(i);
        if (measure_matches_unit(measure, u)) return u;
    }
    return std::nullopt;
}

// Matches a prefix of a whole spelling after dropping trailing points: "TEASP." finds TEASPOON,
// and a lone "T" finds TABLESPOON first.
std::optional<Unit> unit_of_measure_word(std::string_view measure) {
    std::string m = upper_case_cp1252(trim_spaces(measure));
    while (!m.empty() && m.back() == '.') m.pop_back();
    if (m.empty()) return std::nullopt;
    for (int i = 0; i < kUnitCount; ++i) {
        for (const char* spelling : kUnits[static_cast<std::size_t>(i)].spellings)
            if (spelling && std::string_view(spelling).substr(0, m.size()) == m) return static_cast<Unit>(i);
    }
    return std::nullopt;
}

// Linear scan of kFactors; 1 is the signal convert_lines takes as "not offered".
float conversion_factor(Unit from, Unit to) {
    for (const Factor& f : kFactors)
        if (f.from == from && f.to == to) return f.factor;
    return 1.0F;
}

// Ordered alphabetically by unit_name, not by Unit index.
std::vector<Unit> units_by_name() {
    return {Unit::Cup, Unit::Grams, Unit::Ounces, Unit::Pint, Unit::Pound, Unit::Quart, Unit::Tablespoon, Unit::Teaspoon};
}

std::optional<Unit> unit_from_name(std::string_view name) {
    for (int i = 0; i < kUnitCount; ++i) {
        auto u = static_cast<Unit>(i);
        if (compare_ignoring_case(name, unit_name(u)) == 0) return u;
    }
    return std::nullopt;
}

// Ounces per cup of flour; every value outside 0..2 falls back to 8, the cup-to-ounce figure in
// kFactors.
float flour_ounces_per_cup(int convert_option) {
    switch (convert_option) {
    case 0: return 4.0F;
    case 1: return 4.5F;
    case 2: return 5.0F;
    default: return 8.0F;
    }
}

ConversionResult convert_lines(const std::vector<std::string>& lines, Unit from, Unit to, int convert_option,
                               const AmountOptions& display) {
    ConversionResult result;
    float factor = conversion_factor(from, to);
    // A pair from a unit to itself also lands here, since it has no entry.
    if (factor == 1.0F) {
        result.refused = true;
        result.lines = lines;
        return result;
    }
    result.lines.reserve(lines.size());
    for (const std::string& line : lines)
        result.lines.push_back(convert_line(line, from, to, factor, convert_option, display));
    return result;
}

} // namespace sap
