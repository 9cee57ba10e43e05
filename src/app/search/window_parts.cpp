/*
 * Builds the small controls and layouts that the search windows share, and drives type-ahead and
 * event pumping for them. Each builder creates widgets owned by the given parent and hands back a
 * layout or widget for the caller to place. fill_list and type_ahead_in work on the core's row
 * strings, which are converted with to_qstring and from_qstring.
 */
#include "search/window_parts.hpp"

#include <QApplication>
#include <QProgressBar>

#include "search/search_modes.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

QGroupBox* control_group(QWidget* parent, const char* name, const QString& caption,
                         std::initializer_list<QWidget*> controls, Qt::Orientation orientation) {
    auto* group = named<QGroupBox>(parent, name, caption);
    auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, group);
    for (QWidget* c : controls) layout->addWidget(c);
    layout->addStretch();
    return group;
}

QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout();
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

// The bar is handed back through `bar` so the caller can update it, while the row holding the bar
// and its two captions is what gets laid out.
QHBoxLayout* percent_bar(QWidget* parent, const char* name, QProgressBar*& bar) {
    bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    // The captions at its ends say what the bar means; it needs no text of its own.
    bar->setTextVisible(false);
    auto* row = new QHBoxLayout();
    row->addWidget(named<QLabel>(parent, "lbl_0", QStringLiteral("0%")));
    row->addWidget(bar, 1);
    row->addWidget(named<QLabel>(parent, "lbl_100", QStringLiteral("100%")));
    return row;
}

QListWidget* category_list(QWidget* parent, const char* name, int height_twips) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // 3300 twips is 220 pixels at 96 dots per inch.
    l->setMinimumSize(twips_to_pixels(parent, 3300), twips_to_pixels(parent, height_twips));
    return l;
}

void fill_list(QListWidget* list, const std::vector<std::string>& rows) {
    list->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) items << to_qstring(r);
    list->addItems(items);
}

std::optional<int> type_ahead_in(QListWidget* list, const std::vector<std::string>& rows, const QString& typed) {
    const auto row = type_ahead(rows, from_qstring(typed));
    if (!row) return std::nullopt;
    const int i = static_cast<int>(*row);
    list->setCurrentRow(i);
    // When type_ahead_top_row yields a row, the list scrolls so that row is first; otherwise the
    // matched row is only brought into view.
    if (auto top = type_ahead_top_row(*row))
        list->scrollToItem(list->item(static_cast<int>(*top)), QAbstractItemView::PositionAtTop);
    else
        list->scrollToItem(list->item(i), QAbstractItemView::EnsureVisible);
    return i;
}

bool EventPump::step(bool force) {
    const qint64 now = clock_.elapsed();
    // The first call (last_ is still -1) and forced calls always pump. Otherwise, with a 25 ms
    // interval, a call at 120 ms after one at 100 ms returns false.
    if (!force && last_ >= 0 && now - last_ < interval_) return false;
    last_ = now;
    QApplication::processEvents();
    return true;
}

} // namespace sap
