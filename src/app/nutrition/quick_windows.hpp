#pragma once
// The windows of the quick ingredient file: the maintenance grid qe_edit
// ("Quick Ingredient File Maintenance"), the progress window qload and the
// add window qupdate ("Add Ingredient to Quicking File").
#include <QDialog>
#include <array>
#include <optional>

#include "nutrition/quick_file.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

namespace sap {

class FileChooser;
class QuickGridModel;

// "Loading Quicking.ntr File" and the other long steps: one progress bar.
class QuickLoadWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuickLoadWindow(QWidget* parent = nullptr);
    void start(const QString& caption);
    // Percent done; lets the window repaint.
    void set_percent(int percent);
    QProgressBar* ProgressBar1;
};

class QuickMaintenanceWindow : public Dialog {
    Q_OBJECT
public:
    QuickMaintenanceWindow(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent = nullptr);

    QTableView* lst_qe;
    QLineEdit* txt_ingdesc;
    QLineEdit* txtEdit;
    QPushButton* cmd_add;
    QPushButton* cmd_delete;
    QPushButton* cmd_done;
    QPushButton* cmd_cancel;
    QLabel* Label3;
    QAction* Export;
    QAction* Import;
    QuickGridModel* model() const { return model_; }
    bool changed() const { return changed_; }
    int current_row() const;

    void add();
    void remove();
    void save();
    void export_text();
    void import_text();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void load();
    void set_file_mode(bool have_file);
    void quick_find(const QString& typed);
    void print_names();
    void go_to_row(int row);
    void update_count();
    void start_edit(const QString& first, bool select_all);
    void finish_edit(bool store);
    bool grid_key(QKeyEvent* k);
    bool editor_key(QKeyEvent* k);
    void busy(bool on, const QString& caption);

    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    QuickGridModel* model_;
    QuickLoadWindow* qload_;
    QMenu* file_menu_;
    QPushButton* cmd_help_;
    bool changed_ = false;
    bool ignore_find_ = false;
    bool last_find_matched_ = false;
    bool activated_ = false;
    bool closing_ = false;
    int edit_row_ = -1;
    int edit_column_ = -1;
};

// Opens the maintenance window modally; true when the food file was saved.
bool quick_maintenance_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent);

class QuickAddWindow : public Dialog {
    Q_OBJECT
public:
    QuickAddWindow(Session& session, Prompter& prompter, const QString& description, QWidget* parent = nullptr);
    // The boxes in order: txt_cal, txt_fat, txt_chol, txt_sod, txt_prot,
    // txt_carb, txt_sugar (fiber), txt_user1, txt_user2, txt_cost.
    std::array<QLineEdit*, kNutrientCount> boxes;
    QLabel* label7;
    QPushButton* cmd_accept;
    // The record written by Accept.
    std::optional<QuickIngredientRecord> added;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void accept_record();

    Session& session_;
    Prompter& prompter_;
};

inline constexpr const char* kQuickMaintenanceNote =
    "Enter food counts for one ounce of the ingredient.  If the ingredient is used whole (such as an egg),  enter "
    "the food counts for the entire ingredient.  For ingredient cost, enter the cost for one ounce of the "
    "ingredient. ";
inline constexpr const char* kQuickAddNote =
    "Enter food counts for one ounce of the ingredient.  If the ingredient is used whole (such as an egg), then "
    "enter the food counts for the entire ingredient.   Enter a question mark for unknown values.  They can be "
    "added later.";

} // namespace sap
