/*
 * Implements the category, sub-category and marked-recipe searches over the index records, plus
 * the sorting, type-ahead and status-text rules of the chooser windows. Each list_ function fills
 * MainList's rows, mode and caption label. category_matches is the test that category_rows applies
 * to every live record through live_rows_where.
 */
#include "search/search_modes.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

const char* category_status_text(bool include_subcategory, bool use_and) {
    if (!include_subcategory) return "Select Recipes by Matching Category Only";
    return use_and ? "Select Recipes by Matching Category AND Subcategory"
                   : "Select Recipes by Matching Category OR Matching Subcategory";
}

std::vector<std::string> sorted_ignoring_case(std::vector<std::string> values) {
    // The sort is stable, so entries that are equal ignoring case keep their input order.
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });
    return values;
}

std::optional<std::size_t> type_ahead(const std::vector<std::string>& rows, std::string_view typed) {
    if (typed.empty()) return std::nullopt;
    // A linear scan in which the first hit wins; rows shorter than the typed text can never match.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() >= typed.size() &&
            compare_ignoring_case(std::string_view(rows[i]).substr(0, typed.size()), typed) == 0)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> type_ahead_top_row(std::size_t row) {
    // E.g. selecting row 7 scrolls so that row 3 is at the top, while rows 0 to 4 cause no
    // scrolling.
    if (row > 4) return row - 4;
    return std::nullopt;
}

bool category_matches(const CategoryChoice& choice, std::string_view category, std::string_view subcategory) {
    const bool cat = category == choice.category;
    if (!choice.include_subcategory) return cat;
    // With And, an empty chosen sub-category accepts any sub-category of the category. With Or, a
    // choice of Desserts/Cakes also matches a Breads/Cakes record.
    if (choice.use_and) return cat && (choice.subcategory.empty() || subcategory == choice.subcategory);
    // Or: an empty chosen sub-category matches every record without one.
    return cat || subcategory == choice.subcategory;
}

std::vector<ListRow> category_rows(const Cookbook& book, const CategoryChoice& choice) {
    return live_rows_where(book, [&](const IndexRecord& rec) {
        // Stored fields are trimmed of trailing spaces before the exact comparison.
        return category_matches(choice, trim_trailing_spaces(rec.category), trim_trailing_spaces(rec.subcategory));
    });
}

void list_category(Cookbook& book, MainList& list, const CategoryChoice& choice, Prompter& prompter) {
    if (choice.category.empty()) {
        list_all(book, list);
        return;
    }
    list.rows = category_rows(book, choice);
    list.mode = SearchMode::Category;
    if (list.rows.empty()) {
        prompter.ask(
            {"No Matching Recipes",
             "No recipes found containing the categories:\r\n\r\n" + choice.category + "\r\n" + choice.subcategory,
             Icon::Warning, Buttons::Ok, 0, true});
        list_all(book, list);
    }
    // The label is assigned after any list_all call, so the chosen category is what it finally
    // holds.
    list.lbl_search = "(" + choice.category + ")";
}

void list_subcategory(Cookbook& book, MainList& list, const std::string& chosen) {
    if (chosen.empty()) {
        list_all(book, list);
        return;
    }
    // Unlike list_category, this gives no message when nothing matches, and the list may be left
    // empty.
    list.rows =
        live_rows_where(book, [&](const IndexRecord& rec) { return trim_trailing_spaces(rec.subcategory) == chosen; });
    list.mode = SearchMode::SubCategory;
    list.lbl_search = "(" + chosen + ")";
}

bool list_marked(Cookbook& book, MainList& list, Prompter& prompter) {
    // The rows are cleared first, even on the path that ends in list_all.
    list.rows.clear();
    if (book.marked_count == 0) {
        prompter.ask({"INFORMATION", "There are no MARKED recipes!", Icon::Warning, Buttons::Ok, 0, true});
        list_all(book, list);
        return false;
    }
    list.rows = live_rows_where(book, [](const IndexRecord& rec) { return rec.marked == 1; });
    list.mode = SearchMode::Marked;
    // marked_count is replaced by list.matching(), which is read after the marked rows are in
    // place.
    book.marked_count = list.matching();
    list.lbl_search.clear();
    return true;
}

} // namespace sap
