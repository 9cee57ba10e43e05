/*
 * Builds the plain text of the nutrition report from a NutritionTable. The text holds an optional
 * disclaimer, a heading naming the two user nutrients, one line per visible ingredient, the totals
 * per serving and the fat share, and optionally a second recipe's summary per serving.
 * report_options turns Settings into the ReportOptions the report reads. Every figure is formatted
 * with a fixed pattern and then passed to figure_column. Lines are collected first and joined at
 * the end.
 */
#include "nutrition/report.hpp"

#include "amounts/amount.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Put above the heading only when ReportOptions::disclaimer is set; each empty string becomes a
// blank line.
constexpr const char* kDisclaimer[] = {
    "*** DISCLAIMER ***",
    "Because the contents of the QUICKING file (food",
    "counts) are under control of the user, the author",
    "cannot be held responsible in any way for the weight",
    "gain, loss, or health problems encountered by the user.",
    "",
    "If you do not agree to this disclaimer, do not use the",
    "calorie function.  It can be disabled by erasing the file",
    "QUICKING.NTR.  This will also disable the quick",
    "ingredient entry feature.",
    "",
    "Once erased, the quicking.NTR file is gone forever, as",
    "the program cannot create a new one.",
    "",
    "If you agree to this disclaimer, you can disable it in the ",
    "Program Defaults option.  Scroll this window for the Calorie Counts.",
    "",
};

// Formats by the pattern first, then passes the text through figure_column, so every figure gets
// the same column treatment.
std::string figure(double v, const char* pattern) { return figure_column(format_pattern(v, pattern)); }

std::string heading(const ReportOptions& o) {
    // The user nutrient names go in as stored, so names of another length shift the Cost heading.
    return std::string(34, ' ') + "Cal    Fat   Chol    Sod   Prot    Carb  Fiber   " + o.user1 + "  " + o.user2 +
           "  Cost";
}

// The ten figures of a line, `cost_pattern` for the last one.
std::string figures(const std::array<double, kNutrientCount>& v, bool blank_before_cost, const char* cost_pattern) {
    std::string s;
    s += " " + figure(v[0], "####0");
    s += " " + figure(v[1], "##0.0");
    s += " " + figure(v[2], "####0");
    s += " " + figure(v[3], "####0");
    s += " " + figure(v[4], "##0.0");
    // Carbohydrate gets two blanks before it; every other figure gets one.
    s += "  " + figure(v[5], "##0.0");
    s += " " + figure(v[6], "##0.0");
    s += " " + figure(v[7], "##0.0");
    s += " " + figure(v[8], "##0.0");
    // Ingredient lines pass false with "#0.000"; the totals line passes true with "###.000".
    s += (blank_before_cost ? " " : "") + figure(v[9], cost_pattern);
    return s;
}

std::array<double, kNutrientCount> per_serving(const NutritionTable& t, int serves) {
    std::array<double, kNutrientCount> v{};
    // Divides in float, as the totals are kept, and widens only the quotient: 600 calories over 4
    // servings gives 150. serves must not be 0.
    for (std::size_t n = 0; n < v.size(); ++n) v[n] = static_cast<double>(t.totals[n] / static_cast<float>(serves));
    return v;
}

} // namespace

ReportOptions report_options(const Settings& s) {
    ReportOptions o;
    // Only the exact value 1 hides the disclaimer; 0 or any other value keeps it.
    o.disclaimer = s.disable_cal_disclaimer != 1;
    o.user1 = s.user_nutrient_1_name;
    o.user2 = s.user_nutrient_2_name;
    return o;
}

std::string fat_percent(const NutritionTable& t) {
    const float cal = t.totals[0];
    // With no calories there is no share to take, so the result is empty rather than a division by
    // zero.
    if (cal == 0) return {};
    // Fat grams times 9 gives the calories from fat, taken as a share of all calories: 10 g of fat
    // in 300 calories gives 90 / 300 × 100 = 30.
    return format_pattern(static_cast<double>(t.totals[1] * 9.0F / cal * 100.0F), "##0.00");
}

std::string nutrition_report(const NutritionTable& t, int serves, const ReportOptions& o,
                             const std::optional<SecondSummary>& second) {
    std::vector<std::string> lines;
    if (o.disclaimer)
        for (const char* l : kDisclaimer) lines.emplace_back(l);
    const std::string rule(100, '-');
    lines.push_back(heading(o));
    lines.push_back(rule);
    // Only the first t.count rows are listed, and hidden ones are passed over.
    for (int i = 0; i < t.count; ++i) {
        const NutritionRow& row = t.rows[static_cast<std::size_t>(i)];
        if (row.hidden) continue;
        std::array<double, kNutrientCount> v{};
        for (std::size_t n = 0; n < v.size(); ++n) v[n] = static_cast<double>(row.values[n]);
        // The key is padded to 30 columns, then the ten figures follow.
        lines.push_back(pad_to(row.key, 30) + figures(v, false, "#0.000"));
    }
    lines.push_back(rule);
    lines.push_back(heading(o));
    lines.push_back("Totals Per Serving:            " + figures(per_serving(t, serves), true, "###.000"));
    lines.emplace_back();
    lines.push_back("%Fat:     " + fat_percent(t));
    if (second) {
        lines.emplace_back();
        lines.push_back("Food Count Summary from Recipe 2: " + second->name);
        lines.emplace_back();
        // A second recipe stored with 0 servings is divided by 1, so its whole totals are shown.
        const int s = second->serves == 0 ? 1 : second->serves;
        const auto v = per_serving(second->table, s);
        // The labels follow the Nutrient order, so items[n] pairs with v[n]. The user labels take
        // the stored names.
        const std::pair<std::string, const char*> items[] = {
            {"Calories: ", "####0"}, {"Fat:      ", "###.0"}, {"Chol:     ", "####0"},
            {"Sodium:   ", "####0"}, {"Prot:     ", "###.0"}, {"Carb:     ", "###.0"},
            {"Fiber:    ", "###.0"}, {o.user1 + ":    ", "###.0"}, {o.user2 + ":    ", "###.0"},
            {"Cost:     ", "###.000"},
        };
        for (std::size_t n = 0; n < kNutrientCount; ++n) lines.push_back(items[n].first + figure(v[n], items[n].second));
        lines.push_back("%Fat:     " + fat_percent(second->table));
    }
    std::string out;
    // CR LF goes only between lines, so the text ends without a line end.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

} // namespace sap
