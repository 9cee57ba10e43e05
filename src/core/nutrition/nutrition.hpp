#pragma once
// The nutrition calculation: every ingredient line matched to a food of the
// quick ingredient file, its amount brought to ounces (or whole items), and
// the food's values multiplied by that quantity.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nutrition/quick_file.hpp"
#include "shell/prompter.hpp"
#include "store/records.hpp"

namespace sap {

class RecipeStore;

// The foods of one quick ingredient file, read once and searchable by name.
// Matching follows the file's two passes: a food whose name equals the line's
// key, else the first food in file order whose name occurs inside the key.
class FoodFile {
public:
    FoodFile() = default;
    explicit FoodFile(std::vector<QuickIngredientRecord> records);
    static FoodFile load(const std::string& path) { return FoodFile(read_quick_records(path)); }

    const std::vector<QuickIngredientRecord>& records() const { return records_; }
    // Index into records() of the food with exactly this name (the first in
    // file order when names repeat).
    std::optional<std::size_t> exact(std::string_view key) const;
    // Index of the first food in file order whose name occurs in the key.
    std::optional<std::size_t> contained(std::string_view key) const;

private:
    std::vector<QuickIngredientRecord> records_;
    std::unordered_map<std::string, std::size_t> first_by_name_;
    std::size_t longest_ = 0;
};

// Ounces per unit of a measure (the measure conversion table's Ounces row);
// a measure that is no known unit counts whole items (factor 1).
float measure_factor(std::string_view measure);

struct LineQuantity {
    bool has_key = false; // the line has a TAB
    std::string key;      // the description trimmed and upper-cased
    float ounces = 0;
};
// The key and quantity of one ingredient line (long or short form).
LineQuantity line_quantity(std::string_view line);

// The source line and header lines: left out of the report and its totals.
bool nutrition_hidden_line(std::string_view line);

struct NutritionRow {
    std::string key;
    float ounces = 0;
    bool matched = false;
    bool hidden = false;
    // Calories, cholesterol and sodium hold whole numbers; a negative value
    // is unknown.
    std::array<float, kNutrientCount> values{};
};

struct NutritionTable {
    std::array<NutritionRow, kMaxIngredientLines> rows;
    int count = 0;
    // Sum of the positive values of the rows shown.
    std::array<float, kNutrientCount> totals{};
};

enum class NutritionOutcome { Done, Failed };

// Fills the table from the lines (stored or displayed, short or long form),
// each quantity multiplied by `multiplier` (servings adjustment). Outside a
// print run a 16-bit overflow stops the calculation with its message through
// the prompter (Failed); during one it makes that line unknown.
NutritionOutcome compute_nutrition(const std::vector<std::string>& lines, float multiplier, const FoodFile& foods,
                                   bool print_run, Prompter& prompter, NutritionTable& table);

// The CurrentRecipe: its stored lines, scaled by the servings shown over the
// servings stored, so that the display form of an amount never changes a
// figure. A recipe that is not stored yet is taken as displayed. Servings of
// 0 leave the table as it was.
NutritionOutcome compute_recipe_nutrition(RecipeStore& store, const FoodFile& foods, bool print_run,
                                          Prompter& prompter, NutritionTable& table);
// The SecondRecipe, as shown.
NutritionOutcome compute_second_recipe_nutrition(RecipeStore& store, const FoodFile& foods, bool print_run,
                                                 Prompter& prompter, NutritionTable& table);

inline constexpr const char* kOverflowTitle = "OVERFLOW!";
inline constexpr const char* kOverflowText =
    "Food count value too large to calculate.  Try a smaller number of servings, or remove the ingredient "
    "causing the overflow (usually salt).";
inline constexpr const char* kZeroServingsTitle = "Cannot Execute Function";
inline constexpr const char* kZeroServingsText =
    "The Nutrition Calculator cannot function with a serving size of zero.  Edit the recipe and set the number "
    "of servings to a non zero value.";

} // namespace sap
