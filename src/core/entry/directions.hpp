#pragma once
// The directions editor's decisions: its length limit and the date line.
#include <cstddef>
#include <string>
#include <string_view>

namespace sap {

// What the cookbook can hold of a recipe's directions, line ends (CR LF)
// counted as two characters each.
inline constexpr std::size_t kMaxDirectionsLength = 6000;
inline constexpr const char* kDirectionsFullText = "Sorry - Directions page is full.";
inline constexpr const char* kRecipeDatePrefix = "Recipe Date:";

// "Recipe Date: " and the date as month-day-year, "03-07-2003".
std::string recipe_date_line(int year, int month, int day);

struct DateInsert {
    enum class Result { Inserted, AlreadyDated, NoRoom } result = Result::Inserted;
    std::string text;       // the directions with the date line on top
    std::size_t caret = 0;  // right after the date
};
// Puts the date line (and CR LF) before the directions, unless they already
// begin with one or the result would not fit the limit.
DateInsert insert_recipe_date(std::string_view directions, int year, int month, int day);

} // namespace sap
