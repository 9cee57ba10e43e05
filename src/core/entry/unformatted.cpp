/*
 * Turns text highlighted in the import window into recipe fields and writes the assembled recipe.
 * The free functions clean a selection, cut an ingredient block into lines, split one line into
 * amount, measure and description, and load a file converted to Windows-1252 with CR LF line ends.
 * UnformattedRecipe gathers its fields through the take_ calls in any order, and put_source puts a
 * SOURCE line first. write copies everything into the store's current recipe and clears the fields
 * only after the store has written it.
 */
#include "entry/unformatted.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "entry/directions.hpp"
#include "entry/ingredient_list.hpp"
#include "exchange/encoding.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Cuts text into lines at CR LF, a lone CR or a lone LF.
std::vector<std::string_view> split_lines(std::string_view text) {
    // "a\r\nb" gives {"a","b"} and "a\n\nb" gives {"a","","b"}. A line end at the very end adds no
    // empty last line.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.push_back(text.substr(start, i - start));
        // CR LF is one line end, so it makes no empty line between the CR and the LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end is kept.
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The word starting at or after `pos` (runs of spaces skipped); pos moves
// past it.
std::string_view next_word(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // At the end of s this gives an empty word and leaves pos at s.size().
    std::size_t end = s.find(' ', pos);
    if (end == std::string_view::npos) end = s.size();
    std::string_view w = s.substr(pos, end - pos);
    pos = end;
    return w;
}

std::string trim_blanks_and_line_ends(std::string_view s) {
    std::size_t b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

std::string clean_selection(std::string_view selection) {
    // Trimmed both before and after, because line ends at either end only become spaces in the
    // loop. " Apple\r\nPie " gives "Apple  Pie"; inner runs of spaces are not collapsed.
    std::string s = trim_spaces(selection);
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return trim_spaces(s);
}

std::vector<std::string> ingredient_block_lines(std::string_view selection) {
    const std::string trimmed = trim_spaces(selection);
    std::vector<std::string> out;
    // The first empty line ends the block, so anything after a blank line is not taken.
    for (std::string_view raw : split_lines(trimmed)) {
        std::string line = trim_leading_spaces(raw);
        if (line.empty()) break;
        out.push_back(std::move(line));
    }
    return out;
}

SplitLine split_unformatted_line(std::string_view line, bool decimals) {
    // Line ends are already spaces after cleaning; commas and TABs become spaces too, so "1,cup"
    // splits like "1 cup".
    std::string s = clean_selection(line);
    for (char& c : s)
        if (c == ',' || c == '\t') c = ' ';
    // The two spaces make s[0] readable even for an empty line. Such a line gives "  ", which is
    // not a digit, so every field ends up empty, and take_ingredients skips it.
    s += "  ";
    SplitLine out;
    if (!is_digit(s[0])) {
        out.description = trim_spaces(s);
        return out;
    }
    std::size_t pos = 0;
    out.amount = std::string(next_word(s, pos));
    std::size_t after_amount = pos;
    // Looks ahead with a copy of pos, so a second word that is not a number stays for the measure.
    // For example, "1 1/2 cups flour" gives "1 1/2", "cups" and "flour", while "2 eggs" gives "2",
    // "eggs" and "".
    std::string_view second = next_word(s, after_amount);
    if (!second.empty() && is_digit(second[0])) {
        out.amount += " " + std::string(second);
        pos = after_amount;
    }
    // Checked after the fraction is joined, so "1 1/2" is judged as one amount.
    out.amount_ok = check_amount_syntax(out.amount, decimals);
    out.measure = std::string(next_word(s, pos));
    out.description = trim_spaces(std::string_view(s).substr(pos));
    return out;
}

std::string unformatted_ingredient_line(std::string_view amount, std::string_view measure,
                                        std::string_view description) {
    // Each piece is trimmed and then cut to its own limit before joining, so an amount over 7
    // characters loses its end.
    return join_ingredient_line(trim_spaces(amount).substr(0, kMaxUnformattedAmount),
                                trim_spaces(measure).substr(0, kMaxMeasureLength),
                                trim_spaces(description).substr(0, kMaxDescriptionLength));
}

LoadedText load_unformatted_file(const std::string& path, std::size_t limit) {
    LoadedText out;
    std::error_code ec;
    // The size is checked before reading, so a large file is refused without being loaded; a size
    // that cannot be read counts as unreadable.
    const auto size = fs::file_size(path, ec);
    if (ec) {
        out.result = LoadedText::Result::Unreadable;
        return out;
    }
    if (size > limit) {
        out.result = LoadedText::Result::TooLarge;
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.result = LoadedText::Result::Unreadable;
        return out;
    }
    // Read in binary, so line ends arrive as they are and split_lines sees them all.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked again on the bytes actually read.
    if (bytes.size() > limit) {
        out.result = LoadedText::Result::TooLarge;
        return out;
    }
    const std::string text = convert_to_windows1252(bytes, detect_text_encoding(bytes));
    // The extra sixteenth leaves room for the byte each lone CR or LF gains as CR LF.
    out.text.reserve(text.size() + text.size() / 16);
    // Every line, the last one included, ends in CR LF, and empty lines inside the text are kept.
    for (std::string_view line : split_lines(text)) {
        out.text.append(line);
        out.text += "\r\n";
    }
    return out;
}

void UnformattedRecipe::take_name(std::string_view selection) {
    name = clean_selection(selection).substr(0, kRecipeNameLength);
}

void UnformattedRecipe::take_serves(std::string_view selection) {
    // Only cut to length here; the characters are not checked for digits.
    serves = clean_selection(selection).substr(0, static_cast<std::size_t>(kServingsDigits));
}

CategoryLeave UnformattedRecipe::take_category(std::string& field, std::string_view selection,
                                               std::vector<std::string>& categories, Prompter& prompter) {
    // The field is filled before the category rule runs. The rule may act on it, and its answer
    // goes back to the window.
    field = upper_case_cp1252(clean_selection(selection));
    return leave_category_field(categories, field, prompter);
}

int UnformattedRecipe::take_ingredients(std::string_view selection, bool confirm_all, bool decimals,
                                        Prompter& prompter, const Confirm& confirm) {
    int added = 0;
    for (const std::string& raw : ingredient_block_lines(selection)) {
        SplitLine s = split_unformatted_line(raw, decimals);
        // Lines that split into nothing, such as blank ones, are neither added nor counted.
        if (s.amount.empty() && s.measure.empty() && s.description.empty()) continue;
        // Counted against the lines already in the recipe. Once full, one message is shown and the
        // remaining lines of the block are dropped.
        if (lines.size() >= static_cast<std::size_t>(kMaxIngredientLines)) {
            prompter.inform("Ingredient List Full", "The ingredient list is full (48 ingredients)", Icon::Error);
            break;
        }
        // The user sees the original and the cut text before the shorter description is used.
        if (s.description.size() > kMaxDescriptionLength) {
            const std::string cut = s.description.substr(0, kMaxDescriptionLength);
            Message m{"Ingredient Description Shortened to 50 Characters",
                      "The imported ingredient description was over 50 characters and has been shortened to 50 "
                      "characters.\r\n\r\nOriginal: " +
                          s.description + "\r\n\r\nImported: " + cut,
                      Icon::Information, Buttons::Ok};
            m.beep = true;
            prompter.ask(m);
            s.description = cut;
        }
        // The error shows only when lines are not all being confirmed, because the Confirm dialog
        // opens next either way.
        if (!s.amount_ok && !confirm_all)
            prompter.inform(std::string(kInvalidAmountTitle) + " \"" + s.amount + "\"",
                            std::string(kInvalidAmountText) + kInvalidAmountNext, Icon::Error);
        std::optional<std::string> line;
        // Without a confirm callback these lines stay empty and are skipped. The pieces go in
        // trimmed but uncut; only the description was cut above.
        if (!s.amount_ok || confirm_all) {
            if (confirm) line = confirm({trim_spaces(s.amount), trim_spaces(s.measure), trim_spaces(s.description)});
        } else {
            line = unformatted_ingredient_line(s.amount, s.measure, s.description);
        }
        // Cancel, or a confirmed line of only blanks and TABs, adds nothing and is not counted.
        if (!line || line->find_first_not_of(" \t") == std::string::npos) continue;
        lines.push_back(*line);
        ++added;
    }
    return added;
}

void UnformattedRecipe::take_directions(std::string_view selection, Prompter& prompter) {
    // Blanks and line ends are taken off both ends, so the selection's trailing CR LF is not
    // stored.
    directions = trim_blanks_and_line_ends(selection);
    if (directions.size() > kMaxDirectionsLength) {
        prompter.inform("DIRECTIONS ADJUSTMENT",
                        "Directions text cannot exceed 6,000 characters. Directions will be truncated to 6,000 "
                        "characters.",
                        Icon::Warning);
        directions.resize(kMaxDirectionsLength);
        // Half a line end would be stored as a stray character.
        if (directions.back() == '\r') directions.pop_back();
    }
}

bool UnformattedRecipe::put_source(std::string_view text) {
    const std::string s = trim_spaces(text);
    if (s.empty()) return false;
    // A list that already starts with a source line is left unchanged and false is returned.
    if (!lines.empty() && source_of_line(lines.front())) return false;
    // A full list also refuses the source line.
    if (lines.size() >= static_cast<std::size_t>(kMaxIngredientLines)) return false;
    // Empty amount, "SOURCE" as the measure, and the text upper-cased and cut to kSourceLength;
    // the source field itself is not touched.
    lines.insert(lines.begin(), join_ingredient_line("", "SOURCE", upper_case_cp1252(s).substr(0, kSourceLength)));
    return true;
}

bool UnformattedRecipe::started() const {
    // Servings and source alone do not count as started.
    return !name.empty() || !category.empty() || !subcategory.empty() || !lines.empty() || !directions.empty();
}

std::optional<int> UnformattedRecipe::write(RecipeStore& store, const Settings& settings, bool mark,
                                            Prompter& prompter) {
    // Directions are asked about first, then ingredients. Declining either returns nothing and
    // keeps every field.
    if (trim_spaces(directions).empty() &&
        !prompter.yes("INCOMPLETE RECIPE", "Recipe is missing DIRECTIONS. Write it to the Cookbook anyway?"))
        return std::nullopt;
    if (lines.empty() &&
        !prompter.yes("INCOMPLETE RECIPE", "Recipe is missing INGREDIENTS. Write it to the Cookbook anyway?"))
        return std::nullopt;
    CurrentRecipe& c = store.current;
    // Cleared first, so nothing from an earlier recipe stays in the store's current recipe.
    c.clear();
    c.name = trim_spaces(name).substr(0, kRecipeNameLength);
    // A zero setting forces the name to capitals.
    if (settings.allow_lower_case_rsw == 0) c.name = upper_case_cp1252(c.name);
    // The category list keeps dashes but the stored category uses spaces: "MAIN-DISH" is stored as
    // "MAIN DISH".
    c.category = replace_char(upper_case_cp1252(category), '-', ' ');
    c.subcategory = replace_char(upper_case_cp1252(subcategory), '-', ' ');
    c.serves = serves;
    set_recipe_lines(c, lines);
    c.directions = directions;
    store.replace_mode = 0;
    store.mark_new = mark ? 1 : 0;
    int record = 0;
    // On an exception the message names the error and nothing is returned. The fields are kept, so
    // the user can write again.
    try {
        record = store.write_recipe();
    } catch (const std::exception& e) {
        prompter.inform("Error", std::string("The recipe could not be written: ") + e.what(), Icon::Error);
        return std::nullopt;
    }
    // Cleared only after a successful write.
    clear();
    prompter.inform("SUCCESS", "Recipe Written to Cookbook");
    return record;
}

// Empties every field of the recipe; the text loaded into the window is not one of them.
void UnformattedRecipe::clear() {
    name.clear();
    category.clear();
    subcategory.clear();
    serves.clear();
    source.clear();
    lines.clear();
    directions.clear();
}

} // namespace sap
