#pragma once
// The windows of deleted recipes: undel brings chosen ones back, compress
// removes them all for good and reports the space recovered. Also srchdup,
// the small window shown while the duplicate search runs.
#include <array>
#include <vector>

#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"
#include "store/compaction.hpp"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace sap {

class UndeleteWindow : public Dialog {
    Q_OBJECT
public:
    // `list` is filled with all recipes by "&Undel".
    UndeleteWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent = nullptr);

    QLabel* lbl_heading;
    QListWidget* lst_deleted;
    QPushButton* cmd_undel;
    QPushButton* cmd_select_all;
    QPushButton* cmd_help;
    QPushButton* cmd_cancel;

private:
    void undelete();

    Session& session_;
    Prompter& prompter_;
    MainList& list_;
    std::vector<ListRow> rows_;
};

class CompactionWindow : public Dialog {
    Q_OBJECT
public:
    // `list` is filled with all recipes once the compaction ran.
    CompactionWindow(Session& session, Prompter& prompter, MainList& list, QWidget* parent = nullptr);

    // "&Start" ran the compaction (to its end or to a failure).
    bool ran() const { return ran_; }

    QProgressBar* pb_progress;
    QLabel* lbl_percent;
    // Index.kbx, Pointer.kbx, Ingred.kbx, Direct.kbx and Total.
    std::array<QLabel*, 5> lbl_recovered{};
    QPushButton* cmd_start;
    QPushButton* cmd_cancel;

public slots:
    void reject() override;

private:
    void start();
    void show_percent(int percent);

    Session& session_;
    Prompter& prompter_;
    MainList& list_;
    bool running_ = false;
    bool ran_ = false;
};

class DuplicateSearchWindow : public Dialog {
    Q_OBJECT
public:
    explicit DuplicateSearchWindow(const Settings& settings, QWidget* parent = nullptr);

    bool cancel_requested() const { return cancel_requested_; }

    QLabel* lbl_status;
    QPushButton* cmd_cancel;

public slots:
    void reject() override { cancel_requested_ = true; }

private:
    bool cancel_requested_ = false;
};

} // namespace sap
