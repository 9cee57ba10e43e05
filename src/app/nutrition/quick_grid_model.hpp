#pragma once
// The rows of the quick ingredient grid as a table model: the view paints
// only the rows in sight, so 32,000 foods open and scroll at once.
#include <QAbstractTableModel>
#include <vector>

#include "nutrition/quick_file.hpp"

namespace sap {

class QuickGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QuickGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void set_headings(const std::array<std::string, kNutrientCount + 1>& headings);
    const std::array<std::string, kNutrientCount + 1>& headings() const { return headings_; }

    // Whole-table changes reset the model once.
    void set_rows(std::vector<QuickRow> rows);
    const std::vector<QuickRow>& rows() const { return rows_; }
    void append(QuickRow row);
    void remove(int row);
    // Sorts by name; returns the new position of the row that was at `keep`.
    int sort_by_name(int keep = -1);
    // The text of a cell (column 0 the name), as held.
    const std::string& cell(int row, int column) const;
    void set_cell(int row, int column, const std::string& text);
    // The first row whose name starts with `prefix` (upper case), or -1.
    int find_prefix(const std::string& prefix) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<QuickRow> rows_;
    std::array<std::string, kNutrientCount + 1> headings_;
};

} // namespace sap
