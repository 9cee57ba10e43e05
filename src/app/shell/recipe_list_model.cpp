#include "shell/recipe_list_model.hpp"

#include <QSize>
#include <algorithm>

#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

void RecipeListModel::set_records(const Cookbook* book, std::vector<int> records) {
    std::stable_sort(records.begin(), records.end(), [book](int a, int b) {
        int c = compare_ignoring_case(book->list_row(a), book->list_row(b));
        return c != 0 ? c < 0 : a < b;
    });
    set_sorted_records(book, std::move(records));
}

void RecipeListModel::set_sorted_records(const Cookbook* book, std::vector<int> records) {
    beginResetModel();
    book_ = book;
    records_ = std::move(records);
    endResetModel();
}

void RecipeListModel::refresh_row(int row) {
    QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void RecipeListModel::refresh_all() {
    if (!records_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

int RecipeListModel::find_prefix(std::string_view typed) const {
    if (!book_) return -1;
    for (std::size_t row = 0; row < records_.size(); ++row) {
        const std::string text = book_->list_row(records_[row]);
        if (text.size() >= typed.size() && compare_ignoring_case(std::string_view(text).substr(0, typed.size()), typed) == 0)
            return static_cast<int>(row);
    }
    return -1;
}

void RecipeListModel::set_row_size(QSize size) {
    if (size == row_size_) return;
    emit layoutAboutToBeChanged();
    row_size_ = size;
    emit layoutChanged();
}

int RecipeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
    if (!book_ || !index.isValid() || index.row() >= rowCount()) return {};
    int r = records_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return to_qstring(book_->list_row(r));
    if (role == RecordRole) return r;
    if (role == Qt::SizeHintRole && row_size_.isValid()) return row_size_;
    return {};
}

} // namespace sap
