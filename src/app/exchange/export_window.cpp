/*
 * Builds the Export window and runs the export inside its own modal loop. exec queues run, which
 * calls one of three writers (web pages, Meal-Master or the program's export file) with a progress
 * callback. progress moves the gauge and label, processes events so Cancel can be pressed, and
 * returns false once stop_ is set, which tells the writer to stop. running_ keeps reject from
 * closing the window during a write, and run closes it with accept once the writer returns or
 * throws.
 */
#include "exchange/export_window.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "exchange/export_file.hpp"
#include "exchange/mealmaster_writer.hpp"
#include "exchange/web_pages.hpp"
#include "exchange/window_look.hpp"
#include "help/help_viewer.hpp"
#include "shell/qtext.hpp"

namespace sap {

ExportWindow::ExportWindow(Session& session, Prompter& prompter, std::vector<int> records, const QString& path,
                           QWidget* parent)
    : Dialog(session.settings, "Export", to_qstring(std::string(kExportCaption)), help_topic::exporting, parent),
      session_(session),
      prompter_(prompter),
      records_(std::move(records)),
      path_(path) {
    auto* layout = new QVBoxLayout(this);
    auto* file = new QLabel(path, this);
    file->setObjectName(QStringLiteral("lbl_file"));
    file->setAlignment(Qt::AlignCenter);
    file->setWordWrap(true);
    layout->addWidget(file);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
    gauge1 = new QProgressBar(this);
    gauge1->setObjectName(QStringLiteral("gauge1"));
    gauge1->setRange(0, 100);
    gauge1->setValue(0);
    layout->addWidget(gauge1);
    cmd_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmd_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(cmd_cancel);
    row->addStretch();
    layout->addLayout(row);
    // Cancel only sets stop_; the writer sees the flag at its next progress call.
    connect(cmd_cancel, &QPushButton::clicked, this, [this] { stop_ = true; });
    setMinimumWidth(420);
}

void ExportWindow::showEvent(QShowEvent* e) {
    Dialog::showEvent(e);
    grey_disabled_text(this);
}

int ExportWindow::exec() {
    // The export starts once the window is up, so that it shows its progress.
    QTimer::singleShot(0, this, &ExportWindow::run);
    return Dialog::exec();
}

void ExportWindow::reject() {
    // Closing the window is Cancel: the block being written is finished first.
    stop_ = true;
    // While a write is running the window stays open, and run accepts it when the writer returns.
    if (!running_) Dialog::reject();
}

bool ExportWindow::progress(int k, int count) {
    // The gauge shows the recipes finished before the current one. For k = 1 of 4, it is given 0
    // done of 4.
    gauge1->setValue(export_gauge_percent(k - 1, count));
    Label1->setText(to_qstring(export_progress_label(k, count)));
    // Processing events here lets a Cancel click reach stop_ in the middle of the write.
    QApplication::processEvents();
    return !stop_;
}

void ExportWindow::run() {
    running_ = true;
    // This adapts the writers' 64-bit counts to progress's int parameters.
    const auto report = [this](std::int64_t k, std::int64_t n) {
        return progress(static_cast<int>(k), static_cast<int>(n));
    };
    std::string failed_name;
    try {
        if (web_)
            written_ = write_web_pages(session_.store(), records_, web_options_,
                                       session_.book().dir() + std::string(kWebPagesFolder), report, &failed_name);
        else if (meal_master_)
            written_ = export_meal_master(session_.store(), records_, path_.toStdString(), report);
        else
            written_ = export_recipes(session_.store(), records_, path_.toStdString(), report);
        // A cancelled or short export leaves completed_ false, so the caller shows no done
        // message.
        completed_ = written_ == static_cast<int>(records_.size());
        if (completed_) gauge1->setValue(100);
    } catch (const std::exception& e) {
        // A web failure names the page that failed and closes the window without the "not
        // complete" warning that file exports get.
        if (web_) {
            prompter_.inform(std::string(kExportCaption), web_page_error_message(failed_name) + "\r\n\r\n" + e.what(),
                             Icon::None);
            running_ = false;
            accept();
            return;
        }
        // The user must not believe the file is whole.
        prompter_.inform("Export Failed", std::string(e.what()) + "\r\n\r\nThe export file is not complete.",
                         Icon::Error);
    }
    running_ = false;
    accept();
}

} // namespace sap
