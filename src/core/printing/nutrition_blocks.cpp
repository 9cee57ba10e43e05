// The nutrition blocks of a printed recipe: figures on the ingredient lines,
// the per-serving summary, the detailed tables and their plain-text forms.
#include <algorithm>
#include <cmath>

#include "printing/number_format.hpp"
#include "printing/print_engine.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Figure kinds: one per ingredient, per serving, and the Detailed 10 Column
// rows and totals.
enum Kind { kIngredient = 0, kServing = 1, kTenRow = 2, kTenTotal = 3 };

// Nutrient indices follow NutrientValues. Calories (0), cholesterol (2) and sodium (3) are whole
// numbers and fat (1) has one decimal in every kind. Cost (9) has three decimals with a width set
// per kind. The rest are whole on ingredient and serving lines and have one decimal in the
// ten-column table.
const char* pattern_for(int nutrient, int kind) {
    if (nutrient == 0 || nutrient == 2 || nutrient == 3) return "####0";
    if (nutrient == 1) return "##0.0";
    if (nutrient == 9) {
        switch (kind) {
        case kIngredient: return "#0.000";
        case kServing: return "###0.000";
        case kTenRow: return "#0.000";
        default: return "###.000";
        }
    }
    return kind >= kTenRow ? "##0.0" : "####0";
}

// These are fractions of the right margin rm() at which the first five selected columns start; a
// sixth or later column follows wherever the previous text ended. kSummary serves both the summary
// and the itemised layout.
constexpr std::array<double, 5> kSectionLabels{0.6, 0.6875, 0.7875, 0.8675, 0.9475};
constexpr std::array<double, 5> kSectionFigures{0.6, 0.6875, 0.7875, 0.8675, 0.9375};
constexpr std::array<double, 5> kSummary{0.5575, 0.6575, 0.7575, 0.8575, 0.9573};

// The preview headings are shorter to match the 22-character names and 92-dash rule used in
// preview, against 30 characters and 100 dashes when printing.
const char* const kTopHeading = "                                  Cal    Fat   Chol    Sod   Prot    Carb  Fiber   ";
const char* const kBottomHeading = "                                 Cal    Fat   Chol    Sod   Prot    Carb  Fiber   ";
const char* const kPreviewTopHeading = "                          Cal    Fat   Chol    Sod   Prot    Carb  Fiber   ";
const char* const kPreviewBottomHeading = "                           Cal    Fat   Chol    Sod   Prot    Carb  Fiber   ";
const char* const kTextHeading = "                                  Cal    Fat   Chol    Sod   Cost";
const char* const kNote = "Chol. and Sodium shown in mgs, Fat in grams.";
const char* const kTextNote = "               Chol, and Sodium shown in mgs, Fat in grams.";

// Source credits and asterisk divider lines carry no nutrition and are left out of the per-line
// figure listings.
bool is_special_line(std::string_view line) {
    return line.find("SOURCE") != std::string_view::npos || line.find("******") != std::string_view::npos;
}

// Thousands separators are inserted from the right. For -1234.5 the digits are "1234.50", the
// whole part becomes "1,234", and the result is "($1,234.50)", with negatives in parentheses. It
// is used only when no currency formatter is set.
std::string default_currency(double v) {
    std::string digits = format_pattern(std::abs(v), "0.00");
    std::string whole = digits.substr(0, digits.find('.'));
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
    std::string text = "$" + whole + digits.substr(digits.find('.'));
    return v < 0 ? "(" + text + ")" : text;
}

} // namespace

// This is zero when the servings text is not a number, and every per-serving block checks for zero
// before dividing.
double RecipePrinter::servings() const { return serves_number(recipe_->serves); }

std::string RecipePrinter::figure(int nutrient, double value, int kind) const {
    return figure_column(format_pattern(value, pattern_for(nutrient, kind)));
}

// Fat gives 9 kcal per gram, so 20 g of fat in 500 calories gives 20 × 9 / 500 × 100 = 36. Unknown
// (negative) fat counts as zero, and zero calories gives an empty text instead of a division by
// zero.
std::string RecipePrinter::percent_fat() const {
    if (!figures_) return "";
    double cal = figures_->totals[0], fat = std::max(0.0, figures_->totals[1]);
    if (cal == 0) return "";
    return format_pattern(fat * 9 / cal * 100, "##0.00");
}

void RecipePrinter::compute_nutrition() {
    // Once the source has returned figures it is not asked again. While it returns nothing,
    // figures_ stays empty and a later call asks again.
    if (!figures_ && nutrition) figures_ = nutrition(*recipe_);
}

void RecipePrinter::write_selected(PrintSurface& s, const std::array<std::string, kNutrientCount>& texts,
                                   const std::array<double, 5>& factors) {
    // placed counts only the columns switched on (entry 1), so the position used depends on how
    // many selected columns come before this one, not on the nutrient index.
    int placed = 0;
    for (int i = 0; i < kNutrientCount; ++i) {
        if (s_.nutrient_columns[static_cast<std::size_t>(i)] != 1) continue;
        if (placed < 5) s.set_x(rm() * factors[static_cast<std::size_t>(placed)]);
        ++placed;
        s.write_text(texts[static_cast<std::size_t>(i)]);
    }
}

void RecipePrinter::print_column_labels(PrintSurface& s) { write_selected(s, nutrient_labels, kSectionLabels); }

void RecipePrinter::print_line_figures(PrintSurface& s, int line) {
    if (!figures_ || is_special_line(recipe_->ingredients[static_cast<std::size_t>(line)])) return;
    NutritionLine row;
    // Lines beyond the computed list keep the default row, whose values are all -1 (unknown).
    if (line < static_cast<int>(figures_->lines.size())) row = figures_->lines[static_cast<std::size_t>(line)];
    std::array<std::string, kNutrientCount> texts;
    for (int i = 0; i < kNutrientCount; ++i)
        texts[static_cast<std::size_t>(i)] = trim_spaces(figure(i, row.values[static_cast<std::size_t>(i)], kIngredient));
    write_selected(s, texts, kSectionFigures);
}

namespace {
// The per-serving figures of the positioned layouts, trimmed; cost without
// the figure column.
std::array<std::string, kNutrientCount> serving_texts(const NutrientValues& totals, double serves,
                                                      const std::function<std::string(int, double)>& fig) {
    // The caller guarantees that serves is nonzero. The first nine values go through the given
    // figure function; cost is formatted directly with three decimals and without the figure
    // column.
    std::array<std::string, kNutrientCount> texts;
    for (int i = 0; i < 9; ++i) texts[static_cast<std::size_t>(i)] = trim_spaces(fig(i, totals[static_cast<std::size_t>(i)] / serves));
    texts[9] = trim_spaces(format_pattern(totals[9] / serves, "###0.000"));
    return texts;
}
} // namespace

// Writes a dashed rule, the selected column labels, the per-serving figures at the section
// positions, and the fat percentage with the units note. The figures row stays blank when servings
// are zero or nothing was computed.
void RecipePrinter::print_section_totals(PrintSurface& s) {
    s.set_x(state.left_x);
    write_dashes_to_margin(s);
    s.end_line();
    print_column_labels(s);
    s.end_line();
    s.set_x(state.left_x);
    s.write_text("Totals Per Serving: ");
    double serves = servings();
    if (serves != 0 && figures_) {
        auto fig = [this](int i, double v) { return figure(i, v, kServing); };
        write_selected(s, serving_texts(figures_->totals, serves, fig), kSectionFigures);
    }
    s.end_line();
    s.set_x(state.left_x);
    s.write_text("%Fat:  " + percent_fat());
    // The note starts past the left edge by 28% of the right margin position.
    s.set_x(state.left_x + rm() * 0.28);
    s.write_text(kNote);
    s.end_line();
}

void RecipePrinter::print_nutrition_summary(PrintSurface& s) {
    double serves = servings();
    // With no servings or no figures, the whole summary is left out.
    if (serves == 0 || !figures_) return;
    if (page_full(s)) page_break(s);
    s.set_x(state.left_x);
    use_calorie_font(s);
    // Dashes are written until the position passes the right margin. The second check stops the
    // loop if a dash fails to advance the position.
    while (s.get_x() <= rm()) {
        double before = s.get_x();
        s.write_text("-");
        if (s.get_x() <= before) break;
    }
    // The calorie font is selected again after each page-full check, so the text that follows uses
    // it even right after a page break.
    if (page_full(s)) page_break(s);
    use_calorie_font(s);
    s.end_line();
    std::array<std::string, kNutrientCount> labels;
    for (int i = 0; i < kNutrientCount; ++i)
        labels[static_cast<std::size_t>(i)] = trim_spaces(nutrient_labels[static_cast<std::size_t>(i)]);
    // Unlike print_column_labels, this trims the labels so they line up with the trimmed figures.
    write_selected(s, labels, kSummary);
    s.end_line();
    s.set_x(state.left_x);
    s.write_text("Totals Per Serving: ");
    auto fig = [this](int i, double v) { return figure(i, v, kServing); };
    write_selected(s, serving_texts(figures_->totals, serves, fig), kSummary);
    s.end_line();
    if (page_full(s)) page_break(s);
    use_calorie_font(s);
    s.set_x(state.left_x);
    s.write_text("%Fat:  " + percent_fat());
    if (page_full(s)) page_break(s);
    use_calorie_font(s);
    s.set_x(state.left_x + rm() * 0.28);
    s.write_text(kNote);
    s.end_line();
    if (page_full(s)) {
        page_break(s);
        use_calorie_font(s);
    }
}

void RecipePrinter::print_detailed_10(PrintSurface& s) {
    // An overflowed calculation is reported once, before the table is printed.
    if (figures_->failed) prompter_.ask({"", "overflow", Icon::None, Buttons::Ok});
    const bool pv = state.preview;
    auto small_font = [&] {
        s.set_font({"courier new", 8, false, false, false});
        // Black-and-white printing forces colour 0; otherwise the configured calorie colour is
        // used.
        s.set_color(s_.print_black_white == 1 ? 0 : s_.calorie_print_color);
    };
    small_font();
    const std::string users = s_.user_nutrient_1_name + "  " + s_.user_nutrient_2_name + "  Cost";
    const std::string rule(pv ? 92 : 100, '-');
    s.set_x(state.left_x);
    s.end_line();
    s.set_x(state.left_x);
    s.write_text((pv ? kPreviewTopHeading : kTopHeading) + users);
    s.end_line();
    s.set_x(state.left_x);
    s.write_text(rule);
    s.end_line();
    double serves = servings();
    const CurrentRecipe& r = *recipe_;
    // The ingredient count is clamped to the size of the line table, so a negative or oversized
    // count cannot index past the ingredients.
    const int count = std::clamp(r.ingredient_count, 0, kMaxIngredientLines);
    for (int b = 0; b < count; ++b) {
        small_font();
        s.set_x(state.left_x);
        const std::string& line = r.ingredients[static_cast<std::size_t>(b)];
        // Source lines and lines containing five asterisks are skipped.
        if (line.find("SOURCE") != std::string::npos || line.find("*****") != std::string::npos) continue;
        NutritionLine row;
        if (b < static_cast<int>(figures_->lines.size())) row = figures_->lines[static_cast<std::size_t>(b)];
        auto f = [&](int i) { return figure(i, row.values[static_cast<std::size_t>(i)], kTenRow); };
        // Each row is the padded food name followed by the ten figures in food-file order, with
        // cost last and no space before it.
        std::string text = pad_to(row.key, pv ? 22 : 30) + " " + f(0) + " " + f(1) + " " + f(2) + " " + f(3) + " " +
                           f(4) + "  " + f(5) + " " + f(6) + " " + f(7) + " " + f(8) + f(9);
        // With zero servings the rows are built but not written, and the page-full check still
        // runs for every line.
        if (serves != 0) {
            s.write_text(text);
            s.end_line();
        }
        if (page_full(s)) page_break(s);
    }
    small_font();
    s.set_x(state.left_x);
    s.write_text(rule);
    s.end_line();
    if (page_full(s)) page_break(s);
    small_font();
    s.set_x(state.left_x);
    s.write_text((pv ? kPreviewBottomHeading : kBottomHeading) + users);
    s.end_line();
    if (page_full(s)) page_break(s);
    small_font();
    s.set_x(state.left_x);
    if (serves != 0) {
        auto f = [&](int i) { return figure(i, figures_->totals[static_cast<std::size_t>(i)] / serves, kTenTotal); };
        std::string text = std::string(pv ? "Totals Per Serving:    " : "Totals Per Serving:            ") + f(0) +
                           " " + f(1) + " " + f(2) + " " + f(3) + " " + f(4) + "  " + f(5) + " " + f(6) + " " +
                           f(7) + " " + f(8) + " " + f(9);
        // The page is checked again just before writing, so when the current page is full the
        // totals line starts a new page in the small font.
        if (page_full(s)) {
            page_break(s);
            small_font();
            s.set_x(state.left_x);
        }
        s.write_text(text);
    } else if (pv) {
        s.write_text("Totals Per Serving");
    }
    s.end_line();
    s.set_x(state.left_x);
    if (serves != 0)
        s.write_text("%Fat:     " + percent_fat());
    else if (pv)
        s.write_text("%Fat");
    s.end_line();
}

void RecipePrinter::print_nutrition(PrintSurface& s) {
    // Without a nutrition source, every layout is treated as option 0, which shows no figures.
    const int option = nutrition ? s_.nutrition_print_option : 0;
    // A text-file target gets the plain-text block instead, closed by two 75-asterisk rules when
    // print_format is 0.
    if (text_) {
        if (option != 0) compute_nutrition();
        print_text_nutrition();
        if (s_.print_format == 0) {
            text_->line_at(2, std::string(75, '*'));
            text_->line_at(2, std::string(75, '*'));
        }
        return;
    }
    use_calorie_font(s);
    if (option != 0) compute_nutrition();
    // A scanned picture, outside preview, suppresses the nutrition blocks here and the separator
    // rules below.
    const bool scanned = pictures.scanned && names_picture && !state.preview;
    if (option != 0 && figures_ && !scanned) {
        // Option 3 itemises each ingredient with its figures and then prints the per-serving
        // summary. Option 4 prints the ten-column table, and option 1 prints only the summary.
        if (option == 3) {
            s.end_line();
            write_selected(s, nutrient_labels, kSummary);
            s.end_line();
            s.set_x(state.left_x);
            write_dashes_to_margin(s);
            s.end_line();
            if (servings() != 0) {
                const CurrentRecipe& r = *recipe_;
                const int count = std::clamp(r.ingredient_count, 0, kMaxIngredientLines);
                for (int b = 0; b < count; ++b) {
                    NutritionLine row;
                    if (b < static_cast<int>(figures_->lines.size()))
                        row = figures_->lines[static_cast<std::size_t>(b)];
                    std::string name = trim_trailing_spaces(row.key);
                    if (name.empty()) name = "????";
                    for (char& c : name) c = fold_case_cp1252(c);
                    name[0] = upper_case_cp1252(name[0]);
                    s.set_x(state.left_x);
                    if (!is_special_line(r.ingredients[static_cast<std::size_t>(b)]) && name != "????") {
                        s.write_text(name);
                        std::array<std::string, kNutrientCount> texts;
                        for (int i = 0; i < kNutrientCount; ++i)
                            texts[static_cast<std::size_t>(i)] =
                                trim_spaces(figure(i, row.values[static_cast<std::size_t>(i)], kIngredient));
                        write_selected(s, texts, kSummary);
                        s.end_line();
                    }
                    // Page fullness is checked for every ingredient line, including the skipped
                    // ones.
                    if (page_full(s)) page_break(s);
                    use_calorie_font(s);
                }
            }
            if (page_full(s)) page_break(s);
            print_nutrition_summary(s);
        } else if (option == 4) {
            print_detailed_10(s);
        }
        if (option == 1) print_nutrition_summary(s);
        // The ten-column table ends its own lines, so only the other options add a line end here.
        if (option != 4) s.end_line();
    }
    use_header_font(s);
    // The left margin is in inches; at 1440 twips to the inch, 0.75 in gives 1080 twips.
    state.left_x = round_half_even(s_.left_margin * 1440);
    state.separator_text = make_separator_line(s);
    // The two separator lines close the recipe only in format 0, and only when the scanned-picture
    // rule above does not apply.
    bool lines = s_.print_format == 0 && !(pictures.scanned && names_picture && !state.preview);
    s.set_x(state.left_x);
    if (lines) {
        s.write_text(state.separator_text);
        s.end_line();
    }
    s.set_x(state.left_x);
    if (lines) {
        s.write_text(state.separator_text);
        s.end_line();
    }
    s.end_line();
}

void RecipePrinter::print_text_nutrition() {
    TextFileWriter& t = *text_;
    const int option = nutrition ? s_.nutrition_print_option : 0;
    // Nothing is written when there are no figures or the option is 0.
    if (!figures_ || option == 0) return;
    auto cost = [this](double v) { return currency ? currency(v) : default_currency(v); };
    double serves = servings();
    if (option == 1) {
        if (serves == 0) return;
        auto f = [&](int i) { return figure(i, figures_->totals[static_cast<std::size_t>(i)] / serves, kIngredient); };
        // Option 1 is a single block with CRLF line ends. It holds a rule, the heading, and
        // per-serving calories, fat, cholesterol, sodium and cost, then the fat percentage
        // followed directly by the note, which begins with its own spaces.
        std::string text = "  " + std::string(65, '-') + "\r\n" + "  " + kTextHeading + "\r\n" +
                           "  Totals Per Serving:            " + f(0) + " " + f(1) + " " + f(2) + " " + f(3) +
                           "  " + cost(figures_->totals[9] / serves) + "\r\n" + "   %Fat: " + percent_fat() +
                           kTextNote;
        t.write(text);
        t.end_line();
        return;
    }
    // Detailed 5 Column; the other layouts become this one for a text file.
    const CurrentRecipe& r = *recipe_;
    t.end_line();
    t.line_at(2, kTextHeading);
    t.line_at(2, std::string(65, '-'));
    const int count = std::clamp(r.ingredient_count, 0, kMaxIngredientLines);
    // The name column is the left margin plus two, rounded half to even, while the figures always
    // start at column 33.
    const int name_column = static_cast<int>(round_half_even(s_.left_margin + 2));
    for (int b = 0; b < count; ++b) {
        if (is_special_line(r.ingredients[static_cast<std::size_t>(b)])) continue;
        NutritionLine row;
        if (b < static_cast<int>(figures_->lines.size())) row = figures_->lines[static_cast<std::size_t>(b)];
        std::string name = trim_spaces(row.key);
        // Only the first character keeps its case; the rest is case-folded.
        for (std::size_t i = 1; i < name.size(); ++i) name[i] = fold_case_cp1252(name[i]);
        auto f = [&](int i) { return figure(i, row.values[static_cast<std::size_t>(i)], kIngredient); };
        t.tab_to(name_column);
        t.write(name);
        t.tab_to(33);
        // Ingredient lines show calories, fat, cholesterol, sodium and the cost figure, while the
        // totals row formats cost with the currency formatter instead.
        t.write(f(0) + " " + f(1) + " " + f(2) + " " + f(3) + " " + f(9));
        t.end_line();
    }
    t.line_at(2, std::string(65, '-'));
    t.line_at(2, kTextHeading);
    if (serves != 0) {
        auto f = [&](int i) { return figure(i, figures_->totals[static_cast<std::size_t>(i)] / serves, kIngredient); };
        t.line_at(2, "Totals Per Serving:            " + f(0) + " " + f(1) + " " + f(2) + " " + f(3) + "  " +
                         cost(figures_->totals[9] / serves));
    }
    // The fat percentage line is left out when the calculation overflowed.
    if (!figures_->failed) t.line_at(2, "%Fat:  " + percent_fat() + kTextNote);
}

} // namespace sap
