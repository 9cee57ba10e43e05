/*
 * Runs the weekly meal planner dialog: a recipe list on the right, built by filter() from the open
 * cookbook, feeds the day-and-meal lists on the left. Those lists show the one MealPlan returned
 * by program_meal_plan(). Each edit goes through plan_, and then fill_meal() redraws that meal's
 * list for day_. update_plan_commands() enables save, shop, print and preview according to whether
 * the week or the current day has entries. Shopping, nutrition preview and printing first close
 * any recipe view and switch the filter to All Recipes, then copy recipes_. modified_ tracks
 * unsaved edits, and done() offers to save them when the dialog is accepted.
 */
#include "planner/planner_window.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "planner/nutrition_preview.hpp"
#include "planner/plan_preview.hpp"
#include "planner/plan_print_window.hpp"
#include "printing/print_paths.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/app_style.hpp"
#include "shell/named.hpp"
#include "shell/qtext.hpp"
#include "shopping/shopping_window.hpp"
#include "store/text.hpp"
#include "viewing/recipe_view.hpp"

namespace sap {

namespace {

// Captions over the meal lists, indexed by meal number; meal m's caption label is named lbl_meal_m
// so show_filter() can find it again.
constexpr const char* kMealCaptions[kPlanMeals] = {"Breakfast:", "Lunch:", "Dinner", "Snacks"};

// Cuts a name to at most 40 characters and hands it to pad_to with width 40, so a 50-character
// name keeps its first 40. Slots and the fixed-font lists then hold names of one width.
std::string name40(const std::string& text) { return pad_to(text.substr(0, std::min<std::size_t>(text.size(), 40)), 40); }

} // namespace

// A function-local static, so it is created on first use and the same plan outlives each planner
// window; every PlannerWindow binds plan_ to it.
MealPlan& program_meal_plan() {
    static MealPlan plan;
    return plan;
}

// Builds and wires all widgets, empties every slot of the shared plan, and fills the category
// list, then applies the All filter and day 0.
PlannerWindow::PlannerWindow(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                             QWidget* parent)
    : Dialog(session.settings, "planner", QStringLiteral("Weekly Meal Planner"), help_topic::recipe_selection, parent),
      session_(session), prompter_(prompter), files_(files), main_list_(main_list), plan_(program_meal_plan()) {
    // Opening starts an empty week.
    for (int d = 0; d < kPlanDays; ++d)
        for (int m = 0; m < kPlanMeals; ++m)
            for (int s = 1; s <= kPlanSlots; ++s) plan_.set_slot(d, m, s, "");

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* days = new QGroupBox(QStringLiteral("Choose Day (use Plus/Minus Keys)"), this);
    auto* days_layout = new QHBoxLayout(days);
    for (int d = 0; d < kPlanDays; ++d) {
        // Each day button is named opt_day_<d>; clicking it calls choose_day(), which also
        // unchecks and restyles the other day buttons.
        opt_day[static_cast<std::size_t>(d)] =
            named(new QRadioButton(QString::fromLatin1(plan_day_name(d)), days), QStringLiteral("opt_day_%1").arg(d));
        days_layout->addWidget(opt_day[static_cast<std::size_t>(d)]);
        connect(opt_day[static_cast<std::size_t>(d)], &QRadioButton::clicked, this, [this, d] { choose_day(d); });
    }
    left->addWidget(days);
    auto* meals = new QGridLayout();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int m = 0; m < kPlanMeals; ++m) {
        const auto i = static_cast<std::size_t>(m);
        auto* box = new QVBoxLayout();
        box->addWidget(named(new QLabel(QString::fromLatin1(kMealCaptions[m]), this), QStringLiteral("lbl_meal_%1").arg(m)));
        lst_meal[i] = named(new QListWidget(this), QStringLiteral("lst_meal_%1").arg(m));
        lst_meal[i]->setFont(fixed);
        // Wide enough for 41 fixed-font characters, one more than the 40-character names the slots
        // hold.
        lst_meal[i]->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(41, QLatin1Char('x'))));
        box->addWidget(lst_meal[i]);
        auto* buttons = new QHBoxLayout();
        cmd_add[i] = named(new QPushButton(QStringLiteral("&Add"), this), QStringLiteral("cmd_add_%1").arg(m));
        cmd_del[i] = named(new QPushButton(QStringLiteral("&Delete"), this), QStringLiteral("cmd_del_%1").arg(m));
        for (QPushButton* b : {cmd_add[i], cmd_del[i]}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        box->addLayout(buttons);
        // Two meals per grid row: meal 0 at row 0 column 0, meal 1 at row 0 column 1, meal 2 at
        // row 1 column 0, and so on.
        meals->addLayout(box, m / 2, m % 2);
        connect(cmd_add[i], &QPushButton::clicked, this, [this, m] { add(m); });
        connect(cmd_del[i], &QPushButton::clicked, this, [this, m] { remove(m); });
        // Clicking an entry enables Delete for that meal only (i is captured per meal), then moves
        // focus back to the recipe list.
        connect(lst_meal[i], &QListWidget::itemClicked, this, [this, i] {
            cmd_del[i]->setEnabled(true);
            List1->setFocus();
        });
    }
    left->addLayout(meals);

    // The filter frame shares the left column with the meal lists; show_filter() swaps which of
    // the two is visible, and the frame starts hidden.
    fra_filter = named(new QGroupBox(QStringLiteral("Choose Filter Option:"), this), "fra_filter");
    auto* filter_layout = new QVBoxLayout(fra_filter);
    const char* options[] = {"All Recipes", "Marked Only", "Copy RSW", "By Category"};
    // The option index is cast straight to Filter, so these captions must stay in the order All,
    // Marked, CopyRsw, ByCategory.
    for (int o = 0; o < 4; ++o) {
        Option1[static_cast<std::size_t>(o)] =
            named(new QRadioButton(QString::fromLatin1(options[o]), fra_filter), QStringLiteral("Option1_%1").arg(o));
        filter_layout->addWidget(Option1[static_cast<std::size_t>(o)]);
        connect(Option1[static_cast<std::size_t>(o)], &QRadioButton::clicked, this,
                [this, o] { filter(static_cast<Filter>(o)); });
    }
    lst_cat = named(new QListWidget(fra_filter), "lst_cat");
    filter_layout->addWidget(lst_cat);
    cmd_done = named(new QPushButton(QStringLiteral("Done"), fra_filter), "cmd_done");
    cmd_done->setAutoDefault(false);
    filter_layout->addWidget(cmd_done);
    left->addWidget(fra_filter);
    fra_filter->hide();
    outer->addLayout(left, 3);

    auto* right = new QVBoxLayout();
    right->addWidget(new QLabel(QStringLiteral("Quick Find Recipe"), this));
    Text1 = named(new QLineEdit(this), "Text1");
    // Limited to 40 characters, the length of every listed name, so longer input could never match
    // a prefix.
    Text1->setMaxLength(40);
    right->addWidget(Text1);
    List1 = named(new QListWidget(this), "List1");
    List1->setFont(fixed);
    // Wide enough for 42 fixed-font characters, leaving room beside the 40-character names.
    List1->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(42, QLatin1Char('x'))));
    right->addWidget(List1, 1);
    Label3 = named(new QLabel(this), "Label3");
    right->addWidget(Label3);
    Label4 = named(new QLabel(QStringLiteral("Printing in Progress.  Please Wait..."), this), "Label4");
    Label4->setAlignment(Qt::AlignCenter);
    Label4->hide();
    right->addWidget(Label4);
    auto* commands = new QGridLayout();
    cmd_preview = named(new QPushButton(QStringLiteral("Daily Nutrition Preview"), this), "cmd_preview");
    cmd_display = named(new QPushButton(QStringLiteral("Recipe Filter"), this), "cmd_display");
    cmd_load = named(new QPushButton(QStringLiteral("&Load Plan"), this), "cmd_load");
    cmd_save = named(new QPushButton(QStringLiteral("&Save Plan"), this), "cmd_save");
    cmd_shop = named(new QPushButton(QStringLiteral("Shop &List"), this), "cmd_shop");
    cmd_print = named(new QPushButton(QStringLiteral("&Print Plan"), this), "cmd_print");
    cmd_view = named(new QPushButton(QStringLiteral("&View Recipe"), this), "cmd_view");
    cmd_ok = named(new QPushButton(QStringLiteral("&OK"), this), "cmd_ok");
    auto* cmd_help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    cmd_cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    int at = 0;
    // Ten buttons fill a two-column grid in this order, two per row. Auto-default is off, so a
    // focused button is not made the dialog's Enter target.
    for (QPushButton* b :
         {cmd_preview, cmd_display, cmd_view, cmd_load, cmd_save, cmd_print, cmd_shop, cmd_ok, cmd_help, cmd_cancel}) {
        b->setAutoDefault(false);
        commands->addWidget(b, at / 2, at % 2);
        ++at;
    }
    right->addLayout(commands);
    outer->addLayout(right, 2);

    // textEdited fires only for user typing, not for the clear() in show_filter(), so clearing the
    // box does not re-run the search.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) { quick_find(t); });
    // Routes the find box's keys through eventFilter() for day changes and list movement.
    Text1->installEventFilter(this);
    connect(cmd_display, &QPushButton::clicked, this, [this] { show_filter(true); });
    connect(cmd_done, &QPushButton::clicked, this, [this] { show_filter(false); });
    connect(lst_cat, &QListWidget::itemClicked, this, [this] { filter(ByCategory); });
    // The single click before a double-click has already applied the category, so the double-click
    // only closes the frame.
    connect(lst_cat, &QListWidget::itemDoubleClicked, this, [this] { show_filter(false); });
    connect(cmd_load, &QPushButton::clicked, this, [this] { load(); });
    connect(cmd_save, &QPushButton::clicked, this, [this] { save(); });
    connect(cmd_shop, &QPushButton::clicked, this, [this] { shop(); });
    connect(cmd_print, &QPushButton::clicked, this, [this] { print_plan(); });
    connect(cmd_view, &QPushButton::clicked, this, [this] { view_recipe(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { view_recipe(); });
    connect(cmd_preview, &QPushButton::clicked, this, [this] { preview(); });
    connect(cmd_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cmd_help, &QPushButton::clicked, this, [] { open_help(help_topic::recipe_selection); });
    // Cancel empties the shared plan and clears modified_ before rejecting, so done() does not
    // offer to save.
    connect(cmd_cancel, &QPushButton::clicked, this, [this] {
        plan_.clear();
        modified_ = false;
        reject();
    });

    // The category filter: active categories and sub-categories, sorted, each once.
    const Cookbook& book = session_.book();
    std::vector<std::string> cats = book.active_categories;
    cats.insert(cats.end(), book.active_subcategories.begin(), book.active_subcategories.end());
    // Trailing spaces are trimmed before sorting, so names that differ only in padding become
    // neighbours; std::unique then drops the adjacent duplicates.
    for (std::string& c : cats) c = trim_trailing_spaces(c);
    std::sort(cats.begin(), cats.end());
    cats.erase(std::unique(cats.begin(), cats.end()), cats.end());
    for (const std::string& c : cats)
        if (!c.empty()) lst_cat->addItem(to_qstring(c));

    // Marked Only is offered only while the cookbook has marked recipes.
    Option1[Marked]->setEnabled(book.marked_count != 0);
    Option1[All]->setChecked(true);
    // filter() must run before choose_day(), because fill_meal() enables each Add button only when
    // recipes_ is non-empty.
    filter(All);
    choose_day(0);
    update_plan_commands();
}

// Handles keys typed into the find box. Plus and minus cycle days with wrap-around: if kPlanDays
// is 7, '+' on day 6 gives (6+1)%7 = 0, and '-' on day 0 gives (0+7-1)%7 = 6. Return or Enter
// views the selected recipe, and the arrow and page keys move the list selection. Handled keys
// return true so the box never sees them; everything else goes to Dialog.
bool PlannerWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Text1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->text() == QStringLiteral("+")) {
            choose_day((day_ + 1) % kPlanDays);
            return true;
        }
        if (k->text() == QStringLiteral("-")) {
            choose_day((day_ + kPlanDays - 1) % kPlanDays);
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: view_recipe(); return true;
        case Qt::Key_Down: move_in_list(1); return true;
        case Qt::Key_Up: move_in_list(-1); return true;
        case Qt::Key_PageDown: move_in_list(10); return true;
        case Qt::Key_PageUp: move_in_list(-10); return true;
        default: break;
        }
    }
    return Dialog::eventFilter(watched, e);
}

// Moves the recipe selection by step rows, wrapping to the other end instead of clamping. With 25
// rows, PageDown from row 20 gives 30 and wraps to row 0, and Up from row 0 gives -1 and wraps to
// row 24. With no current row (-1), Down lands on row 0. An empty list is left alone.
void PlannerWindow::move_in_list(int step) {
    const int n = List1->count();
    if (n == 0) return;
    int row = List1->currentRow() + step;
    if (row >= n) row = 0;
    if (row < 0) row = n - 1;
    List1->setCurrentRow(row);
}

// Selects the first recipe whose name starts with the typed text, comparing upper-cased copies so
// case does not matter. It then scrolls so up to four rows above the match stay in view. Names are
// read from recipes_ by List1's row, which relies on filter() filling both in the same order.
// Empty text matches row 0, and no match leaves the selection as it was.
void PlannerWindow::quick_find(const QString& text) {
    const std::string wanted = upper_case_cp1252(from_qstring(text));
    for (int i = 0; i < List1->count(); ++i) {
        const std::string name = upper_case_cp1252(recipes_[static_cast<std::size_t>(i)].text);
        if (name.compare(0, wanted.size(), wanted) == 0) {
            List1->setCurrentRow(i);
            List1->scrollToItem(List1->item(std::max(0, i - 4)), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// Makes day the current day. Its button becomes bold and larger while the others turn plain and
// unchecked, and every meal list is refilled for that day. Focus returns to the find box so plus
// and minus keep working.
void PlannerWindow::choose_day(int day) {
    day_ = day;
    for (int d = 0; d < kPlanDays; ++d) {
        QRadioButton* b = opt_day[static_cast<std::size_t>(d)];
        QFont f = b->font();
        f.setBold(d == day);
        f.setPointSizeF(d == day ? 9.75 : 8.25);
        b->setFont(f);
        b->setChecked(d == day);
    }
    for (int m = 0; m < kPlanMeals; ++m) fill_meal(m);
    cmd_preview->setEnabled(plan_.day_has_entries(day_));
    Text1->setFocus();
}

// Rebuilds one meal list for day_ from the plan, in plan order.
void PlannerWindow::fill_meal(int meal) {
    const auto i = static_cast<std::size_t>(meal);
    lst_meal[i]->clear();
    const std::vector<std::string> names = plan_.meal(day_, meal);
    for (const std::string& n : names) lst_meal[i]->addItem(to_qstring(n));
    // Add stays enabled while the meal holds fewer than kPlanSlots names and some recipe is
    // listed; Delete waits for an entry to be clicked.
    cmd_add[i]->setEnabled(names.size() < static_cast<std::size_t>(kPlanSlots) && !recipes_.empty());
    cmd_del[i]->setEnabled(false);
}

// Puts the selected recipe's padded name into the meal for day_. Nothing happens without a
// selection, or when plan_.add returns false. After adding, the new last entry is selected and
// modified_ is set.
void PlannerWindow::add(int meal) {
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(recipes_.size())) return;
    if (!plan_.add(day_, meal, recipes_[static_cast<std::size_t>(row)].text)) return;
    fill_meal(meal);
    const auto i = static_cast<std::size_t>(meal);
    lst_meal[i]->setCurrentRow(lst_meal[i]->count() - 1);
    lst_meal[i]->scrollToItem(lst_meal[i]->currentItem());
    cmd_del[i]->setEnabled(true);
    // Advancing the recipe list lets repeated Add presses place consecutive recipes; at the last
    // row the selection stays put.
    if (row + 1 < List1->count()) List1->setCurrentRow(row + 1);
    modified_ = true;
    update_plan_commands();
    Text1->setFocus();
}

// Removes the selected entry by its row, which is its index in plan_.meal for day_ because
// fill_meal() lists entries in plan order. After the refill, the last remaining entry is selected.
void PlannerWindow::remove(int meal) {
    const auto i = static_cast<std::size_t>(meal);
    const int row = lst_meal[i]->currentRow();
    if (row < 0) return;
    plan_.remove(day_, meal, row);
    fill_meal(meal);
    if (lst_meal[i]->count() > 0) {
        lst_meal[i]->setCurrentRow(lst_meal[i]->count() - 1);
        cmd_del[i]->setEnabled(true);
    }
    // modified_ follows whether anything remains, so deleting the week's last entry leaves nothing
    // to offer for saving.
    modified_ = plan_.has_entries();
    update_plan_commands();
    if (plan_.has_entries()) List1->setFocus();
    else Text1->setFocus();
}

// Replaces recipes_ and List1 with the rows of the chosen filter and stores the choice in filter_,
// so recipe_added in view_recipe() can re-run it. The caption gets the row count, e.g. "Showing
// Marked Recipes (12)". The selection resets to row 0.
void PlannerWindow::filter(Filter f) {
    filter_ = f;
    const Cookbook& book = session_.book();
    std::vector<ListRow> rows;
    QString caption;
    switch (f) {
    case All:
        rows = selection_window_rows(book, SelectionRows::AllRecipes, main_list_);
        caption = QStringLiteral("Showing All Recipes (%1)");
        break;
    case Marked:
        rows = selection_window_rows(book, SelectionRows::MarkedOnly, main_list_);
        caption = QStringLiteral("Showing Marked Recipes (%1)");
        break;
    case CopyRsw:
        rows = selection_window_rows(book, SelectionRows::CopyMainList, main_list_);
        caption = QStringLiteral("Showing Recipes in Main RSW (%1)");
        break;
    case ByCategory: {
        // With no category clicked yet, the first category is used; with an empty category list,
        // cat is empty.
        QListWidgetItem* item = lst_cat->currentItem() ? lst_cat->currentItem() : lst_cat->item(0);
        const std::string cat = item ? from_qstring(item->text()) : std::string();
        // A record matches when its category or sub-category equals the chosen name, either as
        // stored or with hyphens turned into spaces, after trailing spaces are trimmed.
        rows = live_rows_where(book, [&cat](const IndexRecord& r) {
            return trim_trailing_spaces(replace_char(r.category, '-', ' ')) == cat ||
                   trim_trailing_spaces(replace_char(r.subcategory, '-', ' ')) == cat ||
                   trim_trailing_spaces(r.category) == cat || trim_trailing_spaces(r.subcategory) == cat;
        });
        caption = QStringLiteral("Showing ") + to_qstring(cat) + QStringLiteral(" Recipes (%1)");
        break;
    }
    }
    // The planner holds names only; a slot keeps the 40-character name.
    for (ListRow& r : rows) r.text = name40(r.text);
    // recipes_ and List1 are rebuilt together, so row i of one is row i of the other;
    // quick_find(), add() and view_recipe() rely on this.
    recipes_ = std::move(rows);
    List1->clear();
    for (const ListRow& r : recipes_) List1->addItem(to_qstring(r.text));
    if (List1->count() > 0) List1->setCurrentRow(0);
    Label3->setText(caption.arg(List1->count()));
}

// While the filter frame is up, the meal lists, their buttons and their captions are hidden, and
// the day and command buttons are disabled. The category list is usable only when By Category is
// checked. Closing the frame refills the meals, because fill_meal() enables Add from recipes_,
// which the new filter may have emptied or filled.
void PlannerWindow::show_filter(bool on) {
    fra_filter->setVisible(on);
    for (int m = 0; m < kPlanMeals; ++m) {
        const auto i = static_cast<std::size_t>(m);
        lst_meal[i]->setVisible(!on);
        cmd_add[i]->setVisible(!on);
        cmd_del[i]->setVisible(!on);
        // The captions are found by the object names given in the constructor, since no member
        // keeps them.
        findChild<QLabel*>(QStringLiteral("lbl_meal_%1").arg(m))->setVisible(!on);
    }
    for (QRadioButton* b : opt_day) b->setEnabled(!on);
    for (QPushButton* b : {cmd_preview, cmd_display, cmd_view, cmd_load, cmd_save, cmd_print, cmd_shop, cmd_ok})
        b->setEnabled(!on);
    lst_cat->setEnabled(Option1[ByCategory]->isChecked());
    if (!on) {
        for (int m = 0; m < kPlanMeals; ++m) fill_meal(m);
        update_plan_commands();
        Text1->clear();
        Text1->setFocus();
    }
}

// Save, Shop List and Print Plan need at least one entry anywhere in the week; the nutrition
// preview needs one on day_.
void PlannerWindow::update_plan_commands() {
    const bool any = plan_.has_entries();
    cmd_save->setEnabled(any);
    cmd_shop->setEnabled(any);
    cmd_print->setEnabled(any);
    cmd_preview->setEnabled(plan_.day_has_entries(day_));
}

// Asks for a .pln path starting in the cookbook's directory and writes the plan there. Returns
// false when the user cancels or the write throws, which lets done() keep the dialog open. Only a
// successful write clears modified_.
bool PlannerWindow::save() {
    const QString path = files_.save_file(this, QStringLiteral("Save Weekly Meal Plan"), QString::fromLatin1(kPlanFilter),
                                          QStringLiteral("pln"), to_qstring(session_.book().dir()));
    if (path.isEmpty()) return false;
    try {
        save_meal_plan(path.toStdString(), plan_);
    } catch (const std::exception& e) {
        prompter_.inform("Save Weekly Meal Plan", std::string("The meal plan could not be saved: ") + e.what(),
                         Icon::Error);
        return false;
    }
    modified_ = false;
    return true;
}

// Reads a plan file. On a reported error the current plan is kept and the message is shown. A good
// read replaces the shared plan, clears modified_ and shows day 0.
void PlannerWindow::load() {
    const QString path = files_.open_file(this, QStringLiteral("Load Weekly Meal Plan"), QString::fromLatin1(kPlanFilter),
                                          QString(), to_qstring(session_.book().dir()));
    if (path.isEmpty()) return;
    MealPlanRead read = load_meal_plan(path.toStdString());
    if (!read.error.empty()) {
        prompter_.inform("Load Weekly Meal Plan", read.error + "  The meal plan was not changed.", Icon::Warning);
        return;
    }
    plan_ = read.plan;
    modified_ = false;
    update_plan_commands();
    choose_day(0);
}

// Builds a shopping list from the plan inside a ShoppingListWindow.
void PlannerWindow::shop() {
    close_recipe_view_first();
    // Every recipe must be findable, whatever the filter shows.
    Option1[All]->setChecked(true);
    filter(All);
    const std::vector<ListRow> all = recipes_;
    // The builder runs later, inside the list window, so it captures its own copy of the full
    // recipe list; its progress callback returns true on every call.
    ShoppingBuilder builder = [this, all](const std::function<void(const std::string&)>& status) {
        Problems problems;
        return build_plan_shopping_list(
            session_.store(), plan_, all, session_.settings.total_like_measures == 1,
            [&status](int n) {
                status(plan_progress_text(n));
                return true;
            },
            &problems);
    };
    ShoppingListWindow list(session_, prompter_, *shopping_file_chooser(), ShoppingStart::Build, builder, this);
    list.exec();
    Text1->setFocus();
}

// Shows the nutrition preview for the day that was current when it opened. The day and the full
// recipe list are copied into the lambda, which loads the quick-ingredient food file each time the
// window calls it.
void PlannerWindow::preview() {
    close_recipe_view_first();
    Option1[All]->setChecked(true);
    filter(All);
    const std::vector<ListRow> all = recipes_;
    const int day = day_;
    NutritionPreviewWindow w(
        session_.settings,
        [this, all, day] {
            const FoodFile foods = FoodFile::load(session_.program_dir() + kQuickIngredientFile);
            return plan_day_preview(session_.store(), foods, plan_, all, day, session_.settings.user_nutrient_1_name,
                                    session_.settings.user_nutrient_2_name, prompter_);
        },
        this);
    w.exec();
    Text1->setFocus();
}

// Asks for print options and then a printer; backing out of either returns with nothing changed.
// Then it locks the window, resets the filter to All and prints the plan. A failed finish or a
// thrown std::exception is reported, and the lock is released after either outcome.
void PlannerWindow::print_plan() {
    PlanPrintWindow options(session_.settings, prompter_, QDate::currentDate(), this);
    options.exec();
    const std::optional<PlanPrintOptions> chosen = options.options();
    if (!chosen || !printer_chooser()(shared_printer(), this)) {
        Text1->setFocus();
        return;
    }
    close_recipe_view_first();
    lock_for_printing(true);
    // Every recipe must be findable, whatever the filter shows.
    Option1[All]->setChecked(true);
    filter(All);
    const std::vector<ListRow> all = recipes_;
    try {
        const FoodFile foods = FoodFile::load(session_.program_dir() + kQuickIngredientFile);
        QPrinter& printer = shared_printer();
        PrinterSurface surface(printer);
        // The pages go on below the printable area's end.
        const double bottom = printer.pageLayout().paintRect(QPageLayout::Inch).height() * 1440;
        print_meal_plan(surface, session_.store(), foods, plan_, all, *chosen, prompter_, short_date,
                        PlanPrintPage{0, 0, bottom});
        if (!surface.finish())
            prompter_.inform("Printing", "The printer could not print the meal plan.", Icon::Error);
    } catch (const std::exception& e) {
        prompter_.inform("Printing", e.what(), Icon::Error);
    }
    lock_for_printing(false);
}

// While on, disables every command, day and meal control and swaps the recipe list and find box
// for the "Printing in Progress" label. processEvents() lets that state paint before the long
// print starts.
void PlannerWindow::lock_for_printing(bool on) {
    for (QPushButton* b : {cmd_preview, cmd_display, cmd_view, cmd_load, cmd_save, cmd_print, cmd_shop, cmd_ok,
                           cmd_cancel, findChild<QPushButton*>(QStringLiteral("cmd_help"))})
        b->setEnabled(!on);
    for (QRadioButton* b : opt_day) b->setEnabled(!on);
    for (int m = 0; m < kPlanMeals; ++m) {
        const auto i = static_cast<std::size_t>(m);
        lst_meal[i]->setEnabled(!on);
        // On release, Add and Delete are re-enabled from the list counts, since they were all just
        // disabled.
        cmd_add[i]->setEnabled(!on && lst_meal[i]->count() < kPlanSlots && !recipes_.empty());
        cmd_del[i]->setEnabled(!on && lst_meal[i]->count() > 0);
    }
    List1->setVisible(!on);
    Text1->setVisible(!on);
    Label4->setVisible(on);
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
        return;
    }
    QApplication::restoreOverrideCursor();
    // The release loop just enabled every command, so this narrows Save, Shop, Print and preview
    // back to what the plan allows.
    update_plan_commands();
    Text1->setFocus();
}

// Opens or reuses a single RecipeView on the selected recipe. view_ is a QPointer, so a view that
// has been destroyed reads as null and a new one is made.
void PlannerWindow::view_recipe() {
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(recipes_.size())) return;
    // A view waiting for a second recipe takes it from here.
    if (view_ && view_->second_recipe_mode()) {
        view_->show_second_recipe(recipes_[static_cast<std::size_t>(row)].record);
        view_->raise();
        view_->activateWindow();
        return;
    }
    if (!view_) {
        RecipeView::SourceList source;
        // The view reads recipes through these callbacks onto recipes_, so it follows whatever
        // filter is current; count() gives it the bounds that record_at() expects.
        source.count = [this] { return static_cast<int>(recipes_.size()); };
        source.record_at = [this](int index) { return recipes_[static_cast<std::size_t>(index)].record; };
        source.mark_changed = [this](int index) {
            // An edit may have renamed the recipe.
            if (index < 0 || index >= static_cast<int>(recipes_.size())) return;
            ListRow& entry = recipes_[static_cast<std::size_t>(index)];
            entry.text = name40(list_record(session_.book(), entry.record).text);
            List1->item(index)->setText(to_qstring(entry.text));
        };
        // After a recipe is added, the current filter is re-run and the new record's row is
        // returned. If the filter hides the record, at is used, capped at the last row: at 30 with
        // 25 rows gives 24.
        source.recipe_added = [this](int record, int at) {
            filter(filter_);
            for (std::size_t i = 0; i < recipes_.size(); ++i)
                if (recipes_[i].record == record) return static_cast<int>(i);
            return std::min(at, static_cast<int>(recipes_.size()) - 1);
        };
        // A window of its own over the planner, which stays usable beside it.
        view_ = new RecipeView(session_, prompter_, source, this);
        centre_window(view_);
    }
    view_->show_entry(row);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void PlannerWindow::close_recipe_view_first() {
    if (view_) view_->close_recipe_view();
}

// On an accepted close with unsaved edits, asks Yes/No/Cancel. Cancel keeps the dialog open. Yes
// saves, and the dialog stays open if the save fails or is cancelled. No closes without saving.
// Every path that closes also closes the recipe view.
void PlannerWindow::done(int r) {
    if (r == QDialog::Accepted && modified_) {
        const Answer a = prompter_.ask({"Save Modified Plan", "You have modified the meal plan.  Do you want to save it?",
                                        Icon::Question, Buttons::YesNoCancel, 0, true});
        if (a == Answer::Cancel) return;
        if (a == Answer::Yes && !save()) return;
    }
    close_recipe_view_first();
    Dialog::done(r);
}

// Runs the planner modally; exec() returns when it closes, while the plan itself stays in
// program_meal_plan().
void open_meal_planner(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent) {
    PlannerWindow w(session, prompter, *shopping_file_chooser(), main_list, parent);
    w.exec();
}

} // namespace sap
