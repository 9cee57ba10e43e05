/*
 * Presents the MainList it holds by reference, so it copies nothing. The caller changes the list's
 * rows and then calls reset, refresh_row or refresh_all to tell attached views. Lookups by record
 * or typed prefix scan the rows in order.
 */
#include "shell/recipe_list_model.hpp"

#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

// The rows are already replaced, so an empty begin/end pair is enough to make views read
// everything again.
void RecipeListModel::reset() {
    beginResetModel();
    endResetModel();
}

void RecipeListModel::refresh_row(int row) {
    QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void RecipeListModel::refresh_all() {
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole});
}

// A linear scan that returns the first match. Typed "ap" matches "Apple pie". Rows shorter than
// the typed text are skipped before substr. Empty typed text matches row 0 when there is any row.
int RecipeListModel::find_prefix(std::string_view typed) const {
    for (std::size_t row = 0; row < list_.rows.size(); ++row) {
        std::string_view text = list_.rows[row].text;
        if (text.size() >= typed.size() && compare_ignoring_case(text.substr(0, typed.size()), typed) == 0)
            return static_cast<int>(row);
    }
    return -1;
}

// An unchanged size is a no-op. Otherwise the layout signals make views ask every row for its size
// hint again.
void RecipeListModel::set_row_size(QSize size) {
    if (size == row_size_) return;
    emit layoutAboutToBeChanged();
    row_size_ = size;
    emit layoutChanged();
}

int RecipeListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent index has no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.rows.size());
}

QVariant RecipeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ListRow& row = list_.rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return to_qstring(row.text);
    if (role == RecordRole) return row.record;
    // A default-built QSize is invalid, so until set_row_size gets a valid size no size hint is
    // given and rows follow their text.
    if (role == Qt::SizeHintRole && row_size_.isValid()) return row_size_;
    return {};
}

int RecipeListModel::row_of_record(int record) const {
    for (std::size_t i = 0; i < list_.rows.size(); ++i)
        if (list_.rows[i].record == record) return static_cast<int>(i);
    return -1;
}

} // namespace sap
