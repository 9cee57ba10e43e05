#pragma once
// The recipe list: the recipes the main list shows, printed or written to a
// text file, in list order with their categories, or grouped under each
// category of the cookbook's category list.
#include <string>
#include <vector>

#include "printing/print_surface.hpp"
#include "shell/settings.hpp"

namespace sap {

class Cookbook;

inline constexpr const char* kAlphabetFile = "alphabet.txt";
inline constexpr const char* kCategoryListFile = "category.txt";

enum class ListOrder { Alphabetical, ByCategory };

// Writes alphabet.txt or category.txt in the cookbook's directory for the
// given records (in the main list's order); returns the path written.
std::string write_recipe_list_file(const Cookbook& book, const std::vector<int>& records, ListOrder order);

// Prints the list on the surface in the ingredient print font, with a page
// number at the foot of every page, and ends the document.
void print_recipe_list(PrintSurface& surface, const Cookbook& book, const std::vector<int>& records,
                       ListOrder order, const Settings& settings);

} // namespace sap
