// recipe.txt, the nutrition blocks and the recipe lists, against byte-exact
// fixtures in fixtures/printing (SAPORIA_UPDATE_FIXTURES=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>

#include "book_fixture.hpp"
#include "printing/number_format.hpp"
#include "printing/print_engine.hpp"
#include "printing/recipe_list.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"

using namespace sap;
using namespace sap::test;

namespace {

// SAPORIA_FIXTURES is a compile-time path to the fixture directory.
const std::string kFixtures = std::string(SAPORIA_FIXTURES) + "/printing/";

// With SAPORIA_UPDATE_FIXTURES set, the actual text is written first, so the comparison after it
// always passes and the fixture is replaced.
void expect_fixture(const std::string& name, const std::string& actual) {
    if (std::getenv("SAPORIA_UPDATE_FIXTURES")) spit(kFixtures + name, actual);
    EXPECT_EQ(actual, slurp(kFixtures + name)) << name;
}

// Same corrections as the paper tests, with nutrition printing off until a case turns it on.
Settings text_settings() {
    Settings s = make_default_settings("/tmp/");
    apply_settings_corrections(s);
    s.nutrition_print_option = 0;
    return s;
}

// A recipe that shows every rule of the text form: a source line, a header
// line, a description using all 50 characters, a line without TABs, a long
// paragraph, a paragraph end, a lone CR and a lone LF.
CurrentRecipe stew() {
    CurrentRecipe r;
    r.current_record = 1;
    r.name = pad_to("HEARTY BEEF STEW", 40);
    r.category = "MAIN DISH";
    r.subcategory = "BEEF";
    r.serves = "4";
    // A source line: an empty amount, then "SOURCE" in the unit field.
    r.ingredients[0] = "\tSOURCE\tGrandma's card box";
    // A header line, marked by "******" in the unit field.
    r.ingredients[1] = "\t******\tFOR THE STEW";
    r.ingredients[2] = "2\tlb\tbeef chuck, cut into 1 inch cubes and patted dry";
    r.ingredients[3] = "1 1/2\tcup\tbeef broth";
    // A line without TABs, so the whole text is the description.
    r.ingredients[4] = "a pinch of salt";
    r.ingredient_count = 5;
    r.directions = "Brown the beef in batches in a heavy pot over high heat, turning the cubes often so "
                   "they colour evenly.\r\nAdd the broth.\rSimmer 2 hours.\nServe hot.";
    return r;
}

// Hand-made figures: line 3 (beef) and line 4 (broth) matched, line 5 not.
NutritionFigures stew_figures() {
    NutritionFigures f;
    f.lines.resize(5);
    f.lines[2] = {"BEEF, CHUCK", {1000, 40, 300, 200, 80, 0, 0, 1, 2, 6.5}};
    f.lines[3] = {"broth, beef", {30, 1.04, 0, 1200, 5, 0.5, 0, 0, 0, 0.75}};
    f.totals = {1030, 41.04, 300, 1400, 85, 0.5, 0, 1, 2, 7.25};
    return f;
}

// Printing to a file takes no surface, so nullptr is passed and the result is read back from
// kRecipeTextFile in the temporary directory.
std::string recipe_text(Settings s, int copies = 1, bool figures = false) {
    TempDir dir;
    ScriptedPrompter prompter;
    RecipePrinter printer(s, prompter, dir.path());
    printer.state.print_to_file = true;
    printer.state.copies = copies;
    // Figures are supplied only when asked for; otherwise the nutrition hook is left unset.
    if (figures) printer.nutrition = [](const CurrentRecipe&) { return std::optional(stew_figures()); };
    printer.currency = [](double v) { return "$" + format_pattern(v, "0.00"); };
    printer.print_recipe(nullptr, stew());
    return slurp(dir / kRecipeTextFile);
}

} // namespace

TEST(RecipeText, EachFormatByteExact) {
    struct Case {
        const char* fixture;
        int format, nutrition, copies;
    } cases[] = {
        {"normal.txt", 0, 0, 1},
        {"index.txt", 1, 0, 1},
        {"normal_detailed5.txt", 0, 3, 1},
        {"index_summary.txt", 1, 1, 1},
    };
    for (const auto& c : cases) {
        Settings s = text_settings();
        s.print_format = static_cast<std::int16_t>(c.format);
        s.nutrition_print_option = static_cast<std::int16_t>(c.nutrition);
        // Only the normal format gets a header title.
        s.print_header_title = c.format == 0 ? "From the family file" : "";
        expect_fixture(c.fixture, recipe_text(s, c.copies, c.nutrition != 0));
    }
}

TEST(RecipeText, MendedFaults) {
    std::string text = recipe_text(text_settings());
    // The whole description, never its first 30 characters only.
    EXPECT_NE(text.find("beef chuck, cut into 1 inch cubes and patted dry\r\n"), std::string::npos);
    // A lone CR or LF ends its line and takes no character along.
    EXPECT_NE(text.find(" Add the broth.\r\n Simmer 2 hours.\r\n Serve hot.\r\n"), std::string::npos);
    // Every CR or LF in the file must be part of a CR LF pair.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ASSERT_TRUE(text.compare(i, 2, "\r\n") == 0 || (i > 0 && text.compare(i - 1, 2, "\r\n") == 0)) << i;
        }
    }
    // Three copies follow one another without page breaks.
    Settings s = text_settings();
    std::string three = recipe_text(s, 3);
    // Three copies are the one-copy text repeated exactly, with nothing between them.
    EXPECT_EQ(three, text + text + text);
}

TEST(RecipeText, ScannedPictureRecipeKeepsItsHeader) {
    Book book;
    int r = book.add("SCANNED CAKE", {"1\tcup\tsugar"}, "DESSERT", "", false, "See the card.");
    spit(book.dir / "cake.jpg", "");
    PictureRecord pic = PictureRecord::defaults();
    pic.picture_file = pad_to("cake.jpg", 12);
    pic.picture_flags = 4 + 8; // thumbnail printed as the scanned recipe
    book.book.write_picture(r, pic);
    Settings s = text_settings();
    ScriptedPrompter prompter;
    RecipePrinter printer(s, prompter, book.dir.path());
    printer.book = &book.book;
    printer.state.print_to_file = true;
    book.store.read_recipe(r);
    printer.print_recipe(nullptr, book.store.current);
    std::string text = slurp(book.dir / kRecipeTextFile);
    // In the text form the scanned recipe keeps its header line, with serves defaulting to "4"
    // from the book fixture.
    EXPECT_NE(text.find(" SCANNED CAKE                            DESSERT                Serves:  4 \r\n"),
              std::string::npos)
        << text;
    // On paper the same recipe has no header at all.
    RecordingSurface surface;
    // The same printer is switched to paper for the second print.
    printer.state.print_to_file = false;
    printer.state.to_printer = true;
    printer.print_recipe(&surface, book.store.current);
    EXPECT_EQ(surface.find("SCANNED CAKE"), nullptr);
}

// Twenty "word " make 100 characters. With no ingredients in index format, the first directions
// line takes 80 of them and the next line the rest; each line begins with a space and ends in CR
// LF.
TEST(RecipeText, DirectionChunks) {
    Settings s = text_settings();
    s.print_format = 1;
    CurrentRecipe r = stew();
    r.ingredient_count = 0;
    std::string para;
    for (int i = 0; i < 20; ++i) para += "word ";
    r.directions = para + "\r\nNext.";
    TempDir dir;
    ScriptedPrompter prompter;
    RecipePrinter printer(s, prompter, dir.path());
    printer.state.print_to_file = true;
    printer.print_recipe(nullptr, r);
    std::string text = slurp(dir / kRecipeTextFile);
    std::string first = " " + para.substr(0, 80) + "\r\n";
    EXPECT_NE(text.find(first + " " + para.substr(80) + "\r\n Next.\r\n"), std::string::npos)
        << text;
}

namespace {

// The nutrition lambda captures this and returns figures at print time, so changes a test makes to
// figures after construction are what get printed; a copy of the rig would still point at the
// original.
struct NutritionRig {
    Settings settings = text_settings();
    ScriptedPrompter prompter;
    RecordingSurface surface;
    RecipePrinter printer{settings, prompter, "/nonexistent/"};
    NutritionFigures figures = stew_figures();
    NutritionRig(int option) {
        settings.nutrition_print_option = static_cast<std::int16_t>(option);
        printer.state.to_printer = true;
        printer.nutrition = [this](const CurrentRecipe&) { return std::optional(figures); };
    }
    void print(const std::string& serves = "4") {
        CurrentRecipe r = stew();
        r.ingredients[4] = "1\tpinch\tsalt"; // matched to no food
        r.serves = serves;
        printer.print_recipe(&surface, r);
    }
    // The right margin in twips; column positions are fractions of it.
    double rm() const { return settings.right_margin * 1440; }
    // Returns the other texts on the same y and page as the first match, in drawing order, or
    // nothing when there is no match.
    std::vector<const Drawn*> on_line_of(const std::string& text) const {
        std::vector<const Drawn*> out;
        const Drawn* anchor = surface.find(text);
        if (!anchor) return out;
        for (const auto& d : surface.drawn)
            if (d.kind == Drawn::Text && d.y == anchor->y && d.page == anchor->page && &d != anchor) out.push_back(&d);
        return out;
    }
};

} // namespace

// Per serving over 4 servings: 1000/4 = 250 calories, 40/4 = 10.0 fat, 300/4 = 75, 1400/4 = 350,
// and cost 7.25/4 = 1.8125, shown as "1.813". %Fat is 40 × 9 / 1000 = 36%.
TEST(NutritionBlocks, SummaryFiguresAndPositions) {
    NutritionRig rig(1);
    rig.figures.totals = {1000, 40, 300, 1400, 85, 0, 0, 0, 0, 7.25};
    rig.print();
    auto figures = rig.on_line_of("Totals Per Serving: ");
    ASSERT_EQ(figures.size(), 5u); // Cal, Fat, Chol, Sod and Cost are the default columns
    const double at[] = {0.5575, 0.6575, 0.7575, 0.8575, 0.9573};
    const char* text[] = {"250", "10.0", "75", "350", "1.813"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(figures[i]->x, rig.rm() * at[i]);
        EXPECT_EQ(figures[i]->text, text[i]);
    }
    EXPECT_NE(rig.surface.find("%Fat:  36.00"), nullptr);
    EXPECT_NE(rig.surface.find("Chol. and Sodium shown in mgs, Fat in grams."), nullptr);
}

// The first five chosen columns sit at fixed fractions of the margin. A sixth is written right
// after the fifth, at the fifth's x plus its length times 120. Cost chosen alone takes the first
// slot.
TEST(NutritionBlocks, SelectedColumns) {
    struct Case {
        std::array<std::int16_t, 10> columns;
        std::vector<std::string> labels;
        std::vector<double> xs; // 0: written right after the one before
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}, {"Cal", "Fat", "Chol", "Sod", "Prot", "Carb"}, {0.5575, 0.6575, 0.7575, 0.8575, 0.9573, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {"Cost"}, {0.5575}},
    };
    for (const auto& c : cases) {
        NutritionRig rig(1);
        rig.settings.nutrient_columns = c.columns;
        rig.print();
        const Drawn* first = rig.surface.find(c.labels[0]);
        ASSERT_NE(first, nullptr);
        std::vector<const Drawn*> row{first};
        for (auto* d : rig.on_line_of(c.labels[0])) row.push_back(d);
        ASSERT_EQ(row.size(), c.labels.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i]->text, c.labels[i]);
            double expected = c.xs[i] != 0 ? rig.rm() * c.xs[i] : row[i - 1]->x + row[i - 1]->text.size() * 120;
            EXPECT_DOUBLE_EQ(row[i]->x, expected) << c.labels[i];
        }
    }
    NutritionRig cost(1);
    cost.settings.nutrient_columns = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    cost.print();
    auto totals = cost.on_line_of("Totals Per Serving: ");
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0]->text, "1.813");
}

// Option 2 prints figures beside each ingredient and the labels on the "Ingredients:" line. With
// "0" servings the per-serving summary is left out.
TEST(NutritionBlocks, IngredientSectionAndZeroServings) {
    NutritionRig rig(2);
    rig.print("0");
    // Labels share the line with "Ingredients:", the dash rule follows.
    EXPECT_EQ(rig.on_line_of("Ingredients:").size(), 5u);
    EXPECT_TRUE(rig.on_line_of("Totals Per Serving: ").empty());
    const Drawn* beef = rig.surface.find("1000");
    ASSERT_NE(beef, nullptr);
    EXPECT_DOUBLE_EQ(beef->x, rig.rm() * 0.6);
    // The source and header lines carry no figures; the unmatched line shows "?".
    EXPECT_EQ(rig.surface.count_text("?"), 5);
    EXPECT_EQ(rig.surface.find("Cal")->x, rig.rm() * 0.6);
    NutritionRig summary(1);
    summary.print("0");
    EXPECT_EQ(summary.surface.find("Totals Per Serving: "), nullptr); // the summary is left out
}

// The detailed table uses courier new 8 whatever calorie font is set. Totals per serving are
// 1030/4 = 257.5, printed as 258, and 41.04/4 = 10.26, printed as 10.3; %Fat is 41.04 × 9 / 1030 =
// 35.86.
TEST(NutritionBlocks, DetailedTenColumnTable) {
    NutritionRig rig(4);
    rig.settings.calorie_print_font_name = "Arial";
    rig.settings.calorie_print_font_size = 14;
    rig.print();
    const char* heading = "                                  Cal    Fat   Chol    Sod   Prot    Carb  Fiber   User1  User2  Cost";
    const Drawn* top = rig.surface.find(heading);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->font, (PrintFont{"courier new", 8, false, false, false}));
    EXPECT_NE(rig.surface.find(std::string(100, '-')), nullptr);
    std::string beef = "BEEF, CHUCK                      1000   40.0    300    200   80.0     0.0    0.0    1.0    2.0 6.500";
    EXPECT_NE(rig.surface.find(beef), nullptr);
    std::string unknown = std::string(30, ' ') + " " + "     ?      ?      ?      ?      ?       ?      ?      ?      ?     ?";
    EXPECT_NE(rig.surface.find(unknown), nullptr);
    EXPECT_NE(rig.surface.find("Totals Per Serving:               258   10.3     75    350   21.3     0.1    0.0    0.3    0.5  1.813"),
              nullptr);
    EXPECT_NE(rig.surface.find("%Fat:     35.86"), nullptr);
}

TEST(RecipeList, FilesInBothOrders) {
    Book book;
    book.book.save_categories({"DESSERT", "MAIN-DISH", "A-CATEGORY-OF-TWENTY", "SOUP"});
    book.book.load_categories();
    int a = book.add("APPLE PIE", {}, "DESSERT", "PIES");
    int b = book.add("BEEF STEW", {}, "MAIN-DISH", "SOUP");
    int c = book.add("CARROT CAKE", {}, "DESSERT", "");
    int d = book.add("ORPHAN", {}, "NOWHERE", "");
    // Live records sorted by name, matching the order they were added in here.
    std::vector<int> rows = book.book.sorted_live_records();
    ASSERT_EQ(rows, (std::vector<int>{a, b, c, d}));
    expect_fixture("alphabet.txt", slurp(write_recipe_list_file(book.book, rows, ListOrder::Alphabetical)));
    std::string by_category = slurp(write_recipe_list_file(book.book, rows, ListOrder::ByCategory));
    expect_fixture("category.txt", by_category);
    // "* * * MAIN-DISH * * *" is 21 characters: centred on column 40 it starts at column 30.
    EXPECT_NE(by_category.find("\r\n" + std::string(29, ' ') + "* * * MAIN-DISH * * *\r\n"), std::string::npos);
    // A recipe whose category is not in the category list is left out of the by-category list.
    EXPECT_EQ(by_category.find("ORPHAN"), std::string::npos);
    EXPECT_EQ(by_category.find("A-CATEGORY-OF-TWENTY"), std::string::npos); // no recipes, no group line
}

// A one-recipe list ends with "Page  1" on a single page. Sixty recipes take at least two pages,
// each repeating the title, with the last page's number printed once and the names starting 720
// twips in.
TEST(RecipeList, PrintedPagesEndWithTheirNumber) {
    Book book;
    book.book.load_categories();
    std::vector<int> rows;
    for (int i = 0; i < 60; ++i) rows.push_back(book.add("RECIPE " + std::to_string(100 + i), {}, "DESSERT"));
    Settings s = text_settings();
    for (ListOrder order : {ListOrder::Alphabetical, ListOrder::ByCategory}) {
        RecordingSurface one;
        print_recipe_list(one, book.book, {rows[0]}, order, s);
        EXPECT_EQ(one.count(Drawn::NewPage), 0);
        EXPECT_EQ(one.texts().back(), "Page  1 ");
        EXPECT_EQ(one.count(Drawn::EndDocument), 1);
        RecordingSurface many;
        print_recipe_list(many, book.book, rows, order, s);
        int pages = many.count(Drawn::NewPage) + 1;
        EXPECT_GE(pages, 2);
        EXPECT_EQ(many.count_text("Page  " + std::to_string(pages) + " "), 1);
        EXPECT_EQ(many.count_text(order == ListOrder::Alphabetical ? "Recipe list" : "Recipe list by Category"), pages);
        const Drawn* name = many.find(pad_to("RECIPE 100", 40));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x, 6 * 120);
    }
}
