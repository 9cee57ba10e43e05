/*
 * Tests the exporter to the .mmf recipe format. One block written from a CurrentRecipe is compared
 * byte for byte, the measure-to-code table is checked case by case, and a round trip exports
 * imported recipes to a file and reads them back with the program's own importer. The round trip
 * expects every field back except where the format cannot hold it exactly: blank measures and the
 * line breaks inside directions.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "exchange/mealmaster_writer.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::ImportBook;
using Lines = std::vector<std::string>;

// The words of a text, however its lines were wrapped.
std::string words(const std::string& text) {
    // Extraction with >> skips any whitespace, so CRLFs, indents and wrapping all collapse to
    // single spaces between words.
    std::istringstream in(text);
    std::string out, w;
    while (in >> w) out += (out.empty() ? "" : " ") + w;
    return out;
}

// The expected text shows the layout. Blank lines are written as one space plus CRLF, SOURCE
// becomes "SO", and a "******" line becomes a dashed header carrying its name. Amounts are
// right-aligned before a short measure code, and directions are indented two spaces and rewrapped.
TEST(MealMasterExport, ABlockInItsColumns) {
    CurrentRecipe r;
    r.name = "Apple Pie";
    r.category = "DESSERT";
    r.subcategory = "PIES";
    r.serves = "8";
    const char* lines[] = {"\tSOURCE\tAunt Mary", "\t******\tCrust", "1 1/2\tCup\tflour",
                           "2\tpinch\tsalt", "3\t\tapples, peeled", "1\tCup\tsugar, the crust 1/2 of it and the rest",
                           "12\tOunces\tbutter, cold, cut in cubes of 2 1/2"};
    r.ingredient_count = 0;
    // The count is advanced as each line is stored, so it ends equal to the number of lines.
    for (const char* l : lines) r.ingredients[static_cast<std::size_t>(r.ingredient_count++)] = l;
    // Three 30-character words: the first two fit on one indented line (63 characters), while all
    // three would not, so the third wraps. "Mix." and the blank line keep their own lines.
    r.directions = "Mix.\r\n\r\n" + std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c');
    const std::string expected =
        "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
        " \r\n"
        "      Title: Apple Pie\r\n"
        " Categories: DESSERT, PIES\r\n"
        "      Yield: 8 Servings\r\n"
        " \r\n"
        "        SO Aunt Mary\r\n"
        "MMMMM-----Crust--------------------------------------------------------------\r\n"
        "  1 1/2 c  flour\r\n"
        "      2    pinch salt\r\n"
        "      3    apples, peeled\r\n"
        "      1 c  sugar, the crust 1/2 of it and the rest\r\n"
        // Column 41 blank before "2 1/2": the rest goes on in a "-" line,
        // so that no reader takes it for a second column.
        "     12 oz butter, cold, cut in cubes of\r\n"
        "           -2 1/2\r\n"
        " \r\n"
        "  Mix.\r\n"
        " \r\n"
        "  " + std::string(30, 'a') + " " + std::string(30, 'b') + "\r\n"
        "  " + std::string(30, 'c') + "\r\n"
        " \r\n"
        "MMMMM\r\n"
        " \r\n";
    EXPECT_EQ(write_meal_master_block(r), expected);
}

// A measure with no code, such as "pinch", gives an empty code. The block above then shows its
// word at the start of the description ("2    pinch salt").
TEST(MealMasterExport, MeasureCodes) {
    struct Case {
        const char* measure;
        const char* code;
    };
    const Case cases[] = {{"Cup", "c"},  {"tbsp", "T"}, {"tsp", "t"},    {"Pound", "lb"},
                          {"Ounces", "oz"}, {"can", "cn"}, {"Cloves", "CL"}, {"pinch", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(meal_master_measure_code(c.measure), c.code) << c.measure;
}

TEST(MealMasterExport, TheProgramsOwnImportGivesTheRecipesBack) {
    ImportBook from;
    ASSERT_EQ(from.import_fixture("mealmaster_export/recipes.exp").imported, 2);
    const std::string file = from.files.path() + "out.mmf";
    // The export returns how many recipes it wrote; both listed records must be written.
    ASSERT_EQ(export_meal_master(*from.store, {1, 2}, file), 2);

    ImportBook to;
    ImportSummary s = to.import_file(file);
    EXPECT_EQ(s.format, ImportFormat::MealMasterV8);
    ASSERT_EQ(s.imported, 2);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(to.name(r), from.name(r));
        EXPECT_EQ(to.category(r), from.category(r));
        EXPECT_EQ(to.subcategory(r), from.subcategory(r));
        EXPECT_EQ(to.serves(r), from.serves(r));
        // A blank measure reads back as "Each", the Meal-Master reader's rule.
        Lines expected = from.lines(r);
        for (std::string& l : expected)
            if (l.starts_with("\t\t")) l.insert(1, "Each");
        EXPECT_EQ(to.lines(r), expected) << r;
        // Meal-Master keeps no line breaks of its own: the directions come
        // back as the wrapped lines hold them.
        EXPECT_EQ(words(to.directions(r)), words(from.directions(r)));
    }
}

} // namespace
} // namespace sap
