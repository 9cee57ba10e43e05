/*
 * Reads Recipe Box text exports. parse_recipe_box takes each block from begin_recipe and pulls the
 * name, servings and category from fixed columns of the following lines. It then collects
 * ingredient lines up to "Preparation:" and direction lines up to a line starting with an
 * underscore, handing each recipe to the sink. recipe_box_serves and recipe_box_ingredient turn
 * the raw fields into the stored forms.
 */
#include "exchange/recipebox_parser.hpp"

#include "store/text.hpp"

namespace sap {

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::string recipe_box_serves(std::string_view f) {
    // A field not starting with a digit gives "1". When the second character is a space or a
    // slash, only the first digit is kept, so "4 " gives "4" and "1/2" gives "1".
    if (f.empty() || !digit(f[0])) return "1";
    if (f.size() >= 2 && (f[1] == ' ' || f[1] == '/')) return std::string(f.substr(0, 1));
    return std::string(f);
}

std::string recipe_box_ingredient(std::string_view raw) {
    std::string line = blank_controls(trim_spaces(raw));
    if (!line.empty() && digit(line[0])) {
        // The amount ends at the first space before something other than a
        // digit (so 1 1/2 stays whole), the measure at the next space.
        std::size_t a = 0;
        while ((a = line.find(' ', a)) != std::string::npos && a + 1 < line.size() && digit(line[a + 1])) ++a;
        // The search above skips each space followed by a digit. For "1 1/2 cups flour" it passes
        // the space before "1/2" and stops before "cups", giving amount "1 1/2", measure "cups"
        // and description "flour".
        if (a == std::string::npos || a + 1 >= line.size()) return ingredient_line(line, "", ""); // a number alone
        std::string amount = line.substr(0, a);
        std::string rest = trim_leading_spaces(std::string_view(line).substr(a + 1));
        std::size_t m = rest.find(' ');
        if (m == std::string::npos) return ingredient_line(amount, "", rest); // "2 eggs": no measure
        return ingredient_line(amount, rest.substr(0, m), trim_leading_spaces(std::string_view(rest).substr(m + 1)));
    }
    // A line without a leading digit that ends in a colon, such as "For the topping:", becomes a
    // heading line.
    if (!line.empty() && line.back() == ':') return header_line(line);
    return ingredient_line("", "", line);
}

void parse_recipe_box(ImportLineReader& in, ImportedRecipe& r, ImportSink& sink) {
    while (!in.at_end()) {
        std::string name;
        if (!begin_recipe(in, r, false, name)) return;
        r.name = blank_controls(line_chars(name, 16, 55));
        in.read();
        r.serves = recipe_box_serves(line_chars(in.read(), 16, 18));
        r.category = blank_controls(upper_case_cp1252(trim_spaces(line_chars(in.read(), 16, 40))));
        sink.categories_read(r.category, "");
        std::string_view second = in.read();
        // When the category line is blank, columns 16 to 40 of the next line are used instead; the
        // sink only hears of the first line.
        if (r.category.empty()) r.category = blank_controls(upper_case_cp1252(line_chars(second, 16, 40)));
        for (int k = 0; k < 3; ++k) in.read();

        std::string_view line = in.read();
        while (!in.at_end() && line_chars(line, 3, 14) != "Preparation:") {
            if (!is_blank(line)) r.add_ingredient(recipe_box_ingredient(line));
            line = in.read();
        }
        in.read();
        line = in.read();
        while (!in.at_end() && !line.starts_with("_")) {
            // Each line is trimmed and followed by a space, so the directions come out as one
            // paragraph.
            r.add_directions_text(trim_spaces(line) + " ");
            line = in.read();
        }
        if (!sink.finish(r)) return;
    }
}

} // namespace sap
