/*
 * Builds the unformatted-import window, where the user opens a text file into Text1, selects part
 * of it and presses a take button to move that text into the name, category, subcategory, serves,
 * ingredient lines or directions of the recipe held in recipe_. ConfirmIngredientDialog shows one
 * ingredient split into amount, measure and description; take(5) hands it to take_ingredients
 * through confirm(), and a double click on a list line opens it for that line. Write Recipe copies
 * the form fields into recipe_, writes it through the store, counts it and clears the form for the
 * next recipe. shown() and stored() convert line ends between the CR LF stored form and Qt's LF.
 * The eventFilter methods react to focus leaving the amount, category and source fields, and the
 * "settled" property on each category box keeps an unchanged box from being checked again.
 */
#include "entry/unformatted_import.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "entry/entry_widgets.hpp"
#include "entry/ingredient_list.hpp"
#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Index order matches the take() switch: 0 Help, 1 name, 2 category, 3 subcategory, 4 serves, 5
// ingredient, 6 directions, 7 Write Recipe; the & marks the Alt-key letter.
const char* kButtonTexts[8] = {"&Help",        "Recipe &Name", "&Category",   "&Sub Category",
                               "Ser&ves",      "&Ingredient",  "&Directions", "&Write Recipe"};

// A message box or a popup taking the focus is not the user leaving a field.
bool real_leave(QEvent* e) {
    // Both callers test for QEvent::FocusOut before calling, so the cast to QFocusEvent holds.
    auto reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Turns stored CR LF text into the LF form the editors show, so "a\r\nb" becomes "a\nb".
QString shown(const std::string& text) {
    QString t = to_qstring(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// QPlainTextEdit selections mark line breaks with U+2029, so these are made LF first; CR LF is
// then folded to LF so that the last step gives "a\r\nb" rather than "a\r\r\nb". Example: "a"
// U+2029 "b\r\nc" becomes "a\r\nb\r\nc".
std::string stored(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return from_qstring(text);
}

} // namespace

// --- unfor_ing_ent ----------------------------------------------------------------------

ConfirmIngredientDialog::ConfirmIngredientDialog(const Settings& settings, Prompter& prompter,
                                                 const IngredientParts& parts, bool decimals, QWidget* parent)
    : Dialog(settings, "unfor_ing_ent", QStringLiteral("Confirm Ingredient"), help_topic::unformatted_import,
             parent),
      prompter_(prompter),
      decimals_(decimals),
      measure_(trim_spaces(parts.measure)) {
    // Layout: captions in row 0, the three edits in row 1, the move-measure box in row 2, the
    // buttons in row 3.
    auto* grid = new QGridLayout(this);
    grid->addWidget(named_label(this, "Label1", QStringLiteral("Amount")), 0, 0);
    grid->addWidget(named_label(this, "Label2", QStringLiteral("Measure")), 0, 1);
    grid->addWidget(named_label(this, "Label3", QStringLiteral("Ingredient Description")), 0, 2);
    // Label4_ shows the description's character count and is kept current by the chars lambda
    // below.
    Label4_ = named_label(this, "Label4", QString());
    grid->addWidget(Label4_, 0, 3, Qt::AlignRight);
    // Each edit gets its object name, a length limit from the store's constants, its trimmed
    // starting text and the same filter_typing call.
    auto edit = [this](const char* name, std::size_t max, const std::string& text) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(static_cast<int>(max));
        e->setText(to_qstring(text));
        filter_typing(e, QStringLiteral("\t"), nullptr);
        return e;
    };
    Text1 = edit("Text1", kMaxUnformattedAmount, trim_spaces(parts.amount));
    Text2 = edit("Text2", kMaxMeasureLength, measure_);
    Text3 = edit("Text3", kMaxDescriptionLength, trim_spaces(parts.description));
    // The description spans columns 2 and 3, under both its caption and the count label.
    Text3->setMinimumWidth(360);
    grid->addWidget(Text1, 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Text3, 1, 2, 1, 2);
    Check1 = new QCheckBox(QStringLiteral("Move Measure to Ingredient Description"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(Check1, 2, 0, 1, 4);
    QHBoxLayout* row = ok_cancel_row(this, "cmd_ok", QStringLiteral("&OK"), &cmd_ok);
    auto* help = named_button(this, "cmd_help", QStringLiteral("&Help"));
    row->addWidget(help);
    grid->addLayout(row, 3, 0, 1, 4);

    // Called once right away so the count is correct before the first edit.
    auto chars = [this] { Label4_->setText(QStringLiteral("%1 Chars").arg(Text3->text().size())); };
    connect(Text3, &QLineEdit::textChanged, this, chars);
    chars();
    connect(Check1, &QCheckBox::toggled, this, &ConfirmIngredientDialog::move_measure);
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::unformatted_import); });
    // OK accepts only when amount_ok passes, so ask() never returns a line with a rejected amount.
    connect(cmd_ok, &QPushButton::clicked, this, [this] {
        if (amount_ok()) accept();
    });
    // Lets eventFilter check the amount when focus leaves it.
    Text1->installEventFilter(this);
    Text1->setFocus();
}

// Centres the dialog horizontally on the parent and sets its top level with the parent's: a
// 1100-wide parent and a 500-wide dialog give x = parent left + 300.
void ConfirmIngredientDialog::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    // It opens at the top of the import window, over the text, not over the
    // lines it adds to.
    if (QWidget* p = parentWidget()) {
        const QPoint top = p->mapToGlobal(QPoint(0, 0));
        move(top.x() + (p->width() - width()) / 2, top.y());
    }
}

// Checks the trimmed amount with the decimals setting; on failure it reports, refocuses and
// selects the amount for retyping, and returns false so callers can stop.
bool ConfirmIngredientDialog::amount_ok() {
    if (check_amount_syntax(from_qstring(Text1->text().trimmed()), decimals_)) return true;
    prompter_.inform(kInvalidAmountTitle, kInvalidAmountText, Icon::Error);
    Text1->setFocus();
    Text1->selectAll();
    return false;
}

// Ticking stores the trimmed measure in measure_, puts it and a space in front of the description
// and clears Measure; unticking restores measure_ and drops as many leading description characters
// as the measure plus one. Example: "cup" and "flour" give "" and "cup flour", then "cup" and
// "flour" again.
void ConfirmIngredientDialog::move_measure(bool into_description) {
    if (into_description) {
        measure_ = from_qstring(Text2->text().trimmed());
        Text3->setText(Text2->text().trimmed() + QLatin1Char(' ') + Text3->text());
        Text2->clear();
    } else {
        Text2->setText(to_qstring(measure_));
        Text3->setText(Text3->text().mid(static_cast<int>(measure_.size()) + 1));
    }
}

// Runs the dialog modally; nullopt on Cancel, otherwise unformatted_ingredient_line builds the
// line from the three fields as typed, without trimming.
std::optional<std::string> ConfirmIngredientDialog::ask() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return unformatted_ingredient_line(from_qstring(Text1->text()), from_qstring(Text2->text()),
                                       from_qstring(Text3->text()));
}

// The result of amount_ok is not used here: it only warns and puts focus back; the event is still
// passed on.
bool ConfirmIngredientDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::FocusOut && real_leave(e)) {
        // Cancel may be pressed with a bad amount: the line is dropped anyway.
        QWidget* to = QApplication::focusWidget();
        if (!to || to->objectName() != QLatin1String("cmd_cancel")) amount_ok();
    }
    return Dialog::eventFilter(o, e);
}

// --- Impunform ---------------------------------------------------------------------------

int unformatted_import_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent) {
    // Runs the window modally and returns how many recipes Write Recipe stored during it.
    UnformattedImport w(session, prompter, files, parent);
    w.exec();
    return w.written();
}

UnformattedImport::UnformattedImport(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent)
    : Dialog(session.settings, "Impunform", QString::fromLatin1(kUnformattedCaption), help_topic::unformatted_import,
             parent),
      session_(session),
      prompter_(prompter),
      files_(files) {
    build();
}

// The add lambda binds an action to a member function pointer so each menu entry calls a method of
// this window.
void UnformattedImport::build_menus(QVBoxLayout* outer) {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menubar"));
    auto add = [this](QMenu* menu, const char* name, const QString& text, void (UnformattedImport::*run)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    QMenu* file = bar->addMenu(QStringLiteral("Open &File"));
    file->setObjectName(QStringLiteral("mnu_file"));
    add(file, "mnu_open", QStringLiteral("&Open File for Import"), &UnformattedImport::open_file);
    QAction* exit = file->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("mnu_exit"));
    // Exit calls Dialog::reject directly, so it closes without the "Abandon Recipe?" question in
    // this class's reject().
    connect(exit, &QAction::triggered, this, [this] { Dialog::reject(); });
    // The buttons own Alt+C (Category) and Alt+H (Help): the menus take other letters.
    QMenu* clear = bar->addMenu(QStringLiteral("C&lear Recipe"));
    clear->setObjectName(QStringLiteral("mnu_clear"));
    add(clear, "mnu_clear_ingredients", QStringLiteral("Clear &Ingredients"), &UnformattedImport::clear_ingredients);
    add(clear, "mnu_clear_directions", QStringLiteral("Clear &Directions"), &UnformattedImport::clear_directions);
    add(clear, "mnu_clear_recipe", QStringLiteral("Clear Entire Recipe"), &UnformattedImport::clear_recipe);
    QAction* help = bar->addAction(QStringLiteral("Hel&p"));
    help->setObjectName(QStringLiteral("mnu_help"));
    connect(help, &QAction::triggered, this, [] { open_help(help_topic::unformatted_import); });
    outer->setMenuBar(bar);
}

// Left column: source text, loading label and the 4x2 button grid; right column: recipe fields,
// ingredient list, directions editor, options and Cancel.
void UnformattedImport::build() {
    auto* outer = new QVBoxLayout(this);
    build_menus(outer);
    auto* columns = new QHBoxLayout();
    outer->addLayout(columns, 1);

    auto* left = new QVBoxLayout();
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter sees Text1's FocusIn so the take buttons are re-enabled to match the selection.
    Text1->installEventFilter(this);
    left->addWidget(Text1, 1);
    lbl_loading_ = named_label(this, "lbl_loading", QStringLiteral("Loading File ...."));
    lbl_loading_->hide();
    left->addWidget(lbl_loading_);
    auto* buttons = new QGridLayout();
    // Button i goes to row i/4, column i%4, so Ingredient (5) is row 1, column 1; buttons 1 to 6
    // call take(i).
    for (int i = 0; i < 8; ++i) {
        cmd[i] = named_button(this, QStringLiteral("cmd_%1").arg(i).toLatin1().constData(),
                              QString::fromLatin1(kButtonTexts[i]));
        buttons->addWidget(cmd[i], i / 4, i % 4);
        if (i >= 1 && i <= 6) connect(cmd[i], &QPushButton::clicked, this, [this, i] { take(i); });
    }
    connect(cmd[0], &QPushButton::clicked, this, [] { open_help(help_topic::unformatted_import); });
    connect(cmd[7], &QPushButton::clicked, this, &UnformattedImport::write_recipe);
    left->addLayout(buttons);
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout();
    auto* form = new QGridLayout();
    // The event filter is installed so focus leaving cmd_source reaches eventFilter.
    auto line_edit = [this](const char* name, int max) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        e->installEventFilter(this);
        filter_typing(e, QStringLiteral("\t"), nullptr);
        return e;
    };
    // Typed text is not added to the list (NoInsert), and the filter sits on the inner line edit
    // because that is what gets and loses focus.
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(25);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    txt_name = line_edit("txt_name", static_cast<int>(kRecipeNameLength));
    txt_cat = combo("txt_cat");
    txt_sub = combo("txt_sub");
    txt_serves = line_edit("txt_serves", kServingsDigits);
    cmd_source = line_edit("cmd_source", static_cast<int>(kSourceLength));
    // Label and field pairs in display order; r gives each its own grid row.
    const std::pair<const char*, QWidget*> rows[] = {{"Recipe Name:", txt_name},
                                                    {"Category:", txt_cat},
                                                    {"Sub Category", txt_sub},
                                                    {"Serves:", txt_serves},
                                                    {"Recipe Source:", cmd_source}};
    int r = 0;
    for (const auto& [label, field] : rows) {
        form->addWidget(named_label(this, nullptr, QString::fromLatin1(label)), r, 0);
        form->addWidget(field, r++, 1);
    }
    right->addLayout(form);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setItemDelegate(new IngredientLineDelegate(List1));
    List1->setMinimumWidth(420);
    right->addWidget(List1, 2);
    auto* count_row = new QHBoxLayout();
    count_row->addWidget(named_label(this, nullptr, QStringLiteral("Ingredients:")));
    lbl_num_ingred = named_label(this, "lbl_num_ingred", QStringLiteral("0"));
    count_row->addWidget(lbl_num_ingred);
    count_row->addStretch();
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("&Delete Ingredient"));
    // Delete stays off until a line is clicked; show_lines turns it off again after every redraw.
    cmd_delete->setEnabled(false);
    count_row->addWidget(cmd_delete);
    right->addLayout(count_row);

    // The directions caption and editor stay hidden until Show Directions is ticked.
    lbl_dir_caption_ = named_label(this, "lbl_dir_caption", QStringLiteral("Recipe Directions:"));
    lbl_dir_caption_->hide();
    right->addWidget(lbl_dir_caption_);
    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    right->addWidget(Text2, 1);
    auto* dir_row = new QHBoxLayout();
    dir_row->addWidget(named_label(this, nullptr, QStringLiteral("Direction Character Count:")));
    Label3 = named_label(this, "Label3", QStringLiteral("0"));
    dir_row->addWidget(Label3);
    dir_row->addStretch();
    right->addLayout(dir_row);

    chk_mark = new QCheckBox(QStringLiteral("Mark Imported Recipe"), this);
    chk_mark->setObjectName(QStringLiteral("chk_mark"));
    chk_conf = new QCheckBox(QStringLiteral("Confirm Ingredients"), this);
    chk_conf->setObjectName(QStringLiteral("chk_conf"));
    Check1 = new QCheckBox(QStringLiteral("Show Directions"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    for (QCheckBox* c : {chk_mark, chk_conf, Check1}) right->addWidget(c);
    cmd_done = named_button(this, "cmd_done", QStringLiteral("Cancel"));
    auto* done_row = new QHBoxLayout();
    done_row->addStretch();
    done_row->addWidget(cmd_done);
    right->addLayout(done_row);
    columns->addLayout(right, 2);

    connect(Text1, &QPlainTextEdit::selectionChanged, this, &UnformattedImport::selection_changed);
    connect(List1, &QListWidget::itemClicked, this, [this] { cmd_delete->setEnabled(true); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { edit_ingredient(List1->row(item)); });
    connect(cmd_delete, &QPushButton::clicked, this, &UnformattedImport::delete_ingredient);
    connect(cmd_done, &QPushButton::clicked, this, &UnformattedImport::reject);
    // clicked fires only on user action, so the setChecked(false) calls elsewhere do not run
    // show_directions again.
    connect(Check1, &QCheckBox::clicked, this, &UnformattedImport::show_directions);
    connect(txt_name, &QLineEdit::textChanged, this, &UnformattedImport::update_write);
    connect(txt_cat, &QComboBox::currentTextChanged, this, &UnformattedImport::update_write);
    // Counts the stored CR LF form, so "ab\ncd" counts 6; while hidden the count is set by the
    // code that changes directions.
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] {
        if (Text2->isVisible()) Label3->setText(QString::number(stored(Text2->toPlainText()).size()));
    });

    // Starting state: category lists filled, take buttons off (no selection) and Write off (no
    // name or category yet).
    fill_categories();
    selection_changed();
    update_write();
    resize(1100, 720);
    Text1->setFocus();
}

void UnformattedImport::fill_categories() { fill_category_boxes(session_.book().categories, {txt_cat, txt_sub}); }

// The selected text in stored CR LF form.
std::string UnformattedImport::selection() const { return stored(Text1->textCursor().selectedText()); }

// Take buttons 1 to 6 work only while Text1 has a selection.
void UnformattedImport::selection_changed() {
    const bool any = Text1->textCursor().hasSelection();
    for (int i = 1; i <= 6; ++i) cmd[i]->setEnabled(any);
}

// Writing needs a non-blank name and category; the two connections above keep this current as they
// are typed.
void UnformattedImport::update_write() {
    cmd[7]->setEnabled(!txt_name->text().trimmed().isEmpty() && !txt_cat->currentText().trimmed().isEmpty());
}

// Rebuilds the list from recipe_.lines with no current row, so Delete needs a new click, and
// updates the count.
void UnformattedImport::show_lines() {
    List1->clear();
    for (const std::string& l : recipe_.lines) List1->addItem(to_qstring(l));
    List1->setCurrentRow(-1);
    List1->clearSelection();
    cmd_delete->setEnabled(false);
    lbl_num_ingred->setText(QString::number(recipe_.lines.size()));
}

// Shows the directions' stored length and refreshes the editor only when it is open.
void UnformattedImport::show_directions_count() {
    Label3->setText(QString::number(recipe_.directions.size()));
    if (Text2->isVisible()) Text2->setPlainText(shown(recipe_.directions));
}

// Uses the store's decimals setting for the amount check; returns nullopt when the user cancels.
std::optional<std::string> UnformattedImport::confirm(const IngredientParts& parts) {
    ConfirmIngredientDialog dialog(session_.settings, prompter_, parts, session_.store().display.decimals, this);
    return dialog.ask();
}

// An empty selection does nothing. Category and subcategory share one path by choosing the box and
// the recipe field to update.
void UnformattedImport::take(int button) {
    const std::string sel = selection();
    if (sel.empty()) return;
    switch (button) {
    case 1: recipe_.take_name(sel); txt_name->setText(to_qstring(recipe_.name)); break;
    case 2:
    case 3: {
        QComboBox* box = button == 2 ? txt_cat : txt_sub;
        std::string& field = button == 2 ? recipe_.category : recipe_.subcategory;
        CategoryLeave r = recipe_.take_category(field, sel, session_.book().categories, prompter_);
        box->setEditText(to_qstring(field));
        // Records the accepted text so the next focus-out through category_left skips the same
        // text.
        box->setProperty("settled", box->currentText());
        if (r == CategoryLeave::Added) fill_categories();
        break;
    }
    case 4: recipe_.take_serves(sel); txt_serves->setText(to_qstring(recipe_.serves)); break;
    case 5:
        recipe_.take_ingredients(sel, chk_conf->isChecked(), session_.store().display.decimals, prompter_,
                                 [this](const IngredientParts& p) { return confirm(p); });
        show_lines();
        break;
    case 6: recipe_.take_directions(sel, prompter_); show_directions_count(); break;
    default: break;
    }
    // Clearing the selection emits selectionChanged, which turns the take buttons off until the
    // next selection.
    QTextCursor c = Text1->textCursor();
    c.clearSelection();
    Text1->setTextCursor(c);
    Text1->setFocus();
}

// Skips text that equals the last settled value; leave_category_field may change the value, Added
// refills both boxes with the new category and Cleared returns focus to the box.
void UnformattedImport::category_left(QComboBox* box) {
    const QString text = box->currentText();
    if (box->property("settled").toString() == text) return;
    std::string value = from_qstring(text);
    CategoryLeave r = leave_category_field(session_.book().categories, value, prompter_);
    box->setEditText(to_qstring(value));
    box->setProperty("settled", box->currentText());
    if (r == CategoryLeave::Added) fill_categories();
    if (r == CategoryLeave::Cleared) box->setFocus();
}

// Redraws the ingredient list when put_source returns true.
void UnformattedImport::source_left() {
    if (recipe_.put_source(from_qstring(cmd_source->text()))) show_lines();
}

// Ticking with no directions warns and unticks; ticking otherwise opens the editor on
// recipe_.directions; unticking takes the edited text back through take_directions before hiding
// it.
void UnformattedImport::show_directions(bool on) {
    if (on && recipe_.directions.empty()) {
        prompter_.inform("No Directions Defined", "There are no Directions defined for this Recipe.", Icon::Warning);
        Check1->setChecked(false);
        return;
    }
    if (on) {
        Text2->setPlainText(shown(recipe_.directions));
        lbl_dir_caption_->show();
        Text2->show();
        Text2->setFocus();
    } else {
        recipe_.take_directions(stored(Text2->toPlainText()), prompter_);
        Text2->hide();
        lbl_dir_caption_->hide();
        Label3->setText(QString::number(recipe_.directions.size()));
    }
}

void UnformattedImport::open_file() {
    // The filter string uses | between description and pattern pairs; an empty path means the user
    // cancelled.
    const QString path = files_.open_file(this, QStringLiteral("Import Unformatted Recipe File"),
                                          QStringLiteral("All Files (*.*)|*.*|Text (*.txt)|*.txt|Data (*.dat)|*.dat"),
                                          QString(), to_qstring(session_.settings.cookbook_dir));
    if (path.isEmpty()) return;
    setWindowTitle(QString::fromLatin1(kUnformattedCaption) + QStringLiteral(" - ") + QFileInfo(path).fileName());
    lbl_loading_->show();
    // repaint draws the label at once, before the blocking load.
    lbl_loading_->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadedText loaded = load_unformatted_file(from_qstring(path));
    // Text1 is replaced only on a full load, so a failed load keeps the earlier text.
    if (loaded.result == LoadedText::Result::Loaded) Text1->setPlainText(shown(loaded.text));
    QApplication::restoreOverrideCursor();
    lbl_loading_->hide();
    if (loaded.result == LoadedText::Result::TooLarge) {
        prompter_.inform(kCannotLoadTitle, kCannotLoadText, Icon::Error);
        // A file too large closes the whole window without the abandon question.
        Dialog::reject();
        return;
    }
    if (loaded.result == LoadedText::Result::Unreadable) {
        prompter_.inform(kCannotLoadTitle, "The file " + from_qstring(path) + " cannot be read.", Icon::Error);
        setWindowTitle(QString::fromLatin1(kUnformattedCaption));
        return;
    }
    Text1->setFocus();
}

// Guarded by Write's enabled state so an incomplete recipe is never written. An open directions
// editor is taken first, and the form fields then replace recipe_'s own values.
void UnformattedImport::write_recipe() {
    if (!cmd[7]->isEnabled()) return;
    if (Check1->isChecked()) recipe_.take_directions(stored(Text2->toPlainText()), prompter_);
    recipe_.name = from_qstring(txt_name->text());
    recipe_.category = from_qstring(txt_cat->currentText());
    recipe_.subcategory = from_qstring(txt_sub->currentText());
    recipe_.serves = from_qstring(txt_serves->text());
    // On failure the form is left as it is so the user can correct it.
    if (!recipe_.write(session_.store(), session_.settings, chk_mark->isChecked(), prompter_)) return;
    // Counts only successful writes; this is the value unformatted_import_window returns.
    ++written_;
    for (QLineEdit* e : {txt_name, txt_serves, cmd_source}) e->clear();
    for (QComboBox* box : {txt_cat, txt_sub}) {
        box->setEditText(QString());
        box->setProperty("settled", QString());
    }
    Check1->setChecked(false);
    Text2->hide();
    lbl_dir_caption_->hide();
    // Shows whatever lines recipe_ holds after the write.
    show_lines();
    Label3->setText(QStringLiteral("0"));
    QTextCursor c = Text1->textCursor();
    c.clearSelection();
    Text1->setTextCursor(c);
    Text1->setFocus();
}

void UnformattedImport::delete_ingredient() {
    const int row = List1->currentRow();
    // A row outside recipe_.lines (-1 when nothing is current) is ignored.
    if (row < 0 || row >= static_cast<int>(recipe_.lines.size())) return;
    if (!prompter_.yes("CONFIRMATION", "Delete the Highlighted Ingredient?", Icon::Warning)) return;
    recipe_.lines.erase(recipe_.lines.begin() + row);
    show_lines();
}

// The line is removed and the list redrawn while the dialog is open; Cancel puts the old text back
// at the same row, OK puts the confirmed line there.
void UnformattedImport::edit_ingredient(int row) {
    if (row < 0 || row >= static_cast<int>(recipe_.lines.size())) return;
    const std::string old = recipe_.lines[static_cast<std::size_t>(row)];
    recipe_.lines.erase(recipe_.lines.begin() + row);
    show_lines();
    std::optional<std::string> line = confirm(split_ingredient_line(old));
    recipe_.lines.insert(recipe_.lines.begin() + row, line ? *line : old);
    show_lines();
}

void UnformattedImport::clear_ingredients() {
    if (!prompter_.yes("Confirmation", "Delete all ingredients for this recipe?")) return;
    recipe_.lines.clear();
    show_lines();
}

void UnformattedImport::clear_directions() {
    if (!prompter_.yes("Confirmation", "Delete all directions for this recipe?")) return;
    recipe_.directions.clear();
    Text2->clear();
    Label3->setText(QStringLiteral("0"));
}

// Resets recipe_ and all fields, including the settled markers, so the next category focus-out is
// checked.
void UnformattedImport::clear_recipe() {
    if (!prompter_.yes("Redefine Recipe", "Clear this recipe and start over?")) return;
    recipe_.clear();
    for (QLineEdit* e : {txt_name, txt_serves, cmd_source}) e->clear();
    for (QComboBox* box : {txt_cat, txt_sub}) {
        box->setEditText(QString());
        box->setProperty("settled", QString());
    }
    Text2->clear();
    Label3->setText(QStringLiteral("0"));
    show_lines();
}

// Copies the typed fields into recipe_ first so started() counts them; declining the question
// keeps the window open, and the Escape key also comes through here.
void UnformattedImport::reject() {
    recipe_.name = from_qstring(txt_name->text());
    recipe_.category = from_qstring(txt_cat->currentText());
    recipe_.subcategory = from_qstring(txt_sub->currentText());
    if (recipe_.started() &&
        !prompter_.yes("Are you Sure?", "Recipe is not complete. Abandon Recipe?", Icon::Error))
        return;
    Dialog::reject();
}

// Focus leaving a category box or the source runs its check; Text1 gaining focus refreshes the
// take buttons; every event is still passed on.
bool UnformattedImport::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && real_leave(e)) {
        if (o == txt_cat->lineEdit()) category_left(txt_cat);
        if (o == txt_sub->lineEdit()) category_left(txt_sub);
        if (o == cmd_source) source_left();
    }
    if (o == Text1 && e->type() == QEvent::FocusIn) selection_changed();
    return Dialog::eventFilter(o, e);
}

} // namespace sap
