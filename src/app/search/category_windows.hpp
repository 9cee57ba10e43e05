#pragma once
// Category Maintenance (catmain), which edits the master list of categories,
// and Global Category Replacement (globcat), which renames a category or
// sub-category in every recipe.
#include <optional>
#include <string>

#include "search/categories.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sap {

class CategoryMaintenanceWindow : public Dialog {
    Q_OBJECT
public:
    CategoryMaintenanceWindow(Session& session, Prompter& prompter, CategoryMaintenance& maintenance,
                              QWidget* parent = nullptr);

    QLineEdit* txt_category;
    QListWidget* lst_categories;
    QLabel* lbl_count;
    QPushButton* cmd_add;
    QPushButton* cmd_edit;
    QPushButton* cmd_delete;
    QPushButton* cmd_save;

public slots:
    // There is no way out but "&Save and Close": Escape does nothing.
    void reject() override {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void typed(const QString& text);
    void box_changed();
    void row_clicked();
    void show_rows();
    void add();
    void edit();
    void remove();
    void save();
    int selected_row() const;

    Session& session_;
    Prompter& prompter_;
    CategoryMaintenance& maintenance_;
    bool row_was_clicked_ = false;
};

class CategoryReplacementWindow : public Dialog {
    Q_OBJECT
public:
    CategoryReplacementWindow(Session& session, Prompter& prompter, CategoryMaintenance& maintenance,
                              QWidget* parent = nullptr);

    // The number of fields changed, once a replacement ran.
    std::optional<int> changed() const { return changed_; }

    QRadioButton* opt_cat_only;
    QRadioButton* opt_subcat_only;
    QRadioButton* opt_both;
    QListWidget* lst_from;
    QListWidget* lst_to;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;

private:
    ReplaceAction action() const;
    void action_chosen();
    void ok();

    Session& session_;
    Prompter& prompter_;
    CategoryMaintenance& maintenance_;
    ReplacementLists lists_;
    std::optional<std::string> from_;
    std::optional<std::string> to_;
    std::optional<int> changed_;
};

} // namespace sap
