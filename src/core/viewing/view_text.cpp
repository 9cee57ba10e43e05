#include "viewing/view_text.hpp"

#include "store/text.hpp"

#include <algorithm>

namespace sap {

namespace {

constexpr const char* kCrLf = "\r\n";

// The spell checker's word separators with the apostrophe added, so that
// "don't" does not become "Don'T".
constexpr std::string_view kWordSeparators = "'.-+, ?!:/\\|;()*_#[]<>{}$@%^&~`=";

bool separates(char c, bool tab_separates) {
    if (c == '\t') return tab_separates;
    return c == '\n' || c == '\r' || c == '"' || kWordSeparators.find(c) != std::string_view::npos;
}

// One walk of First Letter Capitals over `text`; `capital` carries over
// between calls. A TAB is a separator in directions, but in ingredient lines
// it ends a field, and the next field starts with a capital.
void capitalise(std::string& text, bool& capital, bool lines) {
    for (char& c : text) {
        if (!separates(c, !lines)) {
            c = capital ? upper_case_cp1252(c) : fold_case_cp1252(c);
            capital = false;
        }
        if (c == '.' || (lines && c == '\t')) capital = true;
    }
}

} // namespace

std::string clipboard_text(const CurrentRecipe& r, const std::string& directions_shown) {
    std::string out = "Recipe Name: " + pad_to(r.name, 40) + kCrLf;
    out += "Category: " + r.category + kCrLf;
    out += "Serves: " + r.serves + kCrLf + kCrLf;
    int count = std::clamp(r.ingredient_count, 0, static_cast<int>(r.ingredients.size()));
    for (int i = 0; i < count; ++i) out += r.ingredients[static_cast<std::size_t>(i)] + kCrLf;
    out += kCrLf;
    out += directions_shown;
    return out;
}

std::string strip_crlf(std::string_view directions) {
    std::string out(directions);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\r') continue;
        out[i] = ' ';
        // A CR at the very end has nothing after it; the text keeps its length.
        if (i + 1 < out.size()) out[++i] = ' ';
    }
    return out;
}

std::string first_letter_capitals_directions(std::string_view text) {
    std::string out(text);
    bool capital = true;
    capitalise(out, capital, false);
    return out;
}

std::vector<std::string> first_letter_capitals_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> out = lines;
    bool capital = true;
    for (std::string& line : out) {
        if (line.find("SOURCE") != std::string::npos || line.find("******") != std::string::npos) continue;
        capitalise(line, capital, true);
    }
    return out;
}

std::string all_capitals(std::string_view text) { return upper_case_cp1252(text); }

int step_index(int index, int count, bool forward) {
    if (count <= 0) return 0;
    int next = forward ? index + 1 : index - 1;
    if (forward) return next >= count || next < 0 ? 0 : next;
    return next < 0 || next >= count ? count - 1 : next;
}

std::string quick_edit_delete_question(const std::string& line) {
    return std::string("Delete the ingredient: ") + kCrLf + kCrLf + line + kCrLf;
}

} // namespace sap
