/*
 * Tests the importers of three foreign recipe formats: MasterCook, Meal-Master (older and v8) and
 * RecipeBox. The small helpers are checked line by line. They turn one line into an
 * "amount\tmeasure\ttext" ingredient, a measure word, or a category pair. Whole files are checked
 * through test::ImportBook, recipe by recipe, for name, servings, categories, ingredient lines and
 * directions. The files are either built inline or loaded as fixtures. A randomized test checks
 * that a quicker path for plain Meal-Master lines gives the same result as the general path.
 */
#include <gtest/gtest.h>

#include <random>

#include "exchange/mastercook_parser.hpp"
#include "exchange/mealmaster_parser.hpp"
#include "exchange/recipebox_parser.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::ImportBook;
using Lines = std::vector<std::string>;

TEST(ForeignMeasures, AbbreviationsBecomeWords) {
    struct Case {
        const char* field;
        MeasureStyle style;
        bool amount_empty;
        const char* word;
    };
    // MasterCook measures are free words. "c" and "C" both become Cup, while "T" becomes tbsp. An
    // empty field becomes "Each", unless the amount is empty too, in which case it stays "".
    // Unknown words such as "cups" pass through. Meal-Master measures are two-character fields.
    // Unknown ones come back trimmed ("C " becomes "C"), and a blank field gives "" in the older
    // style but "Each" in v8.
    const Case cases[] = {
        {"c", MeasureStyle::MasterCook, false, "Cup"},       {"C", MeasureStyle::MasterCook, false, "Cup"},
        {"T", MeasureStyle::MasterCook, false, "tbsp"},      {"", MeasureStyle::MasterCook, false, "Each"},
        {"", MeasureStyle::MasterCook, true, ""},            {"SO", MeasureStyle::MasterCook, false, "SOURCE"},
        {"cups", MeasureStyle::MasterCook, false, "cups"},   {"c ", MeasureStyle::MealMaster, false, "Cup"},
        {"x ", MeasureStyle::MealMaster, false, "as req"},   {"**", MeasureStyle::MealMaster, false, "******"},
        {"  ", MeasureStyle::MealMaster, false, ""},         {"  ", MeasureStyle::MealMasterV8, false, "Each"},
        {"tb", MeasureStyle::MealMasterV8, false, "tb"},     {"C ", MeasureStyle::MealMaster, false, "C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foreign_measure(c.field, c.style, c.amount_empty), c.word) << "[" << c.field << "]";
    // Every Meal-Master abbreviation, and fields one letter off them.
    const std::pair<const char*, const char*> words[] = {
        {"T ", "tbsp"},  {"t ", "tsp"},     {"c ", "Cup"},    {"lb", "Pound"},  {"qt", "Quart"},  {"pt", "Pint"},
        {"g ", "Gram"},  {"pk", "Pack"},    {"oz", "Ounces"}, {"ea", "each"},   {"x ", "as req"}, {"cn", "can"},
        {"LG", "Large"}, {"MD", "Medium"},  {"SM", "Small"},  {"WH", "Whole"},  {"CL", "Cloves"}, {"SO", "SOURCE"},
        {"**", "******"}, {"ts", "ts"},     {"cu", "cu"},     {"Tb", "Tb"},     {"pz", "pz"},     {"SL", "SL"},
        {"oZ", "oZ"},    {"* ", "*"},       {"\xFFl", "\xFFl"}, {" t", " t"},    {"\xFF\xFF", "\xFF\xFF"},
    };
    // For every field in the table, both styles must give the same word.
    for (MeasureStyle style : {MeasureStyle::MealMaster, MeasureStyle::MealMasterV8})
        for (const auto& [field, word] : words) EXPECT_EQ(foreign_measure(field, style, false), word) << "[" << field << "]";
}

TEST(MasterCook, IngredientColumns) {
    struct Case {
        const char* line;
        const char* ingredient;
    };
    // Columns are split into amount, measure and text. A recognised measure is normalised ("c" to
    // Cup, "tablespoons" to tbsp), while "cup" is kept. An amount with no measure gets Each. "14
    // oz can" is not a measure, so the measure part stays empty and those words join the text with
    // single spaces.
    const Case cases[] = {
        {"1         c             flour", "1\tCup\tflour"},
        {"2                       eggs", "2\tEach\teggs"},
        {"     1/4           cup  Worcestershire sauce", "1/4\tcup\tWorcestershire sauce"},
        {"       2   tablespoons  butter", "2\ttbsp\tbutter"},
        {"  1          14 oz can  pineapple chunks", "1\t\t14 oz can pineapple chunks"},
        {"                        salt -- to taste", "\t\tsalt -- to taste"},
    };
    for (const Case& c : cases) EXPECT_EQ(mastercook_ingredient(c.line), c.ingredient) << c.line;
    // A start line must be wrapped in asterisks; the spacing inside them may vary.
    EXPECT_TRUE(is_mastercook_start("* Exported from MasterCook *"));
    EXPECT_TRUE(is_mastercook_start("                   *  Exported from  MasterCook  *"));
    EXPECT_FALSE(is_mastercook_start("Exported from MasterCook"));
}

TEST(MasterCook, EveryRecipeOfTheFileOnItsOwn) {
    ImportBook b;
    ImportSummary s = b.import_fixture("mastercook/recipes.mxp");
    EXPECT_EQ(s.format, ImportFormat::MasterCook);
    ASSERT_EQ(s.imported, 4);
    EXPECT_EQ(b.name(1), "BARBECUE PECANS");
    EXPECT_EQ(b.serves(1), 25);
    EXPECT_EQ(b.category(1), "APPETIZERS");
    EXPECT_EQ(b.subcategory(1), "NUTS");
    EXPECT_EQ(b.lines(1), (Lines{"2\ttbsp\tbutter", "1/4\tcup\tWorcestershire sauce", "1\tCup\tcatsup",
                                 "4\tEach\tpecan halves", "1\t\t14 oz can pineapple chunks", "\t\tsalt -- to taste"}));
    // Directions keep their blank lines as " \r\n" and the dashed rule that closes them.
    EXPECT_EQ(b.directions(1), " \r\n \r\nMelt butter in a large saucepan. \r\n \r\nStir in nuts; toast at 400 "
                               "degrees. \r\n \r\n- - - - - - - - - - - - - - - - - - -");
    EXPECT_EQ(b.name(2), "DOLMAS");
    EXPECT_EQ(b.serves(2), 35);
    EXPECT_EQ(b.category(2), "MAIN-DISH");
    EXPECT_EQ(b.subcategory(2), "BEEF");
    EXPECT_EQ(b.lines(2), (Lines{"1\tpound\tground lamb", "2\ttbsp\tolive oil", "3\teach\tgrape leaves"}));
    // Text after the directions, such as the nutrition line, stays part of them.
    EXPECT_EQ(b.directions(2), " \r\nRoll and simmer. \r\n \r\nNutr. Assoc. : 0");
    // A recipe without its column rule ends at the next recipe's first line.
    EXPECT_EQ(b.name(3), "NO TABLE");
    EXPECT_TRUE(b.lines(3).empty());
    EXPECT_EQ(b.name(4), "LAST ONE");
    EXPECT_EQ(b.lines(4), (Lines{"1\tCup\tmilk"}));
    EXPECT_EQ(b.directions(4), " \r\nWarm it.");
    // A file that never starts a recipe imports nothing.
    s = b.import_bytes("MasterCook notes\r\nnothing here\r\n\r\n", "notes.mxp");
    EXPECT_EQ(s.format, ImportFormat::MasterCook);
    EXPECT_EQ(s.imported, 0);
    EXPECT_FALSE(s.failed);
}

TEST(MealMaster, CategoryRules) {
    // The v8 rule splits at the comma and trims both parts; a single name leaves the subcategory
    // empty. The space in "MAIN DISH" is kept here, while whole-file imports below store
    // "MAIN-DISH".
    auto v8 = meal_master_v8_categories(" CATEGORIES: MAIN DISH, BEEF    ");
    EXPECT_EQ(v8.category, "MAIN DISH");
    EXPECT_EQ(v8.subcategory, "BEEF");
    v8 = meal_master_v8_categories(" CATEGORIES: PASTA    ");
    EXPECT_EQ(v8.category, "PASTA");
    EXPECT_EQ(v8.subcategory, "");
    // The older rule reads from the offset the caller passes and splits on spaces. "MAIN DISH,
    // BEEF" therefore gives "MAIN" and "DISH,", comma included.
    auto older = split_category_line("CATEGORIES: MAIN DISH, BEEF ", 13);
    EXPECT_EQ(older.category, "MAIN");
    EXPECT_EQ(older.subcategory, "DISH,");
}

TEST(MealMaster, ColumnsHeadingsAndContinuations) {
    struct Case {
        const char* line;
        bool v8;
        Lines ingredients;
    };
    // The first ingredient is padded to 41 characters ("      1 lb beef" is 15, plus 26 spaces),
    // and the second column starts right after it.
    const std::string two = std::string("      1 lb beef").append(41 - 15, ' ') + "    1/2 c  water";
    // A TAB and an escape sequence are appended to the second column. Both control characters come
    // out as spaces, and the "[2J" text stays.
    const std::string controls = two + "\tor\x1B[2Jsalt";
    // The same line is run under v8 and older rules. A continuation line gets Each under v8 and an
    // empty measure under the older rules. Bytes that fill the amount field can leave the amount
    // empty.
    const Case cases[] = {
        {two.c_str(), true, {"1\tPound\tbeef", "1/2\tCup\twater"}},
        {two.c_str(), false, {"1\tPound\tbeef", "1/2\tCup\twater"}},
        {"           -or lime jello", true, {"\tEach\t-or lime jello"}},
        {"           -or lime jello", false, {"\t\t-or lime jello"}},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF ea Eggs", false, {"\teach\tEggs"}},
        {"   1\xA0/2 c  milk", true, {"1 /2\tCup\tmilk"}},
        // Control characters of either column become spaces; the TABs between
        // the parts are the only ones.
        {controls.c_str(), true, {"1\tPound\tbeef", "1/2\tCup\twater or [2Jsalt"}},
        {"      2 ea Eggs\tbeaten", true, {"2\teach\tEggs beaten"}},
        // The amount field trimmed at both ends, its inner space kept.
        {"1 1/2   c  flour", true, {"1 1/2\tCup\tflour"}},
        {" 1 1/2  c  flour", false, {"1 1/2\tCup\tflour"}},
        {"        c  salt", false, {"\tCup\tsalt"}},
        {"  1", false, {"1\t\t"}},
        {"  1\x0B" "1/2 x\x07 salt", true, {"1 1/2\tx \tsalt"}},
    };
    for (const Case& c : cases) {
        ImportedRecipe r;
        meal_master_ingredients(c.line, c.v8, r);
        EXPECT_EQ(Lines(r.ingredients.begin(), r.ingredients.end()), c.ingredients) << c.line;
    }
    // An end line is "MMMMM" or dashes followed only by spaces. Dashes around words make a section
    // heading instead of an end.
    EXPECT_TRUE(is_meal_master_end("MMMMM  "));
    EXPECT_TRUE(is_meal_master_end("-----"));
    EXPECT_FALSE(is_meal_master_end("-----FOR THE SAUCE-----"));
    // A header is recognised regardless of case, with or without leading spaces or the MMMMM
    // prefix. It needs the whole phrase: "Recipe vi" is rejected.
    EXPECT_TRUE(is_meal_master_header("MMMMM----- Recipe via Meal-Master (tm) v8.05"));
    EXPECT_TRUE(is_meal_master_header(" ----- recipe EXTRACTED from Meal-Master"));
    EXPECT_TRUE(is_meal_master_header("-----RECIPE VIA"));
    EXPECT_FALSE(is_meal_master_header("MMMMM-----SAUCE-----"));
    EXPECT_FALSE(is_meal_master_header("MMMMM----- Recipe vi"));
}

// The usual line of one column is laid down a quicker way: whatever the
// line, the result is the general way's.
TEST(MealMaster, PlainLinesComeOutAsTheGeneralWayMakesThem) {
    // The fixed seed makes each of the 3000 random lines repeat from run to run.
    std::mt19937 rng(2000);
    auto pick = [&](std::string_view from) { return from[rng() % from.size()]; };
    const char* measures[] = {"c ", "T ", "t ", "lb", "oz", "ea", "  ", "x ", "zz", "q ", " c", "SO", "**"};
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        // Each line is built from 7 amount characters, one more character, a two-character
        // measure, a separator and up to 31 word characters. One line in about 20 gets one
        // character from a set that includes a TAB, a control character and high bytes.
        for (int k = 0; k < 7; ++k) line += pick("  12/3.");
        line += pick("   1");
        line += measures[rng() % std::size(measures)];
        line += pick("   x");
        const std::size_t words = rng() % 32;
        for (std::size_t k = 0; k < words; ++k) line += pick("  abcdefgh,()-");
        // Now and then a character only the general way takes.
        if (rng() % 20 == 0) line[rng() % line.size()] = pick("\t\xFF\xE9\x01");
        // The random length of 0 to 41 either cuts the line or pads it with spaces.
        line.resize(rng() % 42, ' ');
        // The line is followed by a 200-character line and EOF, so the reader holds more text
        // after it. The test requires holds(read, 128) before comparing.
        ImportLineReader in(line + "\n" + std::string(200, 'f') + "\nEOF\n");
        const std::string_view read = in.read();
        ASSERT_TRUE(in.holds(read, 128));
        for (const bool v8 : {true, false}) {
            ImportedRecipe quick, general;
            // Only quick has the reader as its source; general has none. The two differ only in
            // that, and must still agree.
            quick.source = &in;
            meal_master_ingredients(read, v8, quick);
            meal_master_ingredients(read, v8, general);
            ASSERT_EQ(Lines(quick.ingredients.begin(), quick.ingredients.end()),
                      Lines(general.ingredients.begin(), general.ingredients.end()))
                << "[" << line << "]";
            // The raw record buffers are compared over kIngredientLineLength bytes, so the padding
            // must match too, not just the parsed strings.
            ASSERT_EQ(std::string_view(quick.ingredients.records(), kIngredientLineLength),
                      std::string_view(general.ingredients.records(), kIngredientLineLength))
                << "[" << line << "]";
        }
    }
}

TEST(MealMaster, V8FileInCodePage437) {
    ImportBook b;
    ImportSummary s = b.import_fixture("mealmaster/v8.mmf");
    EXPECT_EQ(s.format, ImportFormat::MealMasterV8);
    // The fixture is detected as code page 437. Directions and names are stored after conversion
    // to Windows-1252.
    EXPECT_EQ(s.encoding, TextEncoding::Cp437);
    ASSERT_EQ(s.imported, 2);
    EXPECT_EQ(b.name(1), "ORANGE FRUIT SALAD");
    EXPECT_EQ(b.category(1), "MAIN-DISH");
    EXPECT_EQ(b.subcategory(1), "BEEF");
    EXPECT_EQ(b.serves(1), 12);
    // The v8 rules turn the continuation line's blank measure into Each. The "**" heading measure
    // becomes "******".
    EXPECT_EQ(b.lines(1), (Lines{"1\tPound\tGround beef", "1/2\tCup\tWater", "2\tPack\tLemon jello",
                                 "\tEach\t-or lime jello", "1 1/2\ttbsp\tSugar", "3\tEach\tBananas",
                                 "\t******\tMONA'S STIR-FRY SAUCE", "1\tCup\tPineapple juice"}));
    EXPECT_EQ(b.directions(1), "Mix the jello with boiling water. \r\nMakes 12 servings. \r\nChill at 40\xB0" "F.");
    EXPECT_EQ(b.name(2), "PLAIN RICE");
    EXPECT_EQ(b.category(2), "SIDE-DISH");
    EXPECT_EQ(b.lines(2), (Lines{"1\tCup\tRice", "2\tCup\tWater"}));
    EXPECT_EQ(b.directions(2), "Simmer 20 minutes.");
}

TEST(MealMaster, OlderVariant) {
    ImportBook b;
    ImportSummary s = b.import_fixture("mealmaster/older.mmf");
    EXPECT_EQ(s.format, ImportFormat::MealMaster);
    ASSERT_EQ(s.imported, 2);
    EXPECT_EQ(b.name(1), "CHEESE SOUP");
    EXPECT_EQ(b.category(1), "SOUPS");
    EXPECT_EQ(b.subcategory(1), "CHEESE");
    EXPECT_EQ(b.serves(1), 6);
    // In the older variant, "x" gives "as req" and the topping heading uses the same "******"
    // measure.
    EXPECT_EQ(b.lines(1), (Lines{"2\tCup\tMilk", "1/2\tPound\tCheddar", "1\tas req\tSalt", "\t******\tFOR THE TOPPING",
                                 "1\tCup\tCroutons"}));
    EXPECT_EQ(b.directions(1), "Heat the milk; stir in the cheese.");
    EXPECT_EQ(b.name(2), "TOAST");
    EXPECT_EQ(b.lines(2), (Lines{"1\t\tSlice bread"}));
    EXPECT_EQ(b.directions(2), "Toast it.");
}

TEST(MealMaster, HeadFieldsAreReadFromTheirLabelsWhereverTheyStand) {
    struct Case {
        const char *title, *categories, *yield;
        const char *name, *category, *subcategory;
        int serves;
    };
    const Case cases[] = {
        {"      Title: One", " Categories: Main dish, Dinner", "      Yield: 4 Servings", "ONE", "MAIN-DISH", "DINNER", 4},
        {"Title: Two", "Categories: Soups", "Yield: 6 Servings", "TWO", "SOUPS", "", 6},
        {"         Title: Three", "    Categories: Pies, Desserts", "         Servings: 8", "THREE", "PIES", "DESSERTS", 8},
        // Text before a label: the line stays as it is.
        {"  x Title: Four Five Six", " Categories: Cakes", "      Yield: 2", "OUR FIVE SIX", "CAKES", "", 2},
        {"Title:", "Categories:", "Yield:", "", "", "", 0},
    };
    for (const Case& c : cases) {
        ImportBook b;
        // This is a minimal v8 recipe: header, blank line, the three head lines, blank, one
        // ingredient, blank, one direction, blank, end line.
        const std::string file = std::string("MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n") + c.title + "\n" +
                                 c.categories + "\n" + c.yield + "\n \n      1 c  Milk\n \n  Drink.\n \nMMMMM\n";
        ASSERT_EQ(b.import_bytes(file, "x.mmf").imported, 1) << c.title;
        EXPECT_EQ(b.name(1), c.name) << c.title;
        EXPECT_EQ(b.category(1), c.category) << c.title;
        EXPECT_EQ(b.subcategory(1), c.subcategory) << c.title;
        EXPECT_EQ(b.serves(1), c.serves) << c.title;
    }
}

// Recipe after recipe in one file, the same categories line again and again
// or another one between: each recipe gets the categories of its own line.
TEST(MealMaster, EachRecipeHasTheCategoriesOfItsOwnLine) {
    struct Case {
        const char* categories;
        const char* category;
        const char* subcategory;
    };
    // Categories lines repeat, alternate, lose their leading space or are empty. Each recipe must
    // still take only its own line, not one carried over from the previous recipe.
    const Case cases[] = {
        {" Categories: Main dish, Dinner", "MAIN-DISH", "DINNER"}, {" Categories: Main dish, Dinner", "MAIN-DISH", "DINNER"},
        {" Categories: Soups", "SOUPS", ""},                       {" Categories: Main dish, Dinner", "MAIN-DISH", "DINNER"},
        {"Categories: Main dish, Dinner", "MAIN-DISH", "DINNER"},  {" Categories: Main dish", "MAIN-DISH", ""},
        {" Categories:", "", ""},                                  {" Categories: Soups, Dinner", "SOUPS", "DINNER"},
    };
    std::string file;
    for (const Case& c : cases)
        file += std::string("MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Dish\n") + c.categories +
                "\n      Yield: 4 Servings\n \n      1 c  Milk\n \n  Drink.\n \nMMMMM\n";
    ImportBook b;
    ASSERT_EQ(b.import_bytes(file, "x.mmf").imported, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int record = static_cast<int>(i) + 1;
        EXPECT_EQ(b.category(record), cases[i].category) << record;
        EXPECT_EQ(b.subcategory(record), cases[i].subcategory) << record;
    }
}

// The lines reach the file as records: padded, or filling one to its last
// character, and in the long form where a fraction character stands.
TEST(MealMaster, IngredientLinesAreStoredAsRecords) {
    const std::string fifty(50, 'd');
    struct Case {
        std::vector<std::string> lines; // as in the file (code page 437)
        Lines stored;
    };
    // The third case has a seven-digit amount and fifty characters of text, 61 characters in all.
    // The fraction bytes are stored in long form, such as "1/2".
    const Case cases[] = {
        {{"      1 c  Milk", "      \xAB c  Cream"}, {"1\tCup\tMilk", "1/2\tCup\tCream"}},
        {{"      2 ea Eggs"}, {"2\teach\tEggs"}},
        {{"1234567 oz " + fifty, "      \xAC t  Salt"}, {"1234567\tOunces\t" + fifty, "1/4\ttsp\tSalt"}},
    };
    std::string file;
    for (const Case& c : cases) {
        file += "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Dish\n Categories: Soups\n"
                "      Yield: 4 Servings\n \n";
        for (const std::string& line : c.lines) file += line + "\n";
        file += " \n  Stir.\n \nMMMMM\n";
    }
    ImportBook b;
    ASSERT_EQ(b.import_bytes(file, "x.mmf").imported, static_cast<int>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Lines expected;
        // stored_lines returns the raw records, so each expected line is padded with pad_to to
        // kIngredientLineLength.
        for (const std::string& line : cases[i].stored) expected.push_back(pad_to(line, kIngredientLineLength));
        EXPECT_EQ(b.store->stored_lines(static_cast<int>(i) + 1), expected) << i;
    }
}

TEST(MealMaster, ARecipeWithoutItsEndLineIsNotMergedIntoTheNext) {
    ImportBook b;
    // The first recipe ends with its direction line and no blank line or MMMMM. The next header
    // alone has to close it.
    std::string file = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: One\n Categories: A\n"
                       "      Yield: 1 Servings\n \n      1 c  Milk\n \n  Drink.\n"
                       "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: Two\n Categories: B\n"
                       "      Yield: 2 Servings\n \n      2 c  Tea\n \n  Sip.\n \nMMMMM\n";
    ImportSummary s = b.import_bytes(file, "x.mmf");
    ASSERT_EQ(s.imported, 2);
    EXPECT_EQ(b.directions(1), "Drink.");
    EXPECT_EQ(b.name(2), "TWO");
    EXPECT_EQ(b.directions(2), "Sip.");
}

// Shapes of Meal-Master files written by other programs: every recipe
// arrives on its own, with its name, its first ingredient and directions
// free of end lines, each recipe read in one code page throughout.
TEST(MealMaster, ArchivesOfOtherPrograms) {
    struct Recipe {
        const char* name;
        const char* category;
        const char* subcategory;
        int serves;
        Lines lines;
        const char* directions;
    };
    struct Case {
        const char* fixture;
        std::vector<Recipe> recipes;
    };
    // Each fixture has its own file shape, and every recipe in it is checked in full.
    const Case cases[] = {
        {"mealmaster/header_then_title.mmf",
         {{"LEMON RICE", "SIDE-DISH", "RICE", 4, {"1\tCup\tRice", "2\tCup\tWater"}, "Simmer 20 minutes."},
          {"SWEET TEA", "DRINKS", "", 2, {"2\tCup\tTea", "1\ttbsp\tSugar"}, "Stir."}}},
        {"mealmaster/indented_header_lines.mmf",
         {{"PEA SOUP", "SOUPS", "", 6, {"2\tCup\tSplit peas", "6\tCup\tWater"}, "Simmer until soft."},
          {"BEAN SOUP", "SOUPS", "BEANS", 4, {"1\tPound\tBeans", "8\tCup\tWater"}, "Soak overnight."}}},
        {"mealmaster/end_lines.mmf",
         {{"DASH CAKE", "CAKES", "", 8, {"2\tCup\tFlour"}, "Bake."},
          {"LONG DASH PIE", "PIES", "", 6, {"1\tCup\tCherries"}, "Bake longer."},
          {"SPACED PUDDING", "DESSERTS", "", 4, {"2\tCup\tMilk"}, "Stir."},
          {"LAST BREAD", "BREADS", "", 1, {"1\tCup\tFlour"}, "Knead."}}},
        {"mealmaster/one_recipe_in_windows_code_page.mmf",
         {{"SAUT\xC9" "ED LEEKS", "VEGETABLES", "", 2, {"2\tEach\tLeeks, saut\xE9" "ed", "1/2\tCup\tStock"},
           "Saut\xE9 at 350\xB0" "F; the caf\xE9 way."},
          {"CR\xC8ME BR\xDBL\xC9" "E", "DESSERTS", "", 4, {"2\tCup\tCr\xE8me fra\xEE" "che"},
           "Bake at 300\xB0" "F, then br\xFBl\xE9" "e the sugar; \xBD hour."},
          {"GR\xDCN SALAD", "SALADS", "", 2, {"1\tEach\tHead lettuce"}, "Toss \xE0 la fran\xE7" "aise."}}},
    };
    for (const Case& c : cases) {
        ImportBook b;
        ImportSummary s = b.import_fixture(c.fixture);
        EXPECT_EQ(s.format, ImportFormat::MealMasterV8) << c.fixture;
        EXPECT_EQ(s.imported, static_cast<int>(c.recipes.size())) << c.fixture;
        // The loop also stops at s.imported, so a short import fails only on the count above and
        // never reads records that were not imported.
        for (std::size_t i = 0; i < c.recipes.size() && static_cast<int>(i) < s.imported; ++i) {
            const Recipe& want = c.recipes[i];
            const int r = static_cast<int>(i) + 1;
            EXPECT_EQ(b.name(r), want.name) << c.fixture;
            EXPECT_EQ(b.category(r), want.category) << want.name;
            EXPECT_EQ(b.subcategory(r), want.subcategory) << want.name;
            EXPECT_EQ(b.serves(r), want.serves) << want.name;
            EXPECT_EQ(b.lines(r), want.lines) << want.name;
            EXPECT_EQ(b.directions(r), want.directions) << want.name;
        }
    }
}

TEST(RecipeBox, IngredientLinesAndServings) {
    struct Case {
        const char* line;
        const char* ingredient;
    };
    // Lines are trimmed. A line ending in ':' becomes a "******" heading. Text alone gets empty
    // amount and measure. A number alone keeps empty measure and text. "6 apples" has no measure
    // word, so "apples" is the text.
    const Case cases[] = {
        {"  1 1/2 cups flour  ", "1 1/2\tcups\tflour"},
        {"For the topping:", "\t******\tFor the topping:"},
        {"salt", "\t\tsalt"},
        {"12", "12\t\t"},
        {"6 apples", "6\t\tapples"},
        {"1/2 cup  butter, cold", "1/2\tcup\tbutter, cold"},
    };
    for (const Case& c : cases) EXPECT_EQ(recipe_box_ingredient(c.line), c.ingredient) << c.line;
    // Only the leading number is kept ("2/3" gives "2"), along with its trailing space ("12 ").
    // Text with no number, or an empty field, gives "1".
    EXPECT_EQ(recipe_box_serves("2/3"), "2");
    EXPECT_EQ(recipe_box_serves("12 "), "12 ");
    EXPECT_EQ(recipe_box_serves("six"), "1");
    EXPECT_EQ(recipe_box_serves(""), "1");
}

TEST(RecipeBox, BlocksOfAFile) {
    ImportBook b;
    ImportSummary s = b.import_fixture("recipebox/recipes.txt");
    EXPECT_EQ(s.format, ImportFormat::RecipeBox);
    ASSERT_EQ(s.imported, 2);
    EXPECT_EQ(b.name(1), "APPLE CRISP");
    EXPECT_EQ(b.serves(1), 6);
    EXPECT_EQ(b.category(1), "DESSERTS");
    EXPECT_EQ(b.lines(1), (Lines{"1 1/2\tcups\tflour", "6\t\tapples", "\t******\tFor the topping:",
                                 "1/2\tcup\tbutter, cold", "\t\tsalt", "12\t\t"}));
    EXPECT_EQ(b.directions(1), "Heat the oven to 375. Bake 40 minutes.");
    EXPECT_EQ(b.name(2), "TEA");
    EXPECT_EQ(b.serves(2), 2);
    EXPECT_EQ(b.category(2), "DRINKS");
    EXPECT_EQ(b.directions(2), "Steep.");
    // After both recipes are imported, the book's category list holds DESSERTS exactly once.
    const auto& cats = b.book->categories;
    EXPECT_EQ(std::count(cats.begin(), cats.end(), "DESSERTS"), 1);
}

} // namespace
} // namespace sap
