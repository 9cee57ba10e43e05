/*
 * Implements two maintenance dialogs, for quick amounts and user measures, and two picker dialogs,
 * for measures and quick ingredients. Each maintenance dialog edits a list object loaded from the
 * session settings. Its refresh() rebuilds the widgets from that list, and its ok() stores the
 * list into the settings, writes them, and accepts; Cancel only rejects, so nothing is stored.
 * Each picker's pick() clears chosen_, runs the dialog modally, and returns whatever choose() set,
 * or an empty optional. QuickIngredientList keeps names_ sorted, with row i of lst_ing always
 * showing names_[i].
 */
#include "entry/quick_dialogs.hpp"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "entry/entry_widgets.hpp"
#include "entry/ingredient_list.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// The list is given an object name and the parent widget, so Qt deletes it along with the dialog.
QListWidget* named_list(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// --- q_amount ----------------------------------------------------------------------

QuickAmountDialog::QuickAmountDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "q_amount", QStringLiteral("Quick Amount Maintenance"), help_topic::quick_amounts,
             parent),
      session_(session),
      prompter_(prompter),
      list_(session.settings) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(named_label(this, "Label1", QStringLiteral("Quick Entry Amounts:")), 0, 0);
    List1 = named_list(this, "List1");
    List1->setMinimumHeight(260);
    grid->addWidget(List1, 1, 0, 6, 1);
    Label2_ = named_label(this, "Label2", QString());
    grid->addWidget(Label2_, 7, 0);
    lbl_drag_ = named_label(this, "lbl_drag", QStringLiteral("Drag Mouse to Move Amount"));
    lbl_drag_->setVisible(false);
    grid->addWidget(lbl_drag_, 8, 0, 1, 2);

    grid->addWidget(named_label(this, "Label3", QStringLiteral("Enter Amount:")), 0, 1);
    txt_amount = new QLineEdit(this);
    txt_amount->setObjectName(QStringLiteral("txt_amount"));
    // Amounts are limited to 7 characters. The validator only restricts which characters can be
    // typed: digits and '.' when decimals are shown, otherwise digits, space and '/' (for example
    // "1 1/2"). Whether the amount is well formed is decided later by list_.add.
    txt_amount->setMaxLength(7);
    const bool decimals = session.store().display.decimals;
    txt_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9 /]*")), txt_amount));
    grid->addWidget(txt_amount, 1, 1);
    cmd_add = named_button(this, "cmd_add", QStringLiteral("&Add"));
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("&Delete"));
    auto* ok = named_button(this, "cmd_ok", QStringLiteral("&OK"));
    auto* cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    grid->addWidget(cmd_add, 2, 1);
    grid->addWidget(cmd_delete, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(ok, 5, 1);
    grid->addWidget(cancel, 6, 1);
    grid->addWidget(help, 7, 1);
    grid->setColumnMinimumWidth(0, 160);

    // Every edit redraws the dialog, so Add becomes enabled as soon as any text is present.
    connect(txt_amount, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Return adds only while Add is enabled, so an empty field or a full list does nothing.
    connect(txt_amount, &QLineEdit::returnPressed, this, [this] {
        if (cmd_add->isEnabled()) add();
    });
    connect(cmd_add, &QPushButton::clicked, this, &QuickAmountDialog::add);
    connect(cmd_delete, &QPushButton::clicked, this, [this] {
        list_.remove(List1->currentRow());
        refresh();
    });
    // Delete becomes available only after an item is clicked, and refresh() turns it off again
    // when nothing is selected.
    connect(List1, &QListWidget::itemClicked, this, [this] { cmd_delete->setEnabled(true); });
    connect(ok, &QPushButton::clicked, this, &QuickAmountDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::quick_amounts); });

    // While an item is dragged, the hint label is shown. The drop hides it and redraws only when
    // list_.move reports that the order changed.
    auto* drag = new ListDragger(List1);
    drag->started = [this](int) { lbl_drag_->setVisible(true); };
    drag->dropped = [this](int from, int to) {
        lbl_drag_->setVisible(false);
        if (list_.move(from, to)) refresh();
    };
    cmd_delete->setEnabled(false);
    refresh();
    txt_amount->setFocus();
}

// Remembers the current row and restores it after the rebuild. NoUpdate leaves the selection
// untouched, so restoring the row does not select it or enable Delete.
void QuickAmountDialog::refresh() {
    const int row = List1->currentRow();
    List1->clear();
    for (const std::string& a : list_.entries()) List1->addItem(to_qstring(a));
    if (row >= 0 && row < List1->count()) List1->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    Label2_->setText(to_qstring(list_.count_text()));
    // Add requires non-empty text and a list that is not full.
    cmd_add->setEnabled(!txt_amount->text().isEmpty() && !list_.full());
    if (List1->selectedItems().isEmpty()) cmd_delete->setEnabled(false);
}

// The field is cleared whatever the outcome, including a syntax error, which is reported through
// the prompter.
void QuickAmountDialog::add() {
    QuickAmountList::AddResult r = list_.add(from_qstring(txt_amount->text()), session_.store().display);
    txt_amount->clear();
    if (r == QuickAmountList::AddResult::SyntaxError) show_amount_syntax_error(prompter_);
    refresh();
    // A successful add scrolls to the bottom of the list.
    if (r == QuickAmountList::AddResult::Added) List1->scrollToBottom();
    txt_amount->setFocus();
}

// The dialog is accepted after the write attempt; write_settings_or_tell handles reporting the
// result of that write.
void QuickAmountDialog::ok() {
    list_.store(session_.settings);
    write_settings_or_tell(session_, prompter_);
    accept();
}

// --- Cmeasqe -------------------------------------------------------------------------

UserMeasureDialog::UserMeasureDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "Cmeasqe", QStringLiteral("Configure Measure Quick Entry"), help_topic::user_measures,
             parent),
      session_(session),
      prompter_(prompter),
      list_(session.settings) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(named_label(this, "Label1", QStringLiteral("User Defined Measures")), 0, 0);
    lst_measures = named_list(this, "lst_measures");
    lst_measures->setMinimumHeight(220);
    grid->addWidget(lst_measures, 1, 0, 5, 1);
    Label2_ = named_label(this, "Label2", QString());
    grid->addWidget(Label2_, 6, 0);
    lbl_entry_ = named_label(this, "lbl_entry", QStringLiteral("Enter User Defined Measure Below:"));
    grid->addWidget(lbl_entry_, 7, 0, 1, 2);
    txt_measure = new QLineEdit(this);
    txt_measure->setObjectName(QStringLiteral("txt_measure"));
    // The field length is capped at kMaxMeasureLength, so a longer measure cannot be typed.
    txt_measure->setMaxLength(static_cast<int>(kMaxMeasureLength));
    grid->addWidget(txt_measure, 8, 0);
    cmd_done = named_button(this, "cmd_done", QStringLiteral("Done"));
    grid->addWidget(cmd_done, 8, 1);

    cmd_add = named_button(this, "cmd_add", QStringLiteral("&Add"));
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("&Delete"));
    cmd_ok = named_button(this, "cmd_ok", QStringLiteral("&Ok"));
    auto* cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    grid->addWidget(cmd_add, 1, 1);
    grid->addWidget(cmd_delete, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(cmd_ok, 4, 1);
    grid->addWidget(cancel, 5, 1);
    grid->addWidget(help, 6, 1);
    grid->setColumnMinimumWidth(0, 170);

    // Adding takes two steps: begin_add opens the entry row, and either Done or Return in the
    // field finishes it through finish_add.
    connect(cmd_add, &QPushButton::clicked, this, &UserMeasureDialog::begin_add);
    connect(cmd_done, &QPushButton::clicked, this, &UserMeasureDialog::finish_add);
    connect(txt_measure, &QLineEdit::returnPressed, this, &UserMeasureDialog::finish_add);
    connect(cmd_delete, &QPushButton::clicked, this, &UserMeasureDialog::remove);
    connect(lst_measures, &QListWidget::itemClicked, this, [this] { cmd_delete->setEnabled(true); });
    connect(cmd_ok, &QPushButton::clicked, this, &UserMeasureDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::user_measures); });

    // The entry row stays hidden until Add is pressed.
    for (QWidget* w : {static_cast<QWidget*>(lbl_entry_), static_cast<QWidget*>(txt_measure),
                       static_cast<QWidget*>(cmd_done)})
        w->setVisible(false);
    refresh();
}

// The rebuild clears the selection, so Delete is disabled until the next click. Add is disabled
// once the list is full.
void UserMeasureDialog::refresh() {
    lst_measures->clear();
    for (const std::string& m : list_.rows()) lst_measures->addItem(to_qstring(m));
    Label2_->setText(to_qstring(list_.count_text()));
    cmd_add->setEnabled(!list_.full());
    cmd_delete->setEnabled(false);
}

// While a measure is being entered, the list, Add, Delete and OK are disabled, leaving only the
// entry row, Cancel and Help usable.
void UserMeasureDialog::begin_add() {
    for (QWidget* w : {static_cast<QWidget*>(lbl_entry_), static_cast<QWidget*>(txt_measure),
                       static_cast<QWidget*>(cmd_done)})
        w->setVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(cmd_add), static_cast<QWidget*>(cmd_delete),
                       static_cast<QWidget*>(cmd_ok), static_cast<QWidget*>(lst_measures)})
        w->setEnabled(false);
    txt_measure->clear();
    txt_measure->setFocus();
}

// A duplicate keeps the dialog in entry mode with an empty field so that another measure can be
// typed. Any other result closes the entry row and restores the controls; refresh() then sets Add
// and Delete again.
void UserMeasureDialog::finish_add() {
    if (list_.add(from_qstring(txt_measure->text()), prompter_) == UserMeasureList::AddResult::Duplicate) {
        txt_measure->clear();
        txt_measure->setFocus();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(lbl_entry_), static_cast<QWidget*>(txt_measure),
                       static_cast<QWidget*>(cmd_done)})
        w->setVisible(false);
    cmd_ok->setEnabled(true);
    lst_measures->setEnabled(true);
    refresh();
    cmd_add->setFocus();
}

// The list is redrawn only when list_.remove reports a removal. It is given the prompter for any
// question or message it needs.
void UserMeasureDialog::remove() {
    if (list_.remove(lst_measures->currentRow(), prompter_)) refresh();
}

void UserMeasureDialog::ok() {
    list_.store();
    write_settings_or_tell(session_, prompter_);
    accept();
}

// --- qe_meas --------------------------------------------------------------------------

QuickMeasureList::QuickMeasureList(const Settings& settings, QWidget* parent)
    : Dialog(settings, "qe_meas", QStringLiteral("Select Measure"), help_topic::ingredient_editor, parent) {
    auto* v = new QVBoxLayout(this);
    List1 = named_list(this, "List1");
    // Three columns, read down and then across.
    List1->setFlow(QListView::TopToBottom);
    List1->setWrapping(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setUniformItemSizes(true);
    List1->setGridSize(QSize(96, 22));
    // A width of 310 holds three 96-pixel cells (288) but not four (384).
    List1->setMinimumSize(310, 180);
    v->addWidget(List1);
    QPushButton* ok = nullptr;
    // ok_cancel_row returns the OK button through the pointer, so it can be connected here.
    v->addLayout(ok_cancel_row(this, "Command1", QStringLiteral("&OK"), &ok));
    connect(ok, &QPushButton::clicked, this, &QuickMeasureList::choose);
    // Double-clicking an item chooses it, just as OK does.
    connect(List1, &QListWidget::itemDoubleClicked, this, &QuickMeasureList::choose);
    load_list1();
}

void QuickMeasureList::load_list1() {
    List1->clear();
    for (const std::string& m : quick_measure_entries(settings_)) List1->addItem(to_qstring(m));
    // Making the first row current lets OK choose it without any click.
    List1->setCurrentRow(0);
}

// The list is reloaded from the settings each time the dialog is shown, so measures changed since
// the last showing appear.
void QuickMeasureList::showEvent(QShowEvent* e) {
    load_list1();
    Dialog::showEvent(e);
    List1->setFocus();
}

// A missing or blank item leaves chosen_ empty, but the dialog is still accepted.
void QuickMeasureList::choose() {
    QListWidgetItem* item = List1->currentItem();
    if (item && !item->text().trimmed().isEmpty()) chosen_ = item->text();
    accept();
}

// Resetting chosen_ first keeps an earlier pick from being returned after a cancel.
std::optional<QString> QuickMeasureList::pick() {
    chosen_.reset();
    exec();
    return chosen_;
}

// --- qe_ing ---------------------------------------------------------------------------

QuickIngredientList::QuickIngredientList(Session& session, QWidget* parent)
    : Dialog(session.settings, "qe_ing", QStringLiteral("Quick Ingredient Entry"), help_topic::ingredient_editor,
             parent),
      session_(session) {
    // When no_quicking_file is set, names_ stays empty.
    if (!session.no_quicking_file) names_ = read_quick_ingredient_names(session.program_dir() + kQuickIngredientFile);
    auto* grid = new QGridLayout(this);
    grid->addWidget(named_label(this, "Label2", QStringLiteral("Type the first letters of the ingredient:")), 0, 0, 1, 2);
    txt_ing = new QLineEdit(this);
    txt_ing->setObjectName(QStringLiteral("txt_ing"));
    txt_ing->setMaxLength(static_cast<int>(kQuickNameLength));
    grid->addWidget(txt_ing, 1, 0, 1, 2);
    lst_ing = named_list(this, "lst_ing");
    lst_ing->setMinimumSize(360, 260);
    grid->addWidget(lst_ing, 2, 0, 1, 2);
    Label1_ = named_label(this, "Label1", QString());
    grid->addWidget(Label1_, 3, 0);
    Check1_ = new QCheckBox(QStringLiteral("Capitalize First Letter Of Each Word"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(Check1_, 4, 0, 1, 2);
    QPushButton* ok = nullptr;
    grid->addLayout(ok_cancel_row(this, "cmd_ok", QStringLiteral("&OK"), &ok), 5, 0, 1, 2);
    ok->setDefault(false);

    for (const std::string& n : names_) lst_ing->addItem(to_qstring(n));
    Label1_->setText(QStringLiteral("%1 Ingredients").arg(names_.size()));
    lst_ing->setCurrentRow(0);
    // The setting is stored as an int, and any non-zero value counts as on.
    Check1_->setChecked(session.settings.quicking_capitalize_words != 0);
    // Each click saves the setting immediately instead of waiting for OK.
    connect(Check1_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.quicking_capitalize_words = on ? 1 : 0;
        try {
            session_.write_settings();
        } catch (const std::exception&) {
            // The choice still holds for this run; the next settings write keeps it.
        }
    });
    // textEdited fires only when the user types. The clear() in choose() therefore does not start
    // a search.
    connect(txt_ing, &QLineEdit::textEdited, this, &QuickIngredientList::find);
    connect(txt_ing, &QLineEdit::returnPressed, this, &QuickIngredientList::choose);
    connect(ok, &QPushButton::clicked, this, &QuickIngredientList::choose);
    connect(lst_ing, &QListWidget::itemDoubleClicked, this, &QuickIngredientList::choose);
    // The filter lets arrow and page keys move the list while focus stays in the text field.
    txt_ing->installEventFilter(this);
    // When available() is false, typing, the list, the checkbox and OK are disabled; add_name
    // enables them again.
    if (!available())
        for (QWidget* w : {static_cast<QWidget*>(txt_ing), static_cast<QWidget*>(lst_ing),
                           static_cast<QWidget*>(Check1_), static_cast<QWidget*>(ok)})
            w->setEnabled(false);
}

// Empty names are ignored. upper_bound keeps names_ sorted and places a duplicate after its
// equals. For example, adding "Fig" to {"Apple", "Pear"} goes in at index 1, and the same row is
// used in lst_ing so the two stay aligned.
void QuickIngredientList::add_name(const std::string& name) {
    if (name.empty()) return;
    const auto at = std::upper_bound(names_.begin(), names_.end(), name);
    const int row = static_cast<int>(at - names_.begin());
    names_.insert(at, name);
    lst_ing->insertItem(row, to_qstring(name));
    Label1_->setText(QStringLiteral("%1 Ingredients").arg(names_.size()));
    // This enables every child widget, including those disabled when no names were available.
    for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(true);
}

// Finds the first name, in list order, that starts with the typed text, comparing both in upper
// case. When nothing matches, the current row is left unchanged.
void QuickIngredientList::find(const QString& typed) {
    if (typed.isEmpty()) return;
    const std::string wanted = upper_case_cp1252(from_qstring(typed));
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (upper_case_cp1252(names_[i]).compare(0, wanted.size(), wanted) == 0) {
            lst_ing->setCurrentRow(static_cast<int>(i));
            // The match shows as the fifth visible line.
            lst_ing->scrollToItem(lst_ing->item(std::max(0, static_cast<int>(i) - 4)), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// Moving past either end jumps to the other end instead of wrapping by the remainder. With 25
// rows, row 20 stepped by 10 gives 0, not 5. With no current row (-1), a step of 1 gives row 0.
void QuickIngredientList::step(int by) {
    const int n = lst_ing->count();
    if (n == 0) return;
    int row = lst_ing->currentRow() + by;
    if (row >= n) row = 0;
    if (row < 0) row = n - 1;
    lst_ing->setCurrentRow(row);
}

bool QuickIngredientList::eventFilter(QObject* o, QEvent* e) {
    if (o == txt_ing && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        // Returning true consumes the key, so the line edit never sees it.
        case Qt::Key_Down: step(1); return true;
        case Qt::Key_Up: step(-1); return true;
        case Qt::Key_PageDown: step(10); return true;
        case Qt::Key_PageUp: step(-10); return true;
        default: break;
        }
    }
    return Dialog::eventFilter(o, e);
}

// The name is passed through picked_quick_name with the capitalize setting. A blank result leaves
// chosen_ empty. The field and row are reset before the next opening, and the dialog is accepted
// in every case.
void QuickIngredientList::choose() {
    QListWidgetItem* item = lst_ing->currentItem();
    if (item) {
        std::string picked =
            picked_quick_name(from_qstring(item->text()), session_.settings.quicking_capitalize_words != 0);
        if (!trim_spaces(picked).empty()) chosen_ = to_qstring(picked);
    }
    txt_ing->clear();
    lst_ing->setCurrentRow(0);
    accept();
}

// When names are unavailable, the dialog is never shown. On a cancel, the row goes back to the
// first entry, matching what choose() does after a pick.
std::optional<QString> QuickIngredientList::pick() {
    chosen_.reset();
    if (!available()) return std::nullopt;
    if (exec() != QDialog::Accepted) lst_ing->setCurrentRow(0);
    return chosen_;
}

} // namespace sap
