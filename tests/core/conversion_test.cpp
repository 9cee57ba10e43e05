/*
 * Checks the unit-conversion layer against fixed expectations. It covers the names, six-letter
 * measures and alias strings of the eight units, how measure text is matched to units, the full
 * factor table, and name lookup with flour weights. It then passes whole recipe lines through
 * convert_lines. Each line is a tab-separated amount, measure and description. Only lines whose
 * measure matches the source unit are rewritten; every other line, and every line of a refused
 * pair, comes back unchanged in its place.
 */
#include "amounts/conversion.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sap;

namespace {

constexpr Unit kTsp = Unit::Teaspoon;
constexpr Unit kTbsp = Unit::Tablespoon;
constexpr Unit kCup = Unit::Cup;
constexpr Unit kPint = Unit::Pint;
constexpr Unit kQuart = Unit::Quart;
constexpr Unit kOz = Unit::Ounces;
constexpr Unit kLb = Unit::Pound;
constexpr Unit kGrams = Unit::Grams;

const std::string kHalf(1, static_cast<char>(0xBD));
const std::string kQuarter(1, static_cast<char>(0xBC));

// Both helpers build AmountOptions by position. fractions sets the first flag false and takes the
// short-form flag; decimals sets it true with the chosen DecimalFormat and short form off.
AmountOptions fractions(bool short_form = false) { return {false, DecimalFormat::ZeroPointZeroZero, short_form}; }
AmountOptions decimals(DecimalFormat f) { return {true, f, false}; }

// Converts a single line and returns its text, failing the test if the pair was refused. at(0)
// throws rather than reading past an empty result.
std::string convert_one(const std::string& line, Unit from, Unit to, int flour = 3,
                        const AmountOptions& display = fractions()) {
    ConversionResult r = convert_lines({line}, from, to, flour, display);
    EXPECT_FALSE(r.refused);
    return r.lines.at(0);
}

} // namespace

TEST(Conversion, UnitNamesMeasuresAndAliases) {
    struct Row {
        Unit unit;
        const char* name;
        const char* measure;
        const char* aliases;
    };
    // The measure is the unit name cut to six characters: Tablespoon gives Tables, Teaspoon gives
    // Teaspo, and shorter names stay whole.
    const Row rows[] = {
        {kTbsp, "Tablespoon", "Tables", "TABLESPOONTBLTBLSPTBSP"}, {kTsp, "Teaspoon", "Teaspo", "TEASPOONTSPTSP.TS"},
        {kCup, "Cup", "Cup", "CUPCUPS"},        {kQuart, "Quart", "Quart", "QUARTSQTSQRTS"},
        {kPint, "Pint", "Pint", "PINTSPTSPT."}, {kOz, "Ounces", "Ounces", "OUNCESOZ."},
        {kLb, "Pound", "Pound", "POUNDSLBSPNDS"}, {kGrams, "Grams", "Grams", "GRAMSGRMS"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(unit_name(r.unit), r.name);
        EXPECT_EQ(unit_measure(r.unit), r.measure);
        EXPECT_STREQ(unit_aliases(r.unit), r.aliases);
        // What a conversion writes is recognised as the same unit again.
        EXPECT_EQ(unit_of_measure(r.measure), r.unit) << r.measure;
    }
    // units_by_name sorts by display name, so Pound falls between Pint and Quart rather than next
    // to Ounces.
    EXPECT_EQ(units_by_name(), (std::vector<Unit>{kCup, kGrams, kOz, kPint, kLb, kQuart, kTbsp, kTsp}));
}

TEST(Conversion, MeasuresMatchAnywhereInTheAliasString) {
    struct Row {
        const char* measure;
        std::vector<Unit> matches; // in unit_of_measure's order
    };
    // A measure is uppercased, trimmed and then looked for as any substring of a unit's alias
    // string, so a single letter can match several units and blank text matches none. lb. fails
    // because LB. is not in POUNDSLBSPNDS, while lbs matches.
    const Row rows[] = {
        {"T", {kTbsp, kTsp, kQuart, kPint}},
        {"C", {kCup, kOz}},
        {"oz.", {kOz}},
        {"lbs", {kLb}},
        {"", {}},
        {"   ", {}},
        {"cups", {kCup}},
        {"Tsp.", {kTsp}},
        {" tbsp ", {kTbsp}},
        {"pt", {kTbsp, kTsp, kPint}}, // "TBLSPTBSP" holds "PT" too
        {"g", {kGrams}},
        {"lb.", {}},
        {"eggs", {}},
        {"SOURCE", {}},
        {"******", {}},
    };
    // This order decides which match unit_of_measure reports first. "T" matches four units but
    // resolves to Tablespoon because Tablespoon is listed first.
    const Unit all[] = {kTbsp, kTsp, kCup, kQuart, kPint, kOz, kLb, kGrams};
    for (const Row& r : rows) {
        std::vector<Unit> got;
        for (Unit u : all)
            if (measure_matches_unit(r.measure, u)) got.push_back(u);
        EXPECT_EQ(got, r.matches) << '"' << r.measure << '"';
        std::optional<Unit> first;
        if (!r.matches.empty()) first = r.matches.front();
        EXPECT_EQ(unit_of_measure(r.measure), first) << '"' << r.measure << '"';
    }
}

TEST(Conversion, FactorTableAsPublished) {
    // Rows from, columns to, in the order of the printed table.
    const Unit order[] = {kTsp, kTbsp, kCup, kPint, kQuart, kOz, kLb, kGrams};
    // A factor of 1 sits both on the diagonal and in pairs such as teaspoon to pint or pound to
    // tablespoon, which convert_lines refuses, so the factor alone does not mark a practical pair.
    // The values are compared with EXPECT_EQ, so they must equal the stored floats exactly.
    const float table[8][8] = {
        {1, 0.33334F, 0.0208333F, 1, 1, 0.1666667F, 1, 1},
        {3, 1, 0.0625F, 1, 1, 0.5F, 1, 1},
        {48, 16, 1, 0.5F, 0.25F, 8, 1, 1},
        {1, 1, 2, 1, 0.5F, 16, 1, 1},
        {1, 1, 4, 2, 1, 32, 1, 1},
        {6, 2, 0.125F, 0.0625F, 0.03125F, 1, 0.0625F, 28.333333F},
        {1, 1, 1, 1, 1, 16, 1, 454},
        {1, 1, 1, 1, 1, 0.0352941F, 0.0022026F, 1},
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(conversion_factor(order[r], order[c]), table[r][c])
                << unit_name(order[r]) << " to " << unit_name(order[c]);
}

TEST(Conversion, UnitsByNameAndFlourWeights) {
    EXPECT_EQ(unit_from_name("cUP"), kCup);
    EXPECT_EQ(unit_from_name("tablespoon"), kTbsp);
    EXPECT_EQ(unit_from_name("GRAMS"), kGrams);
    // Only full names match, in any letter case: Ounce lacks its s, and tbsp is an alias, not a
    // name.
    EXPECT_EQ(unit_from_name("Ounce"), std::nullopt);
    EXPECT_EQ(unit_from_name("tbsp"), std::nullopt);
    EXPECT_EQ(unit_from_name(""), std::nullopt);

    // Options 0, 1 and 2 give 4, 4.5 and 5 ounces per cup. Option 3 and any other value, including
    // -1, give 8, the same as the plain cup-to-ounce factor.
    const std::pair<int, float> weights[] = {{0, 4.0F}, {1, 4.5F}, {2, 5.0F}, {3, 8.0F}, {4, 8.0F}, {-1, 8.0F}};
    for (auto [option, ounces] : weights) EXPECT_EQ(flour_ounces_per_cup(option), ounces) << option;
}

TEST(Conversion, ConvertsLinesInTheSourceUnit) {
    struct Row {
        std::string line;
        Unit from, to;
        int flour;
        std::string expected;
    };
    // A cup of flour at option 1 is 4.5 ounces, and 9 ounces of flour at 4.5 per cup is 2 cups;
    // option 2's 5 ounces per cup turns 10 ounces into 2. Milk stays at 8 ounces per cup whatever
    // the option, and Flour in either case picks up the flour weight. 8 ounces times 28.333333 is
    // 226.67 grams, shown as 226 2/3.
    const Row rows[] = {
        {"2\ttbsp\tbutter", kTbsp, kTsp, 3, "6\tTeaspo\tbutter"},
        {"1\tCup\tflour", kCup, kOz, 1, "4 1/2\tOunces\tflour"},
        {"1\tCup\tflour", kCup, kOz, 3, "8\tOunces\tflour"},
        {"1\tCup\tmilk", kCup, kOz, 1, "8\tOunces\tmilk"},
        {"1\tCup\tmilk", kCup, kOz, 3, "8\tOunces\tmilk"},
        {"9\toz\tall-purpose Flour", kOz, kCup, 1, "2\tCup\tall-purpose Flour"},
        {"10\toz\tflour", kOz, kCup, 2, "2\tCup\tflour"},
        {"2\tcups\tflour", kCup, kTbsp, 0, "32\tTables\tflour"}, // the flour weight is for cups <-> ounces only
        // A third of a sixteenth of a cup rounds to nothing.
        {"1\ttsp\tsalt", kTsp, kCup, 3, "\tCup\tsalt"},
        {"3\ttsp\tsalt", kTsp, kTbsp, 3, "1\tTables\tsalt"},
        {"8\toz\tcheese", kOz, kGrams, 3, "226 2/3\tGrams\tcheese"},
        {"1 1/2\tlbs\tbeef", kLb, kOz, 3, "24\tOunces\tbeef"},
        {"1\tT\tbutter", kTsp, kTbsp, 3, "1/3\tTables\tbutter"}, // "T" counts as a teaspoon too
        {"2\tbutter  ", kTbsp, kTsp, 3, "2\tbutter  "},
        {"2\teggs", kCup, kOz, 3, "2\teggs"},
        {"2\t\teggs", kCup, kOz, 3, "2\t\teggs"},
        {"1\tcup\tmilk", kTbsp, kTsp, 3, "1\tcup\tmilk"},
        {"   \tSOURCE\tCup of Tea Monthly", kCup, kOz, 3, "   \tSOURCE\tCup of Tea Monthly"},
        {"1\tcup\tSOURCE of fibre", kCup, kOz, 3, "1\tcup\tSOURCE of fibre"},
        {"\t******\tSauce", kCup, kOz, 3, "\t******\tSauce"},
        {"a few\tcup\tnuts", kCup, kOz, 3, "a few\tcup\tnuts"},
        {"40000\tcup\tnuts", kCup, kOz, 3, "40000\tcup\tnuts"},
        {"no tabs at all", kCup, kOz, 3, "no tabs at all"},
        // The description comes back exactly, padding and all.
        {"2\ttbsp \t butter, soft   ", kTbsp, kTsp, 3, "6\tTeaspo\t butter, soft   "},
        {"1\tcup", kCup, kPint, 3, "1/2\tPint\t"},
    };
    // A line stays unchanged when its second field is not a measure of the source unit (butter,
    // eggs, an empty field, SOURCE, ******), when its amount does not read as a number, or in the
    // 40000-cup row. 1 T butter converts because T matches teaspoon even though it resolves to
    // tablespoon. With no description, the result still ends with a tab.
    for (const Row& r : rows) EXPECT_EQ(convert_one(r.line, r.from, r.to, r.flour), r.expected) << r.line;
}

TEST(Conversion, DecimalAndShortFormAmounts) {
    struct Row {
        std::string line;
        Unit from, to;
        AmountOptions display;
        std::string expected;
    };
    // For these amounts ZeroPointZeroZero and PointZeroZero both print two decimals, giving 226.67
    // and 8.00, while ThreeZeroPointZeroZero pads the whole part to three digits, giving 008.00. A
    // quarter cup of flour at the default option 3 is 0.25 times 8, so 2.00 ounces.
    const Row rows[] = {
        {"8.00\toz\tcheese", kOz, kGrams, decimals(DecimalFormat::ZeroPointZeroZero), "226.67\tGrams\tcheese"},
        {".50\tcup\tsugar", kCup, kTbsp, decimals(DecimalFormat::PointZeroZero), "8.00\tTables\tsugar"},
        {"001.00\tcup\tflour", kCup, kOz, decimals(DecimalFormat::ThreeZeroPointZeroZero), "008.00\tOunces\tflour"},
        {"0.25\tcup\tflour", kCup, kOz, decimals(DecimalFormat::ZeroPointZeroZero), "2.00\tOunces\tflour"},
        {"1 " + kHalf + "\tcup\tmilk", kCup, kTbsp, fractions(true), "24\tTables\tmilk"},
        // Back in short form the description's 1/2 is now the first one, as a reload would show it.
        {kHalf + "\tcup\tmilk, 1/2 warm", kCup, kPint, fractions(true), kQuarter + "\tPint\tmilk, " + kHalf + " warm"},
    };
    for (const Row& r : rows) EXPECT_EQ(convert_one(r.line, r.from, r.to, 3, r.display), r.expected) << r.line;
}

TEST(Conversion, ImpracticalPairsChangeNothing) {
    const std::vector<std::string> lines = {"1\ttsp\tsalt", "2\tcup\tmilk"};
    // Each refused pair sets refused and returns r.lines equal to the input; the same-unit pair,
    // cup to cup, is refused as well.
    const std::pair<Unit, Unit> refused[] = {{kTsp, kPint}, {kCup, kCup}, {kGrams, kCup}, {kLb, kTbsp}};
    for (auto [from, to] : refused) {
        ConversionResult r = convert_lines(lines, from, to, 3, fractions());
        EXPECT_TRUE(r.refused) << unit_name(from) << " to " << unit_name(to);
        EXPECT_EQ(r.lines, lines);
    }
    EXPECT_STREQ(kConversionRefusedTitle, "Information");
    EXPECT_STREQ(kConversionRefusedText, "Conversion is not Practical");
}

TEST(Conversion, EveryLineKeepsItsPlace) {
    const std::vector<std::string> lines = {"   \tSOURCE\tMom", "2\ttbsp\tbutter", "2\teggs", "1\tTbsp\tsugar"};
    // Lines that don't convert, such as the SOURCE header and the eggs line, keep their index, so
    // converted lines stay aligned with the originals. 1 Tbsp becomes 3 teaspoons by the factor 3.
    ConversionResult r = convert_lines(lines, kTbsp, kTsp, 3, fractions());
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"   \tSOURCE\tMom", "6\tTeaspo\tbutter", "2\teggs", "3\tTeaspo\tsugar"}));
    // An empty list converts to an empty list.
    EXPECT_TRUE(convert_lines({}, kTbsp, kTsp, 3, fractions()).lines.empty());
}
