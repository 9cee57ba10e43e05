#include "exchange/export_block.hpp"

#include "store/text.hpp"

namespace sap {

const std::string& export_separator() {
    static const std::string line = "KBX" + std::string(74, '-');
    return line;
}

std::string export_category_line(const std::string& category, const std::string& subcategory) {
    return replace_char(trim_spaces(category), ' ', '-') + " " + replace_char(trim_spaces(subcategory), ' ', '-');
}

std::string write_export_block(const CurrentRecipe& recipe) {
    static const std::string blank_line(kIngredientLineLength, ' ');
    const std::string eol = "\r\n";
    std::string out;
    out += export_separator() + eol;
    out += eol;
    out += pad_to(recipe.name, 40) + eol;
    out += export_category_line(recipe.category, recipe.subcategory) + eol;
    std::string serves;
    for (char c : recipe.serves)
        if (c != ' ') serves += c;
    out += serves + eol;
    out += eol;
    for (int i = 0; i < recipe.ingredient_count && i < kMaxIngredientLines; ++i) {
        const std::string& line = recipe.ingredients[static_cast<std::size_t>(i)];
        if (line == blank_line) continue;
        out += line + eol;
    }
    out += eol;
    out += trim_spaces(recipe.directions) + eol;
    out += "+++" + eol;
    return out;
}

} // namespace sap
