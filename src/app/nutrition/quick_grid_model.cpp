/*
 * Keeps the quick ingredient rows as a table model of one name column plus one column per
 * nutrient. Column 0 maps to a row's name and column c to `cells[c - 1]`, both through `cell`.
 * Whole-table changes such as `set_rows` and `sort_by_name` reset the model once, while append,
 * remove and `set_cell` send the narrower Qt signals, so attached views stay in step. The display
 * trims trailing spaces from names but leaves value cells as held, with names aligned left and
 * values aligned right.
 */
#include "nutrition/quick_grid_model.hpp"

#include <numeric>

#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

void QuickGridModel::set_headings(const std::array<std::string, kNutrientCount + 1>& headings) {
    headings_ = headings;
    // Headings cover sections 0 to kNutrientCount, the name column included.
    emit headerDataChanged(Qt::Horizontal, 0, kNutrientCount);
}

void QuickGridModel::set_rows(std::vector<QuickRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void QuickGridModel::append(QuickRow row) {
    const int n = static_cast<int>(rows_.size());
    beginInsertRows({}, n, n);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void QuickGridModel::remove(int row) {
    // Row numbers outside the table are ignored.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// The sort is stable and compares names without trailing spaces, byte by byte, so equal names keep
// their old order. It returns where the row that was at `keep` ended up; for example, names C, A,
// B with keep = 0 give the order 1, 2, 0, and the result is 2. It returns -1 when keep is -1 or
// out of range.
int QuickGridModel::sort_by_name(int keep) {
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::string> names(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) names[i] = trim_trailing_spaces(rows_[i].name);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    beginResetModel();
    std::vector<QuickRow> sorted;
    sorted.reserve(rows_.size());
    int moved_to = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == keep) moved_to = static_cast<int>(i);
        // The rows are moved out of `rows_`, which is replaced as a whole before the reset ends.
        sorted.push_back(std::move(rows_[order[i]]));
    }
    rows_ = std::move(sorted);
    endResetModel();
    return moved_to;
}

const std::string& QuickGridModel::cell(int row, int column) const {
    const QuickRow& r = rows_.at(static_cast<std::size_t>(row));
    // Both lookups use `at`, so a row or column outside the table throws instead of reading past
    // the end.
    return column == 0 ? r.name : r.cells.at(static_cast<std::size_t>(column - 1));
}

void QuickGridModel::set_cell(int row, int column, const std::string& text) {
    QuickRow& r = rows_.at(static_cast<std::size_t>(row));
    (column == 0 ? r.name : r.cells.at(static_cast<std::size_t>(column - 1))) = text;
    // Only the one changed cell is reported as changed.
    emit dataChanged(index(row, column), index(row, column));
}

int QuickGridModel::find_prefix(const std::string& prefix) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (upper_case_cp1252(std::string_view(rows_[i].name).substr(0, prefix.size())) == prefix) return static_cast<int>(i);
    return -1;
}

int QuickGridModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a child level, which a flat table does not have.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuickGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kNutrientCount + 1; }

QVariant QuickGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        const std::string& text = cell(index.row(), index.column());
        // Names are held padded, so trailing spaces are removed for display only.
        return to_qstring(index.column() == 0 ? trim_trailing_spaces(text) : text);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

QVariant QuickGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns have no data.
    if (orientation != Qt::Horizontal || section < 0 || section > kNutrientCount) return {};
    if (role == Qt::DisplayRole) return to_qstring(headings_[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == 0 ? Qt::AlignLeft : Qt::AlignRight));
    return {};
}

} // namespace sap
