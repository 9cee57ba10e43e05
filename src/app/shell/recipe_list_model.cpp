#include "shell/recipe_list_model.hpp"

#include "shell/qtext.hpp"

namespace sap {

void RecipeListModel::set_rows(const Cookbook* book, std::vector<int> records) {
    beginResetModel();
    book_ = book;
    records_ = std::move(records);
    endResetModel();
}

int RecipeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
    if (!book_ || !index.isValid() || index.row() >= rowCount()) return {};
    int r = records_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return to_qstring(book_->list_row(r));
    if (role == RecordRole) return r;
    return {};
}

} // namespace sap
