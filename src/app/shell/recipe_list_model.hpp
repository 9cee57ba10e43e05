#pragma once
// The main recipe list: one row per listed recipe, its text the 40-character
// name followed by the mark, its item data the record number. A model rather
// than one widget item per row keeps 32,767 recipes instant.
#include <QAbstractListModel>
#include <QSize>
#include <string_view>
#include <vector>

#include "store/cookbook.hpp"

namespace sap {

class RecipeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;

    explicit RecipeListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Lists the given records of the cookbook, sorted as the list always is:
    // alphabetically ignoring case.
    void set_records(const Cookbook* book, std::vector<int> records);
    // Lists them in the order given (already sorted).
    void set_sorted_records(const Cookbook* book, std::vector<int> records);
    void clear() { set_sorted_records(book_, {}); }
    int record_at(int row) const { return records_.at(static_cast<std::size_t>(row)); }
    const std::vector<int>& records() const { return records_; }
    // The row of a record shown anew after its mark changed.
    void refresh_row(int row);
    void refresh_all();
    // The first row whose beginning equals the typed text ignoring case, or -1.
    int find_prefix(std::string_view typed) const;
    // Widens every row to this size, which gives the list a horizontal scroll
    // bar; an empty size leaves the rows as wide as their text.
    void set_row_size(QSize size);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const Cookbook* book_ = nullptr;
    std::vector<int> records_;
    QSize row_size_;
};

} // namespace sap
