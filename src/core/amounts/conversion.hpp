#pragma once
// Converting ingredient lines from one unit of measure to another.
//
// The unit table (names, the spellings that count as each unit, factors) is
// also what the nutrition calculation uses to bring amounts to ounces.
#include "amounts/amount.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sap {

// In the order unit_of_measure tries them.
enum class Unit { Tablespoon, Teaspoon, Cup, Quart, Pint, Ounces, Pound, Grams };
inline constexpr int kUnitCount = 8;

// "Tablespoon", "Teaspoon", "Cup", "Quart", "Pint", "Ounces", "Pound", "Grams".
const char* unit_name(Unit u);
// The name cut to the 6 characters of the measure field: what a converted
// line says ("Tables", "Teaspo", "Cup", ...).
std::string unit_measure(Unit u);
// The spellings that count as the unit, run together ("TABLESPOONTBLTBLSPTBSP").
const char* unit_aliases(Unit u);

// True when the trimmed, upper-cased measure is not empty and occurs anywhere
// in the unit's alias string. That is deliberately loose: "T" matches
// Tablespoon, Teaspoon, Pint and Quart alike.
bool measure_matches_unit(std::string_view measure, Unit u);
// The first unit, in Unit order, that the measure matches.
std::optional<Unit> unit_of_measure(std::string_view measure);
// A stricter reading for weighing amounts: the trimmed, upper-cased measure
// without a trailing "." must be the start of one whole spelling of the unit
// ("T" Tablespoon, "pt" and "pts" Pint, "Tables" Tablespoon), never a run
// across two spellings ("PTS" inside "TSPTSP").
std::optional<Unit> unit_of_measure_word(std::string_view measure);

// Amount in `to` = amount in `from` x factor. 1 means the pair is not offered
// (a unit to itself included).
float conversion_factor(Unit from, Unit to);

// The order the conversion lists show: Cup, Grams, Ounces, Pint, Pound,
// Quart, Tablespoon, Teaspoon.
std::vector<Unit> units_by_name();
// The unit with this full name, ignoring case.
std::optional<Unit> unit_from_name(std::string_view name);

// Weight of a cup of flour for the flour option: 0:4, 1:4.5, 2:5, 3:8; any
// other option counts as 8.
float flour_ounces_per_cup(int convert_option);

struct ConversionResult {
    bool refused = false;           // the pair has factor 1; lines unchanged
    std::vector<std::string> lines; // the converted lines (all of them, in order)
};

// Every line measured in `from` gets its amount multiplied by the factor and
// its measure replaced by the target's 6-character measure. Cup <-> Ounces
// lines whose description mentions flour use the flour weight instead. The
// source line, other units, lines without a measure and lines whose amount
// cannot be read are returned as they were.
ConversionResult convert_lines(const std::vector<std::string>& lines, Unit from, Unit to,
                               int convert_option, const AmountOptions& display);

inline constexpr const char* kConversionRefusedTitle = "Information";
inline constexpr const char* kConversionRefusedText = "Conversion is not Practical";

} // namespace sap
