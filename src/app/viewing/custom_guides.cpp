/*
 * Two dialogs share one list of custom cooking guide names kept in the program folder.
 * GuideListDialog loads that list when it is constructed, keeps entries_ sorted and mirrored row
 * for row in list_, and saves it back in done when either dialog closes. CustomGuidesDialog lets
 * the user pick an entry and opens its guide file through guide_state and show_custom_guide, and
 * open_custom_guides keeps at most one of these windows alive at a time. ManageGuidesDialog
 * creates new guide files, removes names from the list, and copies chosen files into the program
 * folder, adding list names for those that are guide files. The base only creates list_, so each
 * derived constructor must place it in its own layout.
 */
#include "viewing/custom_guides.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "viewing/guide_window.hpp"
#include "viewing/guides.hpp"

namespace sap {

namespace {

// A QPointer, so it turns null once the window, which deletes itself on close, is destroyed, and
// the next open_custom_guides then builds a new one.
QPointer<CustomGuidesDialog> g_selection;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button becomes the default when it has focus, so Enter goes to the list's itemActivated
    // or to text1_'s event filter instead of clicking a button.
    b->setAutoDefault(false);
    return b;
}

// Only a readable regular file counts as present; a folder with that name reads as absent.
bool file_exists(const std::string& path) {
    QFileInfo f(to_qstring(path));
    return f.isFile() && f.isReadable();
}

} // namespace

GuideListDialog::GuideListDialog(Session& session, Prompter& prompter, const char* name, const QString& caption,
                                 QWidget* parent)
    : Dialog(session.settings, name, caption, help_topic::cooking_guides, parent), session_(session),
      prompter_(prompter) {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    // Opening either dialog clears custom_guide_mode, and Cancel in the selection dialog clears it
    // again.
    guide_state().custom_guide_mode = false;
    std::vector<std::string> entries;
    try {
        entries = load_guide_list(session_.program_dir());
    } catch (const std::exception&) {
        // A ProgramDir that cannot be written still shows an empty list.
    }
    set_entries(std::move(entries));
}

// All list changes go through here, so entries_ stays sorted and row i of list_ always shows
// entries_[i]; selected_entry and delete_guide rely on that match.
void GuideListDialog::set_entries(std::vector<std::string> entries) {
    sort_guide_entries(entries);
    entries_ = std::move(entries);
    list_->clear();
    for (const std::string& e : entries_) list_->addItem(to_qstring(e));
}

// Returns an empty string unless a row is current and also selected, so a current but deselected
// row means no choice; callers treat an empty result as nothing to do.
std::string GuideListDialog::selected_entry() const {
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(entries_.size()) && list_->currentItem() &&
                   list_->currentItem()->isSelected()
               ? entries_[static_cast<std::size_t>(row)]
               : std::string();
}

// Runs for accept and reject alike, so the list is saved on every close, including Cancel and
// Close; a save error is shown, but the dialog still closes.
void GuideListDialog::done(int result) {
    try {
        save_guide_list(session_.program_dir(), entries_);
    } catch (const std::exception& e) {
        prompter_.inform("Cooking Guide Error", std::string("The guide list could not be saved: ") + e.what(),
                         Icon::Error);
    }
    Dialog::done(result);
}

CustomGuidesDialog::CustomGuidesDialog(Session& session, Prompter& prompter, QWidget* parent)
    : GuideListDialog(session, prompter, "frm_custom_guides", QStringLiteral("Select Custom Cooking Guide"), parent) {
    // Deleting on close is what turns g_selection null again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    guide_state().skip_guide_reload = false;
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Custom Cooking Guides"), this));
    QFont big = list_->font();
    big.setPointSize(12);
    big.setBold(true);
    list_->setFont(big);
    list_->setMinimumSize(320, 260);
    v->addWidget(list_);
    auto* row = new QHBoxLayout;
    cmd_select_ = button(this, "cmd_select", QStringLiteral("&Open Guide"));
    cmd_select_->setEnabled(false);
    QPushButton* cancel = button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    QPushButton* help = button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_select_, cancel, help}) row->addWidget(b);
    v->addLayout(row);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { cmd_select_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { open_selected(); });
    connect(cmd_select_, &QPushButton::clicked, this, [this] { open_selected(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        guide_state().custom_guide_mode = false;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::cooking_guides); });
    // Enter on the list opens the entry, as a double-click does.
    connect(list_, &QListWidget::itemActivated, this, [this] { open_selected(); });
    list_->setFocus();
}

void CustomGuidesDialog::open_selected() {
    const std::string entry = selected_entry();
    if (entry.empty()) return;
    auto file = guide_file_for_entry(entry);
    // guide_file_for_entry yields no file for a name containing "/", which is the case the message
    // reports.
    if (!file) {
        prompter_.inform("Cooking Guide Error",
                         "The guide \"" + entry + "\" cannot be opened: its name may not contain \"/\".", Icon::Error);
        return;
    }
    // The chosen file is left in the shared guide_state before the guide window is shown.
    guide_state().guide_file = *file;
    // The owner, session and prompter are copied into locals before accept closes this
    // self-deleting window, so the call after it reads no members.
    QWidget* owner = parentWidget();
    Session& session = session_;
    Prompter& prompter = prompter_;
    accept();
    show_custom_guide(session, prompter, owner);
}

ManageGuidesDialog::ManageGuidesDialog(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent)
    : GuideListDialog(session, prompter, "frm_manage_cg", QStringLiteral("Add/Delete Custom Cooking Guides"), parent),
      files_(files) {
    auto* v = new QVBoxLayout(this);
    // Page 0 is the list and page 1 is the wait label, shown while several files are copied.
    list_or_label_ = new QStackedWidget(this);
    list_or_label_->addWidget(list_);
    auto* wait = new QLabel(QStringLiteral("Copying Files, Please Wait...."), this);
    wait->setObjectName(QStringLiteral("Label1"));
    QFont big = wait->font();
    big.setPointSize(24);
    wait->setFont(big);
    wait->setAlignment(Qt::AlignCenter);
    wait->setWordWrap(true);
    list_or_label_->addWidget(wait);
    list_->setMinimumSize(360, 240);
    v->addWidget(list_or_label_);
    v->addWidget(new QLabel(QStringLiteral("New Cooking Guide Name:"), this));
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->installEventFilter(this);
    v->addWidget(text1_);
    auto* row = new QHBoxLayout;
    cmd_new_ = button(this, "cmd_new", QStringLiteral("&New Guide"));
    cmd_new_->setEnabled(false);
    cmd_delete_ = button(this, "cmd_delete", QStringLiteral("&Delete Guide"));
    cmd_delete_->setEnabled(false);
    QPushButton* import = button(this, "cmd_import", QStringLiteral("&Import Guide"));
    QPushButton* close = button(this, "cmd_cancel", QStringLiteral("&Close"));
    QPushButton* help = button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_new_, cmd_delete_, import, close, help}) row->addWidget(b);
    v->addLayout(row);
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) { cmd_new_->setEnabled(!t.isEmpty()); });
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { cmd_delete_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(cmd_new_, &QPushButton::clicked, this, [this] { new_guide(); });
    connect(cmd_delete_, &QPushButton::clicked, this, [this] { delete_guide(); });
    connect(import, &QPushButton::clicked, this, [this] { import_guides(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::cooking_guides); });
    text1_->setFocus();
}

bool ManageGuidesDialog::eventFilter(QObject* o, QEvent* e) {
    // Enter in the name field is always consumed, and it creates a guide only when some text has
    // been typed.
    if (o == text1_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (!text1_->text().isEmpty()) new_guide();
            return true;
        }
    }
    return Dialog::eventFilter(o, e);
}

void ManageGuidesDialog::new_guide() {
    const std::string typed = from_qstring(text1_->text());
    const std::string dir = session_.program_dir();
    // An invalid name is reported as a "/" problem only when its trimmed form is not empty, so a
    // blank or all-space name just clears the field.
    auto name = new_guide_file_name(typed);
    if (!name) {
        if (!trimmed_guide_name(typed).empty())
            prompter_.inform("Cooking Guide Error", "A guide name may not contain \"/\".", Icon::Error);
        text1_->clear();
        text1_->setFocus();
        return;
    }
    // An existing file of that name in another letter case is the same guide.
    const std::string path = find_guide_path(dir, *name);
    // If the user declines to overwrite, the field is cleared; if the user declines creation at
    // the next prompt, the typed text is kept.
    if (file_exists(path) &&
        !prompter_.yes("File Exists",
                       "The Cooking Guide  " + *name + "  already exists.  Do you want to Overwrite this file?")) {
        text1_->clear();
        text1_->setFocus();
        return;
    }
    if (!prompter_.yes("Create File?", "Do you want to create the \"" + *name + "\" file?")) return;
    try {
        // The name is passed relative to the program folder by cutting dir off the front of the
        // path that find_guide_path returned.
        create_guide_file(dir, path.substr(dir.size()));
    } catch (const std::exception& e) {
        prompter_.inform("Cooking Guide Error", "The guide " + *name + " could not be created: " + e.what(),
                         Icon::Error);
        return;
    }
    // The list gets the trimmed typed name, not the file name, and entries_ is not searched first,
    // so overwriting an existing guide adds its name again.
    std::vector<std::string> entries = entries_;
    entries.push_back(trimmed_guide_name(typed));
    set_entries(std::move(entries));
    text1_->clear();
    if (prompter_.yes("Information",
                      "The file:\r\n\r\n" + *name +
                          "\r\n\r\nHas been created.\r\n\r\nWould you like to launch Wordpad to edit the cooking "
                          "guide now?",
                      Icon::Information))
        launch_guide_editor(prompter_, dir, path.substr(dir.size()));
}

void ManageGuidesDialog::delete_guide() {
    // The row is read before the prompt. Because entries_ mirrors list_ row for row, it indexes
    // entries_ directly. Only the name is removed; the guide file stays in the folder, and the
    // shortened list is saved in done.
    const int row = list_->currentRow();
    const std::string entry = selected_entry();
    if (entry.empty()) return;
    if (!prompter_.yes("Confirmation", "Are you sure you want to delete the following cooking guide?\r\n\r\n" + entry))
        return;
    std::vector<std::string> entries = entries_;
    entries.erase(entries.begin() + row);
    set_entries(std::move(entries));
    // Clearing the current row leaves nothing selected, so a second Delete press finds no entry.
    list_->setCurrentRow(-1);
    cmd_delete_->setEnabled(false);
}

void ManageGuidesDialog::import_guides() {
    const QStringList chosen = files_.open_files(
        this, QStringLiteral("Select Cooking Guides and Media Files For Import"),
        QStringLiteral("Cooking Guide Files and media (*.rtf,avi,wav)|*.rtf;*.avi;*.wav|All Files (*.*)|*.*"),
        start_folder(QString(), false));
    if (chosen.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Only an import of several files switches to the wait page; processEvents lets that page
    // paint before copying starts.
    if (chosen.size() > 1) {
        list_or_label_->setCurrentIndex(1);
        QApplication::processEvents();
    }
    const std::string dir = session_.program_dir();
    std::vector<std::string> entries = entries_;
    for (const QString& path : chosen) {
        const QFileInfo source(path);
        const std::string name = trim_spaces(from_qstring(source.fileName()));
        // A file name that is blank after trimming is skipped.
        if (name.empty()) continue;
        const std::string target = find_guide_path(dir, name);
        // A chosen file that already is the target file is not copied, but it is still listed if
        // it is a guide file; the source exists, so its canonical path is never empty and cannot
        // falsely match a missing target.
        const bool same = QFileInfo(to_qstring(target)).canonicalFilePath() == source.canonicalFilePath();
        if (!same) {
            // A declined overwrite or a failed copy skips the file, including its list entry.
            if (file_exists(target) &&
                !prompter_.yes("File Exists",
                               "The file  " + name + "  already exists.  Do you want to overwrite this file?"))
                continue;
            try {
                copy_into(from_qstring(source.absoluteFilePath()), dir, target.substr(dir.size()));
            } catch (const std::exception& e) {
                prompter_.inform("Cooking Guide Error", "The file " + name + " could not be copied: " + e.what(),
                                 Icon::Error);
                continue;
            }
        }
        // Files for which is_guide_file_name is false are copied but get no list entry.
        if (is_guide_file_name(name)) entries.push_back(entry_for_imported_file(name));
    }
    set_entries(std::move(entries));
    // The list page and normal cursor return after the loop, even for a single-file import.
    list_or_label_->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

CustomGuidesDialog* open_custom_guides(Session& session, Prompter& prompter, QWidget* parent) {
    // An open window is reused; parent is used only on creation, so later calls with another
    // parent keep the first owner.
    if (!g_selection) g_selection = new CustomGuidesDialog(session, prompter, parent);
    g_selection->show();
    g_selection->raise();
    g_selection->activateWindow();
    return g_selection.data();
}

void manage_custom_guides(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent) {
    // Modal and on the stack; exec returns after done has saved the list.
    ManageGuidesDialog dlg(session, prompter, files, parent);
    dlg.exec();
}

} // namespace sap
