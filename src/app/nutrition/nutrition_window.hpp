#pragma once
// The nutrition window calorie1 beside the recipe view, and the nutrient
// column choice nutcolsel of the printed nutrition layout.
#include <QMainWindow>
#include <array>
#include <functional>
#include <string>

#include "shell/dialog.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QCheckBox;
class QPlainTextEdit;

namespace sap {

class NutritionWindow : public QMainWindow {
    Q_OBJECT
public:
    NutritionWindow(Session& session, Prompter& prompter, QWidget* view);

    // Computes and shows the report of the recipe in the view. On opening a
    // failed calculation closes the window again (false); later it empties
    // the text and the window stays.
    bool show_report(bool second_recipe_shown, bool opening);

    QPlainTextEdit* Text1;
    // Keys pressed and released in the report that belong to the recipe view.
    std::function<void(QKeyEvent*, bool release)> view_key;
    // The right button: the recipe view's options menu at this place.
    std::function<void(const QPoint&)> view_menu;
    // Moving over the report: a hint for the view's hint line.
    std::function<void(const QString&)> view_hint;

signals:
    void closed();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void set_font_choice(int choice);
    void print_report();

    Session& session_;
    Prompter& prompter_;
    std::array<QAction*, 5> sizes_{};
    std::string report_; // the text shown, as built
};

class NutrientColumnsWindow : public Dialog {
    Q_OBJECT
public:
    NutrientColumnsWindow(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    std::array<QCheckBox*, 10> Check1{};

private:
    void checked(int i, bool on);
    void ok();

    Session& session_;
    Prompter& prompter_;
};

inline constexpr const char* kNutritionHint = "Press Right Mouse Button For OPTIONS Menu";

} // namespace sap
