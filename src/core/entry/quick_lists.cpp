/*
 * Keeps the ingredient editor's quick lists. QuickAmountList edits its own copy of the non-blank
 * quick amounts, which only store() writes back. UserMeasureList keeps a sorted copy of the user
 * measures but fills or frees the Settings slots it refers to at each add and remove, and its
 * store() rewrites every slot in sorted order. The quick ingredient names come from fixed-length
 * file records.
 */
#include "entry/quick_lists.hpp"

#include <algorithm>
#include <set>

#include "entry/ingredient_list.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

bool before_ignoring_case(const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; }

const char* const kBuiltInMeasures[] = {"Tsp.",  "Tblsp", "Ounce", "Cup",   "Pint",   "Quart", "Small",
                                        "Medium", "Large", "Each",  "Whole", "As req", "Pound", "Clove",
                                        "Gram",  "Pack",  "Pinch", "Slice"};

// A slot of nothing but spaces, such as kFreeMeasureSlot, is free.
bool free_slot(const std::string& slot) { return trim_spaces(slot).empty(); }

} // namespace

std::vector<std::string> quick_amount_entries(const Settings& s) {
    std::vector<std::string> out;
    for (const std::string& a : s.quick_amounts)
        if (!trim_spaces(a).empty()) out.push_back(a);
    return out;
}

// Blank input is Empty before fullness is checked, and Full comes before any parsing, so a full
// list never reports a syntax error.
QuickAmountList::AddResult QuickAmountList::add(std::string_view typed, const AmountOptions& options) {
    if (trim_spaces(typed).empty()) return AddResult::Empty;
    if (full()) return AddResult::Full;
    AmountEntryResult r = normalise_amount_entry(typed, options);
    if (r.syntax_error) return AddResult::SyntaxError;
    if (r.text.empty()) return AddResult::Empty;
    entries_.push_back(r.text);
    return AddResult::Added;
}

void QuickAmountList::remove(int row) {
    if (row >= 0 && row < count()) entries_.erase(entries_.begin() + row);
}

bool QuickAmountList::move(int from, int to) { return move_entry(entries_, from, to); }

// Entries beyond the number of settings positions are not written.
void QuickAmountList::store(Settings& s) const {
    for (std::size_t i = 0; i < s.quick_amounts.size(); ++i)
        s.quick_amounts[i] = i < entries_.size() ? entries_[i] : std::string();
}

// Slot positions are not kept: rows hold the trimmed text of each used slot, sorted.
UserMeasureList::UserMeasureList(Settings& s) : s_(s) {
    for (const std::string& slot : s_.user_measures)
        if (!free_slot(slot)) rows_.push_back(trim_spaces(slot));
    sort_rows();
}

void UserMeasureList::sort_rows() { std::stable_sort(rows_.begin(), rows_.end(), before_ignoring_case); }

UserMeasureList::AddResult UserMeasureList::add(std::string_view typed, Prompter& prompter) {
    // Trimmed, then cut to six characters; the duplicate test below compares this cut text with
    // exact case.
    const std::string text = trim_spaces(typed).substr(0, kMaxMeasureLength);
    // The empty test comes second, but this guard keeps empty text from ever counting as a
    // duplicate.
    if (std::find(rows_.begin(), rows_.end(), text) != rows_.end() && !text.empty()) {
        Message m{"Duplicate Definition", "That Measure is already defined!", Icon::Warning, Buttons::Ok};
        m.beep = true;
        prompter.ask(m);
        return AddResult::Duplicate;
    }
    if (text.empty()) return AddResult::Empty;
    auto slot = std::find_if(s_.user_measures.begin(), s_.user_measures.end(), free_slot);
    // Full when no slot is free or 20 rows are held; the chosen slot is padded to six characters.
    if (slot == s_.user_measures.end() || full()) return AddResult::Full;
    *slot = pad_to(text, kMaxMeasureLength);
    rows_.push_back(text);
    sort_rows();
    return AddResult::Added;
}

bool UserMeasureList::remove(int row, Prompter& prompter) {
    if (row < 0 || row >= count()) return false;
    // Copied, not referenced: the row is erased before the slot search uses the text.
    const std::string measure = rows_[static_cast<std::size_t>(row)];
    if (s_.delete_confirmation == 1 &&
        !prompter.yes("Confirm Deletion", "Delete the user defined measure \"" + measure + "\" ?"))
        return false;
    rows_.erase(rows_.begin() + row);
    // Only the first slot whose trimmed text matches is freed.
    for (std::string& slot : s_.user_measures) {
        if (trim_spaces(slot) == measure) {
            slot = kFreeMeasureSlot;
            break;
        }
    }
    return true;
}

void UserMeasureList::store() {
    for (std::size_t i = 0; i < s_.user_measures.size(); ++i)
        s_.user_measures[i] = i < rows_.size() ? pad_to(rows_[i], kMaxMeasureLength) : std::string(kFreeMeasureSlot);
}

// Built-ins go in first, so a user measure spelled the same, with exact case, is dropped as
// already seen.
std::vector<std::string> quick_measure_entries(const Settings& s) {
    std::vector<std::string> measures(std::begin(kBuiltInMeasures), std::end(kBuiltInMeasures));
    std::set<std::string> seen(measures.begin(), measures.end());
    for (const std::string& slot : s.user_measures) {
        std::string m = trim_spaces(slot);
        if (!m.empty() && seen.insert(m).second) measures.push_back(m);
    }
    std::stable_sort(measures.begin(), measures.end(), before_ignoring_case);
    // The six-space entry is put in after sorting so it always heads the list.
    measures.insert(measures.begin(), kFreeMeasureSlot);
    return measures;
}

std::vector<std::string> read_quick_ingredient_names(const std::string& path) {
    const std::string bytes = read_whole_file(path);
    std::vector<std::string> names;
    // Whole records only: 200 bytes give two 84-byte records and the 32 bytes left are ignored;
    // the count is capped at 32000.
    const std::size_t n = std::min(bytes.size() / kQuickRecordLength, kMaxQuickIngredients);
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string name = trim_trailing_spaces(std::string_view(bytes).substr(i * kQuickRecordLength, kQuickNameLength));
        if (!name.empty()) names.push_back(std::move(name));
    }
    // Sorted by character code, the order the binary search in quick_ingredient_found works on.
    std::sort(names.begin(), names.end());
    return names;
}

// E.g. "GREEN BEANS  " gives "Green Beans" with capitalize_words and "Green beans" without.
std::string picked_quick_name(std::string_view name, bool capitalize_words) {
    std::string out = trim_trailing_spaces(name);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool capital = i == 0 || (capitalize_words && out[i - 1] == ' ');
        out[i] = capital ? upper_case_cp1252(out[i]) : fold_case_cp1252(out[i]);
    }
    return out;
}

} // namespace sap
