#pragma once
// The small windows of start-up and shutdown and of the main window: init,
// the disclaimer agree, Closing, getname, delprot and frmabout.
#include <QLabel>
#include <functional>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace sap {

// "Initializing Program.  Please wait...." with a progress bar.
class InitWindow : public Dialog {
    Q_OBJECT
public:
    explicit InitWindow(const Settings& s, QWidget* parent = nullptr);
    void set_progress(int percent);

private:
    QProgressBar* bar_;
};

// The health disclaimer.
class DisclaimerDialog : public Dialog {
    Q_OBJECT
public:
    explicit DisclaimerDialog(Settings& s, QWidget* parent = nullptr);
    // True when the user chose No (the program then ends).
    bool refused() const;

    QRadioButton* opt_yes;
    QRadioButton* opt_no;
    QCheckBox* chk_agree;
    QPushButton* cmd_ok;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Settings& s_;
};

// "Ending Program.  Cleaning up....." with a status line.
class ClosingWindow : public Dialog {
    Q_OBJECT
public:
    explicit ClosingWindow(const Settings& s, QWidget* parent = nullptr);
    void set_status(const QString& text);
    // Shows the progress bar at this percentage.
    void set_progress(int percent);

private:
    QLabel* status_;
    QProgressBar* bar_;
};

// Changes the banner text; every keystroke shows at once.
class NameDialog : public Dialog {
    Q_OBJECT
public:
    NameDialog(Settings& s, QLabel* banner, QWidget* parent = nullptr);
    QLineEdit* txt_name;

protected:
    void done(int r) override;

private:
    Settings& s_;
    QLabel* banner_;
    QString remembered_;
};

// The recipe protection password and switch.
class ProtectionDialog : public Dialog {
    Q_OBJECT
public:
    ProtectionDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    QLineEdit* txt_password;
    QCheckBox* chk_change;
    QPushButton* cmd_accept;

private:
    void accept_password();
    void refresh();

    Session& session_;
    Prompter& prompter_;
    ProtectionSteps steps_;
    QLabel* lbl_status_;
    QLabel* lbl_prompt_;
};

class AboutDialog : public Dialog {
    Q_OBJECT
public:
    // Also shows where the program keeps its files: the ProgramDir and the
    // open cookbook's CookbookDir.
    AboutDialog(const Settings& s, const std::string& program_dir, Prompter& prompter, QWidget* parent = nullptr);
};

// The program's icon (desktop/icon.svg), in the sizes built into the program.
QIcon program_icon();

} // namespace sap
