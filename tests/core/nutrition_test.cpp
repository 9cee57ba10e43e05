/*
 * Tests the quick ingredient food file and the nutrition calculation built on it. The file's
 * 84-byte binary records, the patterns that format values, the grid cells and the tab-separated
 * text exchange are covered first. Then the tests check how ingredient lines become ounces and a
 * matched food, where the values per ounce or per item are multiplied in and totalled with
 * unknowns kept apart. Later tests check the printed report and the recipe-level entry points that
 * scale by servings. The last tests check the shipped food file against a USDA fixture and the
 * kbxtool "nutrition" command, which must print the same report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"
#include "nutrition/quick_file.hpp"
#include "nutrition/report.hpp"
#include "scripted_prompter.hpp"
#include "store/records.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

using test::ScriptedPrompter;

// Values are stored as -1 to mean "not known". Such values are shown as "?" and left out of the
// totals.
constexpr float U = -1; // unknown

// The ten values follow the export column order: calories, fat, cholesterol, sodium, protein,
// carbohydrate, fiber, two user columns and cost.
QuickIngredientRecord food(const std::string& name, std::array<float, kNutrientCount> v) { return {name, v}; }

// Values per ounce (or per item for EGG) that give round figures.
std::vector<QuickIngredientRecord> kitchen() {
    // Names are in ascending order, as in the shipped file. Both user columns are unknown in every
    // food, and WATER's sodium is unknown.
    return {
        food("BLACK PEPPER", {7, 0.1F, 0, 1, 0.3F, 1.8F, 0.7F, U, U, 0.5F}),
        food("BROWN SUGAR", {106, 0, 0, 8, 0, 27, 0, U, U, 0.01F}),
        food("EGG", {75, 5, 212, 70, 6.25F, 0.5F, 0, U, U, 0.125F}),
        food("FLOUR", {100, 0.5F, 0, 1, 3, 21.5F, 0.75F, U, U, 0.0625F}),
        food("PEPPER", {7, 0.1F, 0, 1, 0.3F, 1.8F, 0.7F, U, U, 0.5F}),
        food("SALT", {0, 0, 0, 11000, 0, 0, 0, U, U, 0.01F}),
        food("SUGAR", {110, 0, 0, 0, 0, 28, 0, U, U, 0.02F}),
        food("WATER", {0, 0, 0, U, 0, 0, 0, U, U, 0}),
    };
}

// The calculation's outcome is dropped and the table is returned as filled, at a scale of 1. When
// no prompter is passed, a local ScriptedPrompter takes any questions.
NutritionTable compute(const std::vector<std::string>& lines, const std::vector<QuickIngredientRecord>& foods,
                       bool print_run = false, ScriptedPrompter* asked = nullptr) {
    ScriptedPrompter local;
    NutritionTable t;
    compute_nutrition(lines, 1.0F, FoodFile(foods), print_run, asked ? *asked : local, t);
    return t;
}

float value(const NutritionTable& t, int row, Nutrient n) {
    return t.rows[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(n)];
}

// --- the file ----------------------------------------------------------------------------

TEST(QuickFile, RecordsAreEightyFourBytesLaidOutByField) {
    // Sodium is -1 here, which makes the 16-bit field write FF FF in the expected bytes.
    QuickIngredientRecord r = food("EGG", {75, 5.5F, 212, -1, 6.25F, 0.5F, 0, -1, 2, 0.125F});
    std::uint8_t buf[84];
    r.encode(buf);
    // The layout is the name space-padded to 50 bytes, then calories, cholesterol and sodium as
    // little-endian 16-bit integers, and the other seven values as little-endian floats. That
    // totals 50 + 3×2 + 7×4 = 84 bytes.
    std::string expected = "EGG" + std::string(47, ' ');
    auto i16 = [&](std::int16_t v) { expected += static_cast<char>(v & 0xFF), expected += static_cast<char>((v >> 8) & 0xFF); };
    auto f32 = [&](float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int b = 0; b < 4; ++b) expected += static_cast<char>((u >> (8 * b)) & 0xFF);
    };
    i16(75), f32(5.5F), i16(212), i16(-1), f32(6.25F), f32(0.5F), f32(0), f32(-1), f32(2), f32(0.125F);
    ASSERT_EQ(expected.size(), 84u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 84), expected);
    QuickIngredientRecord back = QuickIngredientRecord::decode(buf);
    EXPECT_EQ(back.name, "EGG");
    EXPECT_EQ(back.values, r.values);
}

TEST(QuickFile, SaveAppendAndReadRoundTripThroughTheSaveFile) {
    test::TempDir dir;
    const std::string path = dir / "quicking.ntr";
    write_quick_records(path, dir / "q.ntr", kitchen());
    // The file is written through the second path and that path is gone afterwards. The result is
    // exactly eight 84-byte records.
    EXPECT_FALSE(std::filesystem::exists(dir / "q.ntr"));
    EXPECT_EQ(std::filesystem::file_size(path), 8u * 84u);
    // A partial record left at the end by a crash is overwritten, not shifted past.
    {
        std::ofstream f(path, std::ios::binary | std::ios::app);
        f << "HALF";
    }
    // The file now ends in four stray bytes. If the append did not cut them off first, it would
    // land at an offset that is not a multiple of 84, and the new record would read back
    // misaligned.
    append_quick_record(path, food("ZUCCHINI", {5, 0, 0, 3, 0.3F, 1, 0.3F, U, U, U}));
    auto back = read_quick_records(path);
    ASSERT_EQ(back.size(), 9u);
    EXPECT_EQ(back[8].name, "ZUCCHINI");
    EXPECT_EQ(back[2].values, kitchen()[2].values);
    // A food file that does not exist reads as no records rather than an error.
    EXPECT_TRUE(read_quick_records(dir / "missing.ntr").empty());
}

TEST(QuickFile, ValuesAreWrittenByTheirPatterns) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    } cases[] = {
        {12.7, "####0", "13"},   {12.5, "####0", "13"},    {0, "####0", "0"},          {-1, "####0", "-1"},
        {0.35, "##0.0", "0.4"},  {12.25, "##0.0", "12.3"}, {0.04, "##0.0", "0.0"},     {0.5, "###.000", ".500"},
        {0.0625, "#0.000", "0.063"}, {20.0, "##0.00", "20.00"}, {99999.5, "####0", "100000"}, {-0.04, "##0.0", "0.0"},
    };
    // Formatting rounds halves away from zero: 12.5 → 13, 12.25 → 12.3 and 0.0625 → 0.063. A
    // whole-number pattern can grow past its width, as with 100000. -0.04 prints as 0.0 with no
    // sign, and "###.000" drops the leading zero.
    for (const Case& c : cases) EXPECT_EQ(format_pattern(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

TEST(QuickFile, GridCellsShowUnknownsAndSaveReadsThemBack) {
    // Each grid cell is six characters, right-aligned, and an unknown (-1) shows as "?". Reading
    // the row back turns "?" into -1 again.
    QuickRow row = quick_row(food("BUTTER", {203, U, 61, 163, 0.2F, 0, 0, U, U, U}));
    EXPECT_EQ(row.cells[0], "   203");
    EXPECT_EQ(row.cells[1], "     ?");
    EXPECT_EQ(row.cells[4], "   0.2");
    EXPECT_EQ(row.cells[9], "     ?");
    QuickIngredientRecord back = quick_record_from_row(row);
    EXPECT_EQ(back.values[1], -1);
    EXPECT_EQ(back.values[9], -1);
    // Typed cells: whole-number values round halves to even and stay in 16 bits.
    struct Case {
        const char* typed;
        float stored;
    } cases[] = {{"12.75", 13}, {"12.5", 12}, {"13.5", 14}, {"99999", 32767}, {"?", -1}, {"", 0}};
    // Unlike format_pattern, typed whole numbers round halves to even: 12.5 → 12 and 13.5 → 14.
    // 99999 is clamped to 32767, and an empty cell stores 0, not unknown.
    for (const Case& c : cases) {
        row.cells[0] = c.typed;
        EXPECT_EQ(quick_record_from_row(row).values[0], c.stored) << c.typed;
    }
}

TEST(QuickFile, ExportOfOneIngredientImportsBackToTheSameTable) {
    auto headings = quick_headings("User1", "User2");
    std::vector<QuickRow> rows{quick_row(food("EGG", {75, 5, 212, 70, 6.3F, 0.4F, 0, U, U, 0.125F}))};
    const std::string text = export_quick_text(headings, rows);
    // The export has a heading row carrying the user column names, then one tab-separated row per
    // food, with CRLF line ends. Unknowns are written as "?" and each value uses its column's
    // pattern, so fat 5 becomes 5.0.
    EXPECT_EQ(text, "Ingredient:\tCalories\tFat\tChol\tSodium\tProtein\tCarb.\tFiber\tUser1\tUser2\tCost\r\n"
                    "EGG\t75\t5.0\t212\t70\t6.3\t0.4\t0.0\t?\t?\t0.125\r\n");
    QuickImport in = import_quick_text(text, kMaxQuickIngredients);
    ASSERT_FALSE(in.error_row);
    ASSERT_EQ(in.rows.size(), 1u);
    EXPECT_EQ(in.rows[0].name, rows[0].name);
    EXPECT_EQ(in.rows[0].cells, rows[0].cells);
}

TEST(QuickFile, ImportLinesAreCheckedFieldByField) {
    struct Case {
        std::string line;
        bool ok;
        std::string name;
        std::string calories;
    } cases[] = {
        {"flour\t 12.7 \t1\t0\t1\t3\t21\t0.8\t?\t?\t0.05", true, "FLOUR", "    13"},
        {"say \"cheese\"\x01x\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1", true, "SAY  CHEESE  X", "     1"},
        {"salt\t0\t0\t0\t\t0\t0\t0\t?\t?\t0", false, "SALT", ""},    // blank sodium
        {"salt\t0\t0\t0\tlots\t0\t0\t0\t?\t?\t0", false, "SALT", ""}, // not a number
        {"salt\t0\t0\t0\t1", false, "SALT", ""},                     // fields missing
        {"salt\t0\t0\t0\t1\t0\t0\t0\t?\t?\t0\textra", false, "SALT", ""},
    };
    // The name comes back upper-cased even when the line fails. Quote marks and control bytes
    // become spaces, so `say "cheese"` followed by byte 01 and x gives "SAY  CHEESE  X". Numbers
    // may have spaces around them. A line needs exactly ten values after the name, and a blank or
    // non-numeric value fails it.
    for (const Case& c : cases) {
        QuickTextLine p = parse_quick_text_line(c.line);
        EXPECT_EQ(p.ok, c.ok) << c.line;
        EXPECT_EQ(p.row.name, c.name) << c.line;
        if (c.ok) {
            EXPECT_EQ(p.row.cells[0], c.calories) << c.line;
        }
    }
    QuickImport bad = import_quick_text("heading\r\negg\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\nsalt\t0\t0\t0\t\t0\t0\t0\t?\t?\t0\r\n",
                                        kMaxQuickIngredients);
    // One bad line rejects the whole import, so no rows come back. error_row counts data lines
    // after the heading, which makes SALT row 2.
    EXPECT_TRUE(bad.rows.empty());
    EXPECT_EQ(bad.error_row, 2);
    EXPECT_EQ(bad.error_name, "SALT");
    EXPECT_EQ(quick_import_error_text(2, "SALT").substr(0, 30), "ERROR in Row 2, Ingredient: SA");
    // The room left in the grid stops the import.
    EXPECT_EQ(import_quick_text("h\na\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\nb\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n", 1).rows.size(), 1u);
}

// --- the calculation ---------------------------------------------------------------------

TEST(Nutrition, MeasuresAreWholeSpellingsOfTheSharedUnits) {
    struct Case {
        const char* measure;
        float factor;
    } cases[] = {
        {"T", 0.5F},    {"t", 0.5F},          {"Tbsp", 0.5F},  {"Tables", 0.5F},     {"tsp", 0.1666667F},
        {"Tsp.", 0.1666667F}, {"ts", 0.1666667F}, {"c", 8},    {"Cups", 8},          {" cup", 8},
        {"cup ", 8},    {"qt", 32},           {"Quart", 32},   {"pint", 16},         {"pt", 16},
        {"pts", 16},    {"pt.", 16},          {"oz", 1},       {"Ounce", 1},         {"lb", 16},
        {"lbs", 16},    {"pnds", 16},         {"g", 0.0352941F}, {"grms", 0.0352941F}, {"", 1},
        {"Each", 1},    {"Large", 1},         {"Pinch", 1},    {"slices", 1},        {"can", 1},
    };
    // The factor is ounces per unit: tablespoon 0.5, teaspoon 1/6, cup 8, pint 16, quart 32, pound
    // 16, gram about 0.0353. "t" counts as a tablespoon like "T". Spaces around the unit are
    // ignored. An empty or unrecognised measure gives 1, so the food's own value is used as-is.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(measure_factor(c.measure), c.factor) << "'" << c.measure << "'";
}

TEST(Nutrition, QuantitiesComeFromTheStoredAmount) {
    struct Case {
        std::string line;
        float ounces;
        std::string key;
    } cases[] = {
        {"1 1/2\tcup\tflour", 12, "FLOUR"},
        {"2.5\toz\tcheese", 2.5F, "CHEESE"},
        {"1\tt\tbutter", 0.5F, "BUTTER"},
        {".02\tlb\tsaffron", 0.32F, "SAFFRON"},
        {"1.10\tcup\tmilk", 8.8F, "MILK"},
        {"\xBD\tcup\tmilk", 4, "MILK"},
        {"2\t\t  eggs  ", 2, "EGGS"},
        {"\t\tsalt", 0, "SALT"},
    };
    for (const Case& c : cases) {
        // Ounces are the amount times the measure factor. "1 1/2" cup gives 1.5 × 8 = 12, ".02" lb
        // gives 0.02 × 16 = 0.32, and the single byte BD read as 1/2 gives 4 ounces of milk. A
        // blank amount gives 0. The key is the upper-cased, trimmed name. Text with no
        // tab-separated fields has no key.
        LineQuantity q = line_quantity(c.line);
        EXPECT_TRUE(q.has_key);
        EXPECT_NEAR(q.ounces, c.ounces, 1e-5) << c.line;
        EXPECT_EQ(q.key, c.key) << c.line;
    }
    EXPECT_FALSE(line_quantity("just text").has_key);
}

TEST(Nutrition, LinesFindTheirFoodsExactlyOrContained) {
    auto foods = kitchen();
    // An addition at the end of the file, out of order, is found at once.
    foods.push_back(food("ALMONDS", {164, 14, 0, 0, 6, 6, 3.5F, U, U, 0.3F}));
    // Values worked through: eggs 2 × 75 = 150, flour 12 oz × 100 = 1200, black pepper 1/6 oz × 7
    // ≈ 1.17 → 1, and brown sugar carbohydrate 8 oz × 27 = 216. Saffron matches no food.
    NutritionTable t = compute({"2\t\tEGG", "1 1/2\tcup\tflour", "1\ttsp\tfresh ground black pepper",
                                "1\tcup\tlight brown sugar", "1\toz\tsliced almonds", "1\tcup\tsaffron",
                                "1\tT\tpowdered egg whites"},
                               foods);
    EXPECT_EQ(value(t, 0, Nutrient::Calories), 150);
    EXPECT_EQ(value(t, 1, Nutrient::Calories), 1200);
    EXPECT_EQ(value(t, 2, Nutrient::Calories), 1);                        // BLACK PEPPER before PEPPER
    EXPECT_FLOAT_EQ(value(t, 3, Nutrient::Carbohydrate), 216);           // BROWN SUGAR before SUGAR
    EXPECT_EQ(value(t, 4, Nutrient::Calories), 164);                      // the first food of the file
    EXPECT_FALSE(t.rows[5].matched);
    EXPECT_EQ(value(t, 5, Nutrient::Calories), -1);
    EXPECT_EQ(value(t, 6, Nutrient::Calories), 38);                       // 0.5 x 75, halves to even
    // Brown sugar's calories are 8 × 106 = 848. Saffron's unknown -1 is not added in.
    EXPECT_FLOAT_EQ(t.totals[0], 150 + 1200 + 1 + 848 + 164 + 38);
}

TEST(Nutrition, UnknownValuesStayUnknownAndAddNothing) {
    // Water's sodium and user values are unknown and stay -1 at every amount, even a pinch or 1/16
    // teaspoon. Its known calories come to 0.
    NutritionTable t = compute({"1\tpinch\twater", "1/16\ttsp\twater", "2\tcup\twater"}, kitchen());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(value(t, row, Nutrient::Sodium), -1) << row;
        EXPECT_LT(value(t, row, Nutrient::User1), 0) << row;
        EXPECT_EQ(value(t, row, Nutrient::Calories), 0) << row;
    }
    EXPECT_EQ(t.totals[static_cast<int>(Nutrient::Sodium)], 0);
    // The -1 that format_pattern prints is shown as a six-character "?" column.
    EXPECT_EQ(figure_column(format_pattern(value(t, 1, Nutrient::Sodium), "####0")), "     ?");
}

TEST(Nutrition, HiddenLinesAreLeftOutOfTheTotals) {
    NutritionTable t = compute({"   \tSOURCE\tSugar Hill Farm", "\t******\tFor the sugar crust", "1\tcup\tsugar"},
                               kitchen());
    EXPECT_TRUE(t.rows[0].hidden);
    EXPECT_TRUE(t.rows[1].hidden);
    // The SOURCE and ****** lines both contain "sugar" but are marked hidden, so only the cup of
    // sugar counts: 8 × 110 = 880.
    EXPECT_EQ(t.totals[0], 880);
}

TEST(Nutrition, OverflowStopsWithItsMessageOutsidePrinting) {
    ScriptedPrompter p;
    NutritionTable t;
    // Four cups of salt are 32 oz × 11000 = 352000 sodium, which the calculation treats as
    // overflow. Outside printing it asks the prompter once, with a beep, and returns Failed.
    EXPECT_EQ(compute_nutrition({"1\tcup\tsugar", "4\tcup\tsalt"}, 1, FoodFile(kitchen()), false, p, t),
              NutritionOutcome::Failed);
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0].title, kOverflowTitle);
    EXPECT_EQ(p.asked[0].text, kOverflowText);
    EXPECT_TRUE(p.asked[0].beep);
    // While printing, the line becomes unknown and the rest goes on.
    ScriptedPrompter quiet;
    // While printing, no question is asked. The overflowing line's values all become unknown, even
    // its calories, and the total keeps only the sugar's 880.
    NutritionTable printed = compute({"1\tcup\tsugar", "4\tcup\tsalt"}, kitchen(), true, &quiet);
    EXPECT_TRUE(quiet.asked.empty());
    EXPECT_EQ(value(printed, 1, Nutrient::Sodium), -1);
    EXPECT_EQ(value(printed, 1, Nutrient::Calories), -1);
    EXPECT_EQ(printed.totals[0], 880);
}

// --- the report --------------------------------------------------------------------------

const std::vector<std::string> kReportLines = {"   \tSOURCE\tSugar Hill Farm", "\t******\tDough",
                                               "1 1/2\tcup\tflour", "2\t\teggs", "1\tpinch\tsaffron"};

TEST(NutritionReport, MatchesTheHandComputedReport) {
    ReportOptions o;
    o.disclaimer = false;
    const std::string report = nutrition_report(compute(kReportLines, kitchen()), 4, o);
    const std::string expected =
        test::slurp(std::string(SAPORIA_FIXTURES) + "/nutrition/flour-eggs-saffron-serves-4.txt");
    // Comparing line by line names the first differing line when the test fails. The whole-string
    // check after the loop also catches differences that getline hides, such as the final line
    // ending.
    std::istringstream a(report), b(expected);
    std::string la, lb;
    int n = 0;
    while (std::getline(b, lb)) {
        ASSERT_TRUE(std::getline(a, la)) << "line " << n;
        EXPECT_EQ(la, lb) << "line " << n;
        ++n;
    }
    EXPECT_FALSE(std::getline(a, la));
    EXPECT_EQ(report, expected);
}

TEST(NutritionReport, DisclaimerUserNamesAndSecondRecipe) {
    ReportOptions o;
    o.user1 = "Sugar";
    // The trailing space in "Iron " is kept in the column heading and the summary label.
    o.user2 = "Iron ";
    // The second recipe gives 880 for the sugar plus 0.5 oz × 100 = 50 for the tablespoon of
    // flour. That is 930 calories, or 465 for each of its 2 servings.
    SecondSummary second{"Pepper Steak", 2, compute({"1\tcup\tsugar", "1\tT\tflour"}, kitchen())};
    const std::string report = nutrition_report(compute(kReportLines, kitchen()), 4, o, second);
    EXPECT_EQ(report.substr(0, 20), "*** DISCLAIMER ***\r\n");
    EXPECT_NE(report.find("Program Defaults option.  Scroll this window for the Calorie Counts.\r\n\r\n" +
                          std::string(34, ' ') + "Cal"),
              std::string::npos);
    EXPECT_NE(report.find("Fiber   Sugar  Iron   Cost"), std::string::npos);
    // Per serving: carbohydrate (224 + 10.75) / 2 = 117.375 → 117.4, and cost (0.16 + 0.03125) / 2
    // ≈ 0.0956 → .096. Fat is 0.25 / 2 = 0.125, so %Fat = 0.125 × 9 / 465 × 100 ≈ 0.24. Unknown
    // user values print as .0.
    const std::string tail = "\r\n\r\nFood Count Summary from Recipe 2: Pepper Steak\r\n\r\n"
                             "Calories:    465\r\nFat:          .1\r\nChol:          0\r\nSodium:        0\r\n"
                             "Prot:         .8\r\nCarb:      117.4\r\nFiber:        .2\r\nSugar:        .0\r\n"
                             "Iron :        .0\r\nCost:       .096\r\n%Fat:     0.24";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

TEST(NutritionReport, FatShareAndNoCalories) {
    NutritionTable t;
    t.totals[0] = 450;
    t.totals[1] = 10;
    // Fat counts 9 calories per gram: 10 × 9 / 450 × 100 = 20.00.
    EXPECT_EQ(fat_percent(t), "20.00");
    t.totals[0] = 0;
    // With no calories, fat_percent returns an empty string. The report still prints the "%Fat:"
    // line, here for a recipe whose only line is unknown.
    EXPECT_EQ(fat_percent(t), "");
    ReportOptions o;
    o.disclaimer = false;
    EXPECT_NE(nutrition_report(compute({"1\tcup\tsaffron"}, kitchen()), 2, o).rfind("\r\n%Fat:     "), std::string::npos);
}

// --- the recipe --------------------------------------------------------------------------

TEST(NutritionRecipe, WorksOnStoredAmountsScaledByTheServingsShown) {
    test::Book b;
    // Stored as typed; shown under fractions ".02" is a sixteenth-rounded nothing.
    const int r = b.add("Saffron Rice", {".02\tlb\tsugar", "1 1/2\tcup\tflour"});
    // With default display options, the calculation uses the stored amount ".02" rather than the
    // fraction shown.
    b.store.display = AmountOptions{};
    b.store.read_recipe(r);
    ScriptedPrompter p;
    NutritionTable t;
    ASSERT_EQ(compute_recipe_nutrition(b.store, FoodFile(kitchen()), false, p, t), NutritionOutcome::Done);
    EXPECT_EQ(value(t, 0, Nutrient::Calories), 35); // 0.32 oz x 110
    EXPECT_EQ(value(t, 1, Nutrient::Calories), 1200);
    // Eight servings shown of a recipe stored for four: twice the amounts.
    b.store.current.serves = "8";
    compute_recipe_nutrition(b.store, FoodFile(kitchen()), false, p, t);
    // Flour becomes 24 oz × 100 = 2400.
    EXPECT_EQ(value(t, 1, Nutrient::Calories), 2400);
    // No servings: the table is left as it was.
    b.store.current.serves = "0";
    // The empty food file would leave every line unmatched. The row still reads 2400, which shows
    // the calculation stopped before touching the table.
    compute_recipe_nutrition(b.store, FoodFile(std::vector<QuickIngredientRecord>{}), false, p, t);
    EXPECT_EQ(value(t, 1, Nutrient::Calories), 2400);
    // The second recipe as shown.
    b.store.read_second_recipe(r);
    // The second recipe is worked at the servings it is shown with, so flour is back to 1200.
    compute_second_recipe_nutrition(b.store, FoodFile(kitchen()), false, p, t);
    EXPECT_EQ(value(t, 1, Nutrient::Calories), 1200);
}

// --- the shipped food file ---------------------------------------------------------------

// Per-100 g figures of the USDA lines kept as a fixture: energy, fat,
// sodium, protein, carbohydrate, fiber and cholesterol, by the ABBREV layout.
struct Usda {
    double kcal, fat, sodium, protein, carb, fiber, chol;
};
// Reads '^'-separated lines and skips any with fewer than 40 fields. Each is keyed by the five
// characters after the first, the food's number. The fixed field positions are read in the order
// of the Usda members, with cholesterol counted from the end of the line.
std::map<std::string, Usda> usda_fixture() {
    std::map<std::string, Usda> out;
    std::istringstream in(test::slurp(std::string(SAPORIA_FIXTURES) + "/nutrition/usda-sr21-butter-egg-sugar.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, '^');) f.push_back(x);
        if (f.size() < 40) continue;
        auto num = [&](std::size_t i) { return std::stod(f[i]); };
        out[f[0].substr(1, 5)] = {num(3), num(5), num(15), num(4), num(7), num(8), num(f.size() - 6)};
    }
    return out;
}

TEST(DefaultFoodFile, ButterEggAndSugarCarryTheUsdaValues) {
    const auto usda = usda_fixture();
    ASSERT_EQ(usda.size(), 3u);
    FoodFile shipped = FoodFile::load(std::string(SAPORIA_DATA) + "/quicking.ntr");
    // Names must be strictly ascending, which also rules out duplicate names.
    EXPECT_GE(shipped.records().size(), 450u);
    for (std::size_t i = 1; i < shipped.records().size(); ++i)
        EXPECT_LT(shipped.records()[i - 1].name, shipped.records()[i].name);
    struct Case {
        const char* name;
        const char* ndb;
        double grams; // one ounce, or one large egg
    } cases[] = {{"BUTTER", "01001", 28.349523125}, {"EGG", "01123", 50}, {"SUGAR", "19335", 28.349523125}};
    for (const Case& c : cases) {
        auto at = shipped.exact(c.name);
        ASSERT_TRUE(at) << c.name;
        const auto& v = shipped.records()[*at].values;
        const Usda& u = usda.at(c.ndb);
        // k converts values per 100 g to the record's unit. For an ounce, 28.35 / 100 gives k ≈
        // 0.2835. The three 16-bit columns (calories, cholesterol, sodium) must equal the rounded
        // product. The float columns must be within 1e-4.
        const double k = c.grams / 100;
        EXPECT_EQ(v[0], std::nearbyint(u.kcal * k)) << c.name;
        EXPECT_NEAR(v[1], u.fat * k, 1e-4) << c.name;
        EXPECT_EQ(v[2], std::nearbyint(u.chol * k)) << c.name;
        EXPECT_EQ(v[3], std::nearbyint(u.sodium * k)) << c.name;
        EXPECT_NEAR(v[4], u.protein * k, 1e-4) << c.name;
        EXPECT_NEAR(v[5], u.carb * k, 1e-4) << c.name;
        EXPECT_NEAR(v[6], u.fiber * k, 1e-4) << c.name;
        EXPECT_EQ(v[9], -1) << c.name; // the cook's own prices
    }
}

// --- kbxtool -----------------------------------------------------------------------------

TEST(KbxtoolNutrition, PrintsTheReportFromTheChosenFoodFile) {
    test::Book b;
    b.add("Flour Eggs", kReportLines);
    // The report is built from a food file written into the cookbook directory and chosen with
    // --quicking.
    write_quick_records(b.dir / "foods.ntr", b.dir / "q.ntr", kitchen());
    const std::string base = "nutrition " + b.dir.path() + " 1 --quicking " + (b.dir / "foods.ntr");
    test::ToolRun run = test::run_kbxtool(base + " --no-disclaimer");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected =
        test::slurp(std::string(SAPORIA_FIXTURES) + "/nutrition/flour-eggs-saffron-serves-4.txt") + "\n";
    // The tool prints the same report with LF line ends and a final newline. The fixture's CRs are
    // removed and a newline added to match.
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(test::run_kbxtool(base).out.substr(0, 19), "*** DISCLAIMER ***\n");
    EXPECT_NE(test::run_kbxtool(base + " --serves 8 --no-disclaimer").out.find("FLOUR                            2400"),
              std::string::npos);
    test::ToolRun zero = test::run_kbxtool(base + " --serves 0");
    // Zero servings is a runtime failure (status 1), reported on stderr.
    EXPECT_EQ(zero.status, 1);
    EXPECT_NE(zero.err.find("serving size of zero"), std::string::npos);
    test::ToolRun missing = test::run_kbxtool("nutrition " + b.dir.path() + " 1 --quicking " + (b.dir / "none.ntr"));
    EXPECT_EQ(missing.status, 1);
    // Without --quicking the program folder's food values are used.
    std::filesystem::create_directories(b.dir / "prog");
    std::filesystem::copy_file(b.dir / "foods.ntr", b.dir / "prog/quicking.ntr");
    // --program-dir points to a folder holding quicking.ntr, and the report from it matches the
    // one from --quicking.
    test::ToolRun own = test::run_kbxtool("nutrition " + b.dir.path() + " 1 --no-disclaimer --program-dir " + (b.dir / "prog"));
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, expected);
}

} // namespace
} // namespace sap
