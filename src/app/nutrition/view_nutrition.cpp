// The recipe view's side of the nutrition window: opening and closing it
// with Cal and F8, and keeping it on the recipe shown.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "nutrition/nutrition.hpp"
#include "nutrition/nutrition_window.hpp"
#include "viewing/recipe_view.hpp"

namespace sap {

NutritionWindow* RecipeView::nutrition_window() const { return nutrition_; }

// A second call closes an open window instead of opening another. Opening is refused silently
// while the session has no quicking file. It is refused with an error while the current recipe, or
// in second mode the second recipe, has zero servings.
void RecipeView::toggle_nutrition_window() {
    if (nutrition_) {
        nutrition_->close();
        return;
    }
    if (session_.no_quicking_file) return;
    RecipeStore& store = session_.store();
    if (stored_servings(store.current.serves) == 0 || (second_mode_ && store.second.serves == 0)) {
        prompter_.inform(kZeroServingsTitle, kZeroServingsText, Icon::Error);
        return;
    }
    lst_ingred_->setFocus();
    rearrange_pending_ = true;
    auto* w = new NutritionWindow(session_, prompter_, this);
    nutrition_ = w;
    // Clearing the pointer when the window reports it closed lets the next toggle build a fresh
    // window. It also stops refresh_nutrition from reaching a window that is gone.
    connect(w, &NutritionWindow::closed, this, [this] {
        nutrition_ = nullptr;
        rearrange_pending_ = true;
    });
    // Keys, context-menu requests and hints from the nutrition window are handed back to the view,
    // so they act as they would in the view itself.
    w->view_key = [this](QKeyEvent* k, bool release) { handle_key(k, release); };
    w->view_menu = [this](const QPoint& at) { menu_->popup(at); };
    w->view_hint = [this](const QString& text) { show_hint(text, true); };
    // The view is rearranged only when the setting is exactly 1.
    if (session_.settings.arrange_on_nutrition == 1) arrange(session_.settings.view_arrange);
    w->show_report(second_mode_, true);
}

// Does nothing while no window is open. The report is rebuilt under a wait cursor, passing false
// where the first open passes true.
void RecipeView::refresh_nutrition() {
    if (!nutrition_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    nutrition_->show_report(second_mode_, false);
    QApplication::restoreOverrideCursor();
}

} // namespace sap
