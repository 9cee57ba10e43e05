/*
 * Runs the modal editor for the quick ingredient file, a grid of foods with one column per
 * nutrient. The constructor builds the menus, find box, grid and buttons, then calls `load`, which
 * fills the model from the file or, when there is no file, leaves only Import enabled. Typing in
 * the find box jumps to the first name with that prefix. Values are changed through one yellow
 * line edit laid over the current cell, which `start_edit` opens and `finish_edit` closes, storing
 * or discarding the text. Changes stay in the model and `changed_` until Save writes the records
 * and the column widths; Cancel or closing asks first, and `closing_` stops that question from
 * being asked twice. Export writes the rows as text, and Import adds or replaces rows.
 * `QuickLoadWindow` shows progress during the long loops, which run on the UI thread.
 */
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <filesystem>

#include "entry/entry_widgets.hpp"
#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "nutrition/quick_grid_model.hpp"
#include "nutrition/print_source.hpp"
#include "nutrition/quick_windows.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

std::string quicking_path(const Session& s) { return s.program_dir() + kQuickIngredientFile; }

// A single digit, point or question mark typed on the grid opens the editor with that character as
// its first text.
bool value_key(const QString& t) {
    return t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('.') || t[0] == QLatin1Char('?'));
}

} // namespace

// --- qload -------------------------------------------------------------------------------

QuickLoadWindow::QuickLoadWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("qload"));
    setWindowTitle(QStringLiteral("Loading Quicking.ntr File"));
    auto* v = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setMinimumWidth(320);
    v->addWidget(ProgressBar1);
}

// Events are processed so the progress window paints before the caller's loop, which runs on the
// UI thread, holds the event loop.
void QuickLoadWindow::start(const QString& caption) {
    setWindowTitle(caption);
    ProgressBar1->setValue(0);
    show();
    centre_window(this);
    QApplication::processEvents();
}

void QuickLoadWindow::set_percent(int percent) {
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
    // Each progress step also lets the window repaint during the long loop.
    QApplication::processEvents();
}

// --- qe_edit -----------------------------------------------------------------------------

QuickMaintenanceWindow::QuickMaintenanceWindow(Session& session, Prompter& prompter, FileChooser& files,
                                               QWidget* parent)
    : Dialog(session.settings, "qe_edit", QStringLiteral("Quick Ingredient File Maintenance"),
             help_topic::quick_maintenance, parent),
      session_(session),
      prompter_(prompter),
      files_(files) {
    const Settings& s = session.settings;
    auto* v = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    file_menu_ = bar->addMenu(QStringLiteral("&File"));
    file_menu_->setObjectName(QStringLiteral("mnu_file"));
    Export = file_menu_->addAction(QStringLiteral("&Export Data File"));
    Export->setObjectName(QStringLiteral("Export"));
    Import = file_menu_->addAction(QStringLiteral("&Import Data File"));
    Import->setObjectName(QStringLiteral("Import"));
    connect(Export, &QAction::triggered, this, &QuickMaintenanceWindow::export_text);
    connect(Import, &QAction::triggered, this, &QuickMaintenanceWindow::import_text);
    v->setMenuBar(bar);

    auto* find_row = new QHBoxLayout;
    find_row->addWidget(named_label(this, "Label1", QStringLiteral("Ingredient:")));
    txt_ingdesc = new QLineEdit(this);
    txt_ingdesc->setObjectName(QStringLiteral("txt_ingdesc"));
    // The find text is limited to the length of a food name.
    txt_ingdesc->setMaxLength(static_cast<int>(kQuickNameLength));
    find_row->addWidget(txt_ingdesc, 1);
    Label3 = named_label(this, "Label3", QStringLiteral("0 Items "));
    find_row->addWidget(Label3);
    v->addLayout(find_row);

    model_ = new QuickGridModel(this);
    model_->set_headings(quick_headings(s.user_nutrient_1_name, s.user_nutrient_2_name));
    lst_qe = new QTableView(this);
    lst_qe->setObjectName(QStringLiteral("lst_qe"));
    lst_qe->setModel(model_);
    lst_qe->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single cells are selected so the current index carries a column, which the in-place editor
    // and the arrow handling depend on.
    lst_qe->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view's own editors are switched off; all editing goes through `txtEdit`.
    lst_qe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst_qe->setTabKeyNavigation(false);
    lst_qe->verticalHeader()->hide();
    lst_qe->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lst_qe->setFont(settings_font(s.quicking_font_name, s.quicking_font_size, s.quicking_font_bold,
                                  s.quicking_font_italic));
    // Rows are four pixels taller than the font so the editor fits over a cell.
    lst_qe->verticalHeader()->setDefaultSectionSize(lst_qe->fontMetrics().height() + 4);
    int all_columns = 0;
    for (int c = 0; c <= kNutrientCount; ++c) {
        // Column widths are kept in twips in the settings and converted to pixels for this screen.
        const int w = twips_to_pixels(this, s.quicking_col_width[static_cast<std::size_t>(c)]);
        lst_qe->setColumnWidth(c, w);
        all_columns += w;
    }
    // Every column in sight when the screen allows, never less than the designed size.
    lst_qe->setMinimumSize(std::clamp(all_columns + 24, twips_to_pixels(this, 9300 - 645), 1180),
                           twips_to_pixels(this, 7095 - 2915));
    lst_qe->installEventFilter(this);
    connect(lst_qe, &QTableView::doubleClicked, this, [this] {
        start_edit(to_qstring(trim_spaces(model_->cell(current_row(), lst_qe->currentIndex().column()))), true);
    });
    v->addWidget(lst_qe, 1);

    // The in-place editor lies over the current cell.
    txtEdit = new QLineEdit(lst_qe->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFont(lst_qe->font());
    txtEdit->setStyleSheet(QStringLiteral("background-color: yellow; color: black;"));
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    auto* note = named_label(this, "Label8", QString::fromLatin1(kQuickMaintenanceNote));
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(7.8);
    note->setFont(small);
    v->addWidget(note);

    auto* buttons = new QHBoxLayout;
    cmd_add = named_button(this, "cmd_add", QStringLiteral("&Add"));
    cmd_delete = named_button(this, "cmd_delete", QStringLiteral("&Delete"));
    cmd_done = named_button(this, "cmd_done", QStringLiteral("&Save"));
    cmd_cancel = named_button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    cmd_help_ = named_button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_add, cmd_delete, cmd_done, cmd_cancel, cmd_help_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(cmd_add, &QPushButton::clicked, this, &QuickMaintenanceWindow::add);
    connect(cmd_delete, &QPushButton::clicked, this, &QuickMaintenanceWindow::remove);
    connect(cmd_done, &QPushButton::clicked, this, &QuickMaintenanceWindow::save);
    connect(cmd_cancel, &QPushButton::clicked, this, &QuickMaintenanceWindow::reject);
    connect(cmd_help_, &QPushButton::clicked, this, [] { open_help(help_topic::quick_maintenance); });
    connect(txt_ingdesc, &QLineEdit::textChanged, this, &QuickMaintenanceWindow::quick_find);
    txt_ingdesc->installEventFilter(this);
    // Moving to another cell while the editor is open stores the open edit first.
    connect(lst_qe->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (txtEdit->isVisible()) finish_edit(true);
    });

    // The progress window must exist before `load`, which uses it.
    qload_ = new QuickLoadWindow(this);
    load();
}

int QuickMaintenanceWindow::current_row() const { return lst_qe->currentIndex().isValid() ? lst_qe->currentIndex().row() : -1; }

// Shows or hides the progress window and hides the grid during long work. Every `busy(true)` must
// be paired with `busy(false)` on each way out, error paths included, or the wait cursor and the
// disabled buttons remain.
void QuickMaintenanceWindow::busy(bool on, const QString& caption) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lst_qe->hide();
        qload_->start(caption);
    } else {
        qload_->hide();
        lst_qe->show();
        QApplication::restoreOverrideCursor();
    }
    // Help is left enabled while busy.
    for (QPushButton* b : {cmd_add, cmd_delete, cmd_done, cmd_cancel}) b->setEnabled(!on);
}

void QuickMaintenanceWindow::load() {
    const std::string path = quicking_path(session_);
    std::error_code ec;
    // A missing file and a file of zero bytes are treated alike, and a failing size check also
    // counts as empty.
    const bool empty = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    if (empty) {
        // A file of no records is no file: it goes, and only Import is offered.
        std::filesystem::remove(path, ec);
        session_.no_quicking_file = true;
        set_file_mode(false);
        update_count();
        return;
    }
    qload_->start(QStringLiteral("Loading Quicking.ntr File"));
    std::vector<QuickIngredientRecord> records = read_quick_records(path);
    std::vector<QuickRow> rows;
    rows.reserve(records.size());
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        rows.push_back(quick_row(records[i]));
        // Progress is updated every 2000 records, starting with the first; with n = 10000, the
        // update at i = 4000 shows 4001 * 100 / 10001 = 40 percent.
        if (i % 2000 == 0) qload_->set_percent(static_cast<int>((i + 1) * 100 / (n + 1)));
    }
    // All rows go in at once, so the view resets only once.
    model_->set_rows(std::move(rows));
    qload_->hide();
    set_file_mode(true);
    update_count();
}

void QuickMaintenanceWindow::set_file_mode(bool have_file) {
    // Import is not in this list, so it stays available with or without a file.
    for (QWidget* w : {static_cast<QWidget*>(cmd_add), static_cast<QWidget*>(cmd_delete),
                       static_cast<QWidget*>(cmd_done), static_cast<QWidget*>(txt_ingdesc)})
        w->setEnabled(have_file);
    Export->setEnabled(have_file);
}

void QuickMaintenanceWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    // The first show only: later shows keep the order and the position.
    if (activated_) return;
    activated_ = true;
    if (session_.no_quicking_file) return;
    // The grid is sorted and row 0 made current before the find box takes focus.
    model_->sort_by_name();
    if (model_->rowCount() > 0) lst_qe->setCurrentIndex(model_->index(0, 0));
    txt_ingdesc->setFocus();
}

void QuickMaintenanceWindow::update_count() {
    Label3->setText(QStringLiteral("%1 Items").arg(model_->rowCount()));
}

void QuickMaintenanceWindow::go_to_row(int row) {
    // Rows out of range, -1 for example, are ignored, which callers rely on for an empty grid.
    if (row < 0 || row >= model_->rowCount()) return;
    // The current column is kept, defaulting to the name column when there is no current cell.
    const int column = std::max(0, lst_qe->currentIndex().column());
    lst_qe->setCurrentIndex(model_->index(row, column));
    // The row shows as the fifth one from the top.
    lst_qe->scrollTo(model_->index(std::max(0, row - 4), column), QAbstractItemView::PositionAtTop);
}

void QuickMaintenanceWindow::quick_find(const QString& typed) {
    // Set by `add` while it clears the box, since an empty prefix would otherwise jump to row 0.
    if (ignore_find_) return;
    const std::string wanted = upper_case_cp1252(from_qstring(typed));
    const int row = model_->find_prefix(wanted);
    // Remembered for Enter in the find box, which adds a food only when the last search matched
    // nothing.
    last_find_matched_ = row >= 0;
    if (row >= 0) go_to_row(row);
    cmd_delete->setEnabled(row >= 0 && !session_.no_quicking_file);
}

void QuickMaintenanceWindow::add() {
    // The grid is never allowed to grow past kMaxQuickIngredients rows.
    if (model_->rowCount() >= static_cast<int>(kMaxQuickIngredients)) {
        Message m{kQuickFullTitle, kQuickFullText, Icon::Error, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        return;
    }
    const std::string name = upper_case_cp1252(trim_spaces(from_qstring(txt_ingdesc->text())));
    // A nameless food would match no ingredient line.
    if (name.empty()) return;
    changed_ = true;
    if (!prompter_.yes("Confirmation", "Add this ingredient to the Quicking File ?\r\n\r\n" + name)) return;
    QuickRow row;
    // Names are held padded to the name length plus one, and each new value cell shows "?", except
    // Cost, which starts at 0.000.
    row.name = pad_to(name, kQuickNameLength + 1);
    for (int n = 0; n < kNutrientCount; ++n)
        row.cells[static_cast<std::size_t>(n)] = figure_column(n == static_cast<int>(Nutrient::Cost) ? "0.000" : "?");
    model_->append(std::move(row));
    ignore_find_ = true;
    txt_ingdesc->clear();
    ignore_find_ = false;
    txt_ingdesc->setFocus();
    cmd_delete->setEnabled(true);
    update_count();
    model_->sort_by_name();
    lst_qe->scrollToTop();
    // Setting the name again runs `quick_find` on the sorted grid, which makes the new row current
    // and re-enables Delete.
    txt_ingdesc->setText(to_qstring(name));
}

void QuickMaintenanceWindow::remove() {
    const int row = current_row();
    if (row < 0) return;
    changed_ = true;
    const std::string name = trim_trailing_spaces(model_->cell(row, 0));
    // The question is asked only when the delete confirmation setting is 1; otherwise the row goes
    // at once.
    if (session_.settings.delete_confirmation == 1 &&
        !prompter_.yes("Confirmation", "Delete this ingredient From the Quicking File ?\r\n\r\n" + name))
        return;
    model_->remove(row);
    // The same position stays current, or the new last row when the last row was deleted; for
    // example, deleting row 4 of 5 moves to row 3, and deleting the only row gives -1, which is
    // ignored.
    go_to_row(std::min(row, model_->rowCount() - 1));
    update_count();
    txt_ingdesc->setFocus();
}

void QuickMaintenanceWindow::save() {
    // An open edit is stored first so it is included in what is saved.
    if (txtEdit->isVisible()) finish_edit(true);
    busy(true, QStringLiteral("Saving Quicking.ntr File"));
    std::vector<QuickIngredientRecord> records;
    const auto& rows = model_->rows();
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        records.push_back(quick_record_from_row(rows[i]));
        if (i % 2000 == 0) qload_->set_percent(static_cast<int>((i + 1) * 100 / (rows.size() + 1)));
    }
    try {
        // Both the file path and the kQuickSaveFile path go to the writer together. On failure the
        // window stays open with its changes still marked.
        write_quick_records(quicking_path(session_), session_.program_dir() + kQuickSaveFile, records);
    } catch (const std::exception& e) {
        busy(false, {});
        prompter_.inform("Error", std::string("The Quicking.ntr file could not be saved: ") + e.what(), Icon::Error);
        return;
    }
    Settings& s = session_.settings;
    // Widths go back to twips as pixels * 1440 / dpi, so 96 pixels at 96 dpi gives 1440; the
    // result is capped at 32767 to fit the 16-bit setting.
    for (int c = 0; c <= kNutrientCount; ++c)
        s.quicking_col_width[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(
            std::min(32767.0, lst_qe->columnWidth(c) * 1440.0 / std::max(1, logicalDpiX())));
    write_settings_or_tell(session_, prompter_);
    busy(false, {});
    changed_ = false;
    session_.no_quicking_file = false;
    // With `closing_` set, `reject` does not ask about unsaved changes again.
    closing_ = true;
    accept();
}

void QuickMaintenanceWindow::reject() {
    // Closing discards an open edit.
    if (txtEdit->isVisible()) finish_edit(false);
    if (!closing_ && changed_) {
        // Set before asking, so a `reject` reached again during the save does not ask a second
        // time.
        closing_ = true;
        if (prompter_.ask({kQuickChangedTitle, kQuickChangedText, Icon::Question, Buttons::YesNo}) == Answer::Yes) {
            save();
            // Only a save that accepted the dialog ends here; otherwise the dialog is rejected
            // below.
            if (result() == QDialog::Accepted) return;
        }
    }
    qload_->hide();
    Dialog::reject();
}

void QuickMaintenanceWindow::export_text() {
    if (!prompter_.yes("EXPORT DATA?", "Do you want to Export the contents of the Quicking.ntr file to an ASCII File?"))
        return;
    busy(true, QStringLiteral("Creating Quickout.txt"));
    const std::string path = session_.program_dir() + kQuickExportFile;
    try {
        // The headings are written together with the rows.
        replace_file(path, export_quick_text(model_->headings(), model_->rows()));
    } catch (const std::exception& e) {
        busy(false, {});
        prompter_.inform("Error", std::string("Quickout.txt could not be written: ") + e.what(), Icon::Error);
        return;
    }
    busy(false, {});
    prompter_.inform("Export Completed",
                     "The contents of the Quicking.ntr file have been copied to a TAB delimited ASCII file named " +
                         session_.program_dir() + "QUICKOUT.TXT.");
}

void QuickMaintenanceWindow::import_text() {
    bool add_mode = false;
    // With no file there is nothing to add to, so the import replaces, and no questions are asked.
    if (!session_.no_quicking_file) {
        add_mode = prompter_.yes(
            "Add to Quicking.ntr File?",
            "You can ADD ingredients to the existing Quicking.ntr file, or you can DELETE and REPLACE all ingredients "
            "in the Quicking.ntr file.\r\n\r\n  Click YES to ADD ingredients, or NO to REPLACE all ingredients in the "
            "Quicking.ntr file.");
        const char* chosen = add_mode ? "You have chosen to ADD ingredients to the Quicking.ntr file."
                                      : "You have chosen to REPLACE all existing ingredients in the Quicking.ntr file.";
        if (prompter_.ask({"Confirmation", chosen, Icon::Information, Buttons::OkCancel}) != Answer::Ok) return;
    }
    const QString file = files_.open_file(this, QStringLiteral("Import Quicking Data"),
                                          QStringLiteral("Quick File Data|*.txt|"), {},
                                          to_qstring(session_.program_dir()));
    if (file.isEmpty()) return;
    std::string text;
    try {
        text = read_whole_file(from_qstring(file));
    } catch (const std::exception&) {
        // A file that cannot be read ends the import without a message.
        return;
    }
    // In add mode, the rows already held reduce how many the import may take.
    const std::size_t have = add_mode ? model_->rows().size() : 0;
    busy(true, QStringLiteral("Importing data for Quicking.ntr file"));
    QuickImport in = import_quick_text(text, kMaxQuickIngredients - have, [this](std::int64_t done, std::int64_t total) {
        if (done % 2000 == 0) qload_->set_percent(static_cast<int>(done * 100 / std::max<std::int64_t>(1, total)));
        // Returning true lets the import run to the end.
        return true;
    });
    busy(false, {});
    if (in.error_row) {
        Message m{kQuickImportErrorTitle, quick_import_error_text(*in.error_row, in.error_name), Icon::Error,
                  Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        // Nothing of the import is kept and the file on disk is untouched.
        changed_ = false;
        closing_ = true;
        // `changed_` is cleared and `closing_` set first, so this rejection closes the dialog
        // without asking to save.
        reject();
        return;
    }
    // In add mode the current rows are copied first and the imported ones appended; in replace
    // mode only the imported rows remain.
    std::vector<QuickRow> rows = add_mode ? model_->rows() : std::vector<QuickRow>{};
    for (QuickRow& r : in.rows) rows.push_back(std::move(r));
    model_->set_rows(std::move(rows));
    model_->sort_by_name();
    // Nothing is written until Save, so the import counts as an unsaved change.
    changed_ = true;
    set_file_mode(true);
    update_count();
    if (model_->rowCount() > 0) lst_qe->setCurrentIndex(model_->index(0, 0));
    prompter_.inform("Import Complete", "The Quick Ingredient File has been imported.  Click the SAVE button to Save "
                                        "the new Quicking.ntr file.");
}

// --- editing in place ------------------------------------------------------------------

void QuickMaintenanceWindow::start_edit(const QString& first, bool select_all) {
    const QModelIndex at = lst_qe->currentIndex();
    if (!at.isValid()) return;
    edit_row_ = at.row();
    edit_column_ = at.column();
    txtEdit->setGeometry(lst_qe->visualRect(at));
    txtEdit->setAlignment(edit_column_ == 0 ? Qt::AlignLeft : Qt::AlignRight);
    txtEdit->setText(first);
    // A value cell opened from its own text has that text selected for overwriting; name cells and
    // typed first characters put the cursor at the end.
    if (select_all && edit_column_ != 0) {
        txtEdit->selectAll();
    } else {
        txtEdit->setCursorPosition(static_cast<int>(first.size()));
    }
    txtEdit->show();
    txtEdit->setFocus();
}

void QuickMaintenanceWindow::finish_edit(bool store) {
    if (!txtEdit->isVisible()) return;
    // The editor is hidden and the edit position cleared before the model changes, so the
    // `currentChanged` handler, which calls here again while the editor is shown, returns at once.
    txtEdit->hide();
    const int row = edit_row_;
    const int column = edit_column_;
    edit_row_ = edit_column_ = -1;
    if (!store || row < 0 || row >= model_->rowCount()) return;
    // Stored text is upper-cased in every column.
    model_->set_cell(row, column, upper_case_cp1252(from_qstring(txtEdit->text())));
    if (column == 0) {
        // A changed name can change the row's place, so the grid is sorted again and the current
        // cell follows the moved row.
        const int moved = model_->sort_by_name(row);
        // Signals are blocked so this move does not trigger the `currentChanged` handler.
        QSignalBlocker block(lst_qe->selectionModel());
        lst_qe->setCurrentIndex(model_->index(std::max(0, moved), 0));
    }
}

// Returns true when the key is used up here and false when the view should handle it.
bool QuickMaintenanceWindow::grid_key(QKeyEvent* k) {
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter on the grid returns to the find box.
        txt_ingdesc->setFocus();
        return true;
    }
    // Space opens the editor on the current cell with its text selected.
    if (k->key() == Qt::Key_Space) {
        if (current_row() >= 0)
            start_edit(to_qstring(trim_spaces(model_->cell(current_row(), lst_qe->currentIndex().column()))), true);
        return true;
    }
    if (value_key(k->text())) {
        if (current_row() >= 0) start_edit(k->text(), false);
        return true;
    }
    // Arrows and paging move between cells; every other key does nothing.
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return false;
    default: return true;
    }
}

// Returns true to drop the key and false to let the editor handle it; every key that can change
// the text sets `changed_`.
bool QuickMaintenanceWindow::editor_key(QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Escape:
        finish_edit(false);
        lst_qe->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        changed_ = true;
        finish_edit(true);
        // After Enter, focus goes back to the grid, except after a name edit, where it goes to the
        // find box.
        if (!lst_qe->currentIndex().isValid() || lst_qe->currentIndex().column() != 0) {
            lst_qe->setFocus();
        } else {
            txt_ingdesc->setFocus();
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        changed_ = true;
        // The column is read before `finish_edit` resets it to -1.
        const int column = edit_column_;
        const bool name = column == 0;
        finish_edit(true);
        // Up and Down store the edit and move one row in the same column; the first and last rows
        // stay where they are.
        const int row = current_row() + (k->key() == Qt::Key_Down ? 1 : -1);
        if (row >= 0 && row < model_->rowCount()) lst_qe->setCurrentIndex(model_->index(row, column));
        if (name) {
            txt_ingdesc->setFocus();
        } else {
            lst_qe->setFocus();
        }
        return true;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete: changed_ = true; return false;
    default: break;
    }
    const QString t = k->text();
    // Keys with no printable text, such as shortcuts, pass to the editor.
    if (t.isEmpty() || !t[0].isPrint()) return false;
    changed_ = true;
    // Name cells take any printable character.
    if (edit_column_ == 0) return false;
    // Value cells take digits and the point only.
    return !(t.size() == 1 && (t[0].isDigit() || t[0] == QLatin1Char('.')));
}

bool QuickMaintenanceWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == lst_qe) return grid_key(k);
        if (o == txtEdit) return editor_key(k);
        if (o == txt_ingdesc) {
            const int n = model_->rowCount();
            int row = current_row();
            // Ctrl+Alt+P in the find box prints the list of names.
            if (k->key() == Qt::Key_P && k->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
                print_names();
                return true;
            }
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!last_find_matched_ && !session_.no_quicking_file) add();
                return true;
            // Down after the last row wraps to row 0, and Up before row 0 wraps to the last row;
            // with no rows the target is -1 and nothing moves.
            case Qt::Key_Down: go_to_row(n == 0 ? -1 : (row + 1 >= n ? 0 : row + 1)); return true;
            case Qt::Key_Up: go_to_row(n == 0 ? -1 : (row <= 0 ? n - 1 : row - 1)); return true;
            // Paging moves 10 rows, limited to the ends; with no current row (-1), PageDown goes
            // to row 9 or the last row.
            case Qt::Key_PageDown: go_to_row(std::min(row + 10, n - 1)); return true;
            case Qt::Key_PageUp: go_to_row(std::max(row - 10, 0)); return true;
            default: break;
            }
        }
    }
    // When the grid gets focus back while the editor is open, the edit is stored, and focus
    // returns to the find box after a name edit.
    if (o == lst_qe && e->type() == QEvent::FocusIn && txtEdit->isVisible()) {
        const bool name = edit_column_ == 0;
        finish_edit(true);
        if (name) txt_ingdesc->setFocus();
    }
    return Dialog::eventFilter(o, e);
}

void QuickMaintenanceWindow::print_names() {
    if (!prompter_.yes("Print Option",
                       "Do You Want To Print A List Of All The Ingredients In The Quicking.ntr File?"))
        return;
    std::vector<std::string> names;
    // Names are printed as held, trailing padding included, in portrait.
    for (int r = 0; r < model_->rowCount(); ++r) names.push_back(model_->cell(r, 0));
    print_text_lines(names, false, this);
}

// Runs the window modally and returns true only when the file was saved.
bool quick_maintenance_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent) {
    QuickMaintenanceWindow window(session, prompter, files, parent);
    return window.exec() == QDialog::Accepted;
}

} // namespace sap
