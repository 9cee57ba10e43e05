#pragma once
// The main recipe list: one row per listed recipe, its text the 40-character
// name followed by the mark, its item data the record number. A model rather
// than one widget item per row keeps 32,767 recipes instant.
#include <QAbstractListModel>
#include <vector>

#include "store/cookbook.hpp"

namespace sap {

class RecipeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole;

    explicit RecipeListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Lists the given records (already in list order) of the cookbook.
    void set_rows(const Cookbook* book, std::vector<int> records);
    int record_at(int row) const { return records_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const Cookbook* book_ = nullptr;
    std::vector<int> records_;
};

} // namespace sap
