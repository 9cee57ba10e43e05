#pragma once
// Lines of text printed one under the other, as the nutrition report and the
// list of foods go to the printer.
#include <string>
#include <vector>

#include "printing/print_surface.hpp"

namespace sap {

// Writes each line at the left edge in the surface's current font, starting
// a new page when the next line would pass `page_height` (twips), and ends the
// document.
void print_plain_lines(PrintSurface& s, const std::vector<std::string>& lines, double page_height);

} // namespace sap
