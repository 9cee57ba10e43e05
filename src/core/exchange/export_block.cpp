#include "exchange/export_block.hpp"

#include <algorithm>
#include <array>
#include <charconv>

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

namespace {

// The block of one recipe from its parts; line(i) gives ingredient line i.
template <typename Line>
void append_block(std::string& out, std::string_view name, std::string_view category, std::string_view subcategory,
                  std::string_view serves, int ingredient_count, Line line, std::string_view directions) {
    constexpr std::string_view eol = "\r\n";
    out += export_separator();
    out += eol;
    out += eol;
    name = name.substr(0, 40);
    out.append(name).append(40 - name.size(), ' ');
    out += eol;
    append_dashed(out, category);
    out += ' ';
    append_dashed(out, subcategory);
    out += eol;
    for (char c : serves)
        if (c != ' ') out += c;
    out += eol;
    out += eol;
    for (int i = 0; i < ingredient_count && i < kMaxIngredientLines; ++i) {
        const std::string_view text = line(i);
        if (text.size() == kIngredientLineLength && text.find_first_not_of(' ') == std::string_view::npos) continue;
        out += text;
        out += eol;
    }
    out += eol;
    out += spaces_trimmed(directions);
    out += eol;
    out += "+++";
    out += eol;
}

} // namespace

void append_export_block(const CurrentRecipe& recipe, std::string& out) {
    append_block(out, recipe.name, recipe.category, recipe.subcategory, recipe.serves, recipe.ingredient_count,
                 [&](int i) -> std::string_view { return recipe.ingredients[static_cast<std::size_t>(i)]; },
                 recipe.directions);
}

void append_export_block(const RecipeGlance& recipe, std::string& out) {
    const IndexRecord& rec = *recipe.index;
    // As the working copy holds them: stored dashes read as spaces.
    std::array<char, 25> category, subcategory;
    auto shown = [](std::string_view stored, std::array<char, 25>& buf) {
        stored = stored.substr(0, buf.size());
        std::replace_copy(stored.begin(), stored.end(), buf.begin(), '-', ' ');
        return std::string_view(buf.data(), stored.size());
    };
    char digits[8];
    const auto serves = std::to_chars(digits, digits + sizeof digits, rec.serves);
    append_block(out, rec.name, shown(rec.category, category), shown(rec.subcategory, subcategory),
                 std::string_view(digits, static_cast<std::size_t>(serves.ptr - digits)), recipe.ingredient_count,
                 [&](int i) { return recipe.line(i); }, recipe.directions);
}

std::string write_export_block(const CurrentRecipe& recipe) {
    std::string out;
    append_export_block(recipe, out);
    return out;
}

} // namespace sap
