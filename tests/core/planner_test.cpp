// The meal plan, its .pln file and the shopping list built from a plan.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"
#include "planner/meal_plan.hpp"
#include "planner/plan_preview.hpp"
#include "amounts/number_pattern.hpp"
#include "nutrition/quick_file.hpp"
#include "scripted_prompter.hpp"

#include <cstdlib>

namespace sap {
namespace {

// Plan entries are names padded to 40 characters.
std::string name40(const std::string& n) { return pad_to(n, 40); }

TEST(MealPlan, MealsFillWithoutGapsUpToEight) {
    MealPlan plan;
    EXPECT_FALSE(plan.has_entries());
    // A meal takes eight entries, and the ninth add is refused.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(plan.add(0, 0, name40("R" + std::to_string(i))));
    EXPECT_FALSE(plan.add(0, 0, name40("NINTH")));
    // After one removal the rest close up, so seven remain and slot 8 reads empty.
    plan.remove(0, 0, 2);
    EXPECT_EQ(plan.meal(0, 0).size(), 7U);
    EXPECT_EQ(plan.slot(0, 0, 3), name40("R3"));
    EXPECT_EQ(plan.slot(0, 0, 8), "");
    EXPECT_TRUE(plan.day_has_entries(0));
    EXPECT_FALSE(plan.day_has_entries(1));
    plan.clear();
    EXPECT_FALSE(plan.has_entries());
}

TEST(MealPlanFile, TwoMondayDinnersByteExactAndBack) {
    MealPlan plan;
    plan.add(1, 2, name40("BEEF STEW"));
    plan.add(1, 2, name40("12\" PIZZA"));
    const std::string bytes = write_meal_plan(plan);
    std::string expected;
    for (int line = 1; line <= 280; ++line) {
        if (line == 61) expected += "\"" + name40("BEEF STEW") + "\"\r\n";
        else if (line == 62) expected += "\"" + name40("12\" PIZZA") + "\"\r\n";
        else expected += "\"\"\r\n";
    }
    EXPECT_EQ(bytes, expected);
    MealPlanRead back = read_meal_plan(bytes);
    EXPECT_EQ(back.error, "");
    EXPECT_TRUE(back.plan == plan);

    test::TempDir dir;
    save_meal_plan(dir / "week.pln", plan);
    EXPECT_EQ(test::slurp(dir / "week.pln"), bytes);
    EXPECT_TRUE(load_meal_plan(dir / "week.pln").plan == plan);
    // A file that cannot be read sets a non-empty error.
    EXPECT_NE(load_meal_plan(dir / "missing.pln").error, "");
}

TEST(MealPlanFile, DamagedOrForeignGivesEmptyPlan) {
    std::string whole;
    for (int i = 0; i < 280; ++i) whole += "\"\"\r\n";
    std::string gap = whole;
    // Replacing the first four bytes puts TOAST in Sunday Breakfast slot 1.
    gap.replace(0, 4, "\"" + name40("TOAST") + "\"\r\n"); // meal 0, slot 1 ...
    std::string nine;
    for (int i = 0; i < 280; ++i) nine += i < 9 ? "\"X\"\r\n" : "\"\"\r\n";
    // A count other than 280 lines, an unquoted or empty line, or more than eight names within a
    // meal's ten lines is refused with an empty plan. A trailing CR LF and 0x1A after the 280
    // lines are accepted.
    struct Case {
        std::string bytes;
        std::string error;
    } cases[] = {
        {whole.substr(0, 4 * 279), "This file is not a meal plan: it has 279 of its 280 lines."},
        {whole + "\"\"\r\n", "This file is not a meal plan: it has more than 280 lines."},
        {"[settings]\r\n" + whole, "This file is not a meal plan: line 1 is not a quoted name."},
        {"\r\n" + whole, "This file is not a meal plan: line 1 is empty."},
        {nine, "This file is not a meal plan: Sunday Breakfast holds more than eight recipes."},
        {whole + "\r\n\x1A", ""},
        {gap, ""},
    };
    for (const Case& c : cases) {
        MealPlanRead r = read_meal_plan(c.bytes);
        EXPECT_EQ(r.error, c.error);
        if (!c.error.empty()) {
            EXPECT_FALSE(r.plan.has_entries());
        }
    }
    // A gap in a meal closes up.
    std::string gapped = whole;
    // Bytes 8 to 11 are the third line, slot 3, and reading moves TEA up to slot 1.
    gapped.replace(4 * 2, 4, "\"" + name40("TEA") + "\"\r\n"); // slot 3 only
    EXPECT_EQ(read_meal_plan(gapped).plan.slot(0, 0, 1), name40("TEA"));
}

TEST(MealPlanShopping, FindsByNameAndStopsWhenFull) {
    test::Book b;
    std::vector<ListRow> rows;
    // Item numbers are distinct across all eleven recipes, so every recipe adds 48 new entries.
    for (int r = 0; r < 11; ++r) {
        std::vector<std::string> lines;
        for (int i = 0; i < 48; ++i) lines.push_back("1\tcup\titem " + std::to_string(1000 + r * 48 + i));
        const std::string name = "RECIPE " + std::to_string(r);
        rows.push_back({b.add(name, lines), name40(name)});
    }
    MealPlan plan;
    plan.add(0, 0, name40("recipe 0")); // case does not matter
    plan.add(0, 0, name40("RENAMED SINCE"));
    // Matching ignores case. A name not in the rows and an empty slot both give -1.
    EXPECT_EQ(find_planned_recipe(plan, 0, 0, 1, rows), rows[0].record);
    EXPECT_EQ(find_planned_recipe(plan, 0, 0, 2, rows), -1);
    EXPECT_EQ(find_planned_recipe(plan, 0, 0, 3, rows), -1);
    // Eleven recipes of 48 distinct lines overfill the list on the eleventh;
    // the walk stops there instead of going on with the last recipe read.
    for (int d = 1; d < 7; ++d)
        for (int r = 0; r < 11; ++r) plan.add(d, r % 4, rows[static_cast<std::size_t>(r)].text);
    std::vector<int> slots;
    // The callback gets each slot number walked and returns true to carry on.
    ShoppingList list = build_plan_shopping_list(b.store, plan, rows, true, [&](int n) {
        slots.push_back(n);
        return true;
    });
    EXPECT_TRUE(list.full);
    // The walk takes Sunday's 32 slots, then Monday Breakfast 33–40, Lunch 41–48, Dinner 49–56 and
    // Snacks 57–64. Recipes 0, 4, 8, 1, 5, 9, 2, 6, 10 and 3 give 480 entries, and recipe 7 in
    // slot 58 fits only 20 more before the list is full at 500. The walk has 7 × 4 × 8 = 224
    // slots.
    EXPECT_EQ(list.entry_count(), 500);
    // Recipe 0 stands on Sunday and Monday; both count. Monday's Snacks slot 2
    // (slot 58 of the walk) fills the list and nothing after it is read.
    EXPECT_EQ(list.entries.front().amount_text(), "2");
    EXPECT_EQ(plan_progress_text(slots.back()), "Processing Meal Planner Slot 58 of 224");
}

TEST(PlanPreview, PerServingFiguresAndTotals) {
    test::Book b;
    const int eggs = b.add("EGGS", {"8\t\tegg"});
    std::vector<ListRow> rows = {{eggs, name40("EGGS")}};
    const FoodFile foods({{"EGG", {100, 1.45F, 0, 0, 0, 0, 0, 0, 0, 0.5F}}});
    MealPlan plan;
    plan.add(0, 0, name40("EGGS"));
    plan.add(0, 0, name40("GONE"));
    test::ScriptedPrompter prompter;
    // Iron and Zinc name the two user nutrient columns.
    const std::string text = plan_day_preview(b.store, foods, plan, rows, 0, "Iron", "Zinc", prompter);
    const std::string zeros = [] {
        std::string z;
        for (int i = 0; i < 9; ++i) z += "   0    ";
        return z;
    }();
    const std::string cost0 = format_pattern(0, "###.###");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // Twenty lines: two opening lines, then four for each meal (heading, empty line, totals,
    // rule). Add the one eggs row and the daily totals. GONE gets no row, only the prompt.
    ASSERT_EQ(lines.size(), 2U + 4 * 4 + 1 + 1);
    EXPECT_EQ(lines[0], "Meal Plan For Sunday.  Food count values are by serving.");
    EXPECT_EQ(lines[2], pad_to("Breakfast", 45) + "Cal     Fat     Sod     Chol    Prot    Carb    Fiber   Iron    Zinc    Cost    ");
    // 800 calories and 11.6 g of fat serving 4: 200 and 2 (the integer part of 2.9).
    const std::string eggs_figures = " 200       2       0       0       0       0       0       0       0    " + format_pattern(1, "###.###");
    EXPECT_EQ(lines[3], "     " + pad_to("eggs", 40) + eggs_figures);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], pad_to("Breakfast Totals:", 45) + eggs_figures);
    // The rule under each meal is 124 dashes.
    EXPECT_EQ(lines[6], std::string(124, '-'));
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], pad_to("Lunch Totals:", 45) + zeros + cost0);
    EXPECT_EQ(lines.back(), pad_to("Daily Totals:", 45) + eggs_figures);
    ASSERT_EQ(prompter.asked.size(), 1U);
    EXPECT_EQ(prompter.asked[0].title, kRecipeNotFoundTitle);
    EXPECT_EQ(prompter.asked[0].text, std::string("Could not find recipe GONE") + kRecipeNotFoundTail);
    // preview_figure keeps the integer part and pads it to nine characters.
    EXPECT_EQ(preview_figure(12345.9), "12345    ");
}

TEST(KbxtoolPlan, PrintsTheWeek) {
    MealPlan plan;
    plan.add(1, 2, name40("BEEF STEW"));
    plan.add(1, 3, name40("POPCORN"));
    test::TempDir dir;
    save_meal_plan(dir / "week.pln", plan);
    test::spit(dir / "bad.pln", "nonsense\r\n");
    struct Case {
        std::string args;
        int status;
        std::string out;
    } cases[] = {
        {"plan " + (dir / "week.pln"), 0, "Monday\n  Dinner\n    BEEF STEW\n  Snacks\n    POPCORN\n"},
        {"plan " + (dir / "bad.pln"), 1, ""},
        {"plan", 2, ""},
    };
    for (const Case& c : cases) {
        // With exit 0 the tool prints each day that has entries, with its meals and trimmed names
        // indented below it. A damaged plan gives exit 1 and no output, and a missing plan path
        // gives exit 2.
        auto run = test::run_kbxtool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
}

TEST(KbxtoolPlan, PrintsTheSummaryAndChosenDaysIntoOnePdf) {
    test::Book b;
    b.add("PORRIDGE", {"4\t\toats"});
    const std::string dir = b.dir.path();
    QuickIngredientRecord oats{"OATS", {}};
    oats.values[static_cast<std::size_t>(Nutrient::Calories)] = 100;
    append_quick_record(b.dir / "foods.ntr", oats);
    MealPlan plan;
    plan.add(1, 0, name40("PORRIDGE"));
    plan.add(1, 0, name40("GONE SINCE"));
    save_meal_plan(b.dir / "week.pln", plan);
    const std::string base = "plan " + (b.dir / "week.pln") + " --cookbook " + dir + " --quicking " +
                             (b.dir / "foods.ntr") + " --program-dir " + (b.dir / "program");
    // --days 1,3 chooses Monday and Wednesday, and the summary comes too unless --no-summary is
    // given.
    auto run = test::run_kbxtool(base + " --pdf " + (b.dir / "week.pdf") + " --week 01/04/2026 --days 1,3");
    ASSERT_EQ(run.status, 0) << run.err;
    // The missing recipe is reported on standard error, and the run still succeeds.
    EXPECT_EQ(run.err, std::string("kbxtool: Recipe Not Found!: Could not find recipe GONE SINCE") + kRecipeNotFoundTail +
                           "\n");
    const std::string txt = b.dir / "week.txt";
    // pdftotext turns the PDF into text in which each page ends with a form feed.
    ASSERT_EQ(std::system(("pdftotext -layout " + (b.dir / "week.pdf") + " " + txt).c_str()), 0);
    const std::string text = test::slurp(txt);
    // Three documents, three pages, in order.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    const std::size_t summary = text.find("Weekly Meal Planner Summary");
    const std::size_t monday = text.find("Weekly Meal Planner For Monday 01/05/2026");
    const std::size_t wednesday = text.find("Weekly Meal Planner For Wednesday 01/07/2026");
    EXPECT_LT(summary, text.find("Week of 01/04/2026"));
    EXPECT_LT(summary, monday);
    EXPECT_LT(monday, wednesday);
    EXPECT_NE(wednesday, std::string::npos);
    EXPECT_NE(text.find("porridge"), std::string::npos);
    EXPECT_NE(text.find("100"), std::string::npos);
    EXPECT_NE(text.find("Daily Totals:"), std::string::npos);

    // Exit 2 for a week not starting on a Sunday, for --days 7, for nothing chosen, for no
    // cookbook options and for --days without --pdf. --no-summary with one day prints and exits 0.
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {base + " --pdf " + (b.dir / "x.pdf") + " --week 01/05/2026", 2}, // a Monday
        {base + " --pdf " + (b.dir / "x.pdf") + " --days 7", 2},
        {base + " --pdf " + (b.dir / "x.pdf") + " --no-summary", 2},
        {"plan " + (b.dir / "week.pln") + " --pdf " + (b.dir / "x.pdf"), 2},
        {"plan " + (b.dir / "week.pln") + " --days 1", 2},
        {base + " --pdf " + (b.dir / "x.pdf") + " --no-summary --days 2", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(test::run_kbxtool(c.args).status, c.status) << c.args;
}

} // namespace
} // namespace sap
