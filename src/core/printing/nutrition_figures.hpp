#pragma once
// What the nutrition blocks of a printed recipe need from the nutrition
// calculation, as plain data: per ingredient line the food it matched and its
// ten values, and the ten sums for the whole recipe. The printer asks for it
// through a NutritionSource, so it does not depend on how the figures are
// computed.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nutrition/quick_file.hpp"

namespace sap {

struct CurrentRecipe;

// The ten values in the food file's order (calories, fat, cholesterol,
// sodium, protein, carbohydrate, fiber, user 1, user 2, cost); a negative
// value is unknown.
using NutrientValues = std::array<double, kNutrientCount>;

struct NutritionLine {
    std::string key; // the line's description as looked up, blank when it has none
    NutrientValues values{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct NutritionFigures {
    // One entry per ingredient line, lines[0] for line 1; missing entries
    // count as lines without a match.
    std::vector<NutritionLine> lines;
    NutrientValues totals{}; // sums over the recipe (not per serving)
    bool failed = false;     // the calculation overflowed
};

// Computes the figures of a recipe; empty when there is nothing to compute
// from (no food values file).
using NutritionSource = std::function<std::optional<NutritionFigures>(const CurrentRecipe&)>;

} // namespace sap
