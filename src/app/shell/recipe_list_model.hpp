#pragma once
// The main recipe list shown from the core's MainList: each row's text is the
// 40-character name followed by the mark, its item data the record number. A
// model rather than one widget item per row keeps 32,767 recipes instant.
#include <QAbstractListModel>
#include <QSize>
#include <string_view>

#include "search/main_list.hpp"

namespace sap {

class RecipeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;

    explicit RecipeListModel(const MainList& list, QObject* parent = nullptr)
        : QAbstractListModel(parent), list_(list) {}

    // The list's rows were replaced.
    void reset();
    int record_at(int row) const { return list_.rows.at(static_cast<std::size_t>(row)).record; }
    // The row showing record `record`, or -1.
    int row_of_record(int record) const;
    // A row's text changed in place.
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
    const MainList& list_;
    QSize row_size_;
};

} // namespace sap
