#include "shopping/shopping_print.hpp"

#include "store/text.hpp"

#include <algorithm>

namespace sap {

namespace {

// Print columns count from 1 in the average character width of the font.
void at_column(PrintSurface& s, int column, std::string_view text) {
    s.set_x((column - 1) * s.average_char_width());
    s.write_text(text);
}

void heading(PrintSurface& s) {
    s.set_font({"Courier New", 20, true, false, false});
    at_column(s, 18, "Shopping List");
    s.end_line();
    s.set_font({"Courier New", 12, false, false, false});
    s.end_line();
    s.end_line();
    at_column(s, 5, "Ingredient");
    at_column(s, 58, "Coupon");
    at_column(s, 68, "In Cart");
    s.end_line();
    at_column(s, 5, std::string(70, '-'));
    s.end_line();
    s.end_line();
}

void footer(PrintSurface& s) {
    s.end_line();
    s.end_line();
    at_column(s, 37, "Page " + std::to_string(s.page_count()));
    s.end_line();
}

// A TAB would print as a box; the columns of a totalled row are kept apart
// by a space instead.
std::string printable(std::string_view row, bool totalling) {
    std::string text = trim_spaces(row);
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (!totalling && text.size() < 53) text.append(53 - text.size(), '.');
    return text;
}

} // namespace

void print_shopping_list(PrintSurface& surface, const std::vector<std::string>& rows, bool totalling) {
    surface.set_x(0);
    surface.set_y(0);
    heading(surface);
    for (const std::string& row : rows) {
        if (surface.get_y() >= kShoppingPageFull) {
            footer(surface);
            surface.new_page();
            heading(surface);
        }
        at_column(surface, 5, printable(row, totalling));
        at_column(surface, 58, "_____");
        at_column(surface, 68, "_____");
        surface.end_line();
    }
    surface.set_y(kShoppingPageFull);
    footer(surface);
    surface.end_document();
}

} // namespace sap
