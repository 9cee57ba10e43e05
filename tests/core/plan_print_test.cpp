// The printed meal plan: the week summary and the day sheets, drawn on the
// recording surface, and the dates of the print options.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "planner/plan_preview.hpp"
#include "planner/plan_print.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"

namespace sap {
namespace {

using namespace std::chrono;
using test::Drawn;
using test::RecordingSurface;

// Plan slots hold names padded to 40 characters, so entries here are made the same way.
std::string name40(const std::string& n) { return pad_to(n, 40); }

constexpr PlanDate kWeek{year(2026), January, day(4)}; // a Sunday

// Column n of the recording surface at a font size: (n - 1) x size x 12.
double column(int n, double size) { return (n - 1) * size * 12; }

// Gathers the text drawn at one y on one page, in drawing order, so a row's fields can be compared
// as a list.
std::vector<const Drawn*> on_line(const RecordingSurface& s, double y, int page = 1) {
    std::vector<const Drawn*> out;
    for (const Drawn& d : s.drawn)
        if (d.kind == Drawn::Text && d.y == y && d.page == page) out.push_back(&d);
    return out;
}

TEST(PlanDates, ComingSundayStepsAndText) {
    // A Wednesday moves on four days to its Sunday, and a Sunday maps to itself.
    EXPECT_EQ(coming_sunday(PlanDate{year(2026), December, day(16)}), (PlanDate{year(2026), December, day(20)}));
    EXPECT_EQ(coming_sunday(kWeek), kWeek);
    EXPECT_TRUE(is_sunday(add_days(kWeek, 7)));
    // Four days on from the kWeek Sunday is Thursday, written month/day/year with leading zeros.
    EXPECT_EQ(us_date_text(add_days(kWeek, 4)), "01/08/2026");
    EXPECT_EQ(parse_us_date("12/20/2026"), (PlanDate{year(2026), December, day(20)}));
    // Rejected: empty text, month 13, a 30th of February, trailing characters, and a separator
    // other than "/".
    for (const char* bad : {"", "13/01/2026", "02/30/2026", "12/20/2026x", "20.12.2026"})
        EXPECT_FALSE(parse_us_date(bad).has_value()) << bad;
}

TEST(PlanPrint, SummaryColumnsCutLowerCaseAndRules) {
    MealPlan plan;
    const std::string longest = "CHICKEN POT PIE WITH A FLAKY CRUST ON TO"; // 40 characters
    // Day 0 meal 0 is Sunday Breakfast and meal 2 is Dinner. Monday Lunch is added, but Monday is
    // not chosen below.
    plan.add(0, 0, name40("Oatmeal"));
    plan.add(0, 0, name40("TOAST"));
    plan.add(0, 0, longest);
    plan.add(0, 2, name40("STEW"));
    plan.add(1, 1, name40("LEFT OUT"));
    test::Book b;
    test::ScriptedPrompter prompter;
    RecordingSurface s;
    PlanPrintOptions o;
    o.week_start = kWeek;
    o.summary_days = {true, false, true, false, false, false, false};
    // Only the summary is printed, one document, so the result is 1.
    EXPECT_EQ(print_meal_plan(s, b.store, FoodFile(), plan, {}, o, prompter), 1);
    EXPECT_EQ(s.count(Drawn::EndDocument), 1);
    EXPECT_TRUE(prompter.asked.empty());

    const Drawn* title = s.find("Weekly Meal Planner Summary");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font, (PrintFont{"Arial", 14, false, false, false}));
    // The title is centred on 5610, half the 11220-twip rule. 27 characters at 14 points are 27 ×
    // 168 = 4536 twips wide, so x = 5610 − 2268 = 3342.
    EXPECT_DOUBLE_EQ(title->x, 5610 - 27 * 14 * 12 / 2.0);
    const Drawn* week = s.find("Week of 01/04/2026");
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->font.size, 12);

    const Drawn* heading = s.find("Breakfast");
    ASSERT_NE(heading, nullptr);
    const char* headings[] = {"Breakfast", "Lunch", "Dinner", "Snacks"};
    const int columns[] = {14, 50, 86, 122};
    for (int m = 0; m < 4; ++m) {
        const Drawn* h = s.find(headings[m]);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->y, heading->y);
        // At 8 points a column is 96 twips, so Breakfast stands at 13 × 96 = 1248 and Lunch at 49
        // × 96 = 4704.
        EXPECT_DOUBLE_EQ(h->x, column(columns[m], 8));
    }
    // Sunday: eight rows, the first with its name, the first breakfast and
    // the dinner; Tuesday follows with nothing but its name.
    const Drawn* sunday = s.find("Sunday");
    ASSERT_NE(sunday, nullptr);
    EXPECT_EQ(sunday->x, 0);
    const auto first = on_line(s, sunday->y);
    ASSERT_EQ(first.size(), 3U);
    // Recipe names print lower-cased and padded to 30.
    EXPECT_EQ(first[1]->text, pad_to("oatmeal", 30));
    EXPECT_DOUBLE_EQ(first[1]->x, column(14, 8));
    EXPECT_EQ(first[2]->text, pad_to("stew", 30));
    EXPECT_DOUBLE_EQ(first[2]->x, column(86, 8));
    // One row is the 8-point line height, 8 × 24 = 192 twips.
    const double row = 8 * 24;
    // The 40-character name is cut to its first 30 characters, and the fourth row has no text.
    EXPECT_EQ(on_line(s, sunday->y + 2 * row).at(0)->text, "chicken pot pie with a flaky c");
    EXPECT_TRUE(on_line(s, sunday->y + 3 * row).empty());
    const Drawn* tuesday = s.find("Tuesday");
    ASSERT_NE(tuesday, nullptr);
    // Monday is not among the chosen days, so neither its name nor its lunch appears.
    EXPECT_EQ(s.find("Monday"), nullptr);
    EXPECT_EQ(s.find(pad_to("left out", 30)), nullptr);

    // A rule under the headings and under each day, a line below the last row.
    std::vector<double> rules;
    for (const Drawn& d : s.drawn)
        if (d.kind == Drawn::Rect) {
            EXPECT_EQ(d.x, 0);
            EXPECT_EQ(d.w, 11220);
            EXPECT_EQ(d.h, 2);
            rules.push_back(d.y);
        }
    ASSERT_EQ(rules.size(), 3U);
    // The three rules, each 11220 by 2 twips from x 0, lie one row under the headings and eight
    // rows under Sunday's name. Tuesday starts one row below that.
    EXPECT_EQ(rules[0], heading->y + row);
    EXPECT_EQ(rules[1], sunday->y + 8 * row);
    EXPECT_EQ(tuesday->y, rules[1] + row);
}

TEST(PlanPrint, DaySheetFiguresTotalsZeroServesAndMissingRecipes) {
    test::Book b;
    const int porridge = b.add("PORRIDGE", {"4\t\toats"});
    const int water = b.add("WATER", {"1\tcup\twater"});
    const int broken = b.add("BROKEN", {"1\t\toats"});
    // Reading the recipe, setting serves to "0" and writing it back in replace mode stores BROKEN
    // with zero servings.
    b.store.read_recipe(broken);
    b.store.current.serves = "0";
    b.store.replace_mode = 1;
    b.store.write_recipe();
    const std::vector<ListRow> rows = {
        {porridge, name40("PORRIDGE")}, {water, name40("WATER")}, {broken, name40("BROKEN")}};
    // 100 calories, 2.5 g of fat and 1.25 in cost an oat: 400, 10 and 5 a
    // recipe of four, 100, 2.5 and 1.25 a serving.
    QuickIngredientRecord oats{"OATS", {}};
    oats.values[static_cast<std::size_t>(Nutrient::Calories)] = 100;
    oats.values[static_cast<std::size_t>(Nutrient::Fat)] = 2.5F;
    oats.values[static_cast<std::size_t>(Nutrient::Cost)] = 1.25F;
    const FoodFile foods({oats});
    MealPlan plan;
    // Thursday (day 4) Breakfast gets five entries. The lower-case porridge still finds PORRIDGE,
    // so its line prints twice.
    for (const char* n : {"PORRIDGE", "WATER", "BROKEN", "GONE", "porridge"}) plan.add(4, 0, name40(n));
    plan.add(4, 2, name40("GONE"));
    test::ScriptedPrompter prompter;
    RecordingSurface s;
    PlanPrintOptions o;
    o.week_start = kWeek;
    o.summary = false;
    o.day_plans[4] = true;
    // Setting and then clearing Monday leaves Thursday the only sheet, so one document is printed.
    o.day_plans[1] = true;
    o.day_plans[1] = false;
    EXPECT_EQ(print_meal_plan(s, b.store, foods, plan, rows, o, prompter), 1);
    EXPECT_EQ(s.count(Drawn::EndDocument), 1);

    const Drawn* title = s.find("Weekly Meal Planner For Thursday 01/08/2026");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 16);
    auto line_of = [&](const std::string& first) {
        const Drawn* d = s.find(first);
        std::vector<std::string> texts;
        if (!d) return texts;
        for (const Drawn* t : on_line(s, d->y, d->page)) texts.push_back(t->text);
        return texts;
    };
    using Line = std::vector<std::string>;
    const Line heading = {"Breakfast", "Cal", "Fat", "Sod", "Chol", "Prot", "Carb", "Fiber", "User1", "User2", "Cost"};
    EXPECT_EQ(line_of("Breakfast"), heading);
    EXPECT_TRUE(s.find("Breakfast")->font.italic);
    const Drawn* cal = s.find("Cal");
    // At 9 points a column is 108 twips, so Cal stands at 51 × 108 = 5508.
    EXPECT_DOUBLE_EQ(cal->x, column(52, 9));
    EXPECT_DOUBLE_EQ(s.find("Cost")->x, column(124, 9));
    // "####" leaves a zero out; the cost of a serving has two decimals.
    EXPECT_EQ(line_of(pad_to("porridge", 40)), (Line{pad_to("porridge", 40), "100", "3", "1.25"}));
    EXPECT_EQ(s.count_text(pad_to("porridge", 40)), 2);
    // WATER matches no food record, and its line holds only ".".
    EXPECT_EQ(line_of(pad_to("water", 40)), (Line{pad_to("water", 40), "."}));
    // With zero servings the figures give way to kZeroServingLine, set at the Cal column.
    EXPECT_EQ(line_of(pad_to("broken", 40)), (Line{pad_to("broken", 40), kZeroServingLine}));
    EXPECT_DOUBLE_EQ(s.find(kZeroServingLine)->x, column(52, 9));
    // GONE is not in the rows, so only its name prints and a not-found prompt is raised.
    EXPECT_EQ(line_of(pad_to("gone", 40)), Line{pad_to("gone", 40)});
    // Two porridge servings make 200 calories, 5.0 g of fat and 2.5 of cost. The totals show fat
    // and cost with one decimal.
    const Line totals = {"200", "5.0", "", "", "", "", "", "", "", "2.5"};
    Line breakfast = {"Breakfast Totals:"};
    breakfast.insert(breakfast.end(), totals.begin(), totals.end());
    // The empty fields draw nothing.
    breakfast.erase(std::remove(breakfast.begin(), breakfast.end(), ""), breakfast.end());
    EXPECT_EQ(line_of("Breakfast Totals:"), breakfast);
    EXPECT_TRUE(s.find("Breakfast Totals:")->font.italic);
    // Lunch and Snacks have no entries, yet their totals still print two "0.0" fields.
    EXPECT_EQ(line_of("Lunch Totals:"), (Line{"Lunch Totals:", "0.0", "0.0"}));
    EXPECT_EQ(line_of("Snack Totals:"), (Line{"Snack Totals:", "0.0", "0.0"}));
    // Eight rows a meal, filled or not, and an empty line before the totals.
    EXPECT_EQ(s.find("Lunch Totals:")->y - s.find("Lunch")->y, 10 * 9 * 24);
    Line daily = breakfast;
    daily[0] = "Daily Totals:";
    EXPECT_EQ(line_of("Daily Totals:"), daily);
    // The daily totals repeat the breakfast figures, since only breakfast has values, and they are
    // not italic.
    EXPECT_FALSE(s.find("Daily Totals:")->font.italic);
    // The headings close the sheet once more, without a meal name.
    EXPECT_EQ(s.count_text("Cal"), 5);
    EXPECT_EQ(s.lines().back(), "CalFatSodCholProtCarbFiberUser1User2Cost");

    int rules = 0;
    for (const Drawn& d : s.drawn)
        if (d.kind == Drawn::Rect) {
            ++rules;
            EXPECT_EQ(d.w, 11200);
            EXPECT_EQ(d.h, 10);
        }
    // The sheet has four rules, each 11200 by 10 twips.
    EXPECT_EQ(rules, 4);
    // Once for each slot naming a recipe no longer there.
    const auto missing = prompter.titled(kRecipeNotFoundTitle);
    // There are two prompts, one for the Breakfast GONE slot and one for the Dinner GONE slot.
    ASSERT_EQ(missing.size(), 2U);
    EXPECT_EQ(missing[0].text, std::string("Could not find recipe GONE") + kRecipeNotFoundTail);
}

TEST(PlanPrint, EachChosenDocumentIsAJobOfItsOwnAndPagesBreakAtTheBottom) {
    test::Book b;
    test::ScriptedPrompter prompter;
    MealPlan plan;
    plan.add(0, 0, name40("TOAST"));
    PlanPrintOptions o;
    o.week_start = kWeek;
    o.day_plans = {true, false, true, false, false, false, true};
    RecordingSurface s;
    // The summary prints by default, so three days make four documents, and each closes with a new
    // page and then its end.
    EXPECT_EQ(print_meal_plan(s, b.store, FoodFile(), plan, {}, o, prompter), 4);
    EXPECT_EQ(s.count(Drawn::EndDocument), 4);
    for (std::size_t i = 1; i < s.drawn.size(); ++i) {
        if (s.drawn[i].kind == Drawn::EndDocument) {
            EXPECT_EQ(s.drawn[i - 1].kind, Drawn::NewPage);
        }
    }

    // On a page ending at 4000 twips the sheet goes on on a next page, from
    // the layout's top.
    RecordingSurface paged;
    o.summary = false;
    o.day_plans = {true, false, false, false, false, false, false};
    // With PlanPrintPage{300, 200, 4000}, text must start at x 300 and y 200 or more, and each
    // 216-twip line must end by 4000. One sheet therefore takes several pages.
    print_meal_plan(paged, b.store, FoodFile(), plan, {}, o, prompter, us_date_text, PlanPrintPage{300, 200, 4000});
    EXPECT_GT(paged.count(Drawn::NewPage), 1);
    for (const Drawn& d : paged.drawn)
        if (d.kind == Drawn::Text) {
            EXPECT_GE(d.x, 300);
            EXPECT_GE(d.y, 200);
            EXPECT_LE(d.y + 9 * 24, 4000);
        }
}

} // namespace
} // namespace sap
