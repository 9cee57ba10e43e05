#include "exchange/export_block.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "store/text.hpp"

namespace sap {

const std::string& export_separator() {
    static const std::string line = "KBX" + std::string(74, '-');
    return line;
}

namespace {

// Where a block is laid down: a string that grows, or room set aside that
// is known to be large enough, written with no checks.
struct StringSink {
    std::string& out;
    void put(std::string_view text) { out += text; }
    void put(char c) { out += c; }
};

struct RoomSink {
    char* at;
    void put(std::string_view text) {
        // A stored ingredient line is copied at its known length, without a call.
        if (text.size() == kIngredientLineLength) std::memcpy(at, text.data(), kIngredientLineLength);
        else std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    void put(char c) { *at++ = c; }
};

// Appends the text trimmed, with every space inside it turned into a dash.
void put_dashed(StringSink& out, std::string_view text) {
    for (char c : spaces_trimmed(text)) out.put(c == ' ' ? '-' : c);
}

void put_dashed(RoomSink& out, std::string_view text) {
    char* from = out.at;
    out.put(spaces_trimmed(text));
    std::replace(from, out.at, ' ', '-');
}

constexpr std::string_view kEol = "\r\n";

// The block of one recipe from its parts; line(i) gives ingredient line i.
template <typename Sink, typename Line>
void put_block(Sink& out, std::string_view name, std::string_view category, std::string_view subcategory,
               std::string_view serves, int ingredient_count, Line line, std::string_view directions) {
    out.put(export_separator());
    out.put(kEol);
    out.put(kEol);
    name = name.substr(0, 40);
    out.put(name);
    for (std::size_t i = name.size(); i < 40; ++i) out.put(' ');
    out.put(kEol);
    put_dashed(out, category);
    out.put(' ');
    put_dashed(out, subcategory);
    out.put(kEol);
    for (char c : serves)
        if (c != ' ') out.put(c);
    out.put(kEol);
    out.put(kEol);
    for (int i = 0; i < ingredient_count && i < kMaxIngredientLines; ++i) {
        const std::string_view text = line(i);
        // Nearly every line starts with its amount.
        if (text.size() == kIngredientLineLength && text[0] == ' ' && trailing_spaces_trimmed(text).empty()) continue;
        out.put(text);
        out.put(kEol);
    }
    out.put(kEol);
    out.put(spaces_trimmed(directions));
    out.put(kEol);
    out.put("+++");
    out.put(kEol);
}

} // namespace

std::string export_category_line(const std::string& category, const std::string& subcategory) {
    std::string out;
    StringSink sink{out};
    put_dashed(sink, category);
    sink.put(' ');
    put_dashed(sink, subcategory);
    return out;
}

void append_export_block(const CurrentRecipe& recipe, std::string& out) {
    StringSink sink{out};
    put_block(sink, recipe.name, recipe.category, recipe.subcategory, recipe.serves, recipe.ingredient_count,
              [&](int i) -> std::string_view { return recipe.ingredients[static_cast<std::size_t>(i)]; },
              recipe.directions);
}

void append_export_block(const RecipeGlance& recipe, GrowBuffer<char>& out) {
    const IndexRecord& rec = *recipe.index;
    // The working copy reads stored dashes as spaces, which the block trims
    // and turns back into dashes: the stored text trimmed of both, as it is.
    auto shown = [](std::string_view stored) {
        auto blank = [](char c) { return c == ' ' || c == '-'; };
        // Padding first, eight spaces at a time.
        std::size_t from = 0, to = trailing_spaces_trimmed(stored).size();
        while (to > 0 && blank(stored[to - 1])) --to;
        while (from < to && blank(stored[from])) ++from;
        return stored.substr(from, to - from);
    };
    char digits[8];
    const auto serves = std::to_chars(digits, digits + sizeof digits, rec.serves);
    const int lines = std::min(recipe.ingredient_count, kMaxIngredientLines);
    // Every part at its longest, so that the block is laid down unchecked:
    // nine line ends besides the ingredient lines' own.
    const std::string_view category = shown(rec.category), subcategory = shown(rec.subcategory);
    std::size_t most = export_separator().size() + 40 + category.size() + 1 + subcategory.size() + sizeof digits +
                       recipe.directions.size() + 3 + 9 * kEol.size();
    for (int i = 0; i < lines; ++i) most += recipe.line(i).size() + kEol.size();
    RoomSink sink{out.extend(most)};
    const char* start = sink.at;
    put_block(sink, rec.name, category, subcategory,
              std::string_view(digits, static_cast<std::size_t>(serves.ptr - digits)), lines,
              [&](int i) { return recipe.line(i); }, recipe.directions);
    out.cut(out.size() - most + static_cast<std::size_t>(sink.at - start));
}

std::string write_export_block(const CurrentRecipe& recipe) {
    std::string out;
    append_export_block(recipe, out);
    return out;
}

} // namespace sap
