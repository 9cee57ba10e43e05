/*
 * Runs the main window's export, import or restore, and group-delete commands. Each one picks
 * records or a file, asks its questions through the Prompter and FileChooser, and then hands off
 * to ExportWindow, ImportWindow or delete_multiple. The anonymous-namespace helpers keep the last
 * folder used for the rest of the run and turn a filter entry's number into the name a dialog
 * preselects. For the whole of an import command, BulkImport holds the store's bulk and replace
 * flags.
 */
#include "exchange/exchange_windows.hpp"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include "exchange/export_file.hpp"
#include "exchange/export_window.hpp"
#include "exchange/mealmaster_writer.hpp"
#include "exchange/import_engine.hpp"
#include "exchange/import_window.hpp"
#include "exchange/web_windows.hpp"
#include "shell/qtext.hpp"
#include "shopping/recipe_selection.hpp"
#include "store/deletion.hpp"

namespace sap {

namespace {

// Copies the view into a std::string, which is the form to_qstring is called with here.
QString qs(std::string_view s) { return to_qstring(std::string(s)); }

// The dialogs open where the user last found or put a file in this run.
QString& last_folder() {
    // This is a function-local static: it starts at the home folder on the first call and is
    // shared by export and import afterwards.
    static QString folder = QDir::homePath();
    return folder;
}

// It keeps the folder of the chosen file, not the file itself.
void remember_folder(const QString& path) { last_folder() = QFileInfo(path).absolutePath(); }

// The name of entry n (from 1) of a "Name|pattern|..." filter.
QString filter_entry_name(std::string_view filter, int n) {
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    // Entries come in name/pattern pairs, so the name of entry n sits at index 2(n-1). With
    // "Export Files|*.EXP|All Files (*.*)|*.*" and n = 2, at is 2, which gives "All Files (*.*)".
    // An n past the end gives an empty name.
    const qsizetype at = static_cast<qsizetype>(n - 1) * 2;
    return at < parts.size() ? parts[at] : QString();
}

// The store's flags belong to the import for as long as its command runs.
struct BulkImport {
    RecipeStore& store;
    // The constructor clears replace_mode and sets bulk_mode, and the destructor clears both.
    // Every return from import_recipes_window, the early ones included, therefore leaves the store
    // out of bulk mode.
    explicit BulkImport(RecipeStore& s) : store(s) {
        store.replace_mode = 0;
        store.bulk_mode = 1;
    }
    ~BulkImport() {
        store.bulk_mode = 0;
        store.replace_mode = 0;
    }
};

} // namespace

void export_recipes_window(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                           QWidget* parent) {
    // An empty book has nothing to export, so no window opens.
    if (session.book().total_recipes == 0) return;
    RecipeSelectionWindow picker(session, prompter, main_list, SelectionMode::Export, parent);
    if (picker.exec() != QDialog::Accepted) return;
    const std::vector<int> records = picker.chosen_records();
    if (records.empty()) return;
    // Web pages go under the book's folder plus kWebPagesFolder, so no save dialog is shown for
    // them.
    if (picker.destination() == ExportDestination::WebPages) {
        WebOptionsDialog options(session.settings, false, parent);
        options.exec();
        // Cancellation is read from cancelled() because the options dialog's exec result is not
        // used.
        if (options.cancelled()) return;
        ExportWindow window(session, prompter, records, to_qstring(session.book().dir() + std::string(kWebPagesFolder)),
                            parent);
        window.set_web_pages(options.options());
        window.exec();
        if (window.completed()) prompter.inform(std::string(kExportDoneTitle), std::string(kExportDoneText));
        return;
    }

    // The filter and default extension follow the chosen format.
    const bool meal_master = picker.destination() == ExportDestination::MealMaster;
    const QString path = files.save_file(parent, qs(kExportDialogTitle),
                                         qs(meal_master ? kMealMasterFilter : kExportFilter),
                                         qs(meal_master ? kMealMasterExtension : kExportDefaultExtension),
                                         start_folder(last_folder(), true));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) return;
    remember_folder(path);
    ExportWindow window(session, prompter, records, path, parent);
    if (meal_master) window.set_meal_master();
    window.exec();
    // The done message appears only when every chosen record was written.
    if (window.completed()) prompter.inform(std::string(kExportDoneTitle), std::string(kExportDoneText));
}

bool import_recipes_window(Session& session, Prompter& prompter, FileChooser& files, bool restore, QWidget* parent) {
    // This is created before anything else so that the flags are reset whatever path returns.
    BulkImport bulk(session.store());
    QString folder = start_folder(last_folder(), false);
    if (restore) {
        // Backups are written into the cookbook's own folder.
        const QDir backups(to_qstring(session.book().dir()) + QStringLiteral("Recipe Backup"));
        folder = backups.exists() ? backups.path() : to_qstring(session.book().dir());
    }
    const QString path =
        restore ? files.open_file(parent, qs(kRestoreFileDialogTitle), qs(kRestoreFileFilter), QString(), folder)
                : files.open_file(parent, qs(kImportFileDialogTitle), qs(kImportFileFilter),
                                  filter_entry_name(kImportFileFilter, kImportFileFilterPreselected), folder);
    if (path.isEmpty()) return false;
    // Restores do not update the remembered folder, so a backup folder never becomes the next
    // import's starting point.
    if (!restore) remember_folder(path);
    // The refusal is checked before the tracking question, so a refused file costs the user only
    // one message.
    if (refuses_backup_page(session.book(), path.toStdString())) {
        prompter.inform(std::string(kBackupRefusedTitle), std::string(kBackupRefusedText), Icon::Error);
        return false;
    }
    const Answer track = prompter.ask(
        {std::string(kTrackingTitle), std::string(kTrackingText), Icon::Question, Buttons::YesNoCancel});
    // Cancel aborts the command; Yes or No sets tracking for the import.
    if (track == Answer::Cancel) return false;
    ImportWindow window(session, prompter, path, track == Answer::Yes, parent);
    // The file chooser is passed on so that windows opened from the import can use the same one.
    window.set_file_chooser(&files);
    window.exec();
    // The window's started() is used, not exec's result, because an import that ran may end with
    // either accept or reject.
    return window.started();
}

bool delete_multiple_window(Session& session, Prompter& prompter, MainList& main_list, QWidget* parent) {
    // The command is disabled while protection is on; this holds however it is reached.
    if (main_list.rows.empty() || session.settings.protection_on == 1) return false;
    // An empty result means there is nothing to delete, and the main list is left as it was.
    const auto chosen = choose_recipes(session, prompter, main_list, SelectionMode::GroupDelete, parent);
    if (!chosen) return false;
    delete_multiple(session.book(), main_list, *chosen, prompter);
    return true;
}

} // namespace sap
