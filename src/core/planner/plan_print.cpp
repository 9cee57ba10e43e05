/*
 * Lays out the printed meal plan on a print surface. print_meal_plan builds one Sheet over the
 * surface and page. It calls print_summary when the summary is chosen, then print_day for each
 * chosen day in week order, and counts the documents it made. Sheet holds the only shared layout
 * state, the page origin and bottom. Every document opens with begin, which resets font, colour
 * and pen position, and closes with end, which starts a new page and ends the document. Columns
 * are measured in the current font's average character width, so a change of font size moves every
 * later column.
 */
#include "planner/plan_print.hpp"

#include <cstdio>

#include "amounts/number_pattern.hpp"
#include "planner/plan_preview.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Horizontal offset from the page's left edge on which centred text is centred; it is half of
// kSummaryRule, so titles sit over the middle of the summary's rules.
constexpr double kCentre = 5610;
constexpr double kSummaryRule = 11220;
constexpr double kMealRule = 11200;
// Print columns (counted from 1) where each meal's column begins in the summary, one per meal in
// plan order, 36 columns apart.
constexpr int kSummaryColumns[kPlanMeals] = {14, 50, 86, 122};
constexpr const char* kSummaryHeadings[kPlanMeals] = {"Breakfast", "Lunch", "Dinner", "Snacks"};
// Print columns of the ten figures on a day sheet, 8 apart, in the order of kFigureHeadings and of
// a PlanFigures array.
constexpr int kFigureColumns[kNutrientCount] = {52, 60, 68, 76, 84, 92, 100, 108, 116, 124};
constexpr const char* kFigureHeadings[kNutrientCount] = {"Cal",  "Fat",  "Sod",   "Chol",  "Prot",
                                                         "Carb", "Fiber", "User1", "User2", "Cost"};
constexpr const char* kMealNames[kPlanMeals] = {"Breakfast", "Lunch", "Dinner", "Snack"};

using Patterns = std::array<const char*, kNutrientCount>;
// Number patterns per figure for one recipe line, for a meal's totals and for the day's totals;
// the last entry of each formats the Cost figure.
constexpr Patterns kRecipePatterns = {"####", "####", "####", "####", "####",
                                      "####", "####", "####", "####", "##.##"};
constexpr Patterns kMealPatterns = {"####", "##0.0", "#####", "####", "####",
                                    "#####", "#####", "####", "####", "##0.0##"};
constexpr Patterns kDayPatterns = {"####", "##0.0", "####", "####", "####",
                                   "####", "####", "####", "####", "##0.0##"};

// Drawing in print columns on the surface, one document at a time.
class Sheet {
public:
    Sheet(PrintSurface& s, const PlanPrintPage& page) : s_(s), page_(page) {}

    void begin(double size) {
        s_.set_font({"Arial", size, false, false, false});
        s_.set_color(0);
        s_.set_x(page_.left);
        s_.set_y(page_.top);
    }
    void end() {
        s_.new_page();
        s_.end_document();
    }
    // Moves to print column n (from 1); past it, to column n of the next line.
    void tab(int column) {
        const double x = page_.left + (column - 1) * s_.average_char_width();
        if (s_.get_x() > x + 0.5) line();
        s_.set_x(x);
    }
    void write(std::string_view text) { s_.write_text(text); }
    void centred(std::string_view text) {
        // Starts half the text's width left of the centre, so the font must be set first, as the
        // width is measured in it.
        s_.set_x(page_.left + kCentre - s_.text_width(text) / 2);
        s_.write_text(text);
    }
    void line() {
        s_.end_line();
        s_.set_x(page_.left);
        // A bottom of 0 turns paging off; otherwise a line that would reach past bottom starts a
        // new page at the top-left origin, so one document may span several pages.
        if (page_.bottom > 0 && s_.get_y() + s_.line_height() > page_.bottom) {
            s_.new_page();
            s_.set_x(page_.left);
            s_.set_y(page_.top);
        }
    }
    // A black rule from the left edge at the current line; the line stays.
    void rule(double right, double height) {
        // Saves and restores the pen colour, so the rule is black without changing the colour of
        // later text; the pen position is not moved.
        const std::int32_t colour = s_.color();
        s_.set_color(0);
        s_.fill_rect(page_.left, s_.get_y(), right, height);
        s_.set_color(colour);
    }
    void figures(const PlanFigures& values, const Patterns& patterns) {
        // Each value goes to its own column through tab, so a figure wider than its 8 columns
        // pushes the next one onto a new line.
        for (std::size_t c = 0; c < values.size(); ++c) {
            tab(kFigureColumns[c]);
            write(format_pattern(values[c], patterns[c]));
        }
    }
    void figure_headings() {
        for (std::size_t c = 0; c < kNutrientCount; ++c) {
            tab(kFigureColumns[c]);
            write(kFigureHeadings[c]);
        }
    }
    PrintSurface& surface() { return s_; }

private:
    PrintSurface& s_;
    PlanPrintPage page_;
};

// Writes the summary document: the title in 14 points, the week line in 12, and the rest in 8.
// Only the days chosen in summary_days get a block, each closed by a rule.
void print_summary(Sheet& sheet, const MealPlan& plan, const PlanPrintOptions& options,
                   const std::function<std::string(PlanDate)>& date_text) {
    PrintSurface& s = sheet.surface();
    sheet.begin(14);
    sheet.centred("Weekly Meal Planner Summary");
    s.set_font_size(12);
    sheet.line();
    sheet.line();
    sheet.centred("Week of " + date_text(options.week_start));
    s.set_font_size(8);
    sheet.line();
    // Five empty lines between the date line and the meal headings.
    for (int i = 0; i < 5; ++i) sheet.line();
    for (int m = 0; m < kPlanMeals; ++m) {
        sheet.tab(kSummaryColumns[m]);
        sheet.write(kSummaryHeadings[m]);
    }
    sheet.line();
    sheet.rule(kSummaryRule, 2);
    sheet.line();
    for (int d = 0; d < kPlanDays; ++d) {
        if (!options.summary_days[static_cast<std::size_t>(d)]) continue;
        sheet.write(plan_day_name(d));
        // Each day takes kPlanSlots lines: slot row r of every meal shares line r, and the day
        // name stands on the first. Shown texts are cut to 30 characters.
        for (int row = 1; row <= kPlanSlots; ++row) {
            for (int m = 0; m < kPlanMeals; ++m) {
                const std::string shown = plan_slot_shown(plan.slot(d, m, row)).substr(0, 30);
                // A slot that shows only spaces is skipped, so its column stays blank; the row's
                // line still ends, so every day block has the same height.
                if (spaces_trimmed(shown).empty()) continue;
                sheet.tab(kSummaryColumns[m]);
                sheet.write(shown);
            }
            sheet.line();
        }
        sheet.rule(kSummaryRule, 2);
        sheet.line();
    }
    sheet.end();
}

// Writes one day's sheet. For each meal it prints a heading row with the figure headings, a line
// per slot with the recipe's per-serving figures, then the meal totals and a thick rule. The day
// totals follow, then the headings again beneath them.
void print_day(Sheet& sheet, RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
               const std::vector<ListRow>& recipes, int day, const std::string& date, Prompter& prompter) {
    PrintSurface& s = sheet.surface();
    sheet.begin(16);
    sheet.centred(std::string("Weekly Meal Planner For ") + plan_day_name(day) + " " + date);
    sheet.line();
    sheet.line();
    s.set_font_size(9);
    PlanFigures day_totals{};
    for (int m = 0; m < kPlanMeals; ++m) {
        PlanFigures meal_totals{};
        s.set_italic(true);
        sheet.write(kMealNames[m]);
        sheet.figure_headings();
        s.set_italic(false);
        sheet.line();
        for (int slot = 1; slot <= kPlanSlots; ++slot) {
            const std::string& name = plan.slot(day, m, slot);
            sheet.write(plan_slot_shown(name));
            const int record = find_planned_recipe(plan, day, m, slot, recipes);
            // A negative record means no recipe in `recipes` answers to the slot. An empty slot
            // just leaves a blank line; a filled one is reported through the prompter after its
            // name line has ended.
            if (record < 0) {
                sheet.line();
                if (!name.empty()) report_missing_recipe(prompter, name);
                continue;
            }
            const std::optional<PlanFigures> per_serving = planned_per_serving(store, foods, record, prompter);
            // With no figures, the zero-serving notice is printed from the first figure column,
            // and the meal totals stay unchanged.
            if (!per_serving) {
                sheet.tab(kFigureColumns[0]);
                sheet.write(kZeroServingLine);
                sheet.line();
                continue;
            }
            sheet.figures(*per_serving, kRecipePatterns);
            sheet.line();
            // Only recipes that have figures reach the meal totals.
            add_positive(meal_totals, *per_serving);
        }
        sheet.line();
        s.set_italic(true);
        sheet.write(std::string(kMealNames[m]) + " Totals:");
        sheet.figures(meal_totals, kMealPatterns);
        s.set_italic(false);
        sheet.line();
        sheet.rule(kMealRule, 10);
        sheet.line();
        // Day totals add the meal totals column by column.
        for (std::size_t c = 0; c < day_totals.size(); ++c) day_totals[c] += meal_totals[c];
    }
    sheet.write("Daily Totals:");
    sheet.figures(day_totals, kDayPatterns);
    sheet.line();
    s.set_italic(true);
    sheet.figure_headings();
    s.set_italic(false);
    sheet.line();
    sheet.end();
}

} // namespace

bool is_sunday(PlanDate date) { return std::chrono::weekday(std::chrono::sys_days(date)) == std::chrono::Sunday; }

// Adding through sys_days rolls over month and year ends; a negative count goes back.
PlanDate add_days(PlanDate date, int days) { return PlanDate(std::chrono::sys_days(date) + std::chrono::days(days)); }

PlanDate coming_sunday(PlanDate date) {
    while (!is_sunday(date)) date = add_days(date, 1);
    return date;
}

// Month and day are padded to two digits and the year to four: month 3, day 7 gives "03/07/" and
// then the year. snprintf cuts anything past the 16-byte buffer.
std::string us_date_text(PlanDate date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return buf;
}

std::optional<PlanDate> parse_us_date(std::string_view text) {
    unsigned month = 0, day = 0;
    int year = 0;
    char extra = 0;
    const std::string s(text);
    // Exactly three conversions must succeed: any character left after the year is caught by %c as
    // a fourth match, which rejects the text. Each field reads at most its width in digits, so a
    // five-digit year leaves a digit for %c. A single-digit month or day is accepted.
    if (std::sscanf(s.c_str(), "%2u/%2u/%4d%c", &month, &day, &year, &extra) != 3) return std::nullopt;
    const PlanDate date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // ok() rejects month 13, a day 31 in a 30-day month, and February 29 outside leap years.
    if (!date.ok()) return std::nullopt;
    return date;
}

int print_meal_plan(PrintSurface& surface, RecipeStore& store, const FoodFile& foods, const MealPlan& plan,
                    const std::vector<ListRow>& recipes, const PlanPrintOptions& options, Prompter& prompter,
                    const std::function<std::string(PlanDate)>& date_text, const PlanPrintPage& page) {
    // One Sheet serves every document, because each document begins by resetting font, colour and
    // position.
    Sheet sheet(surface, page);
    int documents = 0;
    if (options.summary) {
        print_summary(sheet, plan, options, date_text);
        ++documents;
    }
    for (int d = 0; d < kPlanDays; ++d) {
        if (!options.day_plans[static_cast<std::size_t>(d)]) continue;
        // Each day's date is week_start plus its index d, written by date_text.
        print_day(sheet, store, foods, plan, recipes, d, date_text(add_days(options.week_start, d)), prompter);
        ++documents;
    }
    return documents;
}

} // namespace sap
