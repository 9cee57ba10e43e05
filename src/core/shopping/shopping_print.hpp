#pragma once
// The shopping list printed as a check list: each row with a blank for a
// coupon and one to tick when it is in the cart.
#include <string>
#include <vector>

#include "printing/print_surface.hpp"

namespace sap {

// A page is full once the print position reaches 9.4 inches from the top
// (1370 units to the inch, as every vertical measure of a print).
inline constexpr double kShoppingPageFull = 9.4 * 1370;

// Prints the rows (as listed) on the surface, one heading per page and the
// page number at each page's foot, and ends the document.
void print_shopping_list(PrintSurface& surface, const std::vector<std::string>& rows, bool totalling);

} // namespace sap
