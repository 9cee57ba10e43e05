/*
 * Shows the report of an import with a summary line, the report's lines in a list, and Copy, Save
 * and Close buttons. text_ is built once by import_report_text and used by all three. The list
 * shows its lines after the first, Copy puts the whole text on the clipboard, and save converts it
 * from Windows-1252 to UTF-8 and writes it to a file chosen through the FileChooser. A failed save
 * is reported through the Prompter and leaves the window open.
 */
#include "exchange/import_report_window.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"

namespace sap {

ImportReportWindow::ImportReportWindow(const Settings& settings, Prompter& prompter, FileChooser& files,
                                       const ImportSummary& summary, const std::string& path, QWidget* parent)
    : Dialog(settings, "ImportReport", to_qstring(std::string(kImportReportCaption)), help_topic::importing, parent),
      prompter_(prompter), files_(files), text_(import_report_text(summary, path)) {
    auto* layout = new QVBoxLayout(this);
    lbl_summary = new QLabel(to_qstring(summary.line()), this);
    lbl_summary->setObjectName(QStringLiteral("lbl_summary"));
    layout->addWidget(lbl_summary);
    lst_report = new QListWidget(this);
    lst_report->setObjectName(QStringLiteral("lst_report"));
    // Lines after the heading: one per recipe, or the line that says there is none.
    const QStringList lines = to_qstring(text_).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Starting at 1 skips the heading line.
    for (qsizetype i = 1; i < lines.size(); ++i) lst_report->addItem(lines[i]);
    lst_report->setMinimumSize(560, 240);
    layout->addWidget(lst_report);

    auto* buttons = new QHBoxLayout();
    cmd_copy = new QPushButton(QStringLiteral("&Copy"), this);
    cmd_copy->setObjectName(QStringLiteral("cmd_copy"));
    cmd_save = new QPushButton(QStringLiteral("&Save..."), this);
    cmd_save->setObjectName(QStringLiteral("cmd_save"));
    cmd_close = new QPushButton(QStringLiteral("C&lose"), this);
    cmd_close->setObjectName(QStringLiteral("cmd_close"));
    cmd_close->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : {cmd_copy, cmd_save, cmd_close}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(cmd_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(to_qstring(text_)); });
    connect(cmd_save, &QPushButton::clicked, this, &ImportReportWindow::save);
    connect(cmd_close, &QPushButton::clicked, this, &QDialog::accept);
    lst_report->setFocus();
}

void ImportReportWindow::save() {
    const QString path = files_.save_file(this, to_qstring(std::string(kImportReportSaveTitle)),
                                          to_qstring(std::string(kImportReportFilter)), QStringLiteral("txt"),
                                          start_folder(QString(), true));
    if (path.isEmpty()) return;
    try {
        // Saved as UTF-8, as every other text file on the system.
        replace_file(path.toStdString(), cp1252_to_utf8(text_));
    } catch (const std::exception& e) {
        // The report stays open after an error, so the user can try another path.
        prompter_.inform(std::string(kImportReportCaption), e.what(), Icon::Error);
    }
}

} // namespace sap
