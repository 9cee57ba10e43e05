/*
 * Provides the dialogs for managing cookbooks: naming one, searching mounted volumes for cookbook
 * folders, the Open Cookbook window and the status window. The Open Cookbook window lists the
 * records of the cookbook list file. Each row keeps its 1-based record number in Qt::UserRole, so
 * sorting the rows does not lose it, and the file is reread whenever the window acts on a record.
 * In advanced mode, a drive box and a directory list pick a folder instead, and
 * FindCookbooksDialog can fill that folder in. Every switch goes through Session::switch_cookbook,
 * with hooks that show progress and ask for a name.
 */
#include "shell/cookbook_windows.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <filesystem>
#include <sys/utsname.h>

#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/cookbook_list.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"
#include "shell/small_windows.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    // Gives the button the object name the window knows it by.
    return named(new QPushButton(QString::fromLatin1(text), parent), name);
}

// The drives of a Linux system: the mounted file systems a user keeps files on.
QStringList drives() {
    QStringList out;
    // Pseudo file systems under /proc, /sys, /dev and /run are left out, and a mount point listed
    // twice appears only once.
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (!s.isValid() || root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run")))
            continue;
        if (!out.contains(root)) out << root;
    }
    // The root is always offered, placed first when the mounts did not include it.
    if (!out.contains(QStringLiteral("/"))) out.prepend(QStringLiteral("/"));
    return out;
}

// The drive a folder lies on: the longest mount point that holds it.
QString drive_of(const QString& dir, const QStringList& all) {
    QString best = QStringLiteral("/");
    for (const QString& d : all) {
        // Comparing against the mount point plus a slash keeps "/home" from claiming "/homework".
        // Example: with "/" and "/home" mounted, "/home/x/books" lies on "/home".
        const QString with = d.endsWith(QLatin1Char('/')) ? d : d + QLatin1Char('/');
        if ((dir == d || dir.startsWith(with)) && d.size() > best.size()) best = d;
    }
    return best;
}

QString with_slash(QString dir) {
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

void fill_drives(QComboBox* box, const QString& current) {
    const QStringList all = drives();
    box->addItems(all);
    // drive_of returns either "/" or an entry of the same list, and both are in the box, so an
    // existing entry is always selected.
    box->setCurrentText(drive_of(current, all));
}

} // namespace

// --- namedata / renamedata -------------------------------------------------------

CookbookNameDialog::CookbookNameDialog(const Settings& settings, Mode mode, const QString& start, QWidget* parent)
    : Dialog(settings, mode == Mode::Rename ? "renamedata" : "namedata",
             mode == Mode::Rename ? QStringLiteral("Rename Cookbook") : QStringLiteral("Enter Cookbook Name"),
             help_topic::cookbooks, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(named(new QLabel(QStringLiteral("Enter up to 40 Characters for Cookbook Name:"), this), "lbl_prompt"));
    // Leading and trailing blanks of the starting name are dropped before editing.
    txt_name = named(new QLineEdit(start.trimmed(), this), "txt_name");
    // Matches the forty-character limit the prompt states.
    txt_name->setMaxLength(40);
    // Half the width of 42 capital M's, roughly 21 wide letters.
    txt_name->setMinimumWidth(QFontMetrics(txt_name->font()).horizontalAdvance(QString(42, QLatin1Char('M'))) / 2);
    layout->addWidget(txt_name);
    auto* row = new QHBoxLayout();
    cmd_ok = button(this, "cmd_ok", "&OK");
    cmd_cancel = button(this, "cmd_cancel", "&Cancel");
    cmd_ok->setDefault(true);
    row->addStretch();
    row->addWidget(cmd_ok);
    row->addWidget(cmd_cancel);
    layout->addLayout(row);
    // A title of blanks would leave a row that cannot be seen in the list.
    auto enable = [this] { cmd_ok->setEnabled(!txt_name->text().trimmed().isEmpty()); };
    connect(txt_name, &QLineEdit::textChanged, this, enable);
    // Enter accepts only while OK is enabled, so a blank name cannot get through from the
    // keyboard.
    connect(txt_name, &QLineEdit::returnPressed, this, [this] {
        if (cmd_ok->isEnabled()) accept();
    });
    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmd_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets OK's state for the starting text, which was placed before textChanged was connected.
    enable();
    txt_name->setFocus();
}

// The text is converted with from_qstring, and the spaces at its ends are trimmed.
std::string CookbookNameDialog::title() const { return trim_spaces(from_qstring(txt_name->text())); }

// --- Filefind --------------------------------------------------------------------------

FindCookbooksDialog::FindCookbooksDialog(const Settings& settings, Prompter& prompter, const QString& start,
                                         QWidget* parent)
    : Dialog(settings, "Filefind", QStringLiteral("Find KBX Cookbooks"), help_topic::cookbooks, parent),
      prompter_(prompter) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Drive: "), this), 0, 0);
    Drive1 = named(new QComboBox(this), "Drive1");
    // fill_drives selects the drive holding the starting folder. The drive signal is connected
    // only later, so that selection cannot overwrite the start box.
    fill_drives(Drive1, start);
    grid->addWidget(Drive1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Directory:"), this), 1, 0);
    txt_start = named(new QLineEdit(with_slash(start), this), "txt_start");
    grid->addWidget(txt_start, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("KBX Cookbooks:"), this), 2, 0, 1, 2);
    lst_found = named(new QListWidget(this), "lst_found");
    // Wide enough for 102 characters, with a scroll bar beyond.
    lst_found->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // About 60 average characters are visible; longer paths need the scroll bar.
    lst_found->setMinimumWidth(QFontMetrics(lst_found->font()).averageCharWidth() * 60);
    grid->addWidget(lst_found, 3, 0, 1, 2);
    lbl_status = named(new QLabel(this), "lbl_status");
    grid->addWidget(lbl_status, 4, 0, 1, 2);
    auto* row = new QHBoxLayout();
    cmd_find = button(this, "cmd_find", "&Find");
    cmd_select = button(this, "cmd_select", "&Select");
    cmd_cancel = button(this, "cmd_cancel", "&Cancel");
    // Select stays off until a row is chosen.
    cmd_select->setEnabled(false);
    cmd_find->setDefault(true);
    row->addStretch();
    row->addWidget(cmd_find);
    row->addWidget(cmd_select);
    row->addWidget(cmd_cancel);
    grid->addLayout(row, 5, 0, 1, 2);
    // Choosing another drive restarts the search folder at that drive's root.
    connect(Drive1, &QComboBox::currentTextChanged, this, [this](const QString& d) { txt_start->setText(with_slash(d)); });
    connect(cmd_find, &QPushButton::clicked, this, &FindCookbooksDialog::find);
    connect(cmd_select, &QPushButton::clicked, this, &FindCookbooksDialog::select_row);
    connect(cmd_cancel, &QPushButton::clicked, this, &FindCookbooksDialog::reject);
    connect(lst_found, &QListWidget::itemClicked, this, [this] { cmd_select->setEnabled(true); });
    connect(lst_found, &QListWidget::itemDoubleClicked, this, &FindCookbooksDialog::select_row);
    connect(lst_found, &QListWidget::itemActivated, this, &FindCookbooksDialog::select_row);
    // Clearing the list sets the current row to -1, which turns Select off again.
    connect(lst_found, &QListWidget::currentRowChanged, this, [this](int r) { cmd_select->setEnabled(r >= 0); });
}

void FindCookbooksDialog::reject() {
    // Cancel while searching stops the search; otherwise it closes.
    if (searching_) {
        // stop_ is read by the search callback, which then returns false to end the walk.
        stop_ = true;
        return;
    }
    Dialog::reject();
}

void FindCookbooksDialog::select_row() {
    // Ignored during a search and when there is no current row.
    if (searching_ || !lst_found->currentItem()) return;
    chosen_ = lst_found->currentItem()->text();
    accept();
}

void FindCookbooksDialog::find() {
    searching_ = true;
    stop_ = false;
    // Cancel stays enabled, so it can stop the search through reject.
    for (QWidget* w : {static_cast<QWidget*>(Drive1), static_cast<QWidget*>(txt_start),
                       static_cast<QWidget*>(cmd_find), static_cast<QWidget*>(cmd_select)})
        w->setEnabled(false);
    lbl_status->setText(QStringLiteral("Searching"));
    lst_found->clear();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    int seen = 0;
    // The callback runs once per directory. Every 20th directory shows its folder and processes
    // events, so the window repaints and Cancel works; with 100 directories the label changes five
    // times.
    const auto found = find_cookbooks(from_qstring(txt_start->text()), [this, &seen](const std::string& dir) {
        if (++seen % 20 == 0) {
            lbl_status->setText(QStringLiteral("Searching ") + to_qstring(dir));
            QApplication::processEvents();
        }
        // Returning false tells find_cookbooks to stop.
        return !stop_;
    });
    QApplication::restoreOverrideCursor();
    // What was found is listed even when the search was stopped early.
    for (const std::string& dir : found) lst_found->addItem(to_qstring(dir));
    searching_ = false;
    QApplication::beep();
    lbl_status->setText(stop_ ? QStringLiteral("Stopped") : QStringLiteral("Done"));
    // Select is left off until a row is picked.
    for (QWidget* w : {static_cast<QWidget*>(Drive1), static_cast<QWidget*>(txt_start), static_cast<QWidget*>(cmd_find)})
        w->setEnabled(true);
    // The error appears only for a search that ran to its end without a result.
    if (found.empty() && !stop_) {
        Message m{std::string(kNoDatabasesTitle), std::string(kNoDatabasesText), Icon::Error, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
    }
    if (lst_found->count() > 0) lst_found->setFocus();
}

// --- changdir ----------------------------------------------------------------------------

OpenCookbookWindow::OpenCookbookWindow(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "changdir", QStringLiteral("Open Cookbook"), help_topic::cookbooks, parent),
      session_(session),
      prompter_(prompter) {
    // Only a title bar is kept; the default window buttons are dropped.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    lbl_path = named(new QLabel(this), "lbl_path");
    lbl_path->setFrameShape(QFrame::Panel);
    lbl_path->setFrameShadow(QFrame::Sunken);
    grid->addWidget(lbl_path, 0, 0, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Existing Cookbooks:"), this), 1, 0);
    List1 = named(new QListWidget(this), "List1");
    List1->setMinimumSize(QFontMetrics(List1->font()).averageCharWidth() * 44, 220);
    // The filter refreshes the row buttons whenever the list gains focus.
    List1->installEventFilter(this);
    grid->addWidget(List1, 2, 0, 6, 1);

    cmd_create = button(this, "cmd_create", "&Create");
    cmd_delete = button(this, "cmd_delete", "&Delete");
    cmd_open = button(this, "cmd_open", "&Open Cookbook");
    cmd_rename = button(this, "cmd_rename", "&Rename");
    cmd_ok = button(this, "cmd_ok", "&Ok");
    cmd_exit = button(this, "cmd_exit", "&Exit");
    int r = 2;
    // The six buttons fill rows 2 to 7 of the middle column, beside the list.
    for (QPushButton* b : {cmd_create, cmd_delete, cmd_open, cmd_rename, cmd_ok, cmd_exit}) grid->addWidget(b, r++, 1);

    chk_advanced = named(new QCheckBox(QStringLiteral("Advanced Options"), this), "chk_advanced");
    chk_find = named(new QCheckBox(QStringLiteral("Find KBX Cookbooks"), this), "chk_find");
    grid->addWidget(chk_advanced, 8, 0);
    grid->addWidget(chk_find, 9, 0);

    auto* side = new QVBoxLayout();
    Drive1 = named(new QComboBox(this), "Drive1");
    Dir1 = named(new QListWidget(this), "Dir1");
    Dir1->setMinimumWidth(QFontMetrics(Dir1->font()).averageCharWidth() * 30);
    side->addWidget(Drive1);
    side->addWidget(Dir1, 1);
    grid->addLayout(side, 1, 2, 9, 1);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    // Shown only while a cookbook loads.
    ProgressBar1->hide();
    grid->addWidget(ProgressBar1, 10, 0, 1, 3);

    // The window starts on the open cookbook's folder, which advanced mode and Ok act on.
    dir_ = to_qstring(session_.settings.cookbook_dir);
    lbl_path->setText(dir_);
    fill_drives(Drive1, dir_);
    set_directory(dir_);
    reload_list();

    connect(List1, &QListWidget::itemClicked, this, [this] {
        row_buttons();
        // Focus moves to Open, so Enter opens the clicked cookbook.
        cmd_open->setFocus();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { open_selected(); });
    connect(List1, &QListWidget::itemActivated, this, [this] { open_selected(); });
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { row_buttons(); });
    // Activating an entry enters that folder; its full path is held in Qt::UserRole.
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        set_directory(item->data(Qt::UserRole).toString());
    });
    connect(Drive1, &QComboBox::currentTextChanged, this, [this] {
        // Drive changes are ignored while filling_ is set.
        if (!filling_) drive_changed();
    });
    connect(chk_advanced, &QCheckBox::toggled, this, &OpenCookbookWindow::set_advanced);
    connect(chk_find, &QCheckBox::toggled, this, [this](bool on) {
        // The check box works as a button: it is unchecked with its signals blocked, so this slot
        // is not re-entered, and then the search opens.
        if (!on) return;
        QSignalBlocker block(chk_find);
        chk_find->setChecked(false);
        find();
    });
    connect(cmd_open, &QPushButton::clicked, this, &OpenCookbookWindow::open_selected);
    // Ok switches to the folder chosen in advanced mode, with no title, rather than to a listed
    // record.
    connect(cmd_ok, &QPushButton::clicked, this, [this] { switch_to(from_qstring(dir_), false, {}); });
    connect(cmd_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmd_create, &QPushButton::clicked, this, &OpenCookbookWindow::create);
    connect(cmd_rename, &QPushButton::clicked, this, &OpenCookbookWindow::rename);
    connect(cmd_delete, &QPushButton::clicked, this, &OpenCookbookWindow::remove);
    // The window opens in simple mode, with the list active.
    set_advanced(false);
}

void OpenCookbookWindow::reload_list() {
    List1->clear();
    std::vector<CookbookRecord> list;
    try {
        // On failure the error is shown and the list stays empty.
        list = seed_cookbook_list(session_.program_dir(), session_.settings.cookbook_dir);
    } catch (const std::exception& e) {
        prompter_.inform("ERROR", e.what(), Icon::Error);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto* item = new QListWidgetItem(to_qstring(list[i].title()));
        // The record number is the row's 1-based place in file order and is kept through the sort
        // below. Because numbering starts at 1, selected_record can use 0 for "none".
        item->setData(Qt::UserRole, static_cast<int>(i + 1));
        List1->addItem(item);
    }
    // Sorted ignoring case, as the user reads the names.
    QList<QListWidgetItem*> items;
    while (List1->count() > 0) items << List1->takeItem(0);
    // stable_sort keeps file order among names that differ only in case.
    std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
        return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
    });
    for (QListWidgetItem* item : items) List1->addItem(item);
    // No row is current after a reload, so the row buttons start disabled.
    List1->setCurrentRow(-1);
    row_buttons();
}

int OpenCookbookWindow::selected_record() const {
    QListWidgetItem* item = List1->currentItem();
    // A current item that is not selected counts as none.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void OpenCookbookWindow::row_buttons() {
    // In advanced mode the list is disabled, so its buttons are disabled too.
    const bool row = !chk_advanced->isChecked() && selected_record() > 0;
    for (QPushButton* b : {cmd_delete, cmd_open, cmd_rename}) b->setEnabled(row);
}

bool OpenCookbookWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == List1 && e->type() == QEvent::FocusIn) row_buttons();
    return Dialog::eventFilter(o, e);
}

void OpenCookbookWindow::set_advanced(bool on) {
    List1->setEnabled(!on);
    cmd_create->setEnabled(!on);
    cmd_ok->setEnabled(on);
    Drive1->setVisible(on);
    Dir1->setVisible(on);
    Drive1->setEnabled(on);
    Dir1->setEnabled(on);
    chk_find->setEnabled(on);
    lbl_path->setEnabled(on);
    row_buttons();
    // Focus moves to whichever list is now in use.
    if (on) Dir1->setFocus();
    else List1->setFocus();
    // The window grows or shrinks with the directory lists; it stays whole on the screen.
    if (isVisible()) {
        adjustSize();
        centre_window(this);
    }
}

void OpenCookbookWindow::set_directory(const QString& dir_in) {
    QDir d(dir_in);
    // Relative paths become absolute and always end in a slash, which is the form dir_ and the
    // label keep.
    const QString dir = with_slash(d.absolutePath());
    dir_ = dir;
    lbl_path->setText(dir);
    Dir1->clear();
    auto add = [this](const QString& text, const QString& path) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, path);
        Dir1->addItem(item);
    };
    // ".." leads to the parent folder everywhere except at the root.
    if (!d.isRoot()) {
        QDir up(d);
        up.cdUp();
        add(QStringLiteral(".."), up.absolutePath());
    }
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(sub, d.absoluteFilePath(sub));
    {
        // The drive box follows the folder with its signals blocked, so drive_changed does not
        // jump back to the drive's root.
        QSignalBlocker block(Drive1);
        Drive1->setCurrentText(drive_of(dir, drives()));
    }
}

void OpenCookbookWindow::drive_changed() {
    const QString drive = Drive1->currentText();
    QDir d(drive);
    // An unreadable drive shows an error and closes the whole window through reject.
    if (!d.exists() || !d.isReadable()) {
        Message m{"ERROR", "Drive " + from_qstring(drive) + " is not ready!", Icon::Error, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        reject();
        return;
    }
    set_directory(drive);
}

void OpenCookbookWindow::open_selected() {
    const int record = selected_record();
    if (record <= 0) return;
    // The list file is reread so the record number indexes the current file; a number past its end
    // does nothing.
    const auto list = read_cookbook_list(session_.program_dir());
    if (record > static_cast<int>(list.size())) return;
    const CookbookRecord& rec = list[static_cast<std::size_t>(record - 1)];
    switch_to(rec.path(), true, rec.title());
}

void OpenCookbookWindow::switch_to(const std::string& dir, bool from_list, const std::string& title) {
    // All buttons stay disabled, since the window closes when the switch ends.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Loading New Cookbook...."));
    lbl_path->setText(QStringLiteral("Loading Cookbook..."));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Session::SwitchHooks hooks;
    hooks.ask_name = [this]() -> std::optional<std::string> {
        // The busy pointer is lifted while the naming dialog is open and restored afterwards; a
        // cancelled name returns nothing.
        QApplication::restoreOverrideCursor();
        CookbookNameDialog name(session_.settings, CookbookNameDialog::Mode::Naming, {}, this);
        const bool ok = name.exec() == QDialog::Accepted;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!ok) return std::nullopt;
        return name.title();
    };
    hooks.progress = [this](std::int64_t done, std::int64_t total) {
        // Example: 30 done of 120 shows 25; a total of 0 shows 100. Returning true lets loading go
        // on.
        ProgressBar1->setValue(total > 0 ? static_cast<int>(100 * done / total) : 100);
        QApplication::processEvents();
        return true;
    };
    // The questions are asked with the normal pointer.
    struct NormalPointer : Prompter {
        Prompter& inner;
        explicit NormalPointer(Prompter& p) : inner(p) {}
        Answer ask(const Message& m) override {
            QApplication::restoreOverrideCursor();
            Answer a = inner.ask(m);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return a;
        }
    } asking(prompter_);
    const auto result = session_.switch_cookbook(dir, from_list, title, asking, hooks);
    QApplication::restoreOverrideCursor();
    // Any result but Cancelled counts as a switch, which open_cookbook_window reports.
    switched_ = result != Session::SwitchResult::Cancelled;
    ProgressBar1->setValue(100);
    // The window closes after every attempt, including a cancelled one.
    accept();
}

void OpenCookbookWindow::create() {
    CookbookNameDialog name(session_.settings, CookbookNameDialog::Mode::Create, {}, this);
    if (name.exec() != QDialog::Accepted) return;
    try {
        const auto list = read_cookbook_list(session_.program_dir());
        // new_cookbook_directory picks the folder from the program folder, the current records and
        // the title.
        const std::string dir = new_cookbook_directory(session_.program_dir(), list, name.title());
        std::error_code ec;
        // Errors from create_directories are not thrown; the is_directory check decides, and its
        // StoreError is shown by the handler below.
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir)) throw StoreError("Cannot create the directory " + dir);
        const int record = add_cookbook_record(session_.program_dir(), name.title(), dir);
        reload_list();
        // Selects the row of the record just added, found by its number, since the sort may have
        // moved it.
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->data(Qt::UserRole).toInt() == record) List1->setCurrentRow(i);
    } catch (const std::exception& e) {
        prompter_.inform("ERROR", e.what(), Icon::Error);
    }
    List1->setFocus();
}

void OpenCookbookWindow::rename() {
    const int record = selected_record();
    if (record <= 0) return;
    // currentItem exists here, because selected_record returned a record.
    CookbookNameDialog name(session_.settings, CookbookNameDialog::Mode::Rename, List1->currentItem()->text(), this);
    if (name.exec() != QDialog::Accepted) return;
    try {
        rename_cookbook_record(session_.program_dir(), record, name.title());
        const auto list = read_cookbook_list(session_.program_dir());
        // The open cookbook is shown by its new name at once.
        if (list[static_cast<std::size_t>(record - 1)].path() == session_.settings.cookbook_dir)
            session_.settings.cookbook_name = name.title();
        // The row text is changed in place, and its position stays as it was until the next
        // reload.
        List1->currentItem()->setText(to_qstring(name.title()));
    } catch (const std::exception& e) {
        prompter_.inform("ERROR", e.what(), Icon::Error);
    }
    List1->setFocus();
}

void OpenCookbookWindow::remove() {
    const int record = selected_record();
    if (record <= 0) return;
    try {
        // The list is reloaded only when delete_cookbook reports a deletion; the open cookbook's
        // folder is passed along to it.
        if (delete_cookbook(session_.program_dir(), record, session_.settings.cookbook_dir, prompter_)) reload_list();
    } catch (const std::exception& e) {
        prompter_.inform("ERROR", e.what(), Icon::Error);
    }
    List1->setFocus();
}

void OpenCookbookWindow::find() {
    // The search starts in the folder the directory list shows, on its drive.
    FindCookbooksDialog search(session_.settings, prompter_, dir_, this);
    if (search.exec() == QDialog::Accepted && !search.chosen().isEmpty()) {
        set_directory(search.chosen());
        // Focus goes to Ok, so Enter switches to the found folder.
        cmd_ok->setFocus();
    }
}

// done runs on every close, by accept or reject, so the name is always tidied: trailing blanks are
// removed, and an empty name becomes the folder path.
void OpenCookbookWindow::done(int r) {
    Settings& s = session_.settings;
    s.cookbook_name = trim_trailing_spaces(s.cookbook_name);
    if (s.cookbook_name.empty()) s.cookbook_name = s.cookbook_dir;
    Dialog::done(r);
}

bool open_cookbook_window(Session& session, Prompter& prompter, QWidget* parent) {
    OpenCookbookWindow w(session, prompter, parent);
    // Modal; the result says whether a switch happened, not how the window was closed.
    w.exec();
    return w.switched();
}

// --- statwin ---------------------------------------------------------------------------------

QString operating_system_line() {
    utsname u{};
    // These defaults are shown when uname fails.
    QString name = QStringLiteral("Linux"), version = QStringLiteral("0.00");
    if (::uname(&u) == 0) {
        name = QString::fromLocal8Bit(u.sysname);
        // The minor number is the leading digits of the second release part, shown with two
        // digits: release "5.15.0" gives "5.15" and "6.1.3" gives "6.01".
        const QStringList parts = QString::fromLocal8Bit(u.release).split(QLatin1Char('.'));
        const int major = parts.value(0).toInt();
        int minor = 0;
        const QString m = parts.value(1);
        for (QChar c : m) {
            if (!c.isDigit()) break;
            minor = minor * 10 + c.digitValue();
        }
        version = QStringLiteral("%1.%2").arg(major).arg(minor % 100, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral(" Operating System: ") + name + QStringLiteral(" ver. ") + version;
}

StatusWindow::StatusWindow(Session& session, QWidget* parent)
    : Dialog(session.settings, "statwin", QStringLiteral("Directory Status"), help_topic::cookbooks, parent),
      session_(session) {
    auto* layout = new QVBoxLayout(this);
    QFont big = font();
    big.setPointSize(12);
    // The 12-point font is set before the labels are created, so they all take it.
    setFont(big);
    const Cookbook& book = session.book();
    layout->addWidget(named(new QLabel(operating_system_line(), this), "lbl_os"));
    layout->addWidget(named(new QLabel(QStringLiteral("   Current # of recipes in Cookbook: %1").arg(book.total_recipes), this),
                            "lbl_total"));
    layout->addWidget(named(
        new QLabel(QStringLiteral("   Number of Deleted Recipes in Cookbook: %1").arg(book.deleted_count), this),
        "lbl_deleted"));
    layout->addWidget(new QLabel(QStringLiteral("   Directory Path to Cookbook is:"), this));
    txt_path = named(new QLineEdit(to_qstring(session.settings.cookbook_dir), this), "txt_path");
    txt_path->setReadOnly(true);
    // The path box's width uses the big font's average character.
    txt_path->setMinimumWidth(QFontMetrics(big).averageCharWidth() * 50);
    layout->addWidget(txt_path);
    auto* row = new QHBoxLayout();
    chk_agreement = named(new QCheckBox(QStringLiteral("Show me the Software Agreement"), this), "chk_agreement");
    cmd_ok = button(this, "cmd_ok", "&Ok");
    cmd_ok->setDefault(true);
    row->addWidget(chk_agreement);
    row->addStretch();
    row->addWidget(cmd_ok);
    layout->addLayout(row);
    connect(cmd_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(chk_agreement, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        DisclaimerDialog agree(session_.settings, this);
        agree.exec();
        try {
            // Settings are written as soon as the agreement closes.
            session_.write_settings();
        } catch (const std::exception&) {
            // Written again at close.
        }
        // Unchecked silently, so the check box works as a button.
        QSignalBlocker block(chk_agreement);
        chk_agreement->setChecked(false);
        // Refusing the agreement closes the status window with refused_ set for the caller.
        if (agree.refused()) {
            refused_ = true;
            accept();
        }
    });
}

} // namespace sap
