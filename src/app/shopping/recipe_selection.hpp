#pragma once
// The recipe selection window shoplist: a list of recipes to pick several
// from, serving the shopping list, export, group print, cookbook printing
// and group delete. It only chooses; the command that opened it acts.
#include <QListWidget>
#include <functional>
#include <optional>
#include <vector>

#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace sap {

enum class SelectionMode { Shopping, Export, Print, Cookbook, GroupDelete };

// Where the chosen recipes are exported to.
enum class ExportDestination { TextFile, WebPages, MealMaster };

// How the shopping list starts: from the chosen recipes, typed by hand, or
// from a saved list.
enum class ShoppingStart { Build, HandEnter, LoadExisting };

// The list of lst_shop: a click toggles a row; Shift and a click select every
// row from the row clicked before to this one.
class SelectionList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int anchor_ = -1;
};

class RecipeSelectionWindow : public Dialog {
    Q_OBJECT
public:
    RecipeSelectionWindow(Session& session, Prompter& prompter, const MainList& main_list, SelectionMode mode,
                          QWidget* parent = nullptr);

    SelectionMode mode() const { return mode_; }
    // The records of the selected rows in list order, each once (the
    // duplicate search can list one recipe twice).
    std::vector<int> chosen_records() const;
    // The same rows with the text the list shows them with.
    std::vector<ListRow> chosen_rows() const;
    ExportDestination destination() const;
    ShoppingStart shopping_start() const { return start_; }
    // The number of selected rows when the action button was pressed.
    int selected_at_action() const { return selected_at_action_; }
    // Shows the count of selected rows and enables the action button; the
    // window's timer calls it once a second.
    void show_count();
    // When set, the action button runs it with the window still open; the
    // window closes only when it returns true (group print asks for the print
    // options first and stays open when they are cancelled).
    std::function<bool(RecipeSelectionWindow&)> action_hook;
    // A line of status text under the list, hidden until set.
    void set_status(const QString& text);

    SelectionList* lst_shop;
    QRadioButton* opt_all;
    QRadioButton* opt_marked;
    QRadioButton* opt_copy_rsw;
    QCheckBox* chk_select_all;
    QCheckBox* chk_deselect_all;
    QLabel* lbl_selected;
    QPushButton* cmd_select;
    QPushButton* cmd_action;
    QPushButton* cmd_cancel;
    QTimer* timer;
    // Export mode only.
    QRadioButton* opt_ascii = nullptr;
    QRadioButton* opt_web = nullptr;
    QRadioButton* opt_mealmaster = nullptr;
    // Shopping mode only.
    QCheckBox* chk_total = nullptr;
    QPushButton* cmd_hand = nullptr;
    QPushButton* cmd_load = nullptr;
    QLabel* lbl_status = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fill(SelectionRows which);
    void act(ShoppingStart start);

    Session& session_;
    Prompter& prompter_;
    const MainList& main_list_;
    SelectionMode mode_;
    ShoppingStart start_ = ShoppingStart::Build;
    int selected_at_action_ = 0;
};

// Shows shoplist in the given mode over the cookbook (and the main list for
// its "Copy RSW" option); returns the chosen records in list order, or
// nothing when the user cancelled.
std::optional<std::vector<int>> choose_recipes(Session& session, Prompter& prompter, const MainList& main_list,
                                               SelectionMode mode, QWidget* parent);

} // namespace sap
