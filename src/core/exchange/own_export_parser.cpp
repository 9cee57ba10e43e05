#include "exchange/own_export_parser.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

namespace {

bool is_separator(std::string_view line) { return line.starts_with("KBX"); }

// Comma-separated lines are accepted: the first comma among the first 24
// characters ends the amount, the next one the measure.
void commas_to_tabs(std::string& line) {
    for (int k = 0; k < 2; ++k) {
        std::size_t comma = line.find(',');
        if (comma == std::string::npos || comma >= 24) return;
        line[comma] = '\t';
    }
}

} // namespace

void parse_own_export(ImportLineReader& in, ImportedRecipe& r, ImportSink& sink) {
    std::string line(in.read());
    while (!in.at_end() && !is_separator(line)) line = in.read();
    while (!in.at_end()) {
        std::string name;
        if (!begin_recipe(in, r, false, name)) return;
        r.name = blank_controls(line_chars(name, 1, 40));
        CategoryPair cats = split_category_line(upper_case_cp1252(in.read()) + " ", 1);
        r.category = blank_controls(cats.category);
        r.subcategory = blank_controls(cats.subcategory);
        sink.categories_read(r.category, r.subcategory);
        r.serves = blank_controls(line_chars(in.read(), 1, 3));
        in.read();

        // A line with a TAB is an ingredient line however short it is ("2",
        // TAB, TAB is a whole line); otherwise the empty line ends the list.
        line = in.read();
        while (!in.at_end() && (line.size() > 3 || line.find('\t') != std::string::npos)) {
            if (is_blank(line)) line = "\t \t";
            else if (line.find('\t') == std::string::npos) commas_to_tabs(line);
            if (std::count(line.begin(), line.end(), '\t') != 2) {
                sink.not_delimited(line);
                return;
            }
            r.add_ingredient(blank_controls(trim_leading_spaces(line), "\t"));
            line = in.read();
        }

        // The block ends at "+++" followed by the next block or the end of the
        // file, blank lines between not counting: directions may hold a line
        // "+++" of their own.
        line = in.read();
        while (!in.at_end()) {
            if (line == "+++") {
                std::string_view next = in.peek_past_blank();
                if (next == kImportEof || is_separator(next)) break;
            }
            r.add_directions_line(line);
            line = in.read();
        }
        if (!sink.finish(r)) return;
        line = in.read();
        while (!in.at_end() && !is_separator(line)) line = in.read();
    }
}

} // namespace sap
