/*
 * Works out a nutrition table for a recipe's ingredient lines from a quick ingredient file.
 * FoodFile indexes the foods by name once, and line_quantity turns each line into an upper-cased
 * key and a quantity in ounces or whole items. compute_nutrition looks up each key, first as an
 * exact name and then as a name inside the key, and multiplies the food's values by the quantity.
 * It then marks unmatched rows unknown and sums the positive values into totals. The two recipe
 * entry points only choose the lines and a servings multiplier before calling compute_nutrition.
 */
#include "nutrition/nutrition.hpp"

#include "amounts/amount.hpp"
#include "amounts/conversion.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

#include <cmath>

namespace sap {

FoodFile::FoodFile(std::vector<QuickIngredientRecord> records) : records_(std::move(records)) {
    first_by_name_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // A blank name would be found inside every key; it matches nothing.
        if (records_[i].name.empty()) continue;
        // emplace leaves an existing entry alone, so a repeated name keeps the index of its first
        // record and exact() returns the earliest food.
        first_by_name_.emplace(records_[i].name, i);
        // longest_ bounds the substring lengths that contained() has to try; no name is longer
        // than this, so a longer piece can never match.
        longest_ = std::max(longest_, records_[i].name.size());
    }
}

std::optional<std::size_t> FoodFile::exact(std::string_view key) const {
    auto it = first_by_name_.find(std::string(key));
    if (it == first_by_name_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> FoodFile::contained(std::string_view key) const {
    // Every piece of the key that is some food's name; the earliest food wins.
    std::optional<std::size_t> best;
    std::string piece;
    piece.reserve(longest_);
    // Tries every substring of the key up to longest_ characters. For key "APPLE PIE", with "PIE"
    // at index 5 and "APPLE" at index 2, both are found and 2 wins because the smallest index is
    // kept.
    for (std::size_t start = 0; start < key.size(); ++start) {
        const std::size_t most = std::min(longest_, key.size() - start);
        for (std::size_t len = 1; len <= most; ++len) {
            piece.assign(key.data() + start, len);
            auto it = first_by_name_.find(piece);
            if (it != first_by_name_.end() && (!best || it->second < *best)) best = it->second;
        }
    }
    return best;
}

float measure_factor(std::string_view measure) {
    auto unit = unit_of_measure_word(measure);
    // The factor is the conversion from the measure's unit to Unit::Ounces, so the quantity below
    // comes out in ounces.
    return unit ? conversion_factor(*unit, Unit::Ounces) : 1.0F;
}

LineQuantity line_quantity(std::string_view line) {
    LineQuantity q;
    const std::string long_form = to_long_form(line);
    const std::string_view l(long_form);
    // A line without a TAB has no key (has_key stays false) and a quantity of 0.
    const std::size_t first = l.find('\t');
    if (first == std::string_view::npos) return q;
    q.has_key = true;
    const std::size_t second = l.find('\t', first + 1);
    const std::string_view amount = l.substr(0, first);
    // With only one TAB the rest of the line is the measure and the description is empty, which
    // gives an empty key that compute_nutrition skips.
    const std::string_view measure =
        second == std::string_view::npos ? l.substr(first + 1) : l.substr(first + 1, second - first - 1);
    const std::string_view description = second == std::string_view::npos ? std::string_view() : l.substr(second + 1);
    q.key = upper_case_cp1252(trim_spaces(description));
    const float f = measure_factor(measure);
    // A decimal amount is read as a plain leading number times the factor; "1.5" with no known
    // unit gives 1.5 items.
    if (amount.find('.') != std::string_view::npos) {
        q.ounces = static_cast<float>(leading_number(amount)) * f;
    } else {
        const std::string trimmed = trim_spaces(amount);
        if (trimmed.empty()) return q;
        // Any other amount goes through read_amount with the factor, and the quantity is its
        // numerator over its denominator. An unreadable amount or a zero denominator leaves ounces
        // at 0.
        auto value = read_amount(trimmed, f);
        if (value && value->value_denominator != 0) q.ounces = value->value_numerator / value->value_denominator;
    }
    return q;
}

bool nutrition_hidden_line(std::string_view line) {
    // The match is case-sensitive, and it may fall anywhere in the line.
    return line.find("SOURCE") != std::string_view::npos || line.find("*****") != std::string_view::npos;
}

namespace {

void set_unknown(NutritionRow& row) { row.values.fill(-1.0F); }

// False on a 16-bit overflow of a whole-number value.
bool multiply(NutritionRow& row, const QuickIngredientRecord& food) {
    for (int n = 0; n < kNutrientCount; ++n) {
        const float per = food.values[static_cast<std::size_t>(n)];
        float& out = row.values[static_cast<std::size_t>(n)];
        // However small the quantity, an unknown value stays unknown.
        if (per < 0) {
            out = -1.0F;
            continue;
        }
        // The food's value per ounce or item is scaled by the row's quantity, which already
        // includes the servings multiplier.
        const float product = row.ounces * per;
        if (nutrient_is_integer(n)) {
            const double rounded = round_half_even(static_cast<double>(product));
            // Only whole-number nutrients are checked, after half-even rounding. 2.5 becomes 2 and
            // is kept, while 40000 fails the row.
            if (!std::isfinite(rounded) || rounded > 32767.0) return false;
            out = static_cast<float>(rounded);
        } else {
            out = product;
        }
    }
    return true;
}

} // namespace

NutritionOutcome compute_nutrition(const std::vector<std::string>& lines, float multiplier, const FoodFile& foods,
                                   bool print_run, Prompter& prompter, NutritionTable& table) {
    // Every row is reset, including those past count, so nothing from an earlier calculation
    // survives.
    for (NutritionRow& row : table.rows) row = NutritionRow{};
    table.totals.fill(0.0F);
    // Lines beyond the table's capacity are dropped.
    table.count = static_cast<int>(std::min(lines.size(), table.rows.size()));
    for (int i = 0; i < table.count; ++i) {
        NutritionRow& row = table.rows[static_cast<std::size_t>(i)];
        const std::string& line = lines[static_cast<std::size_t>(i)];
        row.hidden = nutrition_hidden_line(line);
        if (row.hidden) continue;
        LineQuantity q = line_quantity(line);
        row.key = q.key;
        // The key and quantity are stored even when no food matches, so an unmatched line still
        // shows what was read.
        row.ounces = q.ounces * multiplier;
        if (!q.has_key || q.key.empty()) continue;
        auto found = foods.exact(q.key);
        if (!found) found = foods.contained(q.key);
        if (!found) continue;
        row.matched = true;
        if (!multiply(row, foods.records()[*found])) {
            if (!print_run) {
                Message m{kOverflowTitle, kOverflowText, Icon::Error, Buttons::Ok};
                m.beep = true;
                prompter.ask(m);
                // Returns before the totals are summed, so the table stays partly filled and its
                // totals stay zero.
                return NutritionOutcome::Failed;
            }
            // During a print run the row stays matched, but all of its values become unknown.
            set_unknown(row);
        }
    }
    for (NutritionRow& row : table.rows)
        if (!row.matched) set_unknown(row);
    for (int i = 0; i < table.count; ++i) {
        const NutritionRow& row = table.rows[static_cast<std::size_t>(i)];
        if (row.hidden) continue;
        for (int n = 0; n < kNutrientCount; ++n)
            if (row.values[static_cast<std::size_t>(n)] > 0)
                table.totals[static_cast<std::size_t>(n)] += row.values[static_cast<std::size_t>(n)];
    }
    return NutritionOutcome::Done;
}

NutritionOutcome compute_recipe_nutrition(RecipeStore& store, const FoodFile& foods, bool print_run,
                                          Prompter& prompter, NutritionTable& table) {
    const CurrentRecipe& cur = store.current;
    const int shown_serves = stored_servings(cur.serves);
    // Returns before compute_nutrition, so the table keeps its previous contents.
    if (shown_serves == 0) return NutritionOutcome::Done;
    std::vector<std::string> lines;
    float multiplier = 1.0F;
    const int r = cur.current_record;
    if (r >= 1 && store.book().has_record(r)) {
        lines = store.stored_lines(r);
        const int stored_serves = store.book().record(r).serves;
        if (stored_serves > 0 && stored_serves != shown_serves)
            multiplier = static_cast<float>(shown_serves) / static_cast<float>(stored_serves);
    } else {
        // Only the first ingredient_count displayed lines are used, and they are taken as they
        // are, without scaling.
        lines.assign(cur.ingredients.begin(), cur.ingredients.begin() + cur.ingredient_count);
    }
    return compute_nutrition(lines, multiplier, foods, print_run, prompter, table);
}

NutritionOutcome compute_second_recipe_nutrition(RecipeStore& store, const FoodFile& foods, bool print_run,
                                                 Prompter& prompter, NutritionTable& table) {
    const SecondRecipe& sec = store.second;
    std::vector<std::string> lines(sec.ingredients.begin(), sec.ingredients.begin() + sec.ingredient_count);
    return compute_nutrition(lines, 1.0F, foods, print_run, prompter, table);
}

} // namespace sap
