/*
 * Turns the recipe in the store's working copy into a Meal-Master text block, and writes a run of
 * such blocks to one file. write_meal_master_block writes the head, then one row per stored
 * ingredient through write_ingredient, then the directions wrapped by wrap. write_ingredient maps
 * measure words to codes with meal_master_measure_code and splits any row whose description would
 * read as a second ingredient column. export_meal_master loads each record with read_recipe and
 * appends its block to one string while holding the cookbook. It replaces the file once, at the
 * end.
 */
#include "exchange/mealmaster_writer.hpp"

#include "amounts/amount.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Every written line ends in CR LF, whatever the platform.
constexpr std::string_view kEol = "\r\n";
// Line width of the format: headings are filled with dashes up to kWidth - 3, and directions wrap
// at kWidth - 2 after a two-space indent.
constexpr std::size_t kWidth = 80;

// A second ingredient column starts at column 42 after a blank column 41:
// a description whose text there reads like an amount is broken before it.
bool reads_as_second_column(const std::string& line) {
    // Index 40 is column 41 and indexes 41 to 47 are columns 42 to 48, so a row shorter than 42
    // characters can never be misread.
    if (line.size() < 42 || line[40] != ' ') return false;
    const std::string_view next = std::string_view(line).substr(41, 7);
    // An all-blank span means nothing starts there, while a span such as " 1/2   " passes the
    // character test below and reads as an amount.
    if (trim_spaces(next).empty()) return false;
    for (char c : next)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '.' || c == '-')) return false;
    return true;
}

// Words of a text in lines of at most `width`; a word longer than that is cut.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
    std::vector<std::string> out;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        at = end + 1;
        // Runs of spaces give empty words, which are skipped, so a wrapped line never holds two
        // spaces in a row.
        if (word.empty()) continue;
        // With width 5, the word "abcdefghijkl" gives the lines "abcde" and "fghij", and "kl" then
        // goes on as an ordinary word.
        while (word.size() > width) {
            if (!line.empty()) out.push_back(std::move(line)), line.clear();
            out.emplace_back(word.substr(0, width));
            word.remove_prefix(width);
        }
        // When adding a space and the word would pass width, the line so far is emitted first.
        if (!line.empty() && line.size() + 1 + word.size() > width) out.push_back(std::move(line)), line.clear();
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

std::string ingredient_row(std::string_view amount, std::string_view code, std::string_view description) {
    // The amount is cut to seven and right-aligned in seven columns, followed by the code through
    // pad_to with width 2, so with a two-character code the description starts at column 12. For
    // example, amount "1 1/2" with code "T" gives "  1 1/2 T  flour".
    std::string a = trim_spaces(amount).substr(0, 7);
    return std::string(7 - a.size(), ' ') + a + ' ' + pad_to(std::string(code), 2) + ' ' + std::string(description);
}

void write_ingredient(std::string& out, const std::string& stored) {
    const IngredientParts p = split_ingredient_line(stored);
    const std::string amount = trim_spaces(p.amount);
    // A slot with no amount, measure or description writes nothing, so blank slots leave no empty
    // rows.
    if (amount.empty() && p.measure.empty() && p.description.empty()) return;
    if (p.measure == "******") {
        // A heading line of the ingredient list.
        std::string heading = "MMMMM-----" + p.description;
        // The heading is filled with dashes up to 77 characters; a heading already that long or
        // longer gets five dashes. For example, "MMMMM-----SAUCE" (15 characters) gets 62 dashes.
        out += heading + std::string(heading.size() < kWidth - 3 ? kWidth - 3 - heading.size() : 5, '-');
        out += kEol;
        return;
    }
    std::string code = meal_master_measure_code(p.measure);
    std::string description = p.description;
    // A measure with no Meal-Master code goes in front of the description so that it is not lost.
    if (code.empty() && !p.measure.empty()) description = p.measure + " " + description; // no code: kept in words
    std::string row = trim_trailing_spaces(ingredient_row(amount, code, description));
    // Most rows go out as one line; only a row that would look like a two-column row is broken.
    if (!reads_as_second_column(row)) {
        out += row;
        out += kEol;
        return;
    }
    // Cut before column 41 and go on in a "-" line.
    std::vector<std::string> pieces = wrap(description, 29);
    out += trim_trailing_spaces(ingredient_row(amount, code, pieces[0]));
    out += kEol;
    std::string rest;
    // The remaining pieces are joined again with single spaces and rewrapped at 28 for the
    // continuation lines.
    for (std::size_t i = 1; i < pieces.size(); ++i) rest += (i > 1 ? " " : "") + pieces[i];
    for (const std::string& piece : wrap(rest, 28)) {
        out += std::string(11, ' ') + "-" + piece;
        out += kEol;
    }
}

// Categories for the head: stored with dashes, shown with spaces.
std::string shown_category(const std::string& stored) { return replace_char(trim_spaces(stored), '-', ' '); }

} // namespace

std::string meal_master_measure_code(std::string_view measure) {
    struct Code {
        const char* word;
        const char* code;
    };
    // These words are matched against the trimmed, upper-cased measure, so "cup " and "Cup" both
    // give "c". A measure not listed gives an empty string.
    static constexpr Code kCodes[] = {
        {"TBSP", "T"}, {"TSP", "t"},    {"CUP", "c"},    {"POUND", "lb"}, {"QUART", "qt"},  {"PINT", "pt"},
        {"GRAM", "g"}, {"PACK", "pk"},  {"OUNCES", "oz"}, {"EACH", "ea"}, {"AS REQ", "x"},  {"CAN", "cn"},
        {"LARGE", "LG"}, {"MEDIUM", "MD"}, {"SMALL", "SM"}, {"WHOLE", "WH"}, {"CLOVES", "CL"}, {"SOURCE", "SO"},
    };
    const std::string upper = upper_case_cp1252(trim_spaces(measure));
    for (const Code& c : kCodes)
        if (upper == c.word) return c.code;
    return {};
}

std::string write_meal_master_block(const CurrentRecipe& recipe) {
    std::string out;
    auto line = [&](std::string_view text) {
        out += text;
        out += kEol;
    };
    line(kMealMasterHeader);
    line(" ");
    line("      Title: " + trim_spaces(recipe.name));
    std::string categories = shown_category(recipe.category);
    const std::string sub = shown_category(recipe.subcategory);
    // The subcategory is added after a comma unless it is empty or equal to the category. For
    // example, stored "MAIN-DISH" and "BEEF" give "MAIN DISH, BEEF".
    if (!sub.empty() && sub != categories) categories += (categories.empty() ? "" : ", ") + sub;
    line(" Categories: " + categories);
    std::string serves = trim_spaces(recipe.serves);
    line("      Yield: " + serves + " Servings");
    line(" ");
    // Only the first ingredient_count slots are written, and never more than kMaxIngredientLines.
    for (int i = 0; i < recipe.ingredient_count && i < kMaxIngredientLines; ++i)
        write_ingredient(out, recipe.ingredients[static_cast<std::size_t>(i)]);
    line(" ");
    // Each line of the directions is wrapped on its own, indented by two.
    std::string directions = trim_spaces(recipe.directions);
    std::size_t at = 0;
    // Empty directions write no lines. Otherwise each part between newlines is a paragraph, and
    // the <= gives one more pass with empty text, writing a blank line, when the text ends in a
    // newline.
    while (at <= directions.size() && !directions.empty()) {
        std::size_t end = directions.find('\n', at);
        if (end == std::string::npos) end = directions.size();
        // A CR of a CR LF pair becomes a space and is trimmed away, so text with either line
        // ending wraps the same.
        std::string text = trim_spaces(replace_char(std::string_view(directions).substr(at, end - at), '\r', ' '));
        // An empty paragraph still writes a blank line, since wrap returns nothing for it.
        if (text.empty()) line(" ");
        for (const std::string& piece : wrap(text, kWidth - 2)) line("  " + piece);
        at = end + 1;
    }
    line(" ");
    line("MMMMM");
    line(" ");
    return out;
}

int export_meal_master(RecipeStore& store, const std::vector<int>& records, const std::string& path,
                       const Progress& progress) {
    // Cookbook::Hold stays in scope across every read_recipe of the export.
    Cookbook::Hold hold(store.book());
    const auto total = static_cast<std::int64_t>(records.size());
    std::string contents;
    int written = 0;
    for (int record : records) {
        // Progress is asked before each recipe, with its 1-based number. A false answer still lets
        // that recipe be written and then stops the loop.
        const bool go_on = !progress || progress(written + 1, total);
        store.read_recipe(record);
        contents += write_meal_master_block(store.current);
        ++written;
        if (!go_on) break;
    }
    // The file is written once, after all blocks are built, so stopping midway still writes the
    // recipes done so far.
    replace_file(path, contents);
    return written;
}

} // namespace sap
