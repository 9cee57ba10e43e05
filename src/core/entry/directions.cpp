/*
 * Builds the "Recipe Date: MM-DD-YYYY" line. It puts that line, with CR LF, on top of directions
 * that do not already start with it, as long as the result fits in 6000 characters.
 */
#include "entry/directions.hpp"

#include <cstdio>

namespace sap {

std::string recipe_date_line(int year, int month, int day) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", month % 100, day % 100, year % 10000);
    return std::string(kRecipeDatePrefix) + " " + date;
}

DateInsert insert_recipe_date(std::string_view directions, int year, int month, int day) {
    DateInsert out;
    if (directions.substr(0, std::string_view(kRecipeDatePrefix).size()) == kRecipeDatePrefix) {
        out.result = DateInsert::Result::AlreadyDated;
        out.text = std::string(directions);
        return out;
    }
    const std::string line = recipe_date_line(year, month, day);
    // "Recipe Date: 03-07-2003" is 23 characters, so with CR LF the directions may hold at most
    // 5975.
    if (line.size() + 2 + directions.size() > kMaxDirectionsLength) {
        out.result = DateInsert::Result::NoRoom;
        out.text = std::string(directions);
        return out;
    }
    out.text = line + "\r\n" + std::string(directions);
    out.caret = line.size();
    return out;
}

} // namespace sap
