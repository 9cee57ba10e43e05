/*
 * Checks the JSON-LD page importer at two levels. First come the helpers that turn one ingredient
 * string into tab-separated amount, measure and description lines and turn HTML-laden text into
 * plain Windows-1252 text. Then whole fixture pages run through ImportBook, which imports them
 * into a test cookbook and reads each stored field back. Format detection is checked on raw text,
 * so the program's own pages and pages without an ld+json block keep their own importers.
 */
#include <gtest/gtest.h>

#include "exchange/jsonld_page_parser.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::ImportBook;
using Lines = std::vector<std::string>;

// Each expectation is a list because one ingredient can fill several lines: text past a line's
// room goes on in a further line with empty amount and measure, as the last case shows. Measures
// are normalised ("cups" to "Cup", "Tbsp." to "tbsp"). A word between amount and description, such
// as "large" once its tags are dropped, is taken as the measure. A parenthesised size stays in the
// description with no measure.
TEST(WebIngredients, SplitIntoAmountMeasureDescription) {
    struct Case {
        const char* text; // Windows-1252
        Lines lines;
    };
    const Case cases[] = {
        {"2 cups heavy cream", {"2\tCup\theavy cream"}},
        {"1 1/2 Tbsp. sugar", {"1 1/2\ttbsp\tsugar"}},
        {"1\xBD tsp vanilla", {"1 1/2\ttsp\tvanilla"}},
        {"\xBC cup milk", {"1/4\tCup\tmilk"}},
        {"5 egg yolks", {"5\t\tegg yolks"}},
        {"2 (15 oz) cans beans", {"2\t\t(15 oz) cans beans"}},
        {"salt &amp; pepper", {"\t\tsalt & pepper"}},
        {"3 <b>large</b> eggs", {"3\tLarge\teggs"}},
        {"1 cup fresh raspberries, washed, dried and picked over very carefully by hand",
         {"1\tCup\tfresh raspberries, washed, dried and picked over", "\t\tvery carefully by hand"}},
    };
    // Streaming the input after the check makes a mismatch name the case that failed.
    for (const Case& c : cases) EXPECT_EQ(web_ingredient_lines(c.text), c.lines) << c.text;
}

// Tags vanish and entities become single Windows-1252 bytes. A bare "<" that opens no tag stays.
// Runs of CR, LF, tab and space shrink to one space, with both ends trimmed.
TEST(WebPlainText, EntitiesAndMarkupDecoded) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<p>Heat&nbsp;the <b>oven</b></p>", "Heat the oven"},
        {"350&deg;F &amp; 1&frac12; hours", "350\xB0" "F & 1\xBD hours"},
        {"it&#8217;s x < 5", "it\x92s x < 5"},
        {"  a\r\n\tb  ", "a b"},
    };
    for (const Case& c : cases) EXPECT_EQ(web_plain_text(c.in), c.out) << c.in;
}

// One fixture that fills every field. The name comes back upper-cased, the author is stored as a
// first SOURCE line, and the steps are joined with CRLF.
TEST(JsonLdPage, SingleRecipeWithEveryField) {
    ImportBook b;
    ImportSummary s = b.import_fixture("jsonld/single.html");
    EXPECT_EQ(s.format, ImportFormat::JsonLdPage);
    ASSERT_EQ(s.imported, 1);
    EXPECT_FALSE(s.failed);
    // Cut to 40; accented letters kept as Windows-1252 holds them.
    EXPECT_EQ(b.name(1), "GRANDMA'S CR\xC8ME BR\xDBL\xC9" "E WITH A VERY LONG");
    EXPECT_EQ(b.category(1), "DESSERT");
    EXPECT_EQ(b.subcategory(1), "FRENCH");
    EXPECT_EQ(b.serves(1), 6);
    // The long raspberry line wraps exactly as in the splitting test, so one page ingredient can
    // add two stored lines.
    EXPECT_EQ(b.lines(1), (Lines{"\tSOURCE\tZO\xCB BAKER", "2\tCup\theavy cream", "1 1/2\ttsp\tvanilla extract",
                                 "1 1/2\ttbsp\tsugar, plus more for the tops", "5\t\tegg yolks",
                                 "1/4\tCup\tfresh raspberries, washed, dried and picked over",
                                 "\t\tvery carefully by hand", "\t\tsalt"}));
    EXPECT_EQ(b.directions(1), "Heat the oven to 325\xB0" "F.\r\nWhisk the yolks & sugar.\r\nBake 40 minutes.");
}

// Three page shapes are covered: a recipe inside an @graph, a top-level list of two recipes
// imported in order, and instructions grouped in named sections. Each section name becomes a line
// of its own before its steps, and several authors are joined with ", " in the SOURCE line. Only
// the first recipe's fields are compared beyond names.
TEST(JsonLdPage, CommonShapes) {
    struct Case {
        const char* fixture;
        Lines names;
        const char* category;
        const char* subcategory;
        int serves;
        Lines first_lines;
        const char* directions;
    };
    const Case cases[] = {
        {"jsonld/graph.html", {"WEEKNIGHT CHILI"}, "MAIN-COURSE", "STEW", 4,
         {"\tSOURCE\tEXAMPLE KITCHEN", "1\tPound\tground beef", "2\t\t(15 oz) cans beans", "1\t\tonion, chopped"},
         "Brown the beef.\r\nAdd the rest and simmer 30 minutes."},
        {"jsonld/list.html", {"LEMONADE", "ICED TEA"}, "", "", 8, {"1\tCup\tlemon juice", "1\t\tgallon water"},
         "Stir.\r\nChill."},
        {"jsonld/sections.html", {"LAYER CAKE"}, "", "", 0, {"\tSOURCE\tANN, BOB", "3\tCup\tflour", "2\t\teggs"},
         "Cake:\r\nMix the batter.\r\nBake 30 minutes.\r\nFrosting:\r\nBeat the butter & sugar."},
    };
    for (const Case& c : cases) {
        ImportBook b;
        ImportSummary s = b.import_fixture(c.fixture);
        EXPECT_EQ(s.format, ImportFormat::JsonLdPage) << c.fixture;
        ASSERT_EQ(s.imported, static_cast<int>(c.names.size())) << c.fixture;
        // Record numbers start at 1, so the k-th expected name belongs to record k + 1.
        for (std::size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(b.name(static_cast<int>(k) + 1), c.names[k]);
        EXPECT_EQ(b.category(1), c.category) << c.fixture;
        EXPECT_EQ(b.subcategory(1), c.subcategory) << c.fixture;
        EXPECT_EQ(b.serves(1), c.serves) << c.fixture;
        EXPECT_EQ(b.lines(1), c.first_lines) << c.fixture;
        EXPECT_EQ(b.directions(1), c.directions) << c.fixture;
    }
}

// Failure shows in the summary and also through the prompter, whose last recorded message must
// carry the shared no-recipe title and text.
TEST(JsonLdPage, PagesWithoutARecipeAreRefusedWithAMessage) {
    ImportBook b;
    ImportSummary s = b.import_fixture("jsonld/no_recipe.html");
    EXPECT_TRUE(s.failed);
    EXPECT_EQ(s.imported, 0);
    // ASSERT rather than EXPECT, since back() on an empty list would be undefined.
    ASSERT_FALSE(b.prompter.asked.empty());
    EXPECT_EQ(b.prompter.asked.back().title, kNoRecipeTitle);
    // A block that is not JSON at all reads as no recipe too.
    ImportBook broken;
    // The ld+json block ends in the middle of an object, so parsing it fails.
    s = broken.import_bytes("<html><script type=\"application/ld+json\">{\"@type\": \"Recipe\", </script></html>",
                            "page.html");
    EXPECT_TRUE(s.failed);
    EXPECT_EQ(broken.prompter.asked.back().text, kNoRecipeText);
}

TEST(JsonLdPage, OwnPagesAndPlainForeignPagesKeepTheirWay) {
    ImportBook b;
    // The program's own page carries its creation comment on line 3.
    EXPECT_EQ(detect_import_format_in_text("a.html", "<HTML>\r\n<HEAD>\r\n<!-- Created by The Saporia 2000 v 4.0 -->\r\n"
                                                     "<script type=\"application/ld+json\">\r\n"),
              ImportFormat::OwnWebPage);
    // Without an ld+json script or the creation comment, the page goes to the foreign-page
    // importer.
    EXPECT_EQ(detect_import_format_in_text("a.html", "<html>\n<body>\n<p>hi</p>\n</body>\n"),
              ImportFormat::ForeignWebPage);
    // Detected by content whatever the name.
    EXPECT_EQ(detect_import_format_in_text("saved.htm", "<html><script type=\"application/ld+json\">{}</script>\n"),
              ImportFormat::JsonLdPage);
}

} // namespace
} // namespace sap
