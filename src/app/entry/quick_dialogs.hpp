#pragma once
// The quick-entry windows of the ingredient editor: Quick Amount Maintenance
// (q_amount), the user measures (Cmeasqe), the quick measure list (qe_meas)
// and the quick ingredient list (qe_ing).
#include <optional>
#include <string>
#include <vector>

#include "entry/quick_lists.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sap {

class QuickAmountDialog : public Dialog {
    Q_OBJECT
public:
    QuickAmountDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    QListWidget* List1;
    QLineEdit* txt_amount;
    QPushButton* cmd_add;
    QPushButton* cmd_delete;

private:
    void add();
    void refresh();
    void ok();

    Session& session_;
    Prompter& prompter_;
    QuickAmountList list_;
    QLabel* Label2_;
    QLabel* lbl_drag_;
};

class UserMeasureDialog : public Dialog {
    Q_OBJECT
public:
    UserMeasureDialog(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    QListWidget* lst_measures;
    QLineEdit* txt_measure;
    QPushButton* cmd_add;
    QPushButton* cmd_delete;
    QPushButton* cmd_done;
    QPushButton* cmd_ok;

private:
    void begin_add();
    void finish_add();
    void remove();
    void refresh();
    void ok();

    Session& session_;
    Prompter& prompter_;
    UserMeasureList list_;
    QLabel* Label2_;
    QLabel* lbl_entry_;
};

// "Select Measure": the quick measure list in columns.
class QuickMeasureList : public Dialog {
    Q_OBJECT
public:
    QuickMeasureList(const Settings& settings, QWidget* parent = nullptr);
    // Shows the list; the measure chosen, or nothing (Cancel, the blank entry).
    std::optional<QString> pick();
    QListWidget* List1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load_list1();
    void choose();

    std::optional<QString> chosen_;
};

// "Quick Ingredient Entry": the names of the quick ingredient file. Without
// the file it has no entries, its controls stay disabled and it never shows.
class QuickIngredientList : public Dialog {
    Q_OBJECT
public:
    QuickIngredientList(Session& session, QWidget* parent = nullptr);
    bool available() const { return !names_.empty(); }
    const std::vector<std::string>& names() const { return names_; }
    // Shows the list; the description chosen, or nothing.
    std::optional<QString> pick();
    // A food just added to the file joins the list in its sorted place.
    void add_name(const std::string& name);
    QListWidget* lst_ing;
    QLineEdit* txt_ing;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void find(const QString& typed);
    void step(int by);
    void choose();

    Session& session_;
    std::vector<std::string> names_;
    std::optional<QString> chosen_;
    QCheckBox* Check1_;
    QLabel* Label1_;
};

} // namespace sap
