#pragma once
// The search modes that work on the RecipeIndex alone: Category, Sub Category
// and Marked Recipes (All Recipes is in main_list.hpp), and the rules of the
// two chooser windows that pick a category or a sub-category.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"

namespace sap {

// --- the category chooser, catsubsel -------------------------------------
inline constexpr const char* kCategoryChooserCaption = "Select Categories for Search";
inline constexpr const char* kSubCategoryChooserCaption = "Enter SubCategory";
inline constexpr const char* kSubCategoryChooserHeading = "Active SubCategories Are:";

struct CategoryChoice {
    std::string category;             // stored form; empty when none is chosen
    std::string subcategory;          // likewise
    bool include_subcategory = false; // "Include Sub Category in Search"
    bool use_and = false;             // "And" rather than "Or"
};

// The status label of the chooser for its check box and Or/And choice.
const char* category_status_text(bool include_subcategory, bool use_and);

// The rows of a chooser list: alphabetical ignoring case.
std::vector<std::string> sorted_ignoring_case(std::vector<std::string> values);

// Type-ahead in a chooser list: the first row that begins with the typed text
// ignoring case; nothing for an empty text or when no row does.
std::optional<std::size_t> type_ahead(const std::vector<std::string>& rows, std::string_view typed);
// The row to scroll to the top after type-ahead selected `row`: four rows
// above it once it is below the fifth row, else no scrolling.
std::optional<std::size_t> type_ahead_top_row(std::size_t row);

// Whether a record (category C, sub-category S, trailing spaces removed)
// matches the choice. Comparisons are exact.
bool category_matches(const CategoryChoice& choice, std::string_view category, std::string_view subcategory);

// The live recipes that match the choice, as rows in list order.
std::vector<ListRow> category_rows(const Cookbook& book, const CategoryChoice& choice);

// OK of the category chooser. With no category chosen, all recipes are
// listed. Otherwise the matching live recipes are; when there are none the
// user is told and all recipes are listed. The caption shows the chosen
// category in both cases.
void list_category(Cookbook& book, MainList& list, const CategoryChoice& choice, Prompter& prompter);

// The Sub Category mode after its chooser closed: the live recipes whose
// sub-category is exactly `chosen`; with nothing chosen, all recipes.
void list_subcategory(Cookbook& book, MainList& list, const std::string& chosen);

// Marked Recipes. With no marked recipe the user is told, all recipes are
// listed and false is returned. Otherwise the marked live recipes are listed
// and marked_count becomes their number.
bool list_marked(Cookbook& book, MainList& list, Prompter& prompter);

} // namespace sap
