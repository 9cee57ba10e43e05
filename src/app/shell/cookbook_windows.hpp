#pragma once
// The cookbook windows: Open Cookbook (changdir) with its name, rename and
// search windows (namedata, renamedata, Filefind), and the status window
// statwin. They show the cookbook list and call the core to change it and to
// switch cookbooks.
#include <QString>
#include <optional>
#include <string>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

namespace sap {

// namedata (create and naming modes) and renamedata: one box of at most 40
// characters, OK enabled while it holds more than blanks.
class CookbookNameDialog : public Dialog {
    Q_OBJECT
public:
    enum class Mode { Create, Naming, Rename };
    CookbookNameDialog(const Settings& settings, Mode mode, const QString& start = {}, QWidget* parent = nullptr);
    // The title typed, trimmed.
    std::string title() const;

    QLineEdit* txt_name;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;
};

// Filefind: walks a folder tree for cookbooks; Cancel stops a search.
class FindCookbooksDialog : public Dialog {
    Q_OBJECT
public:
    FindCookbooksDialog(const Settings& settings, Prompter& prompter, const QString& start, QWidget* parent = nullptr);
    // The folder chosen with Select.
    QString chosen() const { return chosen_; }
    void find();

    QComboBox* Drive1;
    QLineEdit* txt_start;
    QListWidget* lst_found;
    QLabel* lbl_status;
    QPushButton* cmd_find;
    QPushButton* cmd_select;
    QPushButton* cmd_cancel;

protected:
    void reject() override;

private:
    void select_row();

    Prompter& prompter_;
    QString chosen_;
    bool searching_ = false;
    bool stop_ = false;
};

// changdir: the list of cookbooks, creating, renaming, deleting and opening
// them, and opening any folder in advanced mode.
class OpenCookbookWindow : public Dialog {
    Q_OBJECT
public:
    OpenCookbookWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Another cookbook was opened (or a new one started).
    bool switched() const { return switched_; }
    // The folder the directory list shows.
    QString directory() const { return dir_; }
    void set_directory(const QString& dir);
    void reload_list();

    QLabel* lbl_path;
    QListWidget* List1;
    QPushButton* cmd_create;
    QPushButton* cmd_delete;
    QPushButton* cmd_open;
    QPushButton* cmd_rename;
    QPushButton* cmd_ok;
    QPushButton* cmd_exit;
    QCheckBox* chk_advanced;
    QCheckBox* chk_find;
    QComboBox* Drive1;
    QListWidget* Dir1;
    QProgressBar* ProgressBar1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void set_advanced(bool on);
    void row_buttons();
    void open_selected();
    void switch_to(const std::string& dir, bool from_list, const std::string& title);
    void create();
    void rename();
    void remove();
    void find();
    void drive_changed();
    int selected_record() const;

    Session& session_;
    Prompter& prompter_;
    QString dir_;
    bool switched_ = false;
    bool filling_ = false;
};

// statwin: the system, the counters and the folder of the open cookbook.
class StatusWindow : public Dialog {
    Q_OBJECT
public:
    StatusWindow(Session& session, QWidget* parent = nullptr);
    // The agreement was shown from here and refused: the program is to end.
    bool agreement_refused() const { return refused_; }

    QLineEdit* txt_path;
    QCheckBox* chk_agreement;
    QPushButton* cmd_ok;

private:
    Session& session_;
    bool refused_ = false;
};

// " Operating System: Linux ver. 6.01": the system's name and its release as
// major.minor with two digits after the point.
QString operating_system_line();

// Opens changdir; returns whether another cookbook is now open.
bool open_cookbook_window(Session& session, Prompter& prompter, QWidget* parent);

} // namespace sap
