#pragma once
// The Export window: writes the chosen recipes to an export file with a
// progress bar, the recipe being written and a Cancel button that keeps the
// blocks already complete.
#include <string>
#include <vector>

#include "exchange/web_pages.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace sap {

class ExportWindow : public Dialog {
    Q_OBJECT
public:
    // `path` is in the system's own file-name encoding.
    ExportWindow(Session& session, Prompter& prompter, std::vector<int> records, const QString& path,
                 QWidget* parent = nullptr);

    // Web mode: pages under the cookbook's "Recipe Webpages" instead of the file.
    void set_web_pages(WebOptions options) {
        web_ = true;
        web_options_ = options;
    }

    // Meal-Master mode: the file is written as a Meal-Master file.
    void set_meal_master() { meal_master_ = true; }

    // Writes the file; the window closes when it is done.
    int exec() override;

    // Every chosen recipe was written.
    bool completed() const { return completed_; }
    int written() const { return written_; }

    QProgressBar* gauge1;
    QLabel* Label1;
    QPushButton* cmd_cancel;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void run();
    bool progress(int k, int count);

    Session& session_;
    Prompter& prompter_;
    std::vector<int> records_;
    QString path_;
    bool stop_ = false;
    bool running_ = false;
    bool completed_ = false;
    int written_ = 0;
    bool web_ = false;
    bool meal_master_ = false;
    WebOptions web_options_;
};

} // namespace sap
