/*
 * Builds and runs the main recipe window. It has a type-ahead name box over a list view of the
 * current search result (list_, shown through model_), six search-mode buttons, three counters, a
 * name banner, a hint line, menus and a configurable speed bar; every action is kept in actions_
 * under its object name. Menu and bar commands call windows in other modules with the session and
 * prompter, then refresh through after_list_command, select_search_mode or update_commands.
 * update_commands works out each action's state again from the cookbook, the settings and
 * second_wanted_. An application-wide event filter turns keys into commands and updates the hints,
 * and closing runs shut_down once to save and back up.
 */
#include "shell/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMediaPlayer>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/cookbook_windows.hpp"
#include "shell/option_windows.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "shell/small_windows.hpp"
#include "shell/toolbar_store.hpp"
#include "shell/speed_bar_dialog.hpp"
#include "shell/media_backend.hpp"
#include "viewing/custom_guides.hpp"
#include "viewing/guide_window.hpp"
#include "viewing/guides.hpp"
#include "viewing/recipe_view.hpp"
#include "search/search_modes.hpp"
#include "store/deletion.hpp"
#include "entry/recipe_entry.hpp"
#include "entry/unformatted_import.hpp"
#include "exchange/exchange_windows.hpp"
#include "exchange/file_chooser.hpp"
#include "nutrition/quick_windows.hpp"
#include "search/search_windows.hpp"
#include "search/picture_find_window.hpp"
#include "printing/cover_sheet.hpp"
#include "printing/print_paths.hpp"
#include "planner/planner_window.hpp"
#include "shopping/shopping_window.hpp"

namespace sap {

// The hint line's resting text. hint_with appends the cookbook folder or name in brackets after
// it.
const QString MainWindow::kStandardHint = QStringLiteral("F1 Help  F8 Mark/Unmark  Press ENTER to select recipe.");

namespace {
// Index i is passed to select_search_mode as the mode number, and sb_options_[Marked] is read by
// the mode constant, so these three arrays must stay in the order of the mode numbers.
const char* kModeKeys[6] = {"&A", "&C", "&S", "&I", "&W", "&M"};
const char* kModeCaptions[6] = {"All Recipes", "Category", "Sub Category", "Ingredient(s)", "Wildcard Name",
                                "Marked Recipes"};
// With every entry true, each mode's button, indicator and caption is shown. A false entry would
// hide that row's three widgets.
constexpr bool kModeAvailable[6] = {true, true, true, true, true, true};

// Builds a right-aligned counter that starts at "0". The "framed" dynamic property is there for
// style sheet selectors to pick these labels out.
QLabel* counter_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setProperty("framed", true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(56);
    l->setAutoFillBackground(true);
    return l;
}


// Name under which the speed-bar layout is saved to and read back from the program folder.
const QString kSpeedBarStore = QStringLiteral("mainbar");
} // namespace

// Order matters here. build_menus must fill actions_ and build_speed_bar must create toolbar_
// before the speed-bar lines below read them with actions_.at and toolbar_.
MainWindow::MainWindow(Session& session, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), session_(session), prompter_(prompter) {
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("The Saporia 2000"));
    setWindowIcon(program_icon());
    own_files_ = std::make_unique<DialogFileChooser>();
    // Every command passes on files_; own_files_ only keeps the default chooser alive for the
    // window's lifetime.
    files_ = own_files_.get();
    build_controls();
    build_menus();
    build_speed_bar();
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // At 250 ms the timer ticks four times a second. on_timer keeps the Marked mode's enabled
    // state current and flashes the title.
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &MainWindow::on_timer);
    timer_->start();
    // This filter sees events for the whole application, not just this window. eventFilter narrows
    // key handling to this window's own widgets, and the destructor removes the filter again.
    qApp->installEventFilter(this);
    // One inch is 1440 twips, as resizeEvent's inverse conversion shows. At 96 dpi, 6500 x 6195
    // twips is about 433 x 413 pixels.
    setMinimumSize(twips_to_pixels(this, 6500), twips_to_pixels(this, 6195));
    fit_minimum_size(this);
    const Settings& s = session_.settings;
    // A saved size is used only when both sides are positive. Otherwise the 11000 x 8600 twip
    // default applies, about 733 x 573 pixels at 96 dpi.
    if (s.main_width > 0 && s.main_height > 0)
        fit_to_screen(this, QSize(twips_to_pixels(this, s.main_width), twips_to_pixels(this, s.main_height)));
    else
        fit_to_screen(this, QSize(twips_to_pixels(this, 11000), twips_to_pixels(this, 8600)));
    // The test is against 1 exactly. Any other stored value hides the bar, leaves Speed Bar
    // unchecked and disables Configure Speed Bar.
    toolbar_->setVisible(s.speed_bar_visible == 1);
    actions_.at(QStringLiteral("mnu_speed_bar"))->setChecked(s.speed_bar_visible == 1);
    actions_.at(QStringLiteral("mnu_configure_speed_bar"))->setEnabled(s.speed_bar_visible == 1);
    apply_colours(this, s);
    show_hint(kStandardHint);
}

// Removes the application-wide filter installed in the constructor, so that events stop reaching
// this window once it is destroyed.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

// Lays out a two-column grid. Column 0 holds, row by row, the caption line, the name box, the list
// (the only stretching row) and the two buttons. Column 1 spans those four rows with the search
// options and counters. Rows 4 and 5 span both columns with the name banner and the hint line.
void MainWindow::build_controls() {
    const Settings& s = session_.settings;
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* grid = new QGridLayout(central);
    grid->setHorizontalSpacing(twips_to_pixels(this, 225));

    auto* name_caption = new QLabel(QStringLiteral("Enter Recipe Name:"), central);
    name_caption->setObjectName(QStringLiteral("lbl_name_caption"));
    lbl_search_ = new QLabel(central);
    lbl_search_->setObjectName(QStringLiteral("lbl_search"));
    lbl_search_->setToolTip(QStringLiteral("Criteria from the last search."));
    auto* marked_caption = new QLabel(QStringLiteral("Marked (*)  "), central);
    marked_caption->setObjectName(QStringLiteral("lbl_marked_caption"));
    auto* top = new QHBoxLayout();
    top->addWidget(name_caption);
    top->addWidget(lbl_search_, 1);
    top->addWidget(marked_caption);
    grid->addLayout(top, 0, 0);

    txt_rsw_ = new QLineEdit(central);
    txt_rsw_->setObjectName(QStringLiteral("txt_rsw"));
    txt_rsw_->setMaxLength(40);
    // The box is filtered so that arrow, page and Enter keys drive the list, and menu shortcuts
    // act as commands instead of edits. Each text change runs type_ahead.
    txt_rsw_->installEventFilter(this);
    connect(txt_rsw_, &QLineEdit::textChanged, this, &MainWindow::type_ahead);
    grid->addWidget(txt_rsw_, 1, 0);

    rsw_ = new QListView(central);
    rsw_->setObjectName(QStringLiteral("rsw"));
    rsw_->setUniformItemSizes(true);
    rsw_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rsw_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The mark stands in column 42 of every row, so the list needs fixed-width letters.
    rsw_->setFont(recipe_list_font(s));
    // model_ presents list_. Each change to list_.rows is followed by model_->reset or refresh_row
    // so that the view repaints.
    model_ = new RecipeListModel(list_, this);
    rsw_->setModel(model_);
    rsw_->installEventFilter(this);
    // The viewport is filtered as well as the view. Mouse-enter events arrive at the viewport, and
    // those show the cookbook-name hint.
    rsw_->viewport()->installEventFilter(this);
    // A click only enables the two buttons. The selection itself is made by the view.
    connect(rsw_, &QListView::clicked, this, [this] {
        cmd_tag_->setEnabled(true);
        cmd_view_->setEnabled(true);
    });
    connect(rsw_, &QListView::doubleClicked, this, [this] { view_selected(); });
    grid->addWidget(rsw_, 2, 0);

    cmd_view_ = new QPushButton(QStringLiteral("&View Selected Recipe"), central);
    cmd_view_->setObjectName(QStringLiteral("cmd_view"));
    cmd_tag_ = new QPushButton(QStringLiteral("Mar&k/Unmark Recipe"), central);
    cmd_tag_->setObjectName(QStringLiteral("cmd_tag"));
    // Both buttons start disabled. A click, an arrow or page key in the name box, or typing there
    // turns them on.
    cmd_tag_->setEnabled(false);
    cmd_view_->setEnabled(false);
    connect(cmd_view_, &QPushButton::clicked, this, &MainWindow::view_selected);
    connect(cmd_tag_, &QPushButton::clicked, this, &MainWindow::toggle_mark);
    auto* buttons = new QHBoxLayout();
    // Each button takes a little under half the list's width.
    buttons->addWidget(cmd_view_, 47);
    buttons->addStretch(6);
    buttons->addWidget(cmd_tag_, 47);
    grid->addLayout(buttons, 3, 0);

    // The right column: search modes, then the counters.
    auto* right = new QVBoxLayout();
    auto* frame = new QGroupBox(QStringLiteral("Search Options"), central);
    frame->setObjectName(QStringLiteral("fra_search"));
    // The frame is filtered only so that pointing at it shows the cookbook-name hint.
    frame->installEventFilter(this);
    auto* fl = new QGridLayout(frame);
    // Row i of the frame's grid gets the mode's key button, its "*" indicator and its caption.
    // Releasing the mouse on a caption selects the mode just as the button does (see eventFilter).
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kModeKeys[i]), frame);
        b->setObjectName(QStringLiteral("sb_options_%1").arg(i));
        b->setFixedWidth(twips_to_pixels(this, 480));
        connect(b, &QPushButton::clicked, this, [this, i] { select_search_mode(i); });
        auto* ind = new QLabel(frame);
        ind->setObjectName(QStringLiteral("lbl_ind_%1").arg(i));
        ind->setFixedWidth(twips_to_pixels(this, 200));
        ind->setAlignment(Qt::AlignCenter);
        auto* cap = new QLabel(QString::fromLatin1(kModeCaptions[i]), frame);
        cap->setObjectName(QStringLiteral("lbl_options_%1").arg(i));
        cap->installEventFilter(this);
        fl->addWidget(b, i, 0);
        fl->addWidget(ind, i, 1);
        fl->addWidget(cap, i, 2);
        // These three arrays are indexed by mode number. update_commands, on_timer,
        // select_search_mode and eventFilter read them later.
        sb_options_[static_cast<std::size_t>(i)] = b;
        lbl_ind_[static_cast<std::size_t>(i)] = ind;
        sb_captions_[static_cast<std::size_t>(i)] = cap;
        b->setVisible(kModeAvailable[i]);
        ind->setVisible(kModeAvailable[i]);
        cap->setVisible(kModeAvailable[i]);
    }
    right->addWidget(frame);
    auto* counts = new QGridLayout();
    lbl_total_recipes_ = counter_label(central, "lbl_total_recipes");
    matching_recipes_ = counter_label(central, "matching_recipes");
    marked_recipes_ = counter_label(central, "marked_recipes");
    counts->addWidget(new QLabel(QStringLiteral("Total Recipes"), central), 0, 0);
    counts->addWidget(lbl_total_recipes_, 0, 1);
    counts->addWidget(new QLabel(QStringLiteral("Matching Recipes"), central), 1, 0);
    counts->addWidget(matching_recipes_, 1, 1);
    counts->addWidget(new QLabel(QStringLiteral("Marked Recipes"), central), 2, 0);
    counts->addWidget(marked_recipes_, 2, 1);
    right->addSpacing(twips_to_pixels(this, 240));
    right->addLayout(counts);
    right->addStretch(1);
    auto* right_box = new QWidget(central);
    right_box->setLayout(right);
    // The right column is fixed at 3000 twips, about 200 pixels at 96 dpi. With column 0
    // stretched, all extra width goes to the list side.
    right_box->setFixedWidth(twips_to_pixels(this, 3000));
    grid->addWidget(right_box, 0, 1, 4, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    lbl_user_name_ = new QLabel(central);
    lbl_user_name_->setObjectName(QStringLiteral("lbl_user_name"));
    lbl_user_name_->setAlignment(Qt::AlignCenter);
    // An empty user name falls back to kDefaultUserName. on_activated may later replace the text
    // with the cookbook title or a prompt.
    lbl_user_name_->setText(to_qstring(s.user_name.empty() ? std::string(kDefaultUserName) : s.user_name));
    style_banner(lbl_user_name_, s);
    lbl_user_name_->installEventFilter(this);
    grid->addWidget(lbl_user_name_, 4, 0, 1, 2);

    lbl_hint_ = new QLabel(central);
    lbl_hint_->setObjectName(QStringLiteral("lbl_hint"));
    lbl_hint_->setFrameShape(QFrame::Panel);
    lbl_hint_->setFrameShadow(QFrame::Sunken);
    grid->addWidget(lbl_hint_, 5, 0, 1, 2);

    // These widgets are filtered for their Enter events, which put the cookbook name into the hint
    // line.
    for (QWidget* w : {static_cast<QWidget*>(central), static_cast<QWidget*>(cmd_view_), static_cast<QWidget*>(cmd_tag_)})
        w->installEventFilter(this);
    setCentralWidget(central);
}

// Returns null for an unknown name. Most callers, update_commands among them, use the result
// directly, so each name they pass must have been registered by build_menus or build_speed_bar.
QAction* MainWindow::action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// The add helper creates each action and sets a shortcut only when one is given. It files the
// action in actions_ under its object name, which is how update_commands, the speed bar and
// is_menu_key find it later.
void MainWindow::build_menus() {
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                      const std::function<void()>& run) {
        auto* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, run);
        actions_[a->objectName()] = a;
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_file"));
    // Any open recipe view is closed first. show_cookbook runs only when the window reports that
    // another cookbook is now open, but the command states are refreshed either way.
    add(file, "mnu_open_cookbook", QStringLiteral("&Open Cookbook"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
        close_recipe_view_first();
        if (open_cookbook_window(session_, prompter_, this)) show_cookbook();
        update_commands();
    });
    add(file, "mnu_import", QStringLiteral("&Import Recipe File"), QKeySequence(Qt::CTRL | Qt::Key_I),
        [this] { import_recipes(false); });
    add(file, "mnu_export", QStringLiteral("&Export Recipe File"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        // Export, like the shopping list below, does nothing on an empty list rather than opening
        // its window.
        if (list_.rows.empty()) return;
        export_recipes_window(session_, prompter_, *files_, list_, this);
    });
    // Passing true makes the shared import path run as a restore from backup. update_commands
    // offers this item only while no recipes are present.
    add(file, "mnu_restore", QStringLiteral("&Restore Recipes From Backup"), {}, [this] { import_recipes(true); });
    add(file, "mnu_import_unformatted", QStringLiteral("Import &Unformatted File"), {}, [this] {
        if (!session_.has_book()) return;
        unformatted_import_window(session_, prompter_, *files_, this);
        // After an unformatted import, whatever search was active is replaced by all recipes, so
        // the new recipes can appear.
        select_search_mode(All);
        update_commands();
    });
    QMenu* print = file->addMenu(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("mnu_print"));
    add(print, "mnu_print_selected", QStringLiteral("Selected &Recipe"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { print_selected_recipe(session_, prompter_, selected_record(), true, this); });
    add(print, "mnu_print_multiple", QStringLiteral("&Multiple Recipes"), {},
        [this] { print_multiple_from_main(session_, prompter_, list_, this); });
    add(print, "mnu_print_list", QStringLiteral("Recipe &List"), QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { open_recipe_list(session_, prompter_, list_, this); });
    add(print, "mnu_print_cookbook", QStringLiteral("&Cookbook"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        print_cookbook_from_main(session_, prompter_, *files_, list_, this);
        // Passing false means the list is not rebuilt; only the counters and the command states
        // are refreshed.
        after_list_command(false);
    });
    add(print, "mnu_print_shopping", QStringLiteral("&Shopping List"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (list_.rows.empty()) return;
        open_shopping_list(session_, prompter_, list_, this);
    });
    file->addSeparator();
    add(file, "mnu_exit", QStringLiteral("E&xit"), {}, [this] { request_exit(); });

    QMenu* recipe = menuBar()->addMenu(QStringLiteral("&Recipe"));
    recipe->setObjectName(QStringLiteral("mnu_recipe"));
    add(recipe, "mnu_add_recipe", QStringLiteral("&Add Recipe"), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        [this] { start_new_recipe(); });
    QMenu* del = recipe->addMenu(QStringLiteral("&Delete"));
    del->setObjectName(QStringLiteral("mnu_delete"));
    add(del, "mnu_delete_selected", QStringLiteral("&Selected Recipe"), QKeySequence(Qt::Key_Delete),
        [this] { delete_selected_recipe(); });
    add(del, "mnu_delete_multiple", QStringLiteral("&Multiple Recipes"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        [this] {
            if (list_.rows.empty()) return;
            delete_multiple_window(session_, prompter_, list_, this);
            // Whatever was chosen, the list starts again from all recipes.
            session_.book().collect_active_categories();
            select_search_mode(All);
            update_commands();
        });
    add(del, "mnu_undelete", QStringLiteral("&Undelete Recipe"), QKeySequence(Qt::CTRL | Qt::Key_U),
        [this] { after_list_command(undelete_window(session_, prompter_, list_, this)); });
    add(del, "mnu_remove_deleted", QStringLiteral("&Remove Deleted Recipes"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        close_recipe_view_first();
        // Compaction runs only after any recipe view has been closed, because the recipe numbers
        // change under it.
        after_list_command(compaction_window(session_, prompter_, list_, this));
        txt_rsw_->setFocus();
    });
    add(recipe, "mnu_protection", QStringLiteral("&Protection"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { open_protection(); });
    add(recipe, "mnu_mark_all", QStringLiteral("&Mark All Displayed"), QKeySequence(Qt::CTRL | Qt::Key_A),
        [this] { mark_all_listed(false); });
    add(recipe, "mnu_unmark_all", QStringLiteral("&Unmark All Displayed"), QKeySequence(Qt::CTRL | Qt::Key_B),
        [this] { mark_all_listed(true); });
    add(recipe, "mnu_find_duplicates", QStringLiteral("&Find Duplicates"), QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] {
            after_list_command(find_duplicates_window(session_, prompter_, list_, this));
            // Its window is gone by the time its message closes: take the focus back.
            activateWindow();
            txt_rsw_->setFocus();
        });
    add(recipe, "mnu_find_pictures", QStringLiteral("Find &Recipe Pictures/Attributes"), {},
        [this] { after_list_command(picture_find_window(session_, prompter_, list_, this)); });

    {
        // Meal Planner is an action placed straight on the menu bar, with no menu of its own. It
        // needs an open book holding at least one recipe, and it is filed in actions_ by hand so
        // that update_commands can enable it.
        QAction* planner = menuBar()->addAction(QStringLiteral("Meal &Planner"));
        planner->setObjectName(QStringLiteral("mnu_planner"));
        connect(planner, &QAction::triggered, this, [this] {
            if (!session_.has_book() || session_.book().total_recipes == 0) return;
            open_meal_planner(session_, prompter_, list_, this);
        });
        actions_[planner->objectName()] = planner;
    }

    QMenu* guides = menuBar()->addMenu(QStringLiteral("&Cooking Guides"));
    guides->setObjectName(QStringLiteral("mnu_cooking_guides"));
    // Adds one action per built-in guide, named mnu_guide_0, mnu_guide_1 and so on. The index is
    // captured by value and passed on as the guide number.
    for (std::size_t i = 0; i < kBuiltinGuides.size(); ++i) {
        const std::string name = "mnu_guide_" + std::to_string(i);
        add(guides, name.c_str(), QString::fromLatin1(kBuiltinGuides[i].main_menu), {}, [this, i] {
            // A busy cursor stays up while the guide is built and shown, and it is restored once
            // show_cooking_guide returns.
            QApplication::setOverrideCursor(Qt::BusyCursor);
            show_cooking_guide(session_, prompter_, static_cast<int>(i), this);
            QApplication::restoreOverrideCursor();
        });
    }
    guides->addSeparator();
    add(guides, "mnu_view_custom_guides", QStringLiteral("&View Custom Cooking Guides"), {},
        [this] { open_custom_guides(session_, prompter_, this); });
    add(guides, "mnu_manage_custom_guides", QStringLiteral("&Add/Delete Custom Cooking Guides"), {},
        [this] { manage_custom_guides(session_, prompter_, *files_, this); });

    QMenu* util = menuBar()->addMenu(QStringLiteral("&Utilities"));
    util->setObjectName(QStringLiteral("mnu_utilities"));
    add(util, "mnu_category_maintenance", QStringLiteral("Category &Maintenance"), QKeySequence(Qt::CTRL | Qt::Key_M),
        [this] { category_maintenance_window(session_, prompter_, this); });
    add(util, "mnu_nutrition_maintenance", QStringLiteral("&Nutrition Maintenance"), QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { open_nutrition_maintenance(); });
    add(util, "mnu_global_category", QStringLiteral("&Global Category Replacement"), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { after_list_command(global_category_window(session_, prompter_, list_, this)); });
    add(util, "mnu_colors", QStringLiteral("&Colors"), {}, [this] { colours_window(session_, prompter_, this); });
    add(util, "mnu_options", QStringLiteral("&Options"), {}, [this] {
        options_window(session_, prompter_, *files_, this);
        update_commands(); // the opening sound may have changed
    });
    add(util, "mnu_fonts", QStringLiteral("&Fonts"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { fonts_window(session_, this); });
    util->addSeparator();
    // This is the only checkable action. The constructor and toggle_speed_bar keep its check in
    // step with the bar's visibility.
    QAction* bar = add(util, "mnu_speed_bar", QStringLiteral("&Speed Bar"), {}, [this] { toggle_speed_bar(); });
    bar->setCheckable(true);
    add(util, "mnu_configure_speed_bar", QStringLiteral("Configure Speed Bar"), {}, [this] { configure_speed_bar(); });
    // Runs the same maintenance window as Nutrition Maintenance. update_commands enables this item
    // only when there is no food file, and the maintenance item only when there is one.
    add(util, "mnu_quicking_import", QStringLiteral("Quicking File Import"), {}, [this] { open_nutrition_maintenance(); });
    add(util, "mnu_stop_sound", QStringLiteral("&Stop Opening Sound Now!"), {}, [this] { stop_opening_sound(); });
    // If the agreement is refused in the status window, the main window closes, and closing runs
    // shut_down.
    add(util, "mnu_status", QStringLiteral("Status"), {}, [this] {
        StatusWindow status(session_, this);
        status.exec();
        if (status.agreement_refused()) close();
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_help"));
    // The help window is opened at the contents topic, then switched to its contents page, or to
    // its search page in the next item.
    add(help, "mnu_help_contents", QStringLiteral("&Contents"), {}, [] {
        open_help(help_topic::contents);
        help_window()->show_contents();
    });
    add(help, "mnu_help_search", QStringLiteral("&Search for help by topic"), {}, [] {
        open_help(help_topic::contents);
        help_window()->show_search();
    });
    add(help, "mnu_help_help", QStringLiteral("&How to use Help"), {}, [] { open_help(help_topic::how_to_use_help); });
    add(help, "mnu_about", QStringLiteral("&About"), {}, [this] {
        AboutDialog about(session_.settings, session_.program_dir(), prompter_, this);
        about.exec();
    });
}

// Each bar button becomes its own action in actions_, keyed tb_... (and tm_imp for import). Most
// buttons just trigger the menu action for the same command, so a button and its menu item run the
// same code.
void MainWindow::build_speed_bar() {
    toolbar_ = new QToolBar(QStringLiteral("Speed Bar"), this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    struct Button {
        const char* key;
        const char* text;
        const char* tip;
        std::function<void()> run;
    };
    // The menu action is looked up by name when the button is pressed, not when the bar is built.
    auto trigger = [this](const char* name) { return [this, name] { action(QString::fromLatin1(name))->trigger(); }; };
    const std::vector<Button> buttons = {
        {"tb_open", "Open", "Open a Cookbook", trigger("mnu_open_cookbook")},
        {"tm_imp", "Import", "Import Recipe File",
         [this] {
             // The list is hidden while the import window runs and shown again afterwards.
             rsw_->hide();
             import_recipes(false);
             rsw_->show();
         }},
        {"tb_exp", "Export", "Export Recipes", trigger("mnu_export")},
        {"tb_print", "Print", "Print Recipes",
         [this] { open_print_choice(session_, prompter_, list_, selected_record(), this); }},
        {"tb_shop", "Shopping", "Shopping List", trigger("mnu_print_shopping")},
        {"tb_cook", "Cookbook", "Print Cookbook", trigger("mnu_print_cookbook")},
        {"tb_add", "Add", "Add New Recipe", trigger("mnu_add_recipe")},
        {"tb_del", "Delete", "Delete Recipe",
         [this] {
             delete_selected_recipe();
         }},
        {"tb_delm", "Delete Many", "Delete Multiple Recipes", trigger("mnu_delete_multiple")},
        {"tb_prot", "Protect", "Recipe Protection", [this] { open_protection(); }},
        {"tb_markall", "Mark All", "Mark Displayed Recipes",
         [this] {
             mark_all_listed(false);
             txt_rsw_->setFocus();
         }},
        {"tb_unmark", "Unmark", "Unmark Recipes",
         [this] {
             mark_all_listed(true);
             txt_rsw_->setFocus();
         }},
        {"tb_fd", "Duplicates", "Find Duplicate Recipes", trigger("mnu_find_duplicates")},
        {"tb_fp", "Pictures", "Find Picture Recipes", trigger("mnu_find_pictures")},
        {"tb_cat", "Categories", "Category Maintenance", trigger("mnu_category_maintenance")},
        {"tb_nutr", "Nutrition", "Nutrition Maintenance", trigger("mnu_nutrition_maintenance")},
        {"tb_gc", "Replace Cat.", "Global Category Maintenance", trigger("mnu_global_category")},
        {"tb_color", "Colors", "Set Program Colors", trigger("mnu_colors")},
        {"tb_opt", "Options", "Set Program Options", trigger("mnu_options")},
        {"tb_font", "Fonts", "Set Program Fonts", trigger("mnu_fonts")},
        {"tb_undel", "Undelete", "Undelete Recipes", trigger("mnu_undelete")},
        {"tb_recov", "Remove Deleted", "Remove Deleted Recipes", trigger("mnu_remove_deleted")},
    };
    for (const auto& b : buttons) {
        auto* a = new QAction(QString::fromLatin1(b.text), this);
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        // The customise dialog shows each button by its description, which is its tool tip.
        a->setStatusTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, b.run);
        actions_[a->objectName()] = a;
        // speed_bar_keys_ holds every bar action in this fixed order. It is also the set of names
        // that a saved or configured layout may use.
        speed_bar_keys_ << a->objectName();
    }
    // The first layout is the full list with no separators. A saved layout, if any, replaces it on
    // the first activation.
    apply_speed_bar_layout(speed_bar_keys_);
}

// Rebuilds the bar from a key list in which "|" stands for a separator. Keys that are not bar
// actions are skipped. For example, {"tb_open", "|", "tb_exp", "mnu_exit"} gives Open, a separator
// and Export, and mnu_exit is dropped.
void MainWindow::apply_speed_bar_layout(const QStringList& keys) {
    toolbar_->clear();
    for (const QString& k : keys) {
        if (k == QLatin1String("|")) {
            toolbar_->addSeparator();
            continue;
        }
        QAction* a = action(k);
        if (!a || !speed_bar_keys_.contains(k)) continue;
        toolbar_->addAction(a);
        // The tool button created for the action is named after its key.
        if (QWidget* w = toolbar_->widgetForAction(a)) w->setObjectName(k);
    }
}

// Both Nutrition Maintenance and Quicking File Import run this.
void MainWindow::open_nutrition_maintenance() {
    quick_maintenance_window(session_, prompter_, *files_, this);
    // An import that was never saved leaves the program without a food file.
    session_.check_quicking_file();
    update_commands();
}

// The dialog starts from the bar as it stands, with separators written as "|", and offers every
// bar action by its tool tip. On OK the layout is applied, saved under kSpeedBarStore and the
// commands refreshed. Cancel changes nothing.
void MainWindow::configure_speed_bar() {
    QStringList current;
    for (QAction* a : toolbar_->actions()) current << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    std::vector<SpeedBarDialog::Entry> all;
    for (const QString& k : speed_bar_keys_) all.push_back({k, action(k)->toolTip()});
    SpeedBarDialog dlg(session_.settings, all, current, this);
    if (dlg.exec() != QDialog::Accepted) return;
    apply_speed_bar_layout(dlg.layout_keys());
    save_toolbar_layout(session_.program_dir(), kSpeedBarStore, dlg.layout_keys());
    update_commands();
}

// Flips the stored value between 1 and 0. Any other stored value counts as hidden, becomes 1 and
// shows the bar.
void MainWindow::toggle_speed_bar() {
    Settings& s = session_.settings;
    s.speed_bar_visible = s.speed_bar_visible == 1 ? 0 : 1;
    const bool shown = s.speed_bar_visible == 1;
    toolbar_->setVisible(shown);
    action(QStringLiteral("mnu_speed_bar"))->setChecked(shown);
    action(QStringLiteral("mnu_configure_speed_bar"))->setEnabled(shown);
}

// Shows the total, lists all recipes and refreshes the commands, then reports the load problems.
// At most twelve problems are listed; with 15 of them, the message gives the first 12 followed by
// "... and 3 more."
void MainWindow::show_cookbook() {
    lbl_total_recipes_->setText(QString::number(session_.book().total_recipes));
    select_search_mode(All);
    update_commands();
    if (!session_.load_problems.empty()) {
        std::string text = "Some of the cookbook's files are damaged. What could be read was loaded:\r\n";
        std::size_t shown = 0;
        for (const auto& p : session_.load_problems) {
            if (++shown > 12) {
                text += "\r\n... and " + std::to_string(session_.load_problems.size() - 12) + " more.";
                break;
            }
            text += "\r\n" + p;
        }
        prompter_.inform("Damaged Cookbook", text, Icon::Warning);
    }
}

// Matching counts the rows the model shows now. The other two counters come from the cookbook's
// own totals.
void MainWindow::set_counters() {
    const Cookbook& book = session_.book();
    lbl_total_recipes_->setText(QString::number(book.total_recipes));
    matching_recipes_->setText(QString::number(model_->rowCount()));
    marked_recipes_->setText(QString::number(book.marked_count));
}

// Out-of-range rows are ignored, which covers every row of an empty list. Otherwise the row
// becomes both current and the only selected row, and view_selected and selected_record need both.
void MainWindow::select_row(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    QModelIndex i = model_->index(row);
    rsw_->setCurrentIndex(i);
    rsw_->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
}

// Does nothing without a cookbook. Category to Wildcard open a chooser that fills list_ itself and
// reports whether the list changed. All and Marked fill list_ here, with the list hidden under a
// wait cursor. If list_marked returns false, the cursor and the list are restored and the call
// falls back to All.
void MainWindow::select_search_mode(int mode) {
    if (!session_.has_book()) return;
    Cookbook& book = session_.book();
    current_search_mode_ = mode;
    // The "*" moves to the chosen mode at once, before any chooser opens.
    for (int i = 0; i < 6; ++i) lbl_ind_[static_cast<std::size_t>(i)]->setText(i == mode ? QStringLiteral("*") : QString());
    if (mode >= Category && mode <= Wildcard) {
        bool changed = false;
        switch (mode) {
        case Category: changed = category_search_window(session_, prompter_, list_, this); break;
        case SubCategory: changed = subcategory_search_window(session_, prompter_, list_, this); break;
        case Ingredient: changed = ingredient_search_window(session_, prompter_, list_, this); break;
        default: changed = wildcard_search_window(session_, prompter_, list_, this); break;
        }
        // The marker follows what the list really shows: a cancelled chooser
        // leaves the previous search, a fruitless one falls back to all recipes.
        current_search_mode_ = static_cast<int>(list_.mode);
        for (int i = 0; i < 6; ++i)
            lbl_ind_[static_cast<std::size_t>(i)]->setText(i == current_search_mode_ ? QStringLiteral("*") : QString());
        // An unchanged list is left as it is, keeping its selection and the name box text.
        if (changed) show_list();
        return;
    }
    rsw_->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mode == Marked) {
        if (!list_marked(book, list_, prompter_)) {
            QApplication::restoreOverrideCursor();
            rsw_->show();
            select_search_mode(All);
            return;
        }
        txt_rsw_->setFocus();
    } else {
        list_all(book, list_);
    }
    QApplication::restoreOverrideCursor();
    show_list();
}

// Repaints the whole list from list_ and selects its first row if there is one. The name box is
// cleared with its signals blocked: otherwise type_ahead would run and enable View again.
void MainWindow::show_list() {
    model_->reset();
    rsw_->show();
    lbl_search_->setText(to_qstring(list_.lbl_search));
    set_counters();
    {
        QSignalBlocker block(txt_rsw_);
        txt_rsw_->clear();
    }
    cmd_view_->setEnabled(false);
    if (model_->rowCount() > 0) select_row(0);
    // The row width depends on the font and the viewport, so it is set again after each refill.
    apply_rsw_hscroll();
}

// Recomputes the state of every command from scratch, so it can be called after any change. Here
// "any" means a cookbook is open and holds at least one recipe.
void MainWindow::update_commands() {
    const Settings& s = session_.settings;
    const Cookbook* book = session_.has_book() ? &session_.book() : nullptr;
    const bool any = book && book->total_recipes > 0;
    // Stop Opening Sound is shown only when an opening sound is set.
    action(QStringLiteral("mnu_stop_sound"))->setVisible(!s.opening_sound.empty());
    // Import and Add stay enabled even with an empty book, so a new cookbook can be filled. The
    // second_wanted_ block below can still turn them off.
    for (const char* name : {"mnu_import", "mnu_add_recipe", "tm_imp", "tb_add"})
        action(QString::fromLatin1(name))->setEnabled(true);
    for (const char* name : {"mnu_mark_all", "mnu_unmark_all", "tb_markall", "tb_unmark"})
        action(QString::fromLatin1(name))->setEnabled(any);
    for (const char* name : {"mnu_export", "mnu_find_duplicates", "mnu_global_category", "mnu_find_pictures", "tb_exp",
                             "tb_fd", "tb_fp", "tb_gc"})
        action(QString::fromLatin1(name))->setEnabled(any);
    for (const char* name : {"mnu_print_selected", "mnu_print_multiple", "mnu_print_list", "mnu_print_shopping",
                             "mnu_print_cookbook", "tb_print", "tb_shop", "tb_cook", "mnu_planner"})
        action(QString::fromLatin1(name))->setEnabled(any);
    if (QMenu* print = menuBar()->findChild<QMenu*>(QStringLiteral("mnu_print"))) print->setEnabled(any);
    // Restore from backup is offered only while no book is open or the open book has no recipes.
    action(QStringLiteral("mnu_restore"))->setEnabled(!any);
    // Deleting is refused while recipe protection is on.
    const bool may_delete = any && s.protection_on != 1;
    for (const char* name : {"mnu_delete_selected", "mnu_delete_multiple", "tb_del", "tb_delm"})
        action(QString::fromLatin1(name))->setEnabled(may_delete);
    // Undelete needs at least one deleted recipe. Remove Deleted also needs protection off. Their
    // two bar buttons are hidden, rather than disabled, when unavailable.
    const bool deleted = book && book->deleted_count > 0;
    action(QStringLiteral("mnu_undelete"))->setEnabled(deleted);
    action(QStringLiteral("tb_undel"))->setVisible(deleted);
    action(QStringLiteral("mnu_remove_deleted"))->setEnabled(deleted && s.protection_on != 1);
    action(QStringLiteral("tb_recov"))->setVisible(deleted && s.protection_on != 1);
    // Without a food file only its import is offered.
    const bool foods = !session_.no_quicking_file;
    for (const char* name : {"mnu_nutrition_maintenance", "tb_nutr"}) action(QString::fromLatin1(name))->setEnabled(foods);
    action(QStringLiteral("mnu_quicking_import"))->setEnabled(!foods);
    for (int i = 0; i < 6; ++i) {
        sb_options_[static_cast<std::size_t>(i)]->setEnabled(any);
        sb_captions_[static_cast<std::size_t>(i)]->setEnabled(any);
    }
    // While the recipe view waits for a second recipe, the one working copy
    // belongs to it: nothing here may read another recipe into it or change
    // the recipes under it.
    if (second_wanted_)
        for (const char* name : {"mnu_import", "mnu_export", "mnu_restore", "mnu_add_recipe", "mnu_delete_selected",
                                 "mnu_delete_multiple", "mnu_undelete", "mnu_remove_deleted", "mnu_global_category",
                                 "mnu_find_duplicates", "tm_imp", "tb_exp", "tb_add", "tb_del", "tb_delm", "tb_fd",
                                 "tb_gc", "tb_undel", "tb_recov"})
            if (QAction* a = action(QString::fromLatin1(name))) a->setEnabled(false);
    // Runs the timer step at once, so the Marked button matches the new state without waiting up
    // to 250 ms.
    on_timer();
}

// Marked mode can be chosen only while at least one recipe is marked. While second_wanted_ is set,
// each tick swaps the title between the prompt and a blank, so each state lasts 250 ms.
void MainWindow::on_timer() {
    const bool marked = session_.has_book() && session_.book().marked_count != 0;
    sb_options_[Marked]->setEnabled(marked);
    sb_captions_[Marked]->setEnabled(marked);
    if (second_wanted_) {
        caption_flash_ = !caption_flash_;
        setWindowTitle(caption_flash_ ? QStringLiteral("SELECT SECOND RECIPE") : QStringLiteral(" "));
    }
}

// A current row that is not selected counts as no selection and gets a message with a beep. When
// the view is waiting for a second recipe, the chosen record is handed to it, the flashing title
// ends, and no new view is opened.
void MainWindow::view_selected() {
    QModelIndex i = rsw_->currentIndex();
    if (!i.isValid() || !rsw_->selectionModel()->isSelected(i)) {
        Message m{"INFORMATION", "You must Select a Recipe Before You Can View it.", Icon::Information, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        return;
    }
    if (view_ && view_->second_recipe_mode()) {
        view_->show_second_recipe(model_->record_at(i.row()));
        second_wanted_ = false;
        update_commands();
        setWindowTitle(QStringLiteral("The Saporia 2000"));
        return;
    }
    open_recipe_view(i.row());
}

RecipeView* MainWindow::recipe_view() const { return view_.data(); }

// Returns 0 when no row is selected; otherwise the model gives the record number behind the
// selected row.
int MainWindow::selected_record() const {
    QModelIndex i = rsw_->currentIndex();
    if (!i.isValid() || !rsw_->selectionModel()->isSelected(i)) return 0;
    return model_->record_at(i.row());
}

// The view is created once and then reused. Its SourceList callbacks reach the list through model_
// and list_ when they are called, so an open view sees later searches.
void MainWindow::open_recipe_view(int row) {
    if (!view_) {
        RecipeView::SourceList source;
        source.count = [this] { return model_->rowCount(); };
        source.record_at = [this](int index) { return model_->record_at(index); };
        // The view calls this after it changes a recipe. The row's text is rebuilt from its record
        // and the marked counter is updated. An index outside the list only updates the counter.
        source.mark_changed = [this](int index) {
            if (index >= 0 && index < model_->rowCount()) {
                // The name may have changed too (an edit); the row is rebuilt from its record.
                ListRow& entry = list_.rows[static_cast<std::size_t>(index)];
                entry.text = list_record(session_.book(), entry.record).text;
                model_->refresh_row(index);
            }
            marked_recipes_->setText(QString::number(session_.book().marked_count));
        };
        // After a new recipe the list goes back to all recipes. The return value is the new
        // record's row if it is listed, or else the requested position capped at the last row: at
        // 57 in a 50-row list gives 49, and an empty list gives -1.
        source.recipe_added = [this](int record, int at) {
            select_search_mode(All);
            update_commands();
            const int found = model_->row_of_record(record);
            return found >= 0 ? found : std::min(at, model_->rowCount() - 1);
        };
        view_ = new RecipeView(session_, prompter_, source);
        // When the view asks for a second recipe, the main window comes to the front and
        // update_commands disables the commands that could disturb the view's working copy. When
        // the request ends, the normal title returns.
        connect(view_, &RecipeView::second_recipe_requested, this, [this](bool on) {
            second_wanted_ = on;
            update_commands();
            if (on) {
                activateWindow();
                raise();
            } else {
                setWindowTitle(QStringLiteral("The Saporia 2000"));
            }
        });
        // Closing the view clears any pending second-recipe request, restores the title and
        // updates the marked counter, since marks may have changed in the view.
        connect(view_, &RecipeView::closed, this, [this] {
            second_wanted_ = false;
            update_commands();
            setWindowTitle(QStringLiteral("The Saporia 2000"));
            if (session_.has_book()) marked_recipes_->setText(QString::number(session_.book().marked_count));
        });
        // The view is centred only when it is created; a reused view keeps its place.
        centre_window(view_);
    }
    view_->show_entry(row);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

// Index 41, the 42nd column, holds "*" for a marked record and a blank otherwise. Shorter rows are
// padded with spaces first: a 30-character row becomes 42 characters, with the mark last.
void MainWindow::set_mark_in_row(std::size_t row) {
    ListRow& r = list_.rows.at(row);
    if (r.text.size() < 42) r.text.resize(42, ' ');
    r.text[41] = session_.book().record(r.record).marked == 1 ? '*' : ' ';
    model_->refresh_row(static_cast<int>(row));
}

// With no selected row, this only disables the Mark button.
void MainWindow::toggle_mark() {
    QModelIndex i = rsw_->currentIndex();
    if (!i.isValid() || !rsw_->selectionModel()->isSelected(i)) {
        cmd_tag_->setEnabled(false);
        return;
    }
    const int row = i.row();
    const ListRow& r = list_.rows.at(static_cast<std::size_t>(row));
    // The row's own mark column decides, as the user sees it.
    const bool marked = r.text.size() > 41 && r.text[41] != ' ';
    session_.set_marked(r.record, !marked);
    set_mark_in_row(static_cast<std::size_t>(row));
    marked_recipes_->setText(QString::number(session_.book().marked_count));
    // With advance_on_mark set, the selection steps to the next row, except on the last row.
    if (session_.settings.advance_on_mark != 0 && row + 1 < model_->rowCount()) select_row(row + 1);
    txt_rsw_->setFocus();
}

// The list is rebuilt only when the command changed it. The counters and the command states are
// refreshed every time.
void MainWindow::after_list_command(bool changed) {
    if (changed) show_list();
    set_counters();
    update_commands();
}

void MainWindow::close_recipe_view_first() {
    // Compaction renumbers the recipes: a view still open would hold the old numbers.
    if (view_) view_->close();
}

// Does nothing without an open book. The store's working recipe is cleared and replace_mode reset
// before the add window opens, and afterwards the list shows all recipes, so the new recipe can
// appear.
void MainWindow::start_new_recipe() {
    if (!session_.has_book()) return;
    RecipeStore& store = session_.store();
    store.replace_mode = 0;
    store.current.clear();
    add_recipe_window(session_, prompter_, this);
    select_search_mode(All);
    update_commands();
}

// restore is true for the Restore item. Either way bulk_mode is reset and the active categories
// are collected again after the window closes, then the list shows all recipes.
void MainWindow::import_recipes(bool restore) {
    if (!session_.has_book()) return;
    import_recipes_window(session_, prompter_, *files_, restore, this);
    session_.store().bulk_mode = 0;
    session_.book().collect_active_categories();
    select_search_mode(All);
    update_commands();
}

// Refused without a book, on an empty list or while protection is on, matching what
// update_commands enables. delete_selected asks for confirmation when that setting is 1 and
// returns which row, if any, to select next. The whole list is then repainted.
void MainWindow::delete_selected_recipe() {
    if (!session_.has_book() || list_.rows.empty() || session_.settings.protection_on == 1) return;
    QModelIndex i = rsw_->currentIndex();
    if (!i.isValid()) return;
    DeleteOutcome out = delete_selected(session_.book(), list_, static_cast<std::size_t>(i.row()),
                                        session_.settings.delete_confirmation == 1, prompter_);
    if (!out.deleted) return;
    model_->reset();
    if (out.select) select_row(static_cast<int>(*out.select));
    set_counters();
    update_commands();
    txt_rsw_->setFocus();
}

// Marks or unmarks every listed recipe. Outside All mode only the mark columns are redrawn,
// keeping the current rows. In All mode the list is rebuilt through select_search_mode(All).
void MainWindow::mark_all_listed(bool unmark) {
    if (!session_.has_book()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const ListRow& r : list_.rows) session_.set_marked(r.record, !unmark);
    if (current_search_mode_ != All) {
        rsw_->hide();
        for (std::size_t row = 0; row < list_.rows.size(); ++row) set_mark_in_row(row);
        rsw_->show();
    } else {
        select_search_mode(All);
    }
    QApplication::restoreOverrideCursor();
    matching_recipes_->setText(QString::number(model_->rowCount()));
    marked_recipes_->setText(QString::number(session_.book().marked_count));
}

// Upper-cases the typed text and selects the row find_prefix returns for it. A match below row 4
// is scrolled to have four rows above it: a match on row 20 puts row 16 at the top.
void MainWindow::type_ahead(const QString& text) {
    cmd_view_->setEnabled(true);
    int row = model_->find_prefix(from_qstring(text.toUpper()));
    if (row < 0) return;
    select_row(row);
    if (row > 4)
        rsw_->scrollTo(model_->index(row - 4), QAbstractItemView::PositionAtTop);
    else
        rsw_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
}

// Arrow and page keys move through the list and wrap around. With 25 rows, Down on row 24 goes to
// row 0, Page Down from row 18 goes to row 0, and Page Up from row 3 goes to row 24. With no
// current row, Down starts at row 0. Every handled key returns true, even on an empty list.
bool MainWindow::txt_rsw_key(QKeyEvent* k) {
    const int n = model_->rowCount();
    const int cur = rsw_->currentIndex().isValid() ? rsw_->currentIndex().row() : -1;
    int next;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: view_selected(); return true;
    case Qt::Key_Down: next = cur + 1 >= n ? 0 : cur + 1; break;
    case Qt::Key_Up: next = cur - 1 < 0 ? n - 1 : cur - 1; break;
    case Qt::Key_PageDown: next = cur + 10 >= n ? 0 : cur + 10; break;
    case Qt::Key_PageUp: next = cur - 10 < 0 ? n - 1 : cur - 10; break;
    default: return false;
    }
    if (n > 0) {
        select_row(next);
        rsw_->scrollTo(model_->index(next));
        cmd_view_->setEnabled(true);
        cmd_tag_->setEnabled(true);
    }
    return true;
}

// The whole key and its modifiers are compared with each action's shortcut, whether or not that
// action is enabled.
bool MainWindow::is_menu_key(const QKeyEvent* k) const {
    const QKeySequence pressed(k->keyCombination());
    for (const auto& [name, a] : actions_)
        if (!a->shortcut().isEmpty() && a->shortcut() == pressed) return true;
    return false;
}

// For example, the text "Soups" gives the standard hint followed by five spaces and "(Soups)".
QString MainWindow::hint_with(const std::string& text) const {
    return kStandardHint + QStringLiteral("     (") + to_qstring(text) + QStringLiteral(")");
}

void MainWindow::show_hint(const QString& text) { lbl_hint_->setText(text); }

// This filter sees every event in the application. The first block acts only when this window is
// active and the widget belongs to it, so dialogs and the recipe view keep their own keys. F8 acts
// on release and ignores auto-repeat, so holding it down toggles the mark once.
bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    const auto type = e->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && QApplication::activeWindow() == this &&
        o->isWidgetType() && static_cast<QWidget*>(o)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (type == QEvent::KeyRelease && k->key() == Qt::Key_F8 && !k->isAutoRepeat()) {
            toggle_mark();
            return true;
        }
        if (type == QEvent::KeyPress && k->key() == Qt::Key_Escape) {
            request_exit();
            return true;
        }
        if (type == QEvent::KeyPress && k->key() == Qt::Key_F1) {
            open_help(help_topic::main_window);
            return true;
        }
    }
    // The menus' keys are commands here, not editing keys: the name box and
    // the list give them up (Shift+Del, Ctrl+U, Ctrl+A, ...), and a key whose
    // command is disabled does nothing rather than edit the box.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && (o == txt_rsw_ || o == rsw_) &&
        is_menu_key(static_cast<QKeyEvent*>(e))) {
        // Ignoring a ShortcutOverride lets the shortcut fire as a command. Returning true keeps
        // the box or the list from also using the key.
        e->ignore();
        return true;
    }
    if (o == txt_rsw_) {
        if (type == QEvent::KeyPress && txt_rsw_key(static_cast<QKeyEvent*>(e))) return true;
        // When focus returns to the name box, a sound that has finished is released and the marked
        // count is recounted. The hint shows the cookbook folder, and an open recipe view is
        // raised again unless a second recipe is being picked.
        if (type == QEvent::FocusIn) {
            if (sound_ && sound_->mediaStatus() == QMediaPlayer::EndOfMedia) stop_opening_sound();
            if (session_.has_book()) marked_recipes_->setText(QString::number(session_.recount_marked()));
            show_hint(hint_with(session_.settings.cookbook_dir));
            if (view_ && view_->isVisible() && !second_wanted_) {
                view_->raise();
                view_->activateWindow();
            }
        }
        if (type == QEvent::Enter) show_hint(QStringLiteral(" Recipe Name Speed Search. Type The First Few Characters Of The Recipe Name."));
    } else if (o == rsw_ && type == QEvent::KeyPress) {
        // In the list, Enter views the recipe, and F8, Escape and F1 are left to the list. Every
        // other key, arrows included, moves the focus to the name box. Only printable text is sent
        // on to it, so an arrow pressed in the list just moves the focus.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            view_selected();
            return true;
        }
        if (k->key() == Qt::Key_F8 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_F1) return false;
        // Any other key goes on with the type-ahead in the name box.
        txt_rsw_->setFocus();
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            // A new event is sent because returning true here consumes the original one.
            QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QApplication::sendEvent(txt_rsw_, &copy);
        }
        return true;
    } else if (o == lbl_user_name_) {
        if (type == QEvent::MouseButtonDblClick) {
            change_user_name();
            return true;
        }
        if (type == QEvent::Enter) show_hint(QStringLiteral(" Double Click Here To Change The Name."));
    } else if (type == QEvent::MouseButtonRelease) {
        // A click on a mode's caption selects that mode, like its button, but only while the
        // button is enabled.
        for (int i = 0; i < 6; ++i)
            if (o == sb_captions_[static_cast<std::size_t>(i)] && sb_options_[static_cast<std::size_t>(i)]->isEnabled()) {
                select_search_mode(i);
                return true;
            }
    }
    // Pointing at any other non-label widget of this window shows the cookbook name in the hint.
    // Widgets with no parent are left out.
    if (type == QEvent::Enter && o != txt_rsw_ && o != lbl_user_name_ && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == this && o->parent() != nullptr && !o->inherits("QLabel"))
        show_hint(hint_with(session_.settings.cookbook_name));
    return QMainWindow::eventFilter(o, e);
}

void MainWindow::keyPressEvent(QKeyEvent* e) { QMainWindow::keyPressEvent(e); }
void MainWindow::keyReleaseEvent(QKeyEvent* e) { QMainWindow::keyReleaseEvent(e); }

// WindowActivate is caught here, so on_activated runs each time the window becomes active, before
// Qt's own handling.
bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) on_activated();
    return QMainWindow::event(e);
}

// Runs on every activation. It pops one override cursor, returns the focus to the name box and,
// when the store's mark_new flag is set, clears it and rebuilds the list. The saved speed-bar
// layout is loaded on the first activation only.
void MainWindow::on_activated() {
    QApplication::restoreOverrideCursor();
    txt_rsw_->setFocus();
    if (session_.has_book() && session_.store().mark_new) {
        session_.store().mark_new = 0;
        select_search_mode(All);
    }
    apply_rsw_hscroll();
    if (first_activation_) {
        first_activation_ = false;
        if (auto saved = saved_toolbar_layout(session_.program_dir(), kSpeedBarStore)) apply_speed_bar_layout(*saved);
    }
    show_hint(kStandardHint);
    const Settings& s = session_.settings;
    // With title_in_user_name set to 1, the banner shows the cookbook name. A blank banner gets a
    // line inviting a name.
    if (s.title_in_user_name == 1) lbl_user_name_->setText(to_qstring(s.cookbook_name));
    if (lbl_user_name_->text().trimmed().isEmpty()) lbl_user_name_->setText(QStringLiteral("Your Name Can Go Here!"));
    QModelIndex i = rsw_->currentIndex();
    cmd_view_->setEnabled(i.isValid() && rsw_->selectionModel()->isSelected(i));
}

// With rsw_hscroll set to 1, each row is made wider than the viewport by 102 spaces in the window
// font, so the always-on scroll bar has room to move. The row height is the view's hint for row 0
// or, with no rows, the font height plus 2. Otherwise the model's row size is reset to an empty
// size.
void MainWindow::apply_rsw_hscroll() {
    if (session_.settings.rsw_hscroll == 1) {
        const int extra = QFontMetrics(font()).horizontalAdvance(QString(102, QLatin1Char(' ')));
        model_->set_row_size(QSize(rsw_->viewport()->width() + extra, rsw_->sizeHintForRow(0) > 0 ? rsw_->sizeHintForRow(0)
                                                                                                   : rsw_->fontMetrics().height() + 2));
        rsw_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        model_->set_row_size(QSize());
        rsw_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // A minimized window records nothing, and neither does a maximized one, so the size saved is
    // the last normal size.
    if (isMinimized()) return;
    // The settings keep the size of the last repaint, in twips.
    if (!isMaximized()) {
        const qreal dpi = logicalDpiY();
        // Pixels become twips: at 96 dpi a width of 1000 pixels is stored as 15000. Values are
        // capped at 32767 to fit the 16-bit field.
        session_.settings.main_width = static_cast<std::int16_t>(std::min(32767.0, width() * 1440.0 / dpi));
        session_.settings.main_height = static_cast<std::int16_t>(std::min(32767.0, height() * 1440.0 / dpi));
    }
}

// While the banner shows the cookbook title, the user is asked first. Saying No keeps the title;
// saying Yes clears the setting before the name dialog opens.
void MainWindow::change_user_name() {
    Settings& s = session_.settings;
    if (s.title_in_user_name == 1) {
        if (!prompter_.yes("Question", "The name is currently defined as the Cookbook Title.  Do you want to enter "
                                       "your name (or phrase) instead?"))
            return;
        s.title_in_user_name = 0;
    }
    NameDialog dlg(s, lbl_user_name_, this);
    dlg.exec();
}

void MainWindow::open_protection() {
    ProtectionDialog dlg(session_, prompter_, this);
    dlg.exec();
    update_commands();
}

// The sound file is looked up in the program folder. sound_ stays null when no player is made, and
// then nothing plays.
void MainWindow::play_opening_sound() {
    const std::string& name = session_.settings.opening_sound;
    if (name.empty()) return;
    sound_ = make_media_player(to_qstring(session_.program_dir() + name), this);
    if (sound_) sound_->play();
}

// With no sound playing, this only hides the Stop menu item. deleteLater frees the player once
// control returns to the event loop.
void MainWindow::stop_opening_sound() {
    if (sound_) {
        sound_->stop();
        sound_->deleteLater();
        sound_ = nullptr;
    }
    action(QStringLiteral("mnu_stop_sound"))->setVisible(false);
}

// Escape and Exit both ask first. Only Yes closes the window, and closing runs shut_down.
void MainWindow::request_exit() {
    if (prompter_.ask({"CONFIRM", "Do you really want to exit ?", Icon::Question, Buttons::YesNo}) == Answer::Yes)
        close();
}

// shut_down runs only once, even if a close is requested again, and the close is always accepted.
void MainWindow::closeEvent(QCloseEvent* e) {
    if (!shut_down_) shut_down();
    e->accept();
}

// The timer stops and the recipe view and guide close first. Then the list returns to All, the
// sound stops, and saving runs under a closing window that repaints through processEvents while
// the work goes on. The backup follows with a percentage bar. If no backup was made, a reminder is
// shown.
void MainWindow::shut_down() {
    shut_down_ = true;
    timer_->stop();
    if (view_) view_->close();
    // The guide asks about unsaved quick edits and keeps its size for next time.
    if (GuideWindow* guide = cooking_guide_window()) guide->close();
    if (session_.has_book()) select_search_mode(All);
    stop_opening_sound();
    ClosingWindow closing(session_.settings, this);
    closing.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto status = [&closing](const std::string& text) {
        closing.set_status(to_qstring(text));
        QApplication::processEvents();
    };
    session_.save_on_exit(prompter_, status);
    QApplication::restoreOverrideCursor();
    const bool backed_up = session_.backup_on_exit(
        prompter_,
        [&](const std::string& text) {
            // A non-empty status text pushes a wait cursor and an empty one pops it, so the backup
            // can mark its busy phases.
            if (!text.empty()) QApplication::setOverrideCursor(Qt::WaitCursor);
            else QApplication::restoreOverrideCursor();
            status(text);
        },
        [&closing](std::int64_t done, std::int64_t total) {
            // For example, 30 of 120 done shows 25 percent, and a total of zero shows 100.
            closing.set_progress(total > 0 ? static_cast<int>(100 * done / total) : 100);
            QApplication::processEvents();
            return true;
        });
    closing.hide();
    if (!backed_up) session_.backup_reminder(prompter_);
}

} // namespace sap
