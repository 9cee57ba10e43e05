#pragma once
// The Import window: its options, Start, the question asked per recipe with
// its own blinking label and buttons, the recipe being read, the counts, and
// the end of the import. The import engine does the reading and asking.
#include <QElapsedTimer>
#include <string>

#include "exchange/import_engine.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace sap {
class FileChooser;
}

namespace sap {

class ImportWindow : public Dialog {
    Q_OBJECT
public:
    // `path` is the file to import (in the system's own file-name encoding);
    // `track` is the answer to the tracking question.
    ImportWindow(Session& session, Prompter& prompter, const QString& path, bool track, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // Shared between the window and the running import.
    enum State { Waiting = 0, Yes = 1, No = 2, Cancel = 3 };

    // Start was pressed: the cookbook may have changed.
    bool started() const { return started_; }
    const ImportSummary& summary() const { return summary_; }
    // Where Report's Save asks for a file (the program's dialogs unless set).
    void set_file_chooser(FileChooser* files) { files_ = files; }

    QCheckBox* chk_non_stop;
    QCheckBox* chk_updcat;
    QCheckBox* Check1;
    QCheckBox* chk_express;
    QPushButton* cmd_start;
    QPushButton* cmd_cancel;
    QPushButton* cmd_report; // shown once the import is over
    QPushButton* cmd_yes;
    QPushButton* cmd_no;
    QLabel* lbl_itr;
    QLabel* lbl_intro;
    QLabel* lbl_status;
    QLabel* lbl_rn;
    QLabel* lbl_cat;
    QLabel* lbl_subcat;
    QLabel* lbl_serves;
    QLabel* lbl_imported;
    QLabel* lbl_tr;
    QLabel* Label8;
    QTimer* Timer1;

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    class WindowPrompter;

    void start();
    void cancel_pressed();
    bool progress();
    Answer ask_this_recipe();
    void show_recipe();
    void finish();
    void warn_conflict();

    Session& session_;
    Prompter& prompter_;
    QString path_;
    bool track_;
    State state_ = Waiting;
    bool started_ = false;
    bool running_ = false;
    bool fatal_ = false; // an ingredient line stopped the import
    ImportSummary summary_;
    const Importer* importer_ = nullptr;
    QElapsedTimer since_paint_;
    // What the labels show, to leave them alone while it stays the same.
    std::string shown_name_, shown_cat_, shown_subcat_, shown_serves_;
    int shown_imported_ = -1, shown_total_ = -1;
    bool status_shown_ = false;
    FileChooser* files_ = nullptr;
};

// The message at the end of an import: how many recipes were imported,
// skipped and truncated.
Message import_summary_message(const ImportSummary& s, bool cancelled_by_user);

} // namespace sap
