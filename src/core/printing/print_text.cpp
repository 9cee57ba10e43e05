// The plain-text form of a printed recipe, written to recipe.txt.
#include <algorithm>

#include "printing/print_engine.hpp"
#include "printing/number_format.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace sap {

namespace {
const std::string kStars(75, '*');
}

void RecipePrinter::print_text_header() {
    TextFileWriter& t = *text_;
    const CurrentRecipe& r = *recipe_;
    // The two star rows and the blank line frame the header only in print format 0. The other
    // formats start straight with the title, and the closing star row at the end is left out as
    // well.
    if (s_.print_format == 0) {
        t.line_at(2, kStars);
        t.line_at(2, kStars);
        t.end_line();
    }
    if (!s_.print_header_title.empty()) t.line_at(2, s_.print_header_title);
    std::string sub = trim_spaces(r.subcategory);
    // If a title was written, its line is already ended, so the sub-category in parentheses goes
    // on the next line at column 42. With no sub-category, end_line gives a blank line instead.
    if (!sub.empty())
        t.line_at(42, "(" + sub + ")");
    else
        t.end_line();
    t.tab_to(2);
    // The category and serves columns are reached with tab_to. Whenever the text already written
    // passes a column, tab_to ends the line first, so an overlong name pushes the category onto a
    // new line at column 42.
    t.write(pad_to(r.name, 40));
    t.tab_to(42);
    t.write(trim_spaces(r.category));
    t.tab_to(65);
    t.write("Serves: " + servings_item(r.serves));
    t.end_line();
    t.end_line();
    if (s_.print_format == 0) t.line_at(2, kStars);
}

void RecipePrinter::print_text_ingredients() {
    TextFileWriter& t = *text_;
    const CurrentRecipe& r = *recipe_;
    t.end_line();
    if (s_.print_format == 0) {
        t.line_at(2, "Ingredients:");
        t.end_line();
    }
    // The clamp keeps the loop inside the ingredient array even if the stored count is negative or
    // larger than kMaxIngredientLines.
    const int count = std::clamp(r.ingredient_count, 0, kMaxIngredientLines);
    for (int b = 0; b < count; ++b) {
        std::string_view line = r.ingredients[static_cast<std::size_t>(b)];
        // The whole description goes to the file (at least the 30 columns the
        // layout reserves): a text file has no margin to cut at.
        auto t1 = line.find('\t');
        std::string amount, measure, description;
        // Without a tab the whole line is taken as the description, and the amount and measure
        // columns stay blank, eight spaces each.
        if (t1 == std::string_view::npos) {
            amount = std::string(8, ' ');
            measure = std::string(8, ' ');
            description = trim_trailing_spaces(line);
        } else {
            auto t2 = line.find('\t', t1 + 1);
            // For example, "2\tcups\tflour" gives "2" padded to 8 columns, "cups" padded to 8, and
            // "flour" padded to 30. Each pair of fields is joined by three spaces.
            amount = pad_to(line.substr(0, t1), 8);
            measure = pad_to(line.substr(t1 + 1, t2 == std::string_view::npos ? line.npos : t2 - t1 - 1), 8);
            // With only one tab, the measure takes the rest of the line and the description stays
            // empty until the padding below.
            if (t2 != std::string_view::npos) description = trim_trailing_spaces(line.substr(t2 + 1));
        }
        if (description.size() < 30) description.resize(30, ' ');
        t.line_at(2, amount + "   " + measure + "   " + description);
    }
    t.end_line();
    if (s_.print_format == 0) t.line_at(2, kStars);
}

void RecipePrinter::print_text_directions() {
    TextFileWriter& t = *text_;
    std::string text = recipe_->directions;
    // With strip_crlf set to 1, CRs are dropped and LFs become spaces. The directions then form
    // one paragraph that is wrapped only by the 80-column rule below.
    if (s_.strip_crlf == 1) {
        std::string out;
        for (char c : text)
            if (c != '\r') out += c == '\n' ? ' ' : c;
        text = out;
    }
    text = trim_trailing_spaces(text);
    if (s_.print_format == 0) {
        t.end_line();
        t.line_at(2, "Directions:");
        t.end_line();
    }
    std::size_t s = 0;
    while (s < text.size()) {
        std::string chunk = text.substr(s, 80);
        std::size_t skip = 0;
        auto brk = chunk.find_first_of("\r\n");
        if (brk != std::string::npos) {
            // A paragraph end: CR LF, or a lone CR or LF, which must neither
            // land inside the written line nor take a character with it.
            skip = (chunk[brk] == '\r' && s + brk + 1 < text.size() && text[s + brk + 1] == '\n') ? 2 : 1;
            chunk.resize(brk);
        } else if (chunk.size() == 80 && chunk.find(' ') != std::string::npos) {
            while (!chunk.empty()) {
                char c = chunk.back();
                if (c == ' ' || c == '.' || c == ':' || c == ',') break;
                chunk.pop_back();
            }
        }
        t.line_at(2, chunk);
        // The next chunk starts after the written text and any skipped line-break characters. A
        // break at the very start writes an empty line but still moves forward by one or two
        // characters.
        s += chunk.size() + skip;
    }
}

} // namespace sap
