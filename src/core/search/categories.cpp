/*
 * Keeps the in-memory master list of categories and performs global category replacement over the
 * cookbook's index records. CategoryMaintenance holds the rows sorted ignoring case; add, edit and
 * remove change them, and save writes them to the cookbook. replacement_lists and
 * replacement_ready feed the replacement window. replace_category confirms with the user and calls
 * replace_in_records; with Both it can also drop the old value from the maintenance rows, and in
 * every confirmed case the active lists are rebuilt afterwards.
 */
#include "search/categories.hpp"

#include <algorithm>

#include "search/search_modes.hpp"
#include "store/text.hpp"

namespace sap {

std::string typed_category(std::string_view typed) {
    // Truncation comes first, so only the first 25 typed characters are kept; "apple pie" becomes
    // "APPLE-PIE".
    return replace_char(upper_case_cp1252(typed.substr(0, kCategoryLength)), ' ', '-');
}

CategoryMaintenance::CategoryMaintenance(const std::vector<std::string>& categories)
    : rows_(sorted_ignoring_case(categories)) {}

CategoryMaintenance::AddResult CategoryMaintenance::add(std::string_view box, Prompter& prompter) {
    // Trailing spaces are removed before conversion so they do not become trailing dashes; a box
    // of only spaces gives an empty text and AddResult::Empty.
    const std::string text = typed_category(trim_trailing_spaces(box));
    if (text.empty()) return AddResult::Empty;
    if (rows_.size() >= kMaxMaintainedCategories) {
        prompter.inform("No More Room", "Category List is Full (500 Categories)!", Icon::Warning);
        return AddResult::Full;
    }
    // The duplicate test is an exact comparison with the converted text, not a case-ignoring one.
    if (std::find(rows_.begin(), rows_.end(), text) != rows_.end()) {
        prompter.ask({"INFORMATION", "The Category \"" + text + "\" is Already Defined.", Icon::Information,
                      Buttons::Ok, 0, true});
        return AddResult::Duplicate;
    }
    // upper_bound with the case-ignoring order keeps rows_ sorted and places the new row after any
    // rows that compare equal to it ignoring case.
    auto at = std::upper_bound(rows_.begin(), rows_.end(), text, [](const std::string& a, const std::string& b) {
        return compare_ignoring_case(a, b) < 0;
    });
    rows_.insert(at, text);
    return AddResult::Added;
}

std::string CategoryMaintenance::edit(std::size_t row) {
    // An out-of-range row yields an empty string and leaves the list unchanged; unlike remove,
    // emptying the list here adds no GENERIC row.
    if (row >= rows_.size()) return {};
    std::string text = rows_[row];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    return text;
}

void CategoryMaintenance::remove(std::size_t row) {
    if (row >= rows_.size()) return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    if (rows_.empty()) rows_.push_back(kGenericCategory);
}

// Matching is exact, and no GENERIC row is added if this empties the list.
void CategoryMaintenance::remove_value(std::string_view value) { std::erase(rows_, std::string(value)); }

void CategoryMaintenance::save(Cookbook& book, std::string_view box, Prompter& prompter) {
    // The result of add is not checked: rows_ is saved whether the box text was added or refused
    // as full or duplicate.
    if (!box.empty()) add(box, prompter);
    book.save_categories(rows_);
}

ReplacementLists replacement_lists(const Cookbook& book, ReplaceAction action) {
    auto first_slots = [](const std::vector<std::string>& list) {
        std::vector<std::string> out;
        // Only indices 0 to 199 are looked at, so empty entries inside that range shrink the
        // result rather than letting later entries in.
        for (std::size_t i = 0; i < list.size() && i < kReplacementSlots; ++i)
            if (!list[i].empty()) out.push_back(list[i]);
        return sorted_ignoring_case(std::move(out));
    };
    const std::vector<std::string>& from = action == ReplaceAction::CategoryOnly      ? book.active_categories
                                           : action == ReplaceAction::SubcategoryOnly ? book.active_subcategories
                                                                                      : book.categories;
    // The From list depends on the action, while the To list always comes from the full
    // Categories.
    return {first_slots(from), first_slots(book.categories)};
}

bool replacement_ready(const std::optional<std::string>& from, const std::optional<std::string>& to) {
    // The comparison is exact, so two texts that differ only in case count as different.
    return from && to && *from != *to;
}

int replace_in_records(Cookbook& book, ReplaceAction action, std::string_view from, std::string_view to) {
    const std::string wanted = trim_spaces(from);
    // The replacement is padded to the 25-character field width, while the search value is
    // compared trimmed against each trimmed field.
    const std::string stored = pad_to(to, kCategoryLength);
    int changed = 0;
    auto replace = [&](FixedText<IndexRecord::kCategoryLength>& field) {
        if (trim_spaces(field) != wanted) return;
        field = stored;
        // changed counts fields, not records: with Both, a record whose category and sub-category
        // both equal `from` adds 2.
        ++changed;
    };
    // Records run from 1 to record_count, deleted ones included.
    for (int r = 1; r <= book.record_count(); ++r) {
        IndexRecord& rec = book.record(r);
        if (action != ReplaceAction::CategoryOnly) replace(rec.subcategory);
        if (action != ReplaceAction::SubcategoryOnly) replace(rec.category);
    }
    return changed;
}

std::optional<int> replace_category(Cookbook& book, CategoryMaintenance& maintenance, ReplaceAction action,
                                    const std::string& from, const std::string& to, Prompter& prompter) {
    const char* what = action == ReplaceAction::CategoryOnly      ? " Category "
                       : action == ReplaceAction::SubcategoryOnly ? " Subcategory "
                                                                  : " Both Category and Subcategory ";
    if (!prompter.yes("Confirm", "Replacing " + std::string(what) + from + " with " + to + ".\n\r\n\r" +
                                     "This will apply to all recipes in the database.\n\r\n\rAre You Sure ?"))
        return std::nullopt;
    const int changed = replace_in_records(book, action, from, to);
    if (action == ReplaceAction::Both) {
        // Before the question, Categories is set to the maintenance rows, so the cookbook holds
        // the current list whichever way the user answers.
        book.categories = maintenance.rows();
        if (prompter.yes("Question", "Do you want to delete " + from + " from the category list?")) {
            maintenance.remove_value(from);
            book.save_categories(maintenance.rows());
            book.load_categories();
        }
    }
    // The active lists are rebuilt after every confirmed replacement, because records now hold
    // `to` in place of `from`.
    book.collect_active_categories();
    prompter.inform("Information", std::to_string(changed) + " recipes were changed.");
    return changed;
}

} // namespace sap
