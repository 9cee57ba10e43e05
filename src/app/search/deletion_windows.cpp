/*
 * Three dialogs deal with deleted and duplicate recipes. UndeleteWindow lists the deleted recipes,
 * with each item carrying its record number, and hands the selected records to undelete_recipes
 * together with the main list. CompactionWindow runs compact_cookbook at most once, showing
 * progress as a percentage. It then fills its recovered-bytes labels from the report and turns
 * Cancel into OK, with running_ and ran_ deciding what closing does. DuplicateSearchWindow is a
 * status label and a Cancel button that only raises a flag.
 */
#include "search/deletion_windows.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "search/duplicates.hpp"
#include "search/window_parts.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"
#include "store/deletion.hpp"

namespace sap {

UndeleteWindow::UndeleteWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent)
    : Dialog(session.settings, "undel", QString::fromLatin1(kUndeleteCaption), help_topic::undelete, parent),
      session_(session),
      prompter_(prompter),
      list_(list),
      rows_(deleted_rows(session.book())) {
    auto* box = new QVBoxLayout(this);
    lbl_heading = named<QLabel>(this, "lbl_heading", to_qstring(undelete_heading(session.book())));
    lbl_heading->setAlignment(Qt::AlignCenter);
    box->addWidget(lbl_heading);
    lst_deleted = new QListWidget(this);
    lst_deleted->setObjectName(QStringLiteral("lst_deleted"));
    // Click, Shift and Ctrl extend the selection as in any list.
    lst_deleted->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lst_deleted->setMinimumSize(twips_to_pixels(this, 4800), twips_to_pixels(this, 3600));
    std::vector<std::string> names;
    names.reserve(rows_.size());
    // The list shows each row's text. The record number is stored under Qt::UserRole on the item
    // at the same index, so undelete reads records from the items without looking up any text.
    for (const auto& r : rows_) names.push_back(r.text);
    fill_list(lst_deleted, names);
    for (int i = 0; i < lst_deleted->count(); ++i)
        lst_deleted->item(i)->setData(Qt::UserRole, rows_[static_cast<std::size_t>(i)].record);
    box->addWidget(lst_deleted, 1);

    cmd_undel = named<QPushButton>(this, "cmd_undel", QStringLiteral("&Undel"));
    cmd_select_all = named<QPushButton>(this, "cmd_select_all", QStringLiteral("&Select All"));
    cmd_help = named<QPushButton>(this, "cmd_help", QStringLiteral("&Help"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    // Undel starts off until something is selected.
    cmd_undel->setEnabled(false);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {cmd_undel, cmd_select_all, cmd_help, cmd_cancel}) buttons->addWidget(b);
    box->addLayout(buttons);

    // Undel follows the selection: with every row deselected again there is
    // nothing to bring back.
    connect(lst_deleted, &QListWidget::itemSelectionChanged, this,
            [this] { cmd_undel->setEnabled(!lst_deleted->selectedItems().isEmpty()); });
    connect(cmd_select_all, &QPushButton::clicked, this, [this] {
        lst_deleted->selectAll();
        // Undel is also set here from the row count, so an empty list keeps it off.
        cmd_undel->setEnabled(lst_deleted->count() > 0);
    });
    connect(cmd_undel, &QPushButton::clicked, this, &UndeleteWindow::undelete);
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::undelete); });
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void UndeleteWindow::undelete() {
    std::vector<int> records;
    // Records are gathered in list order from every selected item, read back from Qt::UserRole.
    for (int i = 0; i < lst_deleted->count(); ++i)
        if (lst_deleted->item(i)->isSelected()) records.push_back(lst_deleted->item(i)->data(Qt::UserRole).toInt());
    if (records.empty()) return;
    // All four buttons go off while the recipes are brought back.
    for (QPushButton* b : {cmd_undel, cmd_select_all, cmd_help, cmd_cancel}) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        undelete_recipes(session_.book(), list_, records);
        // The wait cursor is restored on both paths, before any message is shown.
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        // The slot files could not be written: what was brought back so far
        // stays back, and the list shows it.
        relist_after_change(session_.book(), list_);
        QApplication::restoreOverrideCursor();
        prompter_.inform("Error", std::string("The recipes could not be undeleted: ") + e.what(), Icon::Error);
    }
    // The window closes as Accepted after a failure as well as after success.
    accept();
}

CompactionWindow::CompactionWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent)
    : Dialog(session.settings, "compress", QString::fromLatin1(kCompactionCaption), help_topic::remove_deleted, parent),
      session_(session),
      prompter_(prompter),
      list_(list) {
    auto* box = new QVBoxLayout(this);
    lbl_percent = named<QLabel>(this, "lbl_percent");
    lbl_percent->setAlignment(Qt::AlignCenter);
    box->addWidget(lbl_percent);
    box->addLayout(percent_bar(this, "pb_progress", pb_progress));

    auto* recovered = named<QGroupBox>(this, "fra_recovered", QStringLiteral("Recovered Space in Bytes:"));
    auto* grid = new QGridLayout(recovered);
    // An empty report supplies the row captions; the values are filled in after a run. Each value
    // label takes its object name from names by row and is kept in lbl_recovered for start to
    // fill.
    const auto rows = recovered_rows(CompactionReport{});
    const char* names[5] = {"lbl_index", "lbl_pointer", "lbl_ingred", "lbl_direct", "lbl_total"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].label), recovered), static_cast<int>(i), 0);
        auto* value = named<QLabel>(recovered, names[i]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setProperty("framed", true);
        value->setMinimumWidth(twips_to_pixels(this, 1500));
        grid->addWidget(value, static_cast<int>(i), 1);
        lbl_recovered[i] = value;
    }
    grid->setColumnStretch(0, 1);
    box->addWidget(recovered);

    cmd_start = named<QPushButton>(this, "cmd_start", QStringLiteral("&Start"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    box->addLayout(button_row({cmd_start, cmd_cancel}));
    setMinimumWidth(twips_to_pixels(this, 4800));

    // The bar and the label start at 0%.
    show_percent(0);
    connect(cmd_start, &QPushButton::clicked, this, &CompactionWindow::start);
    // Cancel goes through this class's reject, so what it does depends on running_ and ran_.
    connect(cmd_cancel, &QPushButton::clicked, this, &CompactionWindow::reject);
}

void CompactionWindow::show_percent(int percent) {
    pb_progress->setValue(percent);
    lbl_percent->setText(QString::number(percent) + QLatin1Char('%'));
}

void CompactionWindow::start() {
    // A second click, or one after a run, does nothing, so compaction happens at most once per
    // window.
    if (running_ || ran_) return;
    running_ = true;
    cmd_start->setEnabled(false);
    cmd_cancel->setEnabled(false);
    show_percent(0);
    EventPump pump;
    auto progress = [&](std::int64_t done, std::int64_t total) {
        // The percent is the integer share done: 150 of 600 gives 25. A total of 0 reads as 100.
        const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
        // Only a changed percent redraws the bar and the label.
        if (percent != pb_progress->value()) show_percent(percent);
        // pump.step is told whether this call reports the last of the work.
        pump.step(done == total);
        // Both buttons are off while the files are copied: there is no stop.
        return true;
    };
    // If compact_cookbook throws, report stays default-constructed and the labels show those
    // values.
    CompactionReport report;
    try {
        report = compact_cookbook(session_.book(), progress);
        show_percent(100);
    } catch (const std::exception& e) {
        prompter_.inform("Error", std::string("The deleted recipes could not be removed: ") + e.what(), Icon::Error);
    }
    // Whatever happened, the index in memory is the one to list now: the old
    // one after a failure before the copies were complete, the new one after.
    relist_after_change(session_.book(), list_);
    // The byte labels are filled from the report whatever the outcome.
    const auto rows = recovered_rows(report);
    for (std::size_t i = 0; i < rows.size(); ++i) lbl_recovered[i]->setText(to_qstring(rows[i].bytes));
    running_ = false;
    ran_ = true;
    // After a run, the Cancel button becomes the OK that closes the window.
    cmd_cancel->setText(QStringLiteral("&OK"));
    cmd_cancel->setEnabled(true);
    cmd_cancel->setDefault(true);
    cmd_cancel->setFocus();
}

void CompactionWindow::reject() {
    // Escape or Cancel during a run does nothing. After a run the window closes as Accepted, and
    // before one as Rejected.
    if (running_) return;
    if (ran_)
        accept();
    else
        QDialog::reject();
}

DuplicateSearchWindow::DuplicateSearchWindow(const Settings& settings, QWidget* parent)
    : Dialog(settings, "srchdup", QString::fromLatin1(kDuplicateSearchCaption), help_topic::duplicates, parent) {
    auto* box = new QVBoxLayout(this);
    lbl_status = named<QLabel>(this, "lbl_status");
    lbl_status->setAlignment(Qt::AlignCenter);
    lbl_status->setMinimumWidth(twips_to_pixels(this, 4200));
    lbl_status->setMinimumHeight(2 * lbl_status->fontMetrics().height());
    box->addWidget(lbl_status);
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmd_cancel);
    buttons->addStretch();
    box->addLayout(buttons);
    // Cancel only sets cancel_requested_; it does not close the window.
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { cancel_requested_ = true; });
}

} // namespace sap
