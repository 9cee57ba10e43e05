#include "exchange/export_block.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

const std::string& export_separator() {
    static const std::string line = "KBX" + std::string(74, '-');
    return line;
}

namespace {

// Appends the text trimmed, with every space inside it turned into a dash.
void append_dashed(std::string& out, std::string_view text) {
    for (char c : spaces_trimmed(text)) out += c == ' ' ? '-' : c;
}

} // namespace

std::string export_category_line(const std::string& category, const std::string& subcategory) {
    std::string out;
    append_dashed(out, category);
    out += ' ';
    append_dashed(out, subcategory);
    return out;
}

void append_export_block(const CurrentRecipe& recipe, std::string& out) {
    constexpr std::string_view eol = "\r\n";
    out += export_separator();
    out += eol;
    out += eol;
    const std::size_t name = std::min<std::size_t>(recipe.name.size(), 40);
    out.append(recipe.name, 0, name).append(40 - name, ' ');
    out += eol;
    append_dashed(out, recipe.category);
    out += ' ';
    append_dashed(out, recipe.subcategory);
    out += eol;
    for (char c : recipe.serves)
        if (c != ' ') out += c;
    out += eol;
    out += eol;
    for (int i = 0; i < recipe.ingredient_count && i < kMaxIngredientLines; ++i) {
        const std::string& line = recipe.ingredients[static_cast<std::size_t>(i)];
        if (line.size() == kIngredientLineLength && line.find_first_not_of(' ') == std::string::npos) continue;
        out += line;
        out += eol;
    }
    out += eol;
    out += spaces_trimmed(recipe.directions);
    out += eol;
    out += "+++";
    out += eol;
}

std::string write_export_block(const CurrentRecipe& recipe) {
    std::string out;
    append_export_block(recipe, out);
    return out;
}

} // namespace sap
