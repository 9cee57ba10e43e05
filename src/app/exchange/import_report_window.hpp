#pragma once
// The import report: after an import, the recipes that were skipped or
// truncated, each with its place in the file, its name and why, in a list
// the user can copy to the clipboard or save as a text file.
#include <string>

#include "exchange/import_engine.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QLabel;
class QListWidget;
class QPushButton;

namespace sap {

class FileChooser;

inline constexpr std::string_view kImportReportCaption = "Import Report";
inline constexpr std::string_view kImportReportSaveTitle = "Save Import Report";
inline constexpr std::string_view kImportReportFilter = "Text Files|*.txt|All Files (*.*)|*.*";

class ImportReportWindow : public Dialog {
    Q_OBJECT
public:
    // `path` names the imported file (Windows-1252, as the report shows it).
    ImportReportWindow(const Settings& settings, Prompter& prompter, FileChooser& files, const ImportSummary& summary,
                       const std::string& path, QWidget* parent = nullptr);

    // The report as it is copied and saved (Windows-1252, CR LF).
    const std::string& text() const { return text_; }

    QLabel* lbl_summary;
    QListWidget* lst_report;
    QPushButton* cmd_copy;
    QPushButton* cmd_save;
    QPushButton* cmd_close;

private:
    void save();

    Prompter& prompter_;
    FileChooser& files_;
    std::string text_;
};

} // namespace sap
