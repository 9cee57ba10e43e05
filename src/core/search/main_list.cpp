/*
 * Builds the rows of the main list from cookbook records and provides the All Recipes fallback.
 * The row builders gather record numbers and leave their order to the cookbook's in_list_order or
 * sorted_live_records. sort_rows reorders rows that already exist, and list_all refills the
 * MainList while recounting marked_count.
 */
#include "search/main_list.hpp"

#include <algorithm>
#include <unordered_map>

#include "store/text.hpp"

namespace sap {

std::vector<int> MainList::records() const {
    std::vector<int> out;
    out.reserve(rows.size());
    // Record numbers come in row order; a record listed twice appears twice.
    for (const auto& r : rows) out.push_back(r.record);
    return out;
}

ListRow list_record(const Cookbook& book, int r) { return {r, book.list_row(r)}; }

std::vector<ListRow> rows_for(const Cookbook& book, const std::vector<int>& records) {
    std::vector<ListRow> out;
    out.reserve(records.size());
    for (int r : book.in_list_order(records)) out.push_back(list_record(book, r));
    return out;
}

std::vector<ListRow> live_rows_where(const Cookbook& book, const std::function<bool(const IndexRecord&)>& keep) {
    std::vector<int> found;
    for (int r = 1; r <= book.record_count(); ++r) {
        const IndexRecord& rec = book.record(r);
        // Deleted records are skipped before keep is called.
        if (rec.deleted != 1 && keep(rec)) found.push_back(r);
    }
    return rows_for(book, found);
}

void sort_rows(const Cookbook& book, std::vector<ListRow>& rows) {
    std::vector<int> distinct;
    std::unordered_map<int, std::size_t> rank;
    for (const auto& row : rows)
        if (rank.emplace(row.record, 0).second) distinct.push_back(row.record);
    distinct = book.in_list_order(std::move(distinct));
    for (std::size_t i = 0; i < distinct.size(); ++i) rank[distinct[i]] = i;
    // Rows of equal rank keep their order because the sort is stable; rows 7*, 3, 7, with 3 before
    // 7 in list order, become 3, 7*, 7.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ListRow& a, const ListRow& b) { return rank[a.record] < rank[b.record]; });
}

void list_all(Cookbook& book, MainList& list) {
    list.mode = SearchMode::All;
    list.rows.clear();
    // marked_count is rebuilt from the live records only, while the rows are filled.
    book.marked_count = 0;
    std::vector<int> live = book.sorted_live_records();
    list.rows.reserve(live.size());
    for (int r : live) {
        const IndexRecord& rec = book.record(r);
        const bool marked = rec.marked == 1;
        list.rows.push_back({r, list_row_text(rec.name, marked)});
        if (marked) ++book.marked_count;
    }
    list.lbl_search.clear();
}

void relist_after_change(Cookbook& book, MainList& list) {
    // The active lists are rebuilt first, so they match the changed records before the list is
    // refilled.
    book.collect_active_categories();
    list_all(book, list);
}

std::vector<ListRow> selection_window_rows(const Cookbook& book, SelectionRows which, const MainList& list) {
    if (which == SelectionRows::CopyMainList) return list.rows;
    std::vector<ListRow> out;
    for (int r : book.sorted_live_records()) {
        const IndexRecord& rec = book.record(r);
        if (which == SelectionRows::MarkedOnly && rec.marked != 1) continue;
        // These rows carry only the 40-character name, with no mark suffix.
        out.push_back({r, pad_to(rec.name, 40)});
    }
    return out;
}

} // namespace sap
