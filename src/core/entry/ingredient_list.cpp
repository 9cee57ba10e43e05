/*
 * Helps edit a recipe's ingredient lines. Free functions move, search-and-replace, look up and
 * build lines, and IngredientList keeps the lines along with a selected row and a pending edit
 * row. take_for_edit takes a line out and remembers its row. The next add puts the line back
 * there, otherwise before the selected row, otherwise at the end, and clears both. The button
 * caption follows the same state, and dragging is refused while an edit is pending.
 */
#include "entry/ingredient_list.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

bool move_entry(std::vector<std::string>& list, int from, int to) {
    const int n = static_cast<int>(list.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return false;
    // The line leaves first and is inserted into the shorter list, so it ends at index `to`:
    // moving 0 to 2 in a, b, c gives b, c, a.
    std::string moving = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moving));
    return true;
}

std::string make_header_line(std::string_view title) { return join_ingredient_line("", kHeaderMeasure, title); }

LineReplacement replace_in_lines(std::vector<std::string>& lines, std::string_view search,
                                 std::string_view replacement) {
    LineReplacement out;
    // An empty search would match at every position.
    if (search.empty()) return out;
    for (std::string& line : lines) {
        std::string changed;
        int made = 0;
        std::size_t from = 0;
        // Matches are taken left to right without overlap, and searching resumes in the original
        // line after each one, so replacement text is never searched again: "aa" in "aaa" is one
        // match.
        for (std::size_t at = line.find(search); at != std::string::npos; at = line.find(search, from)) {
            changed.append(line, from, at - from);
            changed += replacement;
            from = at + search.size();
            ++made;
        }
        if (made == 0) continue;
        changed.append(line, from, std::string::npos);
        // The list may hold the short form; the record holds the long one.
        if (to_long_form(changed).size() > kIngredientLineLength) {
            // Such a line keeps all of its matches unreplaced and is only counted.
            ++out.lines_left_alone;
            continue;
        }
        line = std::move(changed);
        out.replacements += made;
    }
    return out;
}

std::optional<int> find_replace(std::vector<std::string>& lines, std::string_view search,
                                std::string_view replacement, Prompter& prompter) {
    if (search.empty() || replacement.empty()) {
        prompter.inform("Missing Text", "Nothing to Do!", Icon::Warning);
        return std::nullopt;
    }
    if (search == replacement) {
        prompter.inform("ERROR", "Search Text must be Different then Replace Text", Icon::Warning);
        return std::nullopt;
    }
    LineReplacement r = replace_in_lines(lines, search, replacement);
    // The count is reported even when it is 0.
    Message m{"INFORMATION", std::to_string(r.replacements) + " Replacements Made.", Icon::Information, Buttons::Ok};
    m.beep = true;
    prompter.ask(m);
    if (r.lines_left_alone > 0)
        prompter.inform("Line Too Long",
                        std::to_string(r.lines_left_alone) +
                            " line(s) were left unchanged: the replacement would make them longer than " +
                            std::to_string(kIngredientLineLength) + " characters.",
                        Icon::Warning);
    return r.replacements;
}

// Binary search over the names, which are assumed sorted. A probed name that contains the
// upper-cased description as a substring is a hit, so only names on the search path are tried.
bool quick_ingredient_found(const std::vector<std::string>& sorted_names, std::string_view description) {
    const std::string wanted = upper_case_cp1252(trim_trailing_spaces(description));
    if (wanted.empty()) return false;
    std::size_t low = 0;
    std::size_t high = sorted_names.size();
    while (low < high) {
        const std::size_t probe = low + (high - low) / 2;
        const std::string name = trim_trailing_spaces(sorted_names[probe]);
        if (name.find(wanted) != std::string::npos) return true;
        if (wanted > name)
            low = probe + 1;
        else
            high = probe;
    }
    return false;
}

// --- IngredientList ---------------------------------------------------------------

IngredientList::IngredientList(std::vector<std::string> lines) : lines_(std::move(lines)) {
    // Lines beyond kMaxIngredientLines are dropped.
    if (lines_.size() > static_cast<std::size_t>(kMaxIngredientLines)) lines_.resize(kMaxIngredientLines);
}

IngredientList::Caption IngredientList::caption() const {
    // A pending edit takes precedence over a selection.
    if (edit_position_) return Caption::Replace;
    return selected_ ? Caption::Insert : Caption::Add;
}

const char* IngredientList::caption_text(Caption c) {
    switch (c) {
    case Caption::Add: return "&Add";
    case Caption::Insert: return "&Insert";
    case Caption::Replace: return "&Replace";
    }
    return "&Add";
}

void IngredientList::select(std::optional<int> row) {
    if (row && (*row < 0 || *row >= count())) row.reset();
    selected_ = row;
}

std::optional<int> IngredientList::add(std::string line) {
    // A full list stores nothing and keeps both the selection and the pending edit.
    if (full()) return std::nullopt;
    // A pending edit goes back where it came from, whatever was clicked since:
    // the line lives only in the entry fields until then.
    std::optional<int> at = edit_position_ ? edit_position_ : selected_;
    int row = count();
    if (at) {
        // The row is clamped to the end, so a row past the last line appends.
        row = std::min(*at, count());
        lines_.insert(lines_.begin() + row, std::move(line));
    } else {
        lines_.push_back(std::move(line));
    }
    selected_.reset();
    edit_position_.reset();
    return row;
}

IngredientParts IngredientList::take_for_edit(int row, bool short_form) {
    // at() throws for a row out of range, before anything is changed.
    std::string line = lines_.at(static_cast<std::size_t>(row));
    if (short_form) line = to_long_form(line);
    IngredientParts parts = split_ingredient_line(line);
    parts.amount = trim_spaces(parts.amount);
    lines_.erase(lines_.begin() + row);
    edit_position_ = row;
    selected_.reset();
    return parts;
}

void IngredientList::remove(int row) {
    if (row < 0 || row >= count()) return;
    lines_.erase(lines_.begin() + row);
    selected_.reset();
}

bool IngredientList::drag(int from, int to) {
    // While an edit is pending, a move would shift the row the edited line is to return to.
    if (edit_position_) return false;
    if (!move_entry(lines_, from, to)) return false;
    selected_.reset();
    return true;
}

std::string entry_line(std::string_view amount, std::string_view measure, std::string_view description,
                       bool short_form) {
    std::string line = join_ingredient_line(amount, measure, description);
    return short_form ? to_short_form(line) : line;
}

} // namespace sap
