#pragma once
// The weekly meal planner: recipes of the open cookbook placed into a week of
// meals, saved to and loaded from .pln files and turned into a shopping list.
#include <QPointer>
#include <array>

#include "planner/meal_plan.hpp"
#include "search/main_list.hpp"
#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace sap {

class FileChooser;
class RecipeView;

// The plan lives while the program runs; opening the planner empties it.
MealPlan& program_meal_plan();

class PlannerWindow : public Dialog {
    Q_OBJECT
public:
    PlannerWindow(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                  QWidget* parent = nullptr);

    int day() const { return day_; }
    bool plan_modified() const { return modified_; }
    // The entries of List1 as listed.
    const std::vector<ListRow>& recipes() const { return recipes_; }
    // The recipe view opened from the planner, while it is open.
    RecipeView* recipe_view() const { return view_.data(); }

    std::array<QRadioButton*, kPlanDays> opt_day{};
    std::array<QListWidget*, kPlanMeals> lst_meal{};
    std::array<QPushButton*, kPlanMeals> cmd_add{};
    std::array<QPushButton*, kPlanMeals> cmd_del{};
    QListWidget* List1;
    QLineEdit* Text1;
    QLabel* Label3;
    QPushButton* cmd_preview;
    QPushButton* cmd_display;
    QPushButton* cmd_load;
    QPushButton* cmd_save;
    QPushButton* cmd_shop;
    QPushButton* cmd_print;
    QPushButton* cmd_view;
    QLabel* Label4;
    QPushButton* cmd_ok;
    QPushButton* cmd_cancel;
    QGroupBox* fra_filter;
    std::array<QRadioButton*, 4> Option1{};
    QListWidget* lst_cat;
    QPushButton* cmd_done;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    enum Filter { All, Marked, CopyRsw, ByCategory };
    void choose_day(int day);
    void fill_meal(int meal);
    void add(int meal);
    void remove(int meal);
    void filter(Filter f);
    void show_filter(bool on);
    void quick_find(const QString& text);
    void move_in_list(int step);
    bool save();
    void load();
    void shop();
    void preview();
    void print_plan();
    void lock_for_printing(bool on);
    void view_recipe();
    // Planner commands that read recipes take the working copy from the view.
    void close_recipe_view_first();
    void update_plan_commands();

    Session& session_;
    Prompter& prompter_;
    FileChooser& files_;
    const MainList& main_list_;
    MealPlan& plan_;
    std::vector<ListRow> recipes_;
    int day_ = 0;
    bool modified_ = false;
    Filter filter_ = All;
    QPointer<RecipeView> view_;
};

// Meal Planner from the main window.
void open_meal_planner(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent);

inline constexpr const char* kPlanFilter = "Meal Plan (*.pln)|*.pln|";

} // namespace sap
