/*
 * Builds the dialog that arranges one speed bar: two lists, buttons between them that move keys
 * across and within them, and OK and Cancel. Each list item shows a description taken from all_
 * but carries its key in Qt::UserRole, so layout_keys() reads back keys, never display text. The
 * constructor fills the lists from the current layout, and Reset refills them from the entries of
 * all_ in their given order. Separators live only in the current list and are dropped when
 * removed.
 */
#include "shell/speed_bar_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"

namespace sap {

namespace {
// The key stored for a separator; the current list may hold any number of them, and description()
// shows each as a dashed line.
const QString kSeparator = QStringLiteral("|");
}

SpeedBarDialog::SpeedBarDialog(const Settings& s, std::vector<Entry> all, const QStringList& current, QWidget* parent)
    : Dialog(s, "speedbar_config", QStringLiteral("Customize Speed Bar"), help_topic::speed_bar, parent),
      all_(std::move(all)) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available buttons:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Speed bar buttons:"), this), 0, 2);
    lst_available = new QListWidget(this);
    lst_available->setObjectName(QStringLiteral("lst_available"));
    lst_current = new QListWidget(this);
    lst_current->setObjectName(QStringLiteral("lst_current"));
    grid->addWidget(lst_available, 1, 0);
    grid->addWidget(lst_current, 1, 2);
    auto* mid = new QVBoxLayout();
    auto make = [this, mid](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        mid->addWidget(b);
        return b;
    };
    auto* add = make("cmd_add", QStringLiteral("&Add ->"));
    auto* remove = make("cmd_remove", QStringLiteral("<- &Remove"));
    auto* up = make("cmd_up", QStringLiteral("Move &Up"));
    auto* down = make("cmd_down", QStringLiteral("Move &Down"));
    auto* sep = make("cmd_separator", QStringLiteral("&Separator"));
    auto* reset = make("cmd_reset", QStringLiteral("Rese&t"));
    mid->addStretch();
    grid->addLayout(mid, 1, 1);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmd_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(add, &QPushButton::clicked, this, [this] {
        auto* item = lst_available->currentItem();
        if (!item) return;
        // Inserts just below the current row; with no current row currentRow() is -1, so the new
        // item goes to row 0. Deleting the item afterwards takes it off the available list.
        add_item(lst_current, item->data(Qt::UserRole).toString(), lst_current->currentRow() + 1);
        delete item;
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        auto* item = lst_current->currentItem();
        if (!item) return;
        const QString key = item->data(Qt::UserRole).toString();
        delete item;
        // A removed separator is not put back as available, since the Separator button can always
        // add another.
        if (key != kSeparator) add_item(lst_available, key);
    });
    auto move = [this](int by) {
        const int row = lst_current->currentRow();
        const int to = row + by;
        // Ignores moves with no current row or past either end; for example Move Up on row 0 gives
        // to = -1 and does nothing.
        if (row < 0 || to < 0 || to >= lst_current->count()) return;
        // takeItem detaches the item without deleting it, so it can be reinserted at the new row
        // and made current again.
        auto* item = lst_current->takeItem(row);
        lst_current->insertItem(to, item);
        lst_current->setCurrentRow(to);
    };
    connect(up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(down, &QPushButton::clicked, this, [move] { move(1); });
    connect(sep, &QPushButton::clicked, this, [this] { add_item(lst_current, kSeparator, lst_current->currentRow() + 1); });
    connect(reset, &QPushButton::clicked, this, [this] {
        QStringList keys;
        for (const auto& e : all_) keys << e.key;
        // Reset puts every known button on the bar in the order of all_, which leaves the
        // available list empty.
        fill(keys);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The current layout is shown as given, including keys that no entry of all_ describes.
    fill(current);
    resize(560, 360);
}

QString SpeedBarDialog::description(const QString& key) const {
    if (key == kSeparator) return QStringLiteral("---- separator ----");
    for (const auto& e : all_)
        if (e.key == key) return e.description;
    // An unknown key is shown as itself, so a saved layout naming a button that all_ no longer has
    // still displays.
    return key;
}

void SpeedBarDialog::add_item(QListWidget* list, const QString& key, int row) {
    auto* item = new QListWidgetItem(description(key));
    item->setData(Qt::UserRole, key);
    // Out-of-range rows, including the default -1, append at the end.
    if (row < 0 || row > list->count()) row = list->count();
    list->insertItem(row, item);
    list->setCurrentItem(item);
}

void SpeedBarDialog::fill(const QStringList& current) {
    lst_available->clear();
    lst_current->clear();
    for (const QString& k : current) add_item(lst_current, k);
    // Only entries absent from the current layout are offered, so a button already on the bar is
    // not listed again.
    for (const auto& e : all_)
        if (!current.contains(e.key)) add_item(lst_available, e.key);
}

QStringList SpeedBarDialog::layout_keys() const {
    QStringList keys;
    // Keys come back in display order, separators as "|".
    for (int i = 0; i < lst_current->count(); ++i) keys << lst_current->item(i)->data(Qt::UserRole).toString();
    return keys;
}

} // namespace sap
