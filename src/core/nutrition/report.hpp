#pragma once
// The nutrition report: the plain text of the nutrition window, one line per
// ingredient, the totals per serving, the share of calories from fat and a
// summary of a second recipe shown beside the first.
#include <optional>
#include <string>

#include "nutrition/nutrition.hpp"
#include "shell/settings.hpp"

namespace sap {

struct SecondSummary {
    std::string name;
    int serves = 0;
    NutritionTable table;
};

struct ReportOptions {
    bool disclaimer = true;
    std::string user1 = "User1"; // exactly as stored (5 characters)
    std::string user2 = "User2";
};
ReportOptions report_options(const Settings& s);

// The report for a table computed for `serves` servings (not 0); lines end
// with CR LF, the last one has none.
std::string nutrition_report(const NutritionTable& table, int serves, const ReportOptions& options,
                             const std::optional<SecondSummary>& second = std::nullopt);

// The share of calories from fat, "##0.00"; empty when there are no calories.
std::string fat_percent(const NutritionTable& table);

inline constexpr const char* kScannedRecipeReport = "Nutrition Data Not Available For Scanned Recipes.";

} // namespace sap
