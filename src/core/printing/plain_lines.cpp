#include "printing/plain_lines.hpp"

namespace sap {

void print_plain_lines(PrintSurface& s, const std::vector<std::string>& lines, double page_height) {
    s.set_x(0);
    s.set_y(0);
    for (const std::string& line : lines) {
        // A page always takes at least one line, however small it is.
        if (s.get_y() > 0 && s.get_y() + s.line_height() > page_height) s.new_page();
        s.set_x(0);
        if (!line.empty()) s.write_text(line);
        s.end_line();
    }
    s.end_document();
}

} // namespace sap
