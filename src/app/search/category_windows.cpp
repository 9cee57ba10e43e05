/*
 * Two dialogs work over a shared CategoryMaintenance: one edits the master list of categories, the
 * other renames a category or sub-category across the book. In the maintenance window, the text
 * box and the list take turns. Text in the box enables Add and disables Save, while a row clicked
 * with the box empty enables Edit and Delete. row_was_clicked_ remembers that click so the next
 * keystroke can undo it. Every change goes through maintenance_ and is followed by show_rows,
 * which redraws the list and the count from it. The replacement window rebuilds its from and to
 * lists from the book whenever the action changes, keeps the two picks in from_ and to_, and runs
 * replace_category only when replacement_ready accepts them.
 */
#include "search/category_windows.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "search/window_parts.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

CategoryMaintenanceWindow::CategoryMaintenanceWindow(Session& session, Prompter& prompter,
                                                     CategoryMaintenance& maintenance, QWidget* parent)
    : Dialog(session.settings, "catmain", QString::fromLatin1(kCategoryMaintenanceCaption),
             help_topic::category_maintenance, parent),
      session_(session),
      prompter_(prompter),
      maintenance_(maintenance) {
    // No close box: the list is only left through "&Save and Close".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(named<QLabel>(this, "lbl_enter_category", QStringLiteral("Enter/Edit Category:")), 0, 0);
    txt_category = new QLineEdit(this);
    txt_category->setObjectName(QStringLiteral("txt_category"));
    txt_category->setMaxLength(static_cast<int>(kCategoryLength));
    grid->addWidget(txt_category, 1, 0);
    lst_categories = category_list(this, "lst_categories", 3600);
    grid->addWidget(lst_categories, 2, 0);
    auto* count = new QHBoxLayout();
    count->addWidget(named<QLabel>(this, "lbl_count_caption", QStringLiteral("# Cat:")));
    lbl_count = named<QLabel>(this, "lbl_count");
    lbl_count->setProperty("framed", true);
    lbl_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_count->setMinimumWidth(twips_to_pixels(this, 700));
    count->addWidget(lbl_count);
    count->addStretch();
    grid->addLayout(count, 3, 0);

    cmd_add = named<QPushButton>(this, "cmd_add", QStringLiteral("&Add Cat"));
    cmd_edit = named<QPushButton>(this, "cmd_edit", QStringLiteral("&Edit Cat"));
    cmd_delete = named<QPushButton>(this, "cmd_delete", QStringLiteral("&Delete Cat"));
    cmd_save = named<QPushButton>(this, "cmd_save", QStringLiteral("&Save and Close"));
    auto* buttons = new QVBoxLayout();
    // No button is auto-default, so no button becomes one that Enter would press; Enter in the box
    // is handled as Add in eventFilter.
    for (QPushButton* b : {cmd_add, cmd_edit, cmd_delete}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    cmd_save->setAutoDefault(false);
    buttons->addWidget(cmd_save);
    grid->addLayout(buttons, 1, 1, 3, 1);

    // textEdited fires only for user typing, so the setText inside typed does not call typed
    // again. textChanged fires for every change, including clear() and setText from code, so the
    // button states follow all of them.
    connect(txt_category, &QLineEdit::textEdited, this, &CategoryMaintenanceWindow::typed);
    connect(txt_category, &QLineEdit::textChanged, this, &CategoryMaintenanceWindow::box_changed);
    connect(lst_categories, &QListWidget::itemClicked, this, &CategoryMaintenanceWindow::row_clicked);
    // A double-click edits only when the box is empty, matching row_clicked, which ignores rows
    // while text is waiting.
    connect(lst_categories, &QListWidget::itemDoubleClicked, this, [this] {
        if (txt_category->text().isEmpty()) edit();
    });
    connect(cmd_add, &QPushButton::clicked, this, &CategoryMaintenanceWindow::add);
    connect(cmd_edit, &QPushButton::clicked, this, &CategoryMaintenanceWindow::edit);
    connect(cmd_delete, &QPushButton::clicked, this, &CategoryMaintenanceWindow::remove);
    connect(cmd_save, &QPushButton::clicked, this, &CategoryMaintenanceWindow::save);
    txt_category->installEventFilter(this);
    lst_categories->installEventFilter(this);

    show_rows();
    // Edit and Delete start off because nothing is selected yet; box_changed then sets Add off and
    // Save on for the empty box.
    cmd_edit->setEnabled(false);
    cmd_delete->setEnabled(false);
    box_changed();
    txt_category->setFocus();
}

void CategoryMaintenanceWindow::typed(const QString& text) {
    // The typed text passes through typed_category. When that changes it, the box is rewritten and
    // the cursor is put back where it was, since setText alone would move it to the end.
    const QString shown = to_qstring(typed_category(from_qstring(text)));
    if (shown != text) {
        const int at = txt_category->cursorPosition();
        txt_category->setText(shown);
        txt_category->setCursorPosition(at);
    }
    // Typing after a row click means a new entry is being typed, so the row selection is dropped
    // and Edit and Delete go off.
    if (row_was_clicked_) {
        row_was_clicked_ = false;
        lst_categories->clearSelection();
        cmd_edit->setEnabled(false);
        cmd_delete->setEnabled(false);
    }
}

void CategoryMaintenanceWindow::box_changed() {
    const bool text = !txt_category->text().isEmpty();
    // Add needs text, and Save is only offered with the box empty; save() still passes whatever
    // the box holds to maintenance_.
    cmd_add->setEnabled(text);
    cmd_save->setEnabled(!text);
}

void CategoryMaintenanceWindow::row_clicked() {
    // While text is in the box, a click on a row does not turn on Edit or Delete.
    if (!txt_category->text().isEmpty()) return;
    row_was_clicked_ = true;
    cmd_edit->setEnabled(true);
    cmd_delete->setEnabled(true);
    // Focus goes back to the box, where row_was_clicked_ lets the next keystroke undo this row
    // pick.
    txt_category->setFocus();
}

void CategoryMaintenanceWindow::show_rows() {
    fill_list(lst_categories, maintenance_.rows());
    // After a redraw no row is current, so an old index cannot carry over onto the new rows.
    lst_categories->setCurrentRow(-1);
    lbl_count->setText(QString::number(maintenance_.count()));
}

int CategoryMaintenanceWindow::selected_row() const {
    const auto selected = lst_categories->selectedItems();
    // Gives -1 when nothing is selected, otherwise the row of the first selected item; edit and
    // remove pass that row to maintenance_ as an index.
    return selected.isEmpty() ? -1 : lst_categories->row(selected.front());
}

bool CategoryMaintenanceWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == txt_category && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter in the box is taken as Add and consumed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            add();
            return true;
        }
    }
    // Each time the box gains focus, the count label is refreshed from maintenance_.
    if (o == txt_category && e->type() == QEvent::FocusIn) lbl_count->setText(QString::number(maintenance_.count()));
    // Leaving the list with no row selected turns Edit and Delete off. If a row is still selected,
    // as when focus moves to one of those buttons, they stay on.
    if (o == lst_categories && e->type() == QEvent::FocusOut && selected_row() < 0) {
        cmd_edit->setEnabled(false);
        cmd_delete->setEnabled(false);
    }
    return Dialog::eventFilter(o, e);
}

void CategoryMaintenanceWindow::add() {
    const std::string box = from_qstring(txt_category->text());
    if (box.empty()) return;
    // Added redraws the list and empties the box, and Duplicate only empties the box. Full and
    // Empty leave the typed text in place. maintenance_ gets prompter_ for any message it shows.
    switch (maintenance_.add(box, prompter_)) {
    case CategoryMaintenance::AddResult::Added:
        show_rows();
        txt_category->clear();
        break;
    case CategoryMaintenance::AddResult::Duplicate: txt_category->clear(); break;
    case CategoryMaintenance::AddResult::Full:
    case CategoryMaintenance::AddResult::Empty: break;
    }
    // Whatever the result, any row pick is dropped and focus returns to the box.
    row_was_clicked_ = false;
    lst_categories->clearSelection();
    cmd_edit->setEnabled(false);
    cmd_delete->setEnabled(false);
    txt_category->setFocus();
}

void CategoryMaintenanceWindow::edit() {
    const int row = selected_row();
    if (row < 0) return;
    // The text returned by maintenance_.edit goes into the box after the list is redrawn; setText
    // fires textChanged, which turns Add on and Save off.
    const std::string text = maintenance_.edit(static_cast<std::size_t>(row));
    show_rows();
    row_was_clicked_ = false;
    cmd_edit->setEnabled(false);
    cmd_delete->setEnabled(false);
    txt_category->setText(to_qstring(text));
    txt_category->setFocus();
}

void CategoryMaintenanceWindow::remove() {
    const int row = selected_row();
    if (row < 0) return;
    // The list is redrawn from maintenance_ afterwards, which also updates the count label.
    maintenance_.remove(static_cast<std::size_t>(row));
    show_rows();
    row_was_clicked_ = false;
    cmd_edit->setEnabled(false);
    cmd_delete->setEnabled(false);
    txt_category->setFocus();
}

void CategoryMaintenanceWindow::save() {
    try {
        maintenance_.save(session_.book(), from_qstring(txt_category->text()), prompter_);
    } catch (const std::exception& e) {
        // On failure the message is shown and the window stays open: accept is skipped, and this
        // class's reject does nothing.
        prompter_.inform("Error", std::string("The category list could not be saved: ") + e.what(), Icon::Error);
        return;
    }
    accept();
}

CategoryReplacementWindow::CategoryReplacementWindow(Session& session, Prompter& prompter,
                                                     CategoryMaintenance& maintenance, QWidget* parent)
    : Dialog(session.settings, "globcat", QString::fromLatin1(kCategoryReplacementCaption),
             help_topic::category_replacement, parent),
      session_(session),
      prompter_(prompter),
      maintenance_(maintenance) {
    auto* grid = new QGridLayout(this);
    opt_cat_only = named<QRadioButton>(this, "opt_cat_only", QStringLiteral("Cat Only"));
    opt_subcat_only = named<QRadioButton>(this, "opt_subcat_only", QStringLiteral("Subcat Only"));
    opt_both = named<QRadioButton>(this, "opt_both", QStringLiteral("Both"));
    // Both is checked before the toggled connections exist, so the constructor calls action_chosen
    // itself at the end to fill the lists.
    opt_both->setChecked(true);
    grid->addWidget(control_group(this, "fra_action", QStringLiteral("Choose Action:"),
                                  {opt_cat_only, opt_subcat_only, opt_both}, Qt::Horizontal),
                    0, 0, 1, 2);
    grid->addWidget(named<QLabel>(this, "lbl_from", QStringLiteral("Change From:")), 1, 0);
    grid->addWidget(named<QLabel>(this, "lbl_to", QStringLiteral("Change To:")), 1, 1);
    lst_from = category_list(this, "lst_from", 3600);
    lst_to = category_list(this, "lst_to", 3600);
    grid->addWidget(lst_from, 2, 0);
    grid->addWidget(lst_to, 2, 1);

    cmd_ok = named<QPushButton>(this, "cmd_ok", QStringLiteral("&Ok"));
    cmd_cancel = named<QPushButton>(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named<QPushButton>(this, "cmd_help", QStringLiteral("&Help"));
    grid->addLayout(button_row({cmd_ok, help, cmd_cancel}), 3, 0, 1, 2);

    // toggled also fires for the button that loses its check. Only the one turned on rebuilds the
    // lists, so each switch rebuilds them once.
    for (QRadioButton* b : {opt_cat_only, opt_subcat_only, opt_both})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) action_chosen();
        });
    connect(lst_from, &QListWidget::itemClicked, this, [this] {
        const int row = lst_from->currentRow();
        // lists_ is what the list was filled from, so the row indexes it. A click keeps the other
        // side's pick, and OK turns on only when replacement_ready accepts the pair.
        if (row >= 0) from_ = lists_.from.at(static_cast<std::size_t>(row));
        cmd_ok->setEnabled(replacement_ready(from_, to_));
    });
    connect(lst_to, &QListWidget::itemClicked, this, [this] {
        const int row = lst_to->currentRow();
        if (row >= 0) to_ = lists_.to.at(static_cast<std::size_t>(row));
        cmd_ok->setEnabled(replacement_ready(from_, to_));
    });
    connect(cmd_ok, &QPushButton::clicked, this, &CategoryReplacementWindow::ok);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::category_replacement); });
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    action_chosen();
}

ReplaceAction CategoryReplacementWindow::action() const {
    // When neither of the first two buttons is checked, the action is Both.
    if (opt_cat_only->isChecked()) return ReplaceAction::CategoryOnly;
    if (opt_subcat_only->isChecked()) return ReplaceAction::SubcategoryOnly;
    return ReplaceAction::Both;
}

void CategoryReplacementWindow::action_chosen() {
    // A new action brings new lists from the book, so both picks are cleared; OK stays off until a
    // later click calls replacement_ready again.
    lists_ = replacement_lists(session_.book(), action());
    fill_list(lst_from, lists_.from);
    fill_list(lst_to, lists_.to);
    from_.reset();
    to_.reset();
    cmd_ok->setEnabled(false);
}

void CategoryReplacementWindow::ok() {
    // Guards against OK arriving without a ready pair, for example right after the action changed.
    if (!replacement_ready(from_, to_)) return;
    std::optional<int> changed;
    try {
        // replace_category gives the number of fields changed, or nothing; with nothing, the
        // window stays open with its picks.
        changed = replace_category(session_.book(), maintenance_, action(), *from_, *to_, prompter_);
    } catch (const std::exception& e) {
        // Only writing cat.kbx can fail, after the recipes were changed: the
        // active lists still have to follow them.
        session_.book().collect_active_categories();
        prompter_.inform("Error", std::string("The category list could not be saved: ") + e.what(), Icon::Error);
        QDialog::reject();
        return;
    }
    if (!changed) return;
    // changed_ is set only here, so changed() stays empty after Cancel or an error.
    changed_ = changed;
    accept();
}

} // namespace sap
