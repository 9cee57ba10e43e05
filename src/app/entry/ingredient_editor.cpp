/*
 * Runs the ingredient entry dialog and the two small dialogs it opens. IngredientEditor keeps its
 * lines in an IngredientList (list_) and redraws the QListWidget from it in show_lines, which sets
 * showing_lines_ so the selection handler does not feed the program's own selection back into
 * list_; show_state then sets captions and enables buttons. The three entry fields share one event
 * filter: focus entering and leaving drives the hints, the automatic quick-entry pickers and
 * amount checking, and Return steps from amount to measure to description, where
 * description_entered adds the line. HeaderTitleDialog returns a finished header line, and
 * FindReplaceDialog changes the caller's line vector in place.
 */
#include "entry/ingredient_editor.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "entry/entry_widgets.hpp"
#include "entry/quick_dialogs.hpp"
#include "entry/spell_window.hpp"
#include "nutrition/quick_windows.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"
#include "viewing/view_text.hpp"

namespace sap {

namespace {

// Status hints for label7_; each starts with a space.
const QString kAmountHint = QStringLiteral(" Enter Amount of Ingredient. Use Up/Dn arrows for quick entry amounts");
const QString kMeasureHint = QStringLiteral(" Enter Measure Use - Up/Dn arrows for quick entry amounts");
const QString kDescriptionHint = QStringLiteral(" Enter up to 50 characters for ingredient description");
const QString kDragHint = QStringLiteral(" Drag Mouse to Move Ingredient");
const QString kDoubleClickHint = QStringLiteral(" Double Click to Edit Ingredient");
const QString kFinishEditHint = QStringLiteral(" Click REPLACE button to finish the Ingredient Edit");
const QString kTab = QStringLiteral("\t");

// Only for focus-out events; the caller checks the type first.
bool real_leave(QEvent* e) {
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    // A message box or a popup taking the focus is not the user leaving.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Both the main Return key and the keypad Enter count.
bool is_return(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

} // namespace

// --- inphead -----------------------------------------------------------------------------

HeaderTitleDialog::HeaderTitleDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "inphead", QStringLiteral("Header Title Input"), help_topic::ingredient_editor, parent) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(named_label(this, "Label1", QStringLiteral("Enter up to 40 Characters for Header Title:")));
    txt_title = new QLineEdit(this);
    txt_title->setObjectName(QStringLiteral("txt_title"));
    // Forty are asked for; the line has room for a description of fifty.
    txt_title->setMaxLength(static_cast<int>(kMaxDescriptionLength));
    txt_title->setMinimumWidth(340);
    v->addWidget(txt_title);
    chk_caps = new QCheckBox(QStringLiteral("Use all Capitals For Header Title"), this);
    chk_caps->setObjectName(QStringLiteral("chk_caps"));
    // The caps box starts from the saved setting.
    chk_caps->setChecked(session.settings.header_title_caps != 0);
    v->addWidget(chk_caps);
    QPushButton* ok = nullptr;
    v->addLayout(ok_cancel_row(this, "cmd_ok", QStringLiteral("&Ok"), &ok));
    // Ticking the box upper-cases the whole title at the next keystroke, not at once; TAB is
    // always refused.
    filter_typing(txt_title, kTab, [this] { return chk_caps->isChecked(); });
    // The tick is saved to the settings file at once, even if the dialog is then cancelled.
    connect(chk_caps, &QCheckBox::clicked, this, [&session, &prompter](bool on) {
        session.settings.header_title_caps = on ? 1 : 0;
        write_settings_or_tell(session, prompter);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    txt_title->setFocus();
}

std::optional<std::string> HeaderTitleDialog::ask() {
    // Cancel or closing gives no line; OK turns the typed title into a header line through
    // make_header_line.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return make_header_line(from_qstring(txt_title->text()));
}

// --- ingfr --------------------------------------------------------------------------------

FindReplaceDialog::FindReplaceDialog(const Settings& settings, Prompter& prompter, std::vector<std::string>& lines,
                                     QWidget* parent)
    : Dialog(settings, "ingfr", QStringLiteral("Find/Replace"), help_topic::ingredient_editor, parent),
      prompter_(prompter),
      lines_(lines) {
    auto* grid = new QGridLayout(this);
    auto* note = named_label(this, "Label1", QStringLiteral("Search and Replace is CASE Sensitive"));
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    grid->addWidget(note, 0, 0, 1, 2);
    grid->addWidget(named_label(this, "Label2", QStringLiteral("Text to Search For:")), 1, 0);
    txt_search = new QLineEdit(this);
    txt_search->setObjectName(QStringLiteral("txt_search"));
    grid->addWidget(txt_search, 1, 1);
    grid->addWidget(named_label(this, "Label3", QStringLiteral("Replace With:")), 2, 0);
    txt_replace = new QLineEdit(this);
    txt_replace->setObjectName(QStringLiteral("txt_replace"));
    grid->addWidget(txt_replace, 2, 1);
    // Both fields take at most kMaxMeasureLength characters and refuse TAB.
    for (QLineEdit* e : {txt_search, txt_replace}) {
        e->setMaxLength(static_cast<int>(kMaxMeasureLength));
        filter_typing(e, kTab, nullptr);
    }
    grid->addLayout(ok_cancel_row(this, "cmd_ok", QStringLiteral("&Ok"), &cmd_ok), 3, 0, 1, 2);
    // Enter in the fields steps on; the button is pressed on purpose.
    cmd_ok->setDefault(false);
    // OK needs both fields non-empty; it is also run once below so the dialog opens with OK
    // disabled.
    auto enable = [this] { cmd_ok->setEnabled(!txt_search->text().isEmpty() && !txt_replace->text().isEmpty()); };
    connect(txt_search, &QLineEdit::textChanged, this, enable);
    connect(txt_replace, &QLineEdit::textChanged, this, enable);
    connect(txt_search, &QLineEdit::returnPressed, txt_replace, [this] { txt_replace->setFocus(); });
    // Return in the replace field runs the same check as OK even when OK is disabled.
    connect(txt_replace, &QLineEdit::returnPressed, this, &FindReplaceDialog::ok);
    connect(cmd_ok, &QPushButton::clicked, this, &FindReplaceDialog::ok);
    enable();
    txt_search->setFocus();
}

void FindReplaceDialog::ok() {
    std::optional<int> made =
        sap::find_replace(lines_, from_qstring(txt_search->text()), from_qstring(txt_replace->text()), prompter_);
    // The dialog closes only when at least one replacement was made; no result or zero
    // replacements leave it open with the search field focused again.
    if (made && *made > 0) {
        accept();
        return;
    }
    txt_search->setFocus();
}

// --- add_recipe ---------------------------------------------------------------------------

IngredientEditor::IngredientEditor(Session& session, Prompter& prompter, std::vector<std::string> lines,
                                   bool quicking_search_on, QuickIngredientList* quick_ingredients, QWidget* parent)
    : Dialog(session.settings, "add_recipe", QStringLiteral("Add Ingredients"), help_topic::ingredient_editor, parent),
      session_(session),
      prompter_(prompter),
      list_(std::move(lines)),
      quicking_search_on_(quicking_search_on),
      quick_ingredients_(quick_ingredients) {
    auto* outer = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    // Each entry becomes a top-level action in the menu bar that calls the given member function
    // when triggered.
    auto add_menu = [&](const char* name, const QString& text, void (IngredientEditor::*run)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    add_menu("mnu_quick_amount", QStringLiteral("Configure Quick &Amount"), &IngredientEditor::configure_quick_amounts);
    add_menu("mnu_quick_measure", QStringLiteral("Configure Quick &Measure"),
             &IngredientEditor::configure_user_measures);
    add_menu("mnu_find_replace", QStringLiteral("Find/Replace"), &IngredientEditor::find_replace);
    outer->setMenuBar(menu);

    // The fields must exist before the grid below places them.
    build_fields();
    auto* fields = new QGridLayout();
    fields->addWidget(named_label(this, "Label1", QStringLiteral("Amount")), 0, 0);
    fields->addWidget(named_label(this, "Label2", QStringLiteral("Measure")), 0, 1);
    fields->addWidget(named_label(this, "Label3", QStringLiteral("Ingredient Description")), 0, 2);
    fields->addWidget(Label8_, 0, 3, Qt::AlignRight);
    fields->addWidget(add_amount, 1, 0);
    fields->addWidget(add_measure, 1, 1);
    fields->addWidget(add_ingred_desc, 1, 2, 1, 2);
    fields->setColumnStretch(2, 1);
    auto* checks = new QHBoxLayout();
    checks->addWidget(chk_emq_);
    checks->addSpacing(16);
    checks->addWidget(chk_eiq_);
    checks->addStretch();
    fields->addLayout(checks, 2, 0, 1, 4);
    outer->addLayout(fields);

    // The list and its count label are made here, before the layout below uses them.
    build_list();
    auto* middle = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(lst_ingredients, 1);
    auto* count_row = new QHBoxLayout();
    count_row->addWidget(named_label(this, "Label4", QStringLiteral("Ingredient Lines:")));
    count_row->addWidget(lbl_ing_count_);
    count_row->addStretch();
    count_row->addWidget(named_label(this, "Label5", QStringLiteral("Maximum Lines:  48")));
    left->addLayout(count_row);
    middle->addLayout(left, 1);

    auto* buttons = new QVBoxLayout();
    cmd_add = named_button(this, "cmd_add", QStringLiteral("&Add"));
    cmd_edit = named_button(this, "cmd_edit", QStringLiteral("&Edit"));
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("&Delete"));
    cmd_header = named_button(this, "cmd_header", QStringLiteral("&Header Title"));
    cmd_quick = named_button(this, "cmd_quick", QStringLiteral("&Quick Entry"));
    cmd_spell = named_button(this, "cmd_spell", QStringLiteral("&Spell Check"));
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    cmd_add_done = named_button(this, "cmd_add_done", QStringLiteral("&Done"));
    for (QPushButton* b : {cmd_add, cmd_edit, cmd_delete, cmd_header, cmd_quick, cmd_spell}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(cmd_add_done);
    middle->addLayout(buttons);
    outer->addLayout(middle, 1);

    label7_ = named_label(this, "label7", QString());
    label7_->setFrameShape(QFrame::Panel);
    label7_->setFrameShadow(QFrame::Sunken);
    label7_->setMinimumHeight(label7_->fontMetrics().height() + 6);
    outer->addWidget(label7_);

    // Lambdas are used so the clicked signal's `checked` flag is not passed into the called
    // function's parameter, which for quick_entry would be add_after_pick.
    connect(cmd_add, &QPushButton::clicked, this, [this] { add_line(); });
    connect(cmd_edit, &QPushButton::clicked, this, &IngredientEditor::edit_line);
    connect(cmd_delete, &QPushButton::clicked, this, &IngredientEditor::delete_line);
    connect(cmd_header, &QPushButton::clicked, this, &IngredientEditor::header_title);
    connect(cmd_quick, &QPushButton::clicked, this, [this] { quick_entry(); });
    connect(cmd_spell, &QPushButton::clicked, this, &IngredientEditor::spell_check);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::ingredient_editor); });
    connect(cmd_add_done, &QPushButton::clicked, this, &IngredientEditor::done_editing);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on the dialog picks from the quick list of the last measure or description
    // field and, for a description, adds the line after a pick.
    connect(this, &QWidget::customContextMenuRequested, this, [this] { quick_entry(true); });

    fill_amounts();
    fill_measures();
    // Quick Entry stays disabled until the measure or description field is entered.
    cmd_quick->setEnabled(false);
    // The last line is scrolled to but, with nothing selected in list_, not selected, so the first
    // Add appends.
    show_lines(list_.count() > 0 ? std::optional<int>(list_.count() - 1) : std::nullopt);
    resize(760, 540);
    add_amount->setFocus();
}

void IngredientEditor::build_fields() {
    const Settings& s = session_.settings;
    const QFont entry_font = settings_font(s.ingredients_font_name, s.ingredients_font_size, s.ingredients_font_bold,
                                           s.ingredients_font_italic, 12);
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // No completion: typing "1" must not turn into the first amount starting with it.
        c->setCompleter(nullptr);
        c->setFont(entry_font);
        c->setMaxVisibleItems(16);
        // Focus and Return on the combo are handled in this dialog's eventFilter.
        c->installEventFilter(this);
        return c;
    };
    add_amount = combo("add_amount");
    // Amounts are at most seven characters.
    add_amount->lineEdit()->setMaxLength(7);
    add_amount->setMinimumWidth(100);
    const bool decimals = session_.store().display.decimals;
    // With decimal display only digits and points pass, otherwise digits, spaces and slashes for
    // fractions such as "1 1/2".
    add_amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(decimals ? QStringLiteral("[0-9.]*") : QStringLiteral("[0-9 /]*")), add_amount));
    add_measure = combo("add_measure");
    add_measure->setMinimumWidth(100);
    filter_typing(add_measure->lineEdit(), kTab, nullptr);
    // Typing past kMaxMeasureLength cuts the text back to that length and warns; setEditText does
    // not fire textEdited, so this does not repeat.
    connect(add_measure->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() <= static_cast<int>(kMaxMeasureLength)) return;
        add_measure->setEditText(t.left(static_cast<int>(kMaxMeasureLength)));
        prompter_.inform("Information", "Measure cannot exceed 6 characters.", Icon::Warning);
    });
    add_ingred_desc = new QLineEdit(this);
    add_ingred_desc->setObjectName(QStringLiteral("add_ingred_desc"));
    add_ingred_desc->setMaxLength(static_cast<int>(kMaxDescriptionLength));
    add_ingred_desc->setFont(entry_font);
    add_ingred_desc->setMinimumWidth(360);
    add_ingred_desc->installEventFilter(this);
    // A right-click on the description marks it as the last entry field and opens the picker
    // without adding a line.
    add_ingred_desc->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(add_ingred_desc, &QWidget::customContextMenuRequested, this, [this] {
        last_entry_field_ = add_ingred_desc;
        quick_entry();
    });
    filter_typing(add_ingred_desc, kTab, nullptr);
    Label8_ = named_label(this, "Label8", QString());
    // The counter follows every change, typed or set by the program, such as a pick or an edit.
    auto chars = [this] { Label8_->setText(QStringLiteral("%1 Chars").arg(add_ingred_desc->text().size())); };
    connect(add_ingred_desc, &QLineEdit::textChanged, this, chars);
    chars();

    chk_emq_ = new QCheckBox(QStringLiteral("Enable Measure Quick Entry"), this);
    chk_emq_->setObjectName(QStringLiteral("chk_emq"));
    // The measure picker opens by itself only when the setting is exactly 1; the ingredient picker
    // opens for any positive value.
    chk_emq_->setChecked(s.auto_measure_quick_entry == 1);
    chk_eiq_ = new QCheckBox(QStringLiteral("Enable Ingredient Quick Entry"), this);
    chk_eiq_->setObjectName(QStringLiteral("chk_eiq"));
    chk_eiq_->setChecked(s.auto_ingredient_quick_entry > 0);
    // Each tick is written to the settings file at once.
    connect(chk_emq_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.auto_measure_quick_entry = on ? 1 : 0;
        write_settings_or_tell(session_, prompter_);
    });
    connect(chk_eiq_, &QCheckBox::clicked, this, [this](bool on) {
        session_.settings.auto_ingredient_quick_entry = on ? 1 : 0;
        write_settings_or_tell(session_, prompter_);
    });
}

void IngredientEditor::build_list() {
    const Settings& s = session_.settings;
    lst_ingredients = new QListWidget(this);
    lst_ingredients->setObjectName(QStringLiteral("lst_ingredients"));
    lst_ingredients->setFont(settings_font(s.ingredients_font_name, s.ingredients_font_size, s.ingredients_font_bold,
                                           s.ingredients_font_italic));
    lst_ingredients->setItemDelegate(new IngredientLineDelegate(lst_ingredients));
    lst_ingredients->setSelectionMode(QAbstractItemView::SingleSelection);
    lst_ingredients->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lst_ingredients, &QWidget::customContextMenuRequested, this, [this] { quick_entry(true); });
    connect(lst_ingredients, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { clicked_line(lst_ingredients->row(item)); });
    // Double-click edits only when the entry fields are empty and no line is being edited, so
    // typed text is never overwritten.
    connect(lst_ingredients, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!fields_empty() || list_.editing()) return;
        list_.select(lst_ingredients->row(item));
        edit_line();
    });
    connect(lst_ingredients, &QListWidget::itemSelectionChanged, this, [this] {
        // The line Add inserts before is the one the list shows selected,
        // however it got there (arrow keys, a click beside the lines).
        if (showing_lines_) return;
        const QList<QListWidgetItem*> chosen = lst_ingredients->selectedItems();
        list_.select(chosen.isEmpty() ? std::nullopt : std::optional<int>(lst_ingredients->row(chosen.front())));
        // Losing the selection also turns Edit and Delete off.
        if (chosen.isEmpty()) edit_enabled_ = false;
        show_state();
    });
    lbl_ing_count_ = named_label(this, "lbl_ing_count", QString());

    // The dragger is a child of the list and goes away with it.
    auto* drag = new ListDragger(lst_ingredients);
    drag->started = [this](int row) {
        auto parts = split_ingredient_line(list_.lines().at(static_cast<std::size_t>(row)));
        // The first 30 characters of the description name the line in the moving hint.
        drag_description_ = parts.description.substr(0, 30);
        // The drag hint appears only when there are two or more lines to order and no line is
        // being edited.
        if (list_.count() >= 2 && !list_.editing()) hint(kDragHint);
    };
    drag->moving = [this](int from, int over) {
        // No hint while a line is being edited or while the pointer is outside the rows.
        if (list_.editing() || over < 0) return;
        // White over the starting row, yellow while over any other row.
        if (over == from)
            hint(kDragHint, Qt::white);
        else
            hint(QStringLiteral("Moving Ingredient ") + to_qstring(drag_description_), Qt::yellow);
    };
    drag->dropped = [this](int from, int to) {
        // A drop during an edit moves nothing and asks for the edit to be finished first.
        if (list_.editing()) {
            hint(kFinishEditHint);
            return;
        }
        // Releasing on the starting row, or a move list_.drag refuses, leaves everything as it
        // was.
        if (from == to || !list_.drag(from, to)) return;
        edit_enabled_ = false;
        // The list is redrawn scrolled to the row the line was dropped on.
        show_lines(to);
        add_amount->setFocus();
    };
    drag->hovering = [this] { hint(kDoubleClickHint); };
}

void IngredientEditor::fill_amounts() {
    // The box is refilled from the settings without losing what the user typed; signals are
    // blocked meanwhile.
    const QString text = add_amount->currentText();
    QSignalBlocker block(add_amount);
    add_amount->clear();
    for (const std::string& a : quick_amount_entries(session_.settings)) add_amount->addItem(to_qstring(a));
    add_amount->setCurrentIndex(-1);
    add_amount->setEditText(text);
}

void IngredientEditor::fill_measures() {
    const QString text = add_measure->currentText();
    QSignalBlocker block(add_measure);
    add_measure->clear();
    std::vector<std::string> measures = quick_measure_entries(session_.settings);
    // Starting at 1 leaves the first entry of quick_measure_entries out of the box.
    for (std::size_t i = 1; i < measures.size(); ++i) add_measure->addItem(to_qstring(measures[i]));
    add_measure->setCurrentIndex(-1);
    add_measure->setEditText(text);
}

void IngredientEditor::show_lines(std::optional<int> current) {
    // showing_lines_ is true only while the list is rebuilt and returns to its old value when this
    // function ends.
    QScopedValueRollback<bool> showing(showing_lines_, true);
    lst_ingredients->clear();
    for (const std::string& line : list_.lines()) lst_ingredients->addItem(to_qstring(line));
    // A line selected in list_ wins; `current` is used only when nothing is selected and it is a
    // valid row.
    if (auto sel = list_.selected()) {
        lst_ingredients->setCurrentRow(*sel, QItemSelectionModel::ClearAndSelect);
    } else if (current && *current >= 0 && *current < lst_ingredients->count()) {
        // Shown and scrolled to, but not selected: the next Add appends.
        lst_ingredients->setCurrentRow(*current, QItemSelectionModel::NoUpdate);
        lst_ingredients->scrollToItem(lst_ingredients->item(*current));
    }
    show_state();
}

void IngredientEditor::show_state() {
    // Add's caption follows list_.caption().
    cmd_add->setText(QString::fromLatin1(IngredientList::caption_text(list_.caption())));
    cmd_add->setEnabled(!list_.full());
    lbl_ing_count_->setText(QString::number(list_.count()));
    // The count turns red and bold once the list is full, when Add is also disabled.
    lbl_ing_count_->setStyleSheet(list_.full() ? QStringLiteral("color: red; font-weight: bold;") : QString());
    // Edit and Delete need a line that was clicked while the fields were empty (edit_enabled_), a
    // selection, and no edit in progress.
    const bool line_chosen = edit_enabled_ && list_.selected() && !list_.editing();
    cmd_edit->setEnabled(line_chosen);
    cmd_delete->setEnabled(line_chosen);
    cmd_header->setEnabled(!list_.editing());
}

void IngredientEditor::hint(const QString& text, const QColor& back) {
    label7_->setText(text);
    // An invalid colour clears the background colour.
    label7_->setStyleSheet(back.isValid() ? QStringLiteral("background-color: %1;").arg(back.name()) : QString());
}

bool IngredientEditor::fields_empty() const {
    return add_amount->currentText().isEmpty() && add_measure->currentText().isEmpty() &&
           add_ingred_desc->text().isEmpty();
}

bool IngredientEditor::measure_is_source() const { return add_measure->currentText() == QLatin1String("SOURCE"); }

bool IngredientEditor::normalise_amount() {
    // The typed amount is normalised using the display settings; on success the field shows the
    // normalised text.
    AmountEntryResult r = normalise_amount_entry(from_qstring(add_amount->currentText()), session_.store().display);
    if (r.syntax_error) {
        show_amount_syntax_error(prompter_);
        add_amount->setFocus();
        // False tells callers to stop; the error message has been shown and the amount field has
        // the focus.
        return false;
    }
    add_amount->setEditText(to_qstring(r.text));
    return true;
}

void IngredientEditor::add_line() {
    // When full, nothing is added: Add is disabled, the beeping message is shown and the last row
    // becomes current.
    if (list_.full()) {
        cmd_add->setEnabled(false);
        Message m{"SORRY",
                  "You have entered the maximum number of ingredients.  Each recipe can hold a maximum of 48 "
                  "ingredients.",
                  Icon::Information, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        lst_ingredients->setCurrentRow(list_.count() - 1);
        return;
    }
    // The amount is checked before the line is built from the three fields in the display's short
    // or long form.
    if (!normalise_amount()) return;
    put_line(entry_line(from_qstring(add_amount->currentText()), from_qstring(add_measure->currentText()),
                        from_qstring(add_ingred_desc->text()), session_.store().display.short_form));
}

void IngredientEditor::put_line(const std::string& line) {
    std::optional<int> row = list_.add(line);
    // When list_.add refuses the line, the fields keep what was typed.
    if (!row) return;
    add_amount->setEditText(QString());
    add_measure->setEditText(QString());
    add_ingred_desc->clear();
    // A new line clears the fields and Edit/Delete, and the list is redrawn at the row the line
    // went to.
    edit_enabled_ = false;
    show_lines(row);
    add_amount->setFocus();
}

void IngredientEditor::clicked_line(int row) {
    list_.select(row);
    // A click while something is typed only chooses where Add inserts; Edit and Delete open up
    // only with empty fields.
    edit_enabled_ = fields_empty();
    show_lines();
    add_amount->setFocus();
}

void IngredientEditor::edit_line() {
    std::optional<int> row = list_.selected();
    if (!row || list_.editing()) return;
    // The line's parts go into the fields; while list_.editing() holds, Edit, Delete and Header
    // Title are disabled and Add finishes the edit.
    IngredientParts parts = list_.take_for_edit(*row, session_.store().display.short_form);
    edit_enabled_ = false;
    show_lines();
    add_amount->setEditText(to_qstring(parts.amount));
    add_measure->setEditText(to_qstring(parts.measure));
    add_ingred_desc->setText(to_qstring(parts.description));
    add_amount->setFocus();
}

void IngredientEditor::delete_line() {
    std::optional<int> row = list_.selected();
    edit_enabled_ = false;
    if (!row) {
        show_state();
        return;
    }
    // Confirmation is asked only when the setting is exactly 1; answering No keeps the line and
    // clears the selection.
    if (session_.settings.delete_confirmation == 1 &&
        !prompter_.yes("CONFIRM", quick_edit_delete_question(list_.lines().at(static_cast<std::size_t>(*row))))) {
        list_.select(std::nullopt);
    } else {
        list_.remove(*row);
    }
    show_lines();
    add_amount->setFocus();
}

void IngredientEditor::header_title() {
    HeaderTitleDialog dialog(session_, prompter_, this);
    std::optional<std::string> line = dialog.ask();
    if (line) {
        if (list_.full()) {
            // add_line is called only to show its full message; the header line itself is dropped.
            add_line(); // refused with its message
        } else {
            // put_line bypasses entry_line, so the short form is applied here.
            put_line(session_.store().display.short_form ? to_short_form(*line) : *line);
        }
    }
    add_amount->setFocus();
}

bool IngredientEditor::pick_measure() {
    QuickMeasureList picker(session_.settings, this);
    std::optional<QString> m = picker.pick();
    if (m) add_measure->setEditText(*m);
    // Marked as shown even after a cancelled pick, so the field's focus returning does not open
    // the list again until the field is left.
    measure_list_shown_ = true;
    add_measure->setFocus();
    return m.has_value();
}

bool IngredientEditor::pick_ingredient() {
    // Without an available quick ingredient file nothing is shown and false is returned.
    if (!quick_ingredients_ || !quick_ingredients_->available()) return false;
    std::optional<QString> d = quick_ingredients_->pick();
    if (d) add_ingred_desc->setText(*d);
    ingredient_list_shown_ = true;
    add_ingred_desc->setFocus();
    return d.has_value();
}

void IngredientEditor::quick_entry(bool add_after_pick) {
    // The amount field never sets last_entry_field_, so after it this acts on the measure or
    // description entered before.
    if (last_entry_field_ == add_measure) {
        pick_measure();
    } else if (last_entry_field_ == add_ingred_desc) {
        if (pick_ingredient() && add_after_pick) add_line();
    }
}

void IngredientEditor::description_entered() {
    // The check runs when the setting always asks for it or when the editor was opened with the
    // search on, and only for a non-blank description not already among the quick names.
    const bool search = session_.settings.always_quicking_search != 0 || quicking_search_on_;
    const std::string description = from_qstring(add_ingred_desc->text());
    if (search && quick_ingredients_ && quick_ingredients_->available() && !trim_spaces(description).empty() &&
        !quick_ingredient_found(quick_ingredients_->names(), description)) {
        Message m{"Ingredient not Found!", "Add Ingredient to QUICKING file ?", Icon::Question, Buttons::YesNo};
        m.beep = true;
        // The line is added either way; Yes first gives the food its values.
        if (prompter_.ask(m) == Answer::Yes) {
            QuickAddWindow add(session_, prompter_, add_ingred_desc->text(), this);
            // Only an accepted window that reports an added food puts its name into the in-memory
            // quick list.
            if (add.exec() == QDialog::Accepted && add.added) quick_ingredients_->add_name(add.added->name);
        }
    }
    add_line();
}

void IngredientEditor::find_replace() {
    // The dialog changes list_.lines() in place; the list is redrawn whatever its result.
    FindReplaceDialog dialog(session_.settings, prompter_, list_.lines(), this);
    dialog.exec();
    show_lines();
}

void IngredientEditor::spell_check() {
    if (list_.count() == 0) {
        // With no lines the spell checker is not opened; when it is, a cancelled check leaves the
        // lines untouched.
        prompter_.inform("NOTHING TO DO", "No ingredients to check!", Icon::Warning);
    } else if (auto checked = spell_check_window(session_, prompter_, spell_text_from_lines(list_.lines()), this)) {
        std::vector<std::string> lines = lines_from_spell_text(*checked);
        // Changes never join or split lines: the checked lines replace the
        // list's one for one.
        if (lines.size() == list_.lines().size()) list_.lines() = std::move(lines);
        show_lines();
    }
    add_amount->setFocus();
}

void IngredientEditor::configure_quick_amounts() {
    QuickAmountDialog dialog(session_, prompter_, this);
    dialog.exec();
    // The box is refilled whatever the dialog ended with, keeping the typed amount.
    fill_amounts();
}

void IngredientEditor::configure_user_measures() {
    UserMeasureDialog dialog(session_, prompter_, this);
    dialog.exec();
    fill_measures();
}

void IngredientEditor::done_editing() {
    // An edit in progress is finished with add_line first; if it is still open, for instance after
    // an amount error, the dialog stays open.
    if (list_.editing()) {
        add_line();
        if (list_.editing()) return;
    }
    Dialog::accept();
}

// Escape and closing the window act as Done, accepting rather than cancelling, so added lines are
// kept.
void IngredientEditor::reject() { done_editing(); }

void IngredientEditor::field_entered(QObject* field) {
    if (field == add_amount) {
        // Entering the amount selects its text so typing replaces it; Quick Entry is off for
        // amounts.
        add_amount->lineEdit()->selectAll();
        cmd_quick->setEnabled(false);
        show_state();
        hint(kAmountHint);
        return;
    }
    last_entry_field_ = field;
    if (field == add_measure) {
        // With SOURCE as the measure there is no hint and no automatic picker.
        if (measure_is_source()) return;
        cmd_quick->setEnabled(true);
        hint(kMeasureHint);
        // The picker opens by itself once per visit to the field, after the focus event is over,
        // and only if the field still has the focus then.
        if (session_.settings.auto_measure_quick_entry == 1 && !measure_list_shown_) {
            measure_list_shown_ = true;
            QTimer::singleShot(0, this, [this] {
                if (add_measure->hasFocus()) pick_measure();
            });
        }
        return;
    }
    if (field == add_ingred_desc) {
        const bool have_file = quick_ingredients_ && quick_ingredients_->available();
        // Quick Entry for the description depends only on the quick file being available, whatever
        // the measure.
        cmd_quick->setEnabled(have_file);
        if (measure_is_source()) return;
        hint(kDescriptionHint);
        if (session_.settings.auto_ingredient_quick_entry > 0 && have_file && !ingredient_list_shown_) {
            ingredient_list_shown_ = true;
            QTimer::singleShot(0, this, [this] {
                if (add_ingred_desc->hasFocus()) pick_ingredient();
            });
        }
    }
}

void IngredientEditor::field_left(QObject* field) {
    if (field == add_amount) {
        // Add and Done check the amount themselves.
        QWidget* to = QApplication::focusWidget();
        // Leaving for anything else normalises the amount at once, showing the syntax error if
        // there is one.
        if (to != cmd_add && to != cmd_add_done) normalise_amount();
    } else if (field == add_measure) {
        // Leaving the field lets its picker open by itself again on the next visit.
        measure_list_shown_ = false;
    } else if (field == add_ingred_desc) {
        ingredient_list_shown_ = false;
    }
}

bool IngredientEditor::eventFilter(QObject* o, QEvent* e) {
    if (o == add_amount || o == add_measure || o == add_ingred_desc) {
        if (e->type() == QEvent::FocusIn) field_entered(o);
        // Focus taken by a message box or popup is not treated as leaving the field.
        if (e->type() == QEvent::FocusOut && real_leave(e)) field_left(o);
        // Return is consumed so it never reaches the dialog's default button.
        if (is_return(e)) {
            if (o == add_amount) {
                // The focus moves on only when the amount is valid.
                if (normalise_amount()) add_measure->setFocus();
            } else if (o == add_measure) {
                add_ingred_desc->setFocus();
            } else {
                description_entered();
            }
            return true;
        }
    }
    // Every other event, and all events for other objects, go to the base dialog's filter.
    return Dialog::eventFilter(o, e);
}

} // namespace sap
