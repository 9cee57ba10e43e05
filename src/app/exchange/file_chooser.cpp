/*
 * Implements the program's file dialogs on QFileDialog and turns "Name|pattern|..." filters into
 * Qt name filters. filter_entries parses the pairs, and qt_name_filters and qt_name_filter expose
 * the result. prepare applies the filters to each dialog. save_file adds the default suffix itself
 * when the returned name has no extension, and in that case it also asks before replacing a file.
 */
#include "exchange/file_chooser.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace sap {

namespace {

struct FilterEntry {
    QString name; // as written, for finding the preselected entry
    QString qt;   // as Qt's dialogs take it
};

std::vector<FilterEntry> filter_entries(const QString& filter) {
    std::vector<FilterEntry> out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The expression matches a trailing "(...)" on a name, so the patterns shown are the ones
    // built below rather than the ones the name claims.
    static const QRegularExpression own_patterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Stepping by pairs with i + 1 < size drops a trailing name that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        // Empty names are skipped, for example from a doubled or trailing '|'.
        if (name.isEmpty()) continue;
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // "*.*" means every file, with or without a dot.
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
                // A match-all pattern replaces everything collected so far and ends the list.
                patterns = {QStringLiteral("*")};
                break;
            }
            // For "*.EXP" the variants are "*.EXP", "*.exp" and "*.EXP" again, and the duplicate
            // is skipped, which leaves two patterns.
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        QString shown = name;
        shown.remove(own_patterns);
        // "All Files (*.*)" with "*.*" becomes "All Files (*)".
        out.push_back({name, shown + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')});
    }
    return out;
}

void prepare(QFileDialog& d, QFileDialog::AcceptMode mode, const QString& filter) {
    d.setObjectName(QStringLiteral("CmDialog1"));
    d.setAcceptMode(mode);
    // An open dialog needs an existing file, while a save dialog accepts any name.
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setNameFilters(qt_name_filters(filter));
}

QString chosen(QFileDialog& d) {
    // The result is empty both on cancel and when nothing was selected.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().front();
}

} // namespace

QStringList qt_name_filters(const QString& filter) {
    QStringList out;
    for (const FilterEntry& e : filter_entries(filter)) out << e.qt;
    return out;
}

QString qt_name_filter(const QString& filter, const QString& name) {
    const auto entries = filter_entries(filter);
    for (const FilterEntry& e : entries)
        if (e.name == name) return e.qt;
    // An unknown name falls back to the first entry, and a filter with no entries gives an empty
    // string.
    return entries.empty() ? QString() : entries.front().qt;
}

QString start_folder(const QString& wanted, bool for_save) {
    const QFileInfo folder(wanted);
    // An empty, missing or non-folder path falls back to home, and so does a read-only folder when
    // saving.
    if (!wanted.isEmpty() && folder.isDir() && (!for_save || folder.isWritable())) return folder.absoluteFilePath();
    return QDir::homePath();
}

QString DialogFileChooser::open_file(QWidget* parent, const QString& title, const QString& filter,
                                     const QString& selected_filter, const QString& dir) {
    QFileDialog d(parent, title, dir);
    prepare(d, QFileDialog::AcceptOpen, filter);
    d.selectNameFilter(qt_name_filter(filter, selected_filter));
    return chosen(d);
}

QStringList DialogFileChooser::open_files(QWidget* parent, const QString& title, const QString& filter,
                                         const QString& dir) {
    QFileDialog d(parent, title, dir);
    prepare(d, QFileDialog::AcceptOpen, filter);
    // This must come after prepare, which sets ExistingFile.
    d.setFileMode(QFileDialog::ExistingFiles);
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

QString DialogFileChooser::save_file(QWidget* parent, const QString& title, const QString& filter,
                                     const QString& default_suffix, const QString& dir) {
    QFileDialog d(parent, title, dir);
    prepare(d, QFileDialog::AcceptSave, filter);
    d.setDefaultSuffix(default_suffix);
    QString path = chosen(d);
    if (path.isEmpty()) return {};
    // A native dialog may hand the name back as typed; the dialog could not
    // ask about replacing the file the extension now names.
    if (!default_suffix.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        // For example, "menu" with suffix "exp" becomes "menu.exp". A name such as "menu.v2"
        // already has a suffix and is left alone.
        path += QLatin1Char('.') + default_suffix;
        if (QFileInfo::exists(path) &&
            QMessageBox::question(parent, title,
                                  QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path)) !=
                QMessageBox::Yes)
            return {};
    }
    return path;
}

} // namespace sap
