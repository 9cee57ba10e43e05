/*
 * Runs the shopping list window shop2 and the list-file deletion window shopdel, both reached from
 * the recipe selection window. open_shopping_list shows the selector in Shopping mode and, through
 * its action_hook, opens shop2 over it with a builder bound to the chosen records; shop2 fills
 * itself once after it is first shown, by building or by loading a file. Rows are plain strings in
 * lst_shoping; count_ tracks entries against kMaxShoppingEntries, replacing_ marks an edit in
 * progress, and update_commands recomputes every enabled state after each change. Menu and speed
 * bar share one command table, so both run the same member functions.
 */
#include "shopping/shopping_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "printing/print_paths.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"
#include "shopping/shopping_file.hpp"
#include "shopping/shopping_print.hpp"

namespace sap {

namespace {

// True when the program directory holds at least one shopping list file; checked at construction
// and after deletions, and set by a successful save.
bool program_dir_has_lists(const Session& session) { return !shopping_files_in(session.program_dir()).empty(); }

} // namespace

// Returns a reference, so callers can point it at another FileChooser; it starts at a
// DialogFileChooser that lives for the rest of the program run.
FileChooser*& shopping_file_chooser() {
    static DialogFileChooser dialogs;
    static FileChooser* chooser = &dialogs;
    return chooser;
}

// --- shop2 ---------------------------------------------------------------------

const std::vector<ShoppingListWindow::Command>& ShoppingListWindow::commands() {
    // Each entry gives the menu action's object name and text, the speed bar action's name and
    // text, and the member to run; a null menu name puts the command on the speed bar only.
    // update_commands finds actions by these object names, so renaming one means changing it there
    // too.
    static const std::vector<Command> table = {
        {"mnu_load", "&Load Shopping List", "load", "Load", &ShoppingListWindow::load},
        {"mnu_save", "&Save Shopping List", "save", "Save", &ShoppingListWindow::save},
        {"mnu_delete_list", "&Delete Shopping List", "Delete", "Delete", &ShoppingListWindow::delete_files},
        {nullptr, nullptr, "print", "Print", &ShoppingListWindow::print},
        {"mnu_clip", "Send List to &Windows Clipboard", "clip", "Clipboard", &ShoppingListWindow::to_clipboard},
        {"mnu_clear", "&Clear List", "Clear", "Clear", &ShoppingListWindow::clear_list},
    };
    return table;
}

ShoppingListWindow::ShoppingListWindow(Session& session, Prompter& prompter, FileChooser& files, ShoppingStart start,
                                       ShoppingBuilder builder, QWidget* parent)
    : Dialog(session.settings, "shop2", QStringLiteral("Shopping List Items"), help_topic::recipe_selection, parent),
      session_(session), prompter_(prompter), files_(files), start_(start), builder_(std::move(builder)),
      totalling_(session.settings.total_like_measures == 1), lists_(program_dir_has_lists(session)) {
    auto* outer = new QVBoxLayout(this);
    auto* menu_bar = new QMenuBar(this);
    QMenu* menu = menu_bar->addMenu(QStringLiteral("&Shopping List Options"));
    auto* bar = named(new QToolBar(this), "speed_bar");
    for (const Command& c : commands()) {
        // The member pointer is copied into each lambda, so every action calls its own command.
        auto run = c.run;
        if (c.menu_name) {
            QAction* a = menu->addAction(QString::fromLatin1(c.menu_text));
            a->setObjectName(QString::fromLatin1(c.menu_name));
            connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        }
        QAction* b = bar->addAction(QString::fromLatin1(c.bar_text));
        b->setObjectName(QString::fromLatin1(c.bar_name));
        connect(b, &QAction::triggered, this, [this, run] { (this->*run)(); });
    }
    outer->setMenuBar(menu_bar);
    outer->addWidget(bar);

    auto* headings = new QHBoxLayout();
    auto* lbl_ingredient = named(new QLabel(QStringLiteral("Ingredient"), this), "lbl_ingredient");
    lbl_amount = named(new QLabel(QStringLiteral("Amount"), this), "lbl_amount");
    lbl_measure = named(new QLabel(QStringLiteral("Measure"), this), "lbl_measure");
    headings->addWidget(lbl_ingredient, 3);
    headings->addWidget(lbl_amount, 1);
    headings->addWidget(lbl_measure, 1);
    outer->addLayout(headings);

    lst_shoping = named(new QListWidget(this), "lst_shoping");
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lst_shoping->setFont(fixed);
    // InternalMove lets the user reorder rows by dragging; show_drag_status reports the drag in
    // lbl_status.
    lst_shoping->setDragDropMode(QAbstractItemView::InternalMove);
    lst_shoping->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(60, QLatin1Char('x'))));
    outer->addWidget(lst_shoping, 1);

    auto* entry = new QGridLayout();
    txt_ing = named(new QLineEdit(this), "txt_ing");
    txt_ing->setMaxLength(static_cast<int>(kPlainDescriptionWidth));
    txt_amt = named(new QLineEdit(this), "txt_amt");
    txt_amt->setMaxLength(7);
    txt_meas = named(new QLineEdit(this), "txt_meas");
    txt_meas->setMaxLength(6);
    entry->addWidget(new QLabel(QStringLiteral("Ingredient:"), this), 0, 0);
    entry->addWidget(txt_ing, 1, 0);
    entry->addWidget(new QLabel(QStringLiteral("Amount:"), this), 0, 1);
    entry->addWidget(txt_amt, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Measure:"), this), 0, 2);
    entry->addWidget(txt_meas, 1, 2);
    entry->setColumnStretch(0, 3);
    outer->addLayout(entry);

    auto* buttons = new QHBoxLayout();
    cmd_add = named(new QPushButton(QStringLiteral("&Add"), this), "cmd_add");
    cmd_edit = named(new QPushButton(QStringLiteral("&Edit"), this), "cmd_edit");
    cmd_delete = named(new QPushButton(QStringLiteral("&Delete"), this), "cmd_delete");
    cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    for (QPushButton* b : {cmd_add, cmd_edit, cmd_delete, cmd_cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    lbl_count = named(new QLabel(this), "lbl_count");
    buttons->addWidget(new QLabel(QStringLiteral("Ingred in List:"), this));
    buttons->addWidget(lbl_count);
    outer->addLayout(buttons);
    lbl_status = named(new QLabel(this), "lbl_status");
    outer->addWidget(lbl_status);

    // Without totalling, the amount and measure fields stay disabled and their headings hidden, so
    // hand entry fills only the ingredient.
    txt_amt->setEnabled(totalling_);
    txt_meas->setEnabled(totalling_);
    lbl_amount->setVisible(totalling_);
    lbl_measure->setVisible(totalling_);
    // The filter gives Enter and Down their meaning in these fields; the viewport filter sees the
    // mouse and drag events.
    for (QWidget* w : {static_cast<QWidget*>(txt_ing), static_cast<QWidget*>(txt_amt),
                       static_cast<QWidget*>(txt_meas), static_cast<QWidget*>(lst_shoping)})
        w->installEventFilter(this);
    lst_shoping->viewport()->installEventFilter(this);

    connect(cmd_add, &QPushButton::clicked, this, [this] { add(); });
    connect(cmd_edit, &QPushButton::clicked, this, [this] { edit(); });
    connect(cmd_delete, &QPushButton::clicked, this, [this] { remove_row(); });
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txt_ing, &QLineEdit::textChanged, this, [this] { update_commands(); });
    connect(lst_shoping, &QListWidget::itemSelectionChanged, this, [this] { update_commands(); });
    // A double-click starts an edit unless one is already under way.
    connect(lst_shoping, &QListWidget::itemDoubleClicked, this, [this] {
        if (!replacing_) edit();
    });

    // It fills the screen's height.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(sizeHint().width(), screen->availableGeometry().height() * 9 / 10);
    // Sets the initial enabled states while the list is still empty.
    update_commands();
}

std::vector<std::string> ShoppingListWindow::rows() const {
    std::vector<std::string> out;
    // Returns the row texts in display order, including any order the user dragged them into.
    for (int i = 0; i < lst_shoping->count(); ++i) out.push_back(from_qstring(lst_shoping->item(i)->text()));
    return out;
}

void ShoppingListWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    // built_ makes the build run only on the first show, so showing the window again does not
    // rebuild it.
    if (built_) return;
    built_ = true;
    // Queued so the window appears before the build's progress messages and any load dialog.
    QMetaObject::invokeMethod(this, [this] { build(); }, Qt::QueuedConnection);
}

void ShoppingListWindow::build() {
    count_ = 0;
    lst_shoping->clear();
    // Only a Build start with a builder creates rows; Hand Enter starts with an empty list.
    if (start_ == ShoppingStart::Build && builder_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Each progress text is shown and events are processed so the label repaints while the
        // build runs.
        ShoppingList list = builder_([this](const std::string& text) {
            lbl_status->setText(to_qstring(text));
            QApplication::processEvents();
        });
        QApplication::restoreOverrideCursor();
        lbl_status->clear();
        for (const std::string& row : list.rows()) lst_shoping->addItem(to_qstring(row));
        count_ = lst_shoping->count();
        // When the builder flags the list as full, the warning comes after the rows are listed.
        if (list.full) prompter_.ask({kShoppingFullTitle, kShoppingFullText, Icon::Warning, Buttons::Ok, 0, true});
    }
    // A list started from a file cannot be saved; nothing here turns saving back on for this
    // window.
    if (start_ == ShoppingStart::LoadExisting) save_allowed_ = false;
    update_commands();
    txt_ing->setFocus();
    // load runs last, over the filled window; cancelling its dialog leaves the list empty.
    if (start_ == ShoppingStart::LoadExisting) load();
}

bool ShoppingListWindow::eventFilter(QObject* watched, QEvent* e) {
    // Viewport events only feed the drag status and are then passed on, so dragging itself is
    // unchanged.
    if (watched == lst_shoping->viewport()) {
        show_drag_status(e);
        return Dialog::eventFilter(watched, e);
    }
    if (e->type() != QEvent::KeyPress) return Dialog::eventFilter(watched, e);
    const int k = static_cast<QKeyEvent*>(e)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    // With totalling Enter walks ingredient, amount, measure and then adds; without it Enter in
    // the ingredient adds at once. Returning true keeps Enter from reaching a default button.
    if (watched == txt_ing && enter) {
        if (totalling_) txt_amt->setFocus();
        else add();
        return true;
    }
    // Down from the ingredient field moves into the list, making the first row current if none is.
    if (watched == txt_ing && k == Qt::Key_Down) {
        lst_shoping->setFocus();
        if (lst_shoping->currentRow() < 0 && lst_shoping->count() > 0) lst_shoping->setCurrentRow(0);
        return true;
    }
    if (watched == txt_amt && enter) {
        txt_meas->setFocus();
        return true;
    }
    if (watched == txt_meas && enter) {
        add();
        return true;
    }
    // Enter on a row edits it, as a double-click does.
    if (watched == lst_shoping && enter) {
        edit();
        return true;
    }
    return Dialog::eventFilter(watched, e);
}

void ShoppingListWindow::show_drag_status(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A left press on a row records it as the drag source; a press elsewhere or with another
        // button gives -1.
        drag_row_ = m->button() == Qt::LeftButton ? lst_shoping->indexAt(m->position().toPoint()).row() : -1;
        if (drag_row_ >= 0) lbl_status->setText(QString::fromLatin1(kDragStatus));
        break;
    }
    case QEvent::DragMove: {
        // Ignores moves when no drag source is recorded or its row is gone.
        if (drag_row_ < 0 || drag_row_ >= lst_shoping->count()) break;
        const int over = lst_shoping->indexAt(static_cast<QDragMoveEvent*>(e)->position().toPoint()).row();
        // Over its own row the start status shows; over another row the status names the moving
        // ingredient, the text before the first tab.
        if (over == drag_row_) {
            lbl_status->setText(QString::fromLatin1(kDragStartStatus));
        } else {
            const QString text = lst_shoping->item(drag_row_)->text();
            lbl_status->setText(QStringLiteral("Moving Ingredient ") + text.section(QLatin1Char('\t'), 0, 0));
        }
        break;
    }
    case QEvent::Drop:
    case QEvent::DragLeave:
    case QEvent::MouseButtonRelease:
        // Clears the status only when a drag was tracked, then forgets the source row.
        if (drag_row_ >= 0) lbl_status->clear();
        drag_row_ = -1;
        break;
    default: break;
    }
}

void ShoppingListWindow::set_enabled(const char* name, bool on) {
    // Matches every action with that object name, whether in the menu or the speed bar.
    for (QAction* a : findChildren<QAction*>(QString::fromLatin1(name))) a->setEnabled(on);
}

void ShoppingListWindow::update_commands() {
    const bool any = lst_shoping->count() > 0;
    const bool lists = lists_;
    set_enabled("mnu_load", lists);
    set_enabled("load", lists);
    set_enabled("mnu_delete_list", lists);
    set_enabled("Delete", lists);
    // Save needs rows and a list that was not started from a file.
    set_enabled("mnu_save", any && save_allowed_);
    set_enabled("save", any && save_allowed_);
    set_enabled("print", any);
    set_enabled("mnu_clip", any);
    set_enabled("clip", any);
    set_enabled("mnu_clear", any);
    set_enabled("Clear", any);
    // Add needs ingredient text and count_ below kMaxShoppingEntries.
    cmd_add->setEnabled(!txt_ing->text().isEmpty() && count_ < kMaxShoppingEntries);
    // Edit and Delete need a current, selected row and no replace already in progress.
    const bool chosen = lst_shoping->currentRow() >= 0 && !lst_shoping->selectedItems().isEmpty();
    cmd_edit->setEnabled(chosen && !replacing_);
    cmd_delete->setEnabled(chosen && !replacing_);
    lbl_count->setText(QString::number(count_));
}

void ShoppingListWindow::insert_row(const std::string& row) {
    // Rows stay in the list's order, ignoring case.
    int at = 0;
    // Skips rows that compare less than or equal, so a new row lands after its equals; inserting
    // "eggs" into apples, Eggs, milk puts it between Eggs and milk.
    while (at < lst_shoping->count() && compare_ignoring_case(from_qstring(lst_shoping->item(at)->text()), row) <= 0)
        ++at;
    lst_shoping->insertItem(at, to_qstring(row));
    lst_shoping->setCurrentRow(at);
    lst_shoping->scrollToItem(lst_shoping->item(at));
}

void ShoppingListWindow::add() {
    if (txt_ing->text().isEmpty()) return;
    // The limit is checked against the rows actually listed, not count_.
    if (lst_shoping->count() >= kMaxShoppingEntries) {
        prompter_.ask({kHandFullTitle, kHandFullText, Icon::Warning, Buttons::Ok, 0, true});
        return;
    }
    insert_row(hand_row(from_qstring(txt_ing->text()), from_qstring(txt_amt->text()), from_qstring(txt_meas->text()),
                        totalling_));
    txt_ing->clear();
    txt_amt->clear();
    txt_meas->clear();
    // A replace puts back the row that edit took out, so count_ stays as it was.
    if (!replacing_) ++count_;
    replacing_ = false;
    cmd_add->setText(QStringLiteral("&Add"));
    update_commands();
    txt_ing->setFocus();
}

void ShoppingListWindow::add_pending() {
    // Lets clipboard and print include an entry that was typed but not yet added.
    if (!txt_ing->text().isEmpty()) add();
}

void ShoppingListWindow::edit() {
    const int row = lst_shoping->currentRow();
    if (row < 0 || replacing_) return;
    // split_row recovers the fields from the row text under the same totalling choice that built
    // the row.
    RowParts p = split_row(from_qstring(lst_shoping->item(row)->text()), totalling_);
    txt_ing->setText(to_qstring(p.ingredient));
    txt_amt->setText(to_qstring(p.amount));
    txt_meas->setText(to_qstring(p.measure));
    // The row leaves the list at once and lives only in the fields until Replace adds it back.
    delete lst_shoping->takeItem(row);
    replacing_ = true;
    cmd_add->setText(QStringLiteral("&Replace"));
    update_commands();
    txt_ing->setFocus();
}

void ShoppingListWindow::remove_row() {
    const int row = lst_shoping->currentRow();
    if (row < 0) return;
    const std::string text = from_qstring(lst_shoping->item(row)->text());
    // With delete confirmation set to 1, only a Yes deletes; the prompt shows the row's first 30
    // characters.
    if (session_.settings.delete_confirmation == 1 &&
        prompter_.ask({"CONFIRMATION", "Delete The Following Shopping List Item:\r\n\r\n" + text.substr(0, 30),
                       Icon::Question, Buttons::YesNo, 0, true}) != Answer::Yes)
        return;
    delete lst_shoping->takeItem(row);
    --count_;
    // The current row keeps its index, or becomes the new last row when the last one was deleted.
    if (lst_shoping->count() > 0) lst_shoping->setCurrentRow(std::min(row, lst_shoping->count() - 1));
    update_commands();
}

void ShoppingListWindow::clear_list() {
    if (prompter_.ask({"Confirmation", "Are You SURE You Want To Clear The Shopping List?", Icon::Question,
                       Buttons::YesNo, 0, true}) != Answer::Yes)
        return;
    lst_shoping->clear();
    count_ = 0;
    update_commands();
}

void ShoppingListWindow::save() {
    if (lst_shoping->count() == 0) return;
    const QString path = files_.save_file(this, QStringLiteral("Save Shopping List"),
                                          QString::fromLatin1(kShoppingFilter), QStringLiteral("shl"),
                                          to_qstring(session_.program_dir()));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty()) return;
    try {
        save_shopping_file(path.toStdString(), rows());
    } catch (const std::exception& e) {
        prompter_.inform("Save Shopping List", std::string("The shopping list could not be saved: ") + e.what(),
                         Icon::Error);
        return;
    }
    // A saved file means the directory now holds a list, so Load and Delete List become available
    // without rescanning.
    lists_ = true;
    update_commands();
    prompter_.inform("File Saved", "Shopping List Saved.");
}

void ShoppingListWindow::load() {
    const QString path = files_.open_file(this, QStringLiteral("Load Shopping List"),
                                          QString::fromLatin1(kShoppingFilter), QString(),
                                          to_qstring(session_.program_dir()));
    if (path.isEmpty()) return;
    // A non-empty error leaves the current list untouched.
    ShoppingFileRead read = read_shopping_file(path.toStdString());
    if (!read.error.empty()) {
        prompter_.inform("Load Shopping List", read.error + "  The shopping list was not changed.", Icon::Warning);
        return;
    }
    std::vector<std::string> current = rows();
    // The question is asked only when rows are already listed; No discards them in favour of the
    // file's rows.
    if (!current.empty() &&
        prompter_.ask({"QUESTION", "Do you want to add this list to the current shopping list?", Icon::Question,
                       Buttons::YesNo, 0, true}) != Answer::Yes)
        current.clear();
    // append_rows merges the file's rows into current under the totalling choice and reports
    // whether the list came out full.
    const bool full = append_rows(current, read.rows, totalling_);
    lst_shoping->clear();
    for (const std::string& row : current) lst_shoping->addItem(to_qstring(row));
    // count_ is reset to the rows actually shown.
    count_ = lst_shoping->count();
    update_commands();
    if (full) prompter_.ask({kLoadFullTitle, kLoadFullText, Icon::Warning, Buttons::Ok, 0, true});
}

void ShoppingListWindow::delete_files() {
    ShoppingDeleteWindow w(session_, prompter_, this);
    w.exec();
    // Rescans, since the user may have deleted every list file.
    lists_ = program_dir_has_lists(session_);
    update_commands();
}

void ShoppingListWindow::to_clipboard() {
    add_pending();
    if (lst_shoping->count() == 0) return;
    QGuiApplication::clipboard()->setText(to_qstring(clipboard_text(rows(), totalling_)));
    prompter_.ask({kClipboardDoneTitle, kClipboardDoneText, Icon::Information, Buttons::Ok, 0, true});
}

void ShoppingListWindow::print() {
    add_pending();
    if (lst_shoping->count() == 0) return;
    // A false return from printer_chooser stops before anything is printed.
    if (!printer_chooser()(shared_printer(), this)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    {
        // The surface is scoped so it is destroyed before the wait cursor is restored.
        PrinterSurface surface(shared_printer());
        print_shopping_list(surface, rows(), totalling_);
        ok = surface.finish();
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        prompter_.inform("Print", "The printer could not print the shopping list.", Icon::Error);
        return;
    }
    // A successful print closes the window.
    accept();
}

// --- shopdel -------------------------------------------------------------------

ShoppingDeleteWindow::ShoppingDeleteWindow(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "shopdel", QStringLiteral("Delete Shopping List"), help_topic::recipe_selection,
             parent),
      session_(session), prompter_(prompter) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose a shopping list to delete:"), this));
    lst_files = named(new QListWidget(this), "lst_files");
    layout->addWidget(lst_files);
    auto* buttons = new QHBoxLayout();
    cmd_delete = named(new QPushButton(QStringLiteral("&Delete"), this), "cmd_delete");
    cmd_close = named(new QPushButton(QStringLiteral("&Close"), this), "cmd_close");
    buttons->addWidget(cmd_delete);
    buttons->addWidget(cmd_close);
    layout->addLayout(buttons);
    cmd_delete->setEnabled(false);
    // Delete becomes available on a click or when a valid row becomes current; fill disables it
    // again after each refill.
    connect(lst_files, &QListWidget::itemClicked, this, [this] { cmd_delete->setEnabled(true); });
    connect(lst_files, &QListWidget::currentRowChanged, this,
            [this](int row) { cmd_delete->setEnabled(row >= 0); });
    connect(cmd_delete, &QPushButton::clicked, this, [this] { delete_chosen(); });
    connect(cmd_close, &QPushButton::clicked, this, &QDialog::accept);
    fill();
}

void ShoppingDeleteWindow::fill() {
    lst_files->clear();
    for (const std::string& name : shopping_files_in(session_.program_dir())) lst_files->addItem(to_qstring(name));
    cmd_delete->setEnabled(false);
}

void ShoppingDeleteWindow::delete_chosen() {
    QListWidgetItem* item = lst_files->currentItem();
    if (!item) return;
    // The list holds bare file names joined to program_dir by concatenation, so program_dir must
    // end with a separator.
    const std::string path = session_.program_dir() + from_qstring(item->text());
    if (!prompter_.yes("Confirmation", "Removing Shopping list " + path + ". Are You Sure ?")) return;
    std::error_code ec;
    // Either a false return or a set error code counts as failure; the list is then left as it
    // was.
    if (!std::filesystem::remove(path, ec) || ec) {
        prompter_.inform("Delete Shopping List", "The file " + path + " could not be deleted.", Icon::Error);
        return;
    }
    fill();
    // The window closes itself once the last list file is gone.
    if (lst_files->count() == 0) accept();
}

// --- from the main window ------------------------------------------------------

void open_shopping_list(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent) {
    RecipeSelectionWindow selector(session, prompter, main_list, SelectionMode::Shopping, parent);
    // The hook runs while the selector is open but disabled; it captures the chosen records by
    // value and the session by reference, opens shop2 as the selector's child, and always returns
    // true, so the selector closes when shop2 does.
    selector.action_hook = [&session, &prompter](RecipeSelectionWindow& s) {
        const std::vector<int> records = s.chosen_records();
        ShoppingBuilder builder = [&session, records](const std::function<void(const std::string&)>& status) {
            Problems problems;
            return build_shopping_list(
                session.store(), records, session.settings.total_like_measures == 1,
                [&status](int done, int total, int entries) {
                    // done is shifted by one so the first callback, with done 0, reports 1.
                    status(shopping_progress_text(done + 1, total, entries));
                    return true;
                },
                &problems);
        };
        // The start chosen in the selector decides whether shop2 builds from the records, starts
        // empty or loads a file.
        ShoppingListWindow list(session, prompter, *shopping_file_chooser(), s.shopping_start(), builder, &s);
        list.exec();
        return true;
    };
    selector.exec();
}

} // namespace sap
