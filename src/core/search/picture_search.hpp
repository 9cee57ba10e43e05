#pragma once
// Finding recipes by their picture and media attachments, and the list of
// those attachments the attributes dialog shows and prints.
#include <string>
#include <vector>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"

namespace sap {

enum class PictureFind {
    Scanned = 1,      // a picture marked scanned
    Pictures = 2,     // a picture not marked scanned
    AnyPicture = 3,   // any picture
    Media = 4,        // a media clip
    Everything = 5,   // clips first, then any picture (a recipe with both is listed twice)
};

inline constexpr const char* kNoPictureMatches = "No matching recipes were found.";
inline constexpr const char* kAttributeLegend =
    "T = Thumbnail    S = Scanned    D = Directions Picture     L = Last Page Picture";
inline constexpr const char* kAttributePrintLegend =
    "T = Thumbnail    D=Directions Picture    S=Scanned Recipe    L=Last Page Picture";
inline constexpr const char* kNoAttributesText = "There are no recipes with pictures attached.";

// Fills the list with the matching recipes without changing its search mode.
// With none the user is told, all recipes are listed and false is returned.
bool find_by_picture_attributes(Cookbook& book, MainList& list, PictureFind mode, Prompter& prompter);

// One line per picture and per clip of every recipe, sorted ignoring case.
std::vector<std::string> picture_attribute_lines(const Cookbook& book);

// The printed attribute list: pages of 60 lines, each opening with an empty
// line, the legend and a rule of 80 "-".
std::vector<std::vector<std::string>> attribute_print_pages(const std::vector<std::string>& lines);

} // namespace sap
