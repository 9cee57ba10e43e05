#pragma once
// The open and save dialogs of the import and export commands, behind an
// interface so that the window tests can choose files without a dialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace sap {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // `filter` is written "Name|pattern|Name|pattern"; `selected_filter` is
    // the name of the entry shown first (empty: the first). Returns the chosen
    // path, or an empty text when the user cancelled.
    virtual QString open_file(QWidget* parent, const QString& title, const QString& filter,
                              const QString& selected_filter, const QString& dir) = 0;
    // Several files at once; empty when the user cancelled. Choosers that
    // pick one file at a time give that one.
    virtual QStringList open_files(QWidget* parent, const QString& title, const QString& filter, const QString& dir) {
        const QString one = open_file(parent, title, filter, QString(), dir);
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    // Asks before replacing an existing file. A name typed without an
    // extension gets `default_suffix`.
    virtual QString save_file(QWidget* parent, const QString& title, const QString& filter,
                              const QString& default_suffix, const QString& dir) = 0;
};

// The program's file dialogs.
class DialogFileChooser : public FileChooser {
public:
    QString open_file(QWidget* parent, const QString& title, const QString& filter, const QString& selected_filter,
                      const QString& dir) override;
    QStringList open_files(QWidget* parent, const QString& title, const QString& filter, const QString& dir) override;
    QString save_file(QWidget* parent, const QString& title, const QString& filter, const QString& default_suffix,
                      const QString& dir) override;
};

// The folder a file dialog starts in: `wanted` (the last one used) while it
// still exists and, for a save, can be written to; else the home folder.
QString start_folder(const QString& wanted, bool for_save);

// "Export Files|*.EXP|All Files (*.*)|*.*" in the form Qt's dialogs take:
// "Export Files (*.EXP *.exp)", "All Files (*)". File names on this system
// are case-sensitive, so each pattern also matches its other case; a name's
// own "(...)" is replaced by the patterns that really apply.
QStringList qt_name_filters(const QString& filter);
// The Qt form of the entry called `name`, or the first entry.
QString qt_name_filter(const QString& filter, const QString& name);

} // namespace sap
