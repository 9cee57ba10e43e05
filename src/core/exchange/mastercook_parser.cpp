#include "exchange/mastercook_parser.hpp"

#include "store/text.hpp"

namespace sap {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_case_cp1252(a[i]) != upper_case_cp1252(b[i])) return false;
    return true;
}

// MasterCook spells measures out; the common long ones get the short forms
// the rest of the program knows, so that they fit the six characters of the
// measure field.
std::string short_measure(std::string_view m) {
    static constexpr struct {
        std::string_view word;
        std::string_view shortened;
    } kShort[] = {{"tablespoon", "tbsp"}, {"tablespoons", "tbsp"}, {"teaspoon", "tsp"},
                  {"teaspoons", "tsp"},   {"package", "Pack"},     {"packages", "Pack"}};
    for (const auto& s : kShort)
        if (same_ignoring_case(m, s.word)) return std::string(s.shortened);
    return std::string(m);
}

} // namespace

bool is_mastercook_start(std::string_view line) {
    std::size_t star = line.find_first_not_of(' ');
    if (star == std::string_view::npos || line[star] != '*') return false;
    std::size_t text = line.find_first_not_of(' ', star + 1);
    return text != std::string_view::npos && line.substr(text).starts_with("Exported from");
}

std::string mastercook_ingredient(std::string_view line) {
    std::string amount = trim_spaces(line_chars(line, 1, 8));
    // The measure column is twelve characters wide (the rule under the
    // headings shows it) and MasterCook aligns measures to either side of it.
    std::string field = trim_spaces(line_chars(line, 11, 22));
    std::string measure = foreign_measure(field, MeasureStyle::MasterCook, amount.empty());
    std::string description = trim_spaces(line_chars(line, 25, 74));
    if (measure.size() > 6) measure = short_measure(measure);
    if (measure.size() > 6) {
        // "14 oz can", "envelope": kept whole, in front of the description.
        description = measure + (description.empty() ? "" : " ") + description;
        measure.clear();
    }
    return ingredient_line(amount, measure, description);
}

void parse_mastercook(ImportLineReader& in, ImportedRecipe& r, ImportSink& sink) {
    std::string_view line = in.read();
    while (!in.at_end() && !is_mastercook_start(line)) line = in.read();
    while (!in.at_end()) {
        std::string name;
        if (!begin_recipe(in, r, true, name)) return;
        r.name = blank_controls(trim_leading_spaces(name));
        in.read();
        in.read();
        r.serves = serves_digits(line_chars(in.read(), 17, 19));
        // The two category columns are read whole: MasterCook starts the
        // second one in column 49 or 50 depending on its version, and its
        // names are often longer than twelve characters ("DIPS & SPREADS").
        std::string cats = upper_case_cp1252(in.read()) + "    ";
        r.category = blank_controls(trim_spaces(line_chars(cats, 17, 48)));
        r.subcategory = blank_controls(trim_spaces(line_chars(cats, 49, 80)));
        sink.categories_read(r.category, r.subcategory);

        // The next recipe's first line ends a recipe wherever it comes, so
        // that a recipe with a part missing never swallows the one after it.
        line = in.read();
        while (!in.at_end() && line.find("------------") == std::string::npos && !is_mastercook_start(line))
            line = in.read();
        if (!in.at_end() && !is_mastercook_start(line)) {
            line = in.read();
            // A line of blanks ends the table like an empty one.
            while (!in.at_end() && visible_length(line) > 3 && !is_mastercook_start(line)) {
                r.add_ingredient(mastercook_ingredient(line));
                line = in.read();
            }
            while (!in.at_end() && !is_mastercook_start(line)) {
                r.add_directions_line(trim_spaces(line) + " ");
                line = in.read();
            }
        }
        if (!sink.finish(r)) return;
    }
}

} // namespace sap
