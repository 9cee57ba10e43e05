// The nutrition calculation feeding the printed nutrition blocks: the table
// handed over line by line, and every layout printed from a real food file.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "printing/calculated_figures.hpp"
#include "printing/plain_lines.hpp"
#include "printing/print_engine.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"

namespace sap {
namespace {

constexpr float U = -1; // unknown

// A small food file on disk: values per ounce, per item for EGG.
struct FoodBook : test::Book {
    int record;
    FoodFile foods;
    FoodBook() {
        write_quick_records(dir / "quicking.ntr", dir / "q.ntr",
                            {{"EGG", {75, 5, 212, 70, 6.25F, 0.5F, 0, U, U, 0.125F}},
                             {"FLOUR", {100, 0.5F, 0, 1, 3, 21.5F, 0.75F, U, U, 0.0625F}}});
        foods = FoodFile::load(dir / "quicking.ntr");
        record = add("FLOUR EGGS", {"\t******\tTHE DOUGH", "1 1/2\tcup\tflour", "2\t\tEgg", "1\tpinch\tsaffron"});
        store.read_recipe(record);
    }
    NutritionFigures figures() { return print_run_figures(store, store.current, foods); }
};

TEST(PrintedNutrition, FiguresFollowTheCalculationLineByLine) {
    FoodBook b;
    // Shown servings scale the stored lines; a recipe other than the current
    // one, or one of no servings, is taken as it stands.
    struct Case {
        const char* serves;
        bool copy;
        float flour_calories, total_calories;
    } cases[] = {{"4", false, 1200, 1350}, {"8", false, 2400, 2700}, {"0", false, 1200, 1350}, {"4", true, 1200, 1350}};
    for (const auto& c : cases) {
        b.store.read_recipe(b.record);
        b.store.current.serves = c.serves;
        CurrentRecipe copy = b.store.current;
        NutritionFigures f = print_run_figures(b.store, c.copy ? copy : b.store.current, b.foods);
        SCOPED_TRACE(c.serves);
        ASSERT_EQ(f.lines.size(), 4u);
        EXPECT_FALSE(f.failed);
        EXPECT_EQ(f.lines[1].key, "FLOUR");
        EXPECT_EQ(f.lines[1].values[0], c.flour_calories);
        EXPECT_EQ(f.totals[0], c.total_calories); // the recipe's, not per serving
    }
    NutritionFigures f = b.figures();
    EXPECT_EQ(f.lines[0].key, "");               // the header line
    EXPECT_EQ(f.lines[2].key, "EGG");            // the description as looked up
    EXPECT_EQ(f.lines[3].key, "SAFFRON");        // unmatched, still named
    const NutrientValues egg{150, 10, 424, 140, 12.5, 1, 0, -1, -1, 0.25};
    EXPECT_EQ(f.lines[2].values, egg);           // unknown user values stay unknown
    for (double v : f.lines[3].values) EXPECT_LT(v, 0);
    const NutrientValues totals{1350, 16, 424, 152, 48.5, 259, 9, 0, 0, 1};
    EXPECT_EQ(f.totals, totals);
}

TEST(PrintedNutrition, EachLayoutPrintsTheCalculatedFigures) {
    FoodBook b;
    const std::string flour_row = pad_to("FLOUR", 30) +
                                  "   1200    6.0      0     12   36.0   258.0    9.0      ?      ? 0.750";
    const std::string saffron_row = pad_to("SAFFRON", 30) +
                                    "      ?      ?      ?      ?      ?       ?      ?      ?      ?     ?";
    struct Case {
        int option;
        std::vector<std::string> texts; // each drawn as one text
        std::vector<std::string> line;  // the texts on the line of the first
        int unknown;                    // figures drawn as "?"
    } cases[] = {
        {1, {"%Fat:  10.67"}, {"Totals Per Serving: ", "338", "4.0", "106", "38", "0.250"}, 0},
        {2, {"%Fat:  10.67"}, {"1200", "6.0", "0", "12", "0.750"}, 5},
        {3, {"Saffron", "%Fat:  10.67"}, {"Flour", "1200", "6.0", "0", "12", "0.750"}, 5},
        {4, {flour_row, saffron_row, "%Fat:     10.67",
             "Totals Per Serving:               338    4.0    106     38   12.1    64.8    2.3    0.0    0.0   .250"},
         {flour_row},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Settings s = make_default_settings(b.dir.path());
        apply_settings_corrections(s);
        s.nutrition_print_option = static_cast<std::int16_t>(c.option);
        test::ScriptedPrompter prompter;
        test::RecordingSurface surface;
        RecipePrinter printer(s, prompter, b.dir.path());
        printer.state.to_printer = true;
        printer.nutrition = [&b](const CurrentRecipe& r) { return std::optional(print_run_figures(b.store, r, b.foods)); };
        printer.print_recipe(&surface, b.store.current);
        for (const auto& t : c.texts) EXPECT_NE(surface.find(t), nullptr) << t;
        const test::Drawn* first = surface.find(c.line[0]);
        ASSERT_NE(first, nullptr) << c.line[0];
        std::vector<std::string> line;
        for (const auto& d : surface.drawn)
            if (d.kind == test::Drawn::Text && d.y == first->y && d.page == first->page && d.x >= first->x)
                line.push_back(d.text);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(surface.count_text("?"), c.unknown);
    }
}

TEST(PlainLines, BreakPagesAndEndTheDocument) {
    test::RecordingSurface surface;
    surface.set_font(PrintFont{"courier new", 10});
    // 240 twips a line: three lines to a 800-twip page.
    print_plain_lines(surface, {"Nutrition Report for PIE", "", "a", "b", "c"}, 800);
    EXPECT_EQ(surface.texts(), (std::vector<std::string>{"Nutrition Report for PIE", "a", "b", "c"}));
    EXPECT_EQ(surface.find("a")->page, 1);
    EXPECT_EQ(surface.find("a")->y, 480);
    EXPECT_EQ(surface.find("b")->page, 2);
    EXPECT_EQ(surface.find("b")->y, 0);
    EXPECT_EQ(surface.count(test::Drawn::NewPage), 1);
    EXPECT_EQ(surface.drawn.back().kind, test::Drawn::EndDocument);
}

} // namespace
} // namespace sap
