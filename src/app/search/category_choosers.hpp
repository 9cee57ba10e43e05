#pragma once
// The two small windows of the Category and Sub Category search modes: the
// category chooser catsubsel and the sub-category chooser
// frm_select_category. They only choose; the core lists the recipes.
#include <string>
#include <vector>

#include "search/search_modes.hpp"
#include "shell/dialog.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sap {

class CategoryChooser : public Dialog {
    Q_OBJECT
public:
    CategoryChooser(Session& session, QWidget* parent = nullptr);

    // What the user chose; OK closes with Accepted, Cancel with Rejected.
    const CategoryChoice& choice() const { return choice_; }

    QLineEdit* lst_cat;
    QListWidget* lst_active_categories;
    QLineEdit* lst_subcat;
    QListWidget* lst_act_subcat;
    QCheckBox* chk_include_subcat;
    QRadioButton* opt_or;
    QRadioButton* opt_and;
    QLabel* lbl_status;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void choose_category(int row);
    void choose_subcategory(int row);
    void include_toggled(bool on);
    void show_status();
    void ok();
    void cancel();

    std::vector<std::string> categories_;
    std::vector<std::string> subcategories_;
    CategoryChoice choice_;
};

class SubCategoryChooser : public Dialog {
    Q_OBJECT
public:
    SubCategoryChooser(Session& session, QWidget* parent = nullptr);

    // The chosen value in stored form, or "" when nothing was chosen.
    const std::string& chosen() const { return chosen_; }

    QListWidget* lst_subcategories;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;

private:
    void ok();

    std::vector<std::string> rows_;
    std::string chosen_;
};

} // namespace sap
