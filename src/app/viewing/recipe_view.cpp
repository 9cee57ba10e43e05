/*
 * Shows one recipe at a time from a list of records, moving through the list with Next and Prev,
 * and lets the user change the directions, mark the recipe, scale servings, convert measures and
 * open the related windows. The header labels, the ingredient list and directions box (each in its
 * own MDI sub-window), the F1–F10 command strip, the options menu and the speed bar all lead into
 * the same few methods. show_entry reads a record into the session store's current recipe, and
 * refresh copies that recipe into the widgets. That current recipe is shared with other windows,
 * so commands call hold_working_copy first to read this view's record back if another window has
 * taken it. The constructor must run build, then build_menu, then build_toolbar, because the
 * toolbar needs the menu's numbered entries and the picture helper that build creates.
 */
#include "viewing/recipe_view.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "exchange/web_windows.hpp"
#include "help/help_viewer.hpp"
#include "exchange/file_chooser.hpp"
#include "shell/app_style.hpp"
#include "shell/option_windows.hpp"
#include "shell/qtext.hpp"
#include "shell/small_windows.hpp"
#include "shell/speed_bar_dialog.hpp"
#include "shell/toolbar_store.hpp"
#include "viewing/guide_window.hpp"
#include "store/text.hpp"
#include "viewing/convert_dialog.hpp"
#include "viewing/quick_edit_dialog.hpp"
#include "viewing/servings_dialog.hpp"
#include "viewing/view_text.hpp"
#include "viewing/picture_window.hpp"
#include "viewing/recipe_pictures.hpp"
#include "entry/directions.hpp"
#include "entry/directions_limit.hpp"
#include "entry/recipe_entry.hpp"
#include "nutrition/nutrition_window.hpp"
#include "printing/print_paths.hpp"

namespace sap {

namespace {
// Shown on a white ground whenever the mouse enters an ingredient or directions pane, or either
// pane's viewport.
const QString kChildHint = QStringLiteral("Press Right Mouse Button For OPTIONS Menu");
// Shown on a white ground when the mouse enters the command strip frame itself rather than one of
// its buttons.
const QString kStripHint = QStringLiteral("You can use the Function Keys to select Actions");
// The name under which the chosen speed bar layout is saved to and read from the program
// directory.
const QString kToolbarStore = QStringLiteral("viewbar");


// Gives a widget its own back and fore colours from stored colour values, for both the editing
// roles (Base, Text) and the window roles (Window, WindowText). Auto-fill makes the Window colour
// paint behind the widget, and the "own_colours" property is set on each widget coloured this way.
void colour(QWidget* w, std::int32_t back, std::int32_t fore) {
    w->setProperty("own_colours", true);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, stored_colour(back));
    p.setColor(QPalette::Window, stored_colour(back));
    p.setColor(QPalette::Text, stored_colour(fore));
    p.setColor(QPalette::WindowText, stored_colour(fore));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Directions are held with CR LF; the text box works with plain line feeds.
QString directions_for_display(const std::string& cp1252) {
    // Trailing spaces are trimmed before the conversion, so a stored "Mix\r\nBake  " shows as
    // "Mix\nBake"; shown_directions puts the CR LF pairs back.
    QString t = to_qstring(trim_trailing_spaces(cp1252));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
} // namespace

// Widgets come first, then the options menu, then the speed bar, whose tools trigger menu entries
// by number and include the picture helper's tools.
RecipeView::RecipeView(Session& session, Prompter& prompter, SourceList source, QWidget* parent)
    : QMainWindow(parent), session_(session), prompter_(prompter), source_(std::move(source)) {
    setObjectName(QStringLiteral("view_recipe"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(program_icon());
    build();
    build_menu();
    build_toolbar();
    const Settings& s = session_.settings;
    fit_minimum_size(this);
    // The saved size is kept in twips (1440 per inch) and converted to pixels for this screen
    // before the window is fitted to it.
    fit_to_screen(this, QSize(twips_to_pixels(this, s.view_width), twips_to_pixels(this, s.view_height)));
    // Only the value 1 maximizes the window; any other value keeps the fitted size.
    if (s.view_maximized == 1) setWindowState(Qt::WindowMaximized);
    // Requests to rearrange only set rearrange_pending_. Every 250 ms this timer applies the saved
    // arrangement if a request is pending, and arrange clears the flag, so several requests in a
    // row cause one rearrangement.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (rearrange_pending_) arrange(session_.settings.view_arrange);
    });
    timer_->start();
    // Fonts and colours are applied only after every widget they touch exists.
    apply_display_settings();
}

// The nutrition window is a window of its own; it goes with the view.
RecipeView::~RecipeView() { delete nutrition_.data(); }

// Builds the header grid, the speed bar, the MDI area with the two recipe panes, and the command
// strip with its hint line. Event filters on the labels, panes, buttons and frames send keys,
// mouse-enter hints and header double-clicks to eventFilter.
void RecipeView::build() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    // Header strip.
    auto* header = new QFrame(central);
    // "Picture1" and "Picture2" are looked up by name in eventFilter, apply_display_settings and
    // the menu's tiling entries.
    header->setObjectName(QStringLiteral("Picture1"));
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    auto* hg = new QGridLayout(header);
    lbl_rn_ = new QLabel(header);
    lbl_rn_->setObjectName(QStringLiteral("lbl_rn"));
    lbl_rn_->setAlignment(Qt::AlignCenter);
    // The recipe name spans all nine columns of the first row above the three caption and value
    // pairs.
    hg->addWidget(lbl_rn_, 0, 0, 1, 9);
    auto header_label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, header);
        l->setObjectName(QString::fromLatin1(name));
        // Each header label is filtered so that entering it shows the header hint and
        // double-clicking it opens the recipe editor.
        l->installEventFilter(this);
        return l;
    };
    hg->addWidget(header_label("Label2", QStringLiteral("Category:")), 1, 0);
    lbl_cat_ = header_label("lbl_cat", QString());
    hg->addWidget(lbl_cat_, 1, 1);
    // Stretch columns 2 and 5 hold the three caption and value pairs apart as the header widens.
    hg->setColumnStretch(2, 1);
    hg->addWidget(header_label("Label3", QStringLiteral("Sub Cat:")), 1, 3);
    lbl_subcat_ = header_label("lbl_subcat", QString());
    hg->addWidget(lbl_subcat_, 1, 4);
    hg->setColumnStretch(5, 1);
    lbl_serves_caption_ = header_label("Label1", QStringLiteral("Serves:"));
    hg->addWidget(lbl_serves_caption_, 1, 6);
    lbl_serves_ = header_label("lbl_serves", QString());
    hg->addWidget(lbl_serves_, 1, 7);
    header->installEventFilter(this);
    lbl_rn_->installEventFilter(this);
    v->addWidget(header);

    toolbar_ = new QToolBar(QStringLiteral("Speed Bar"), central);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    v->addWidget(toolbar_);

    // The child windows.
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdi"));
    v->addWidget(mdi_, 1);

    lst_ingred_ = new QListWidget();
    lst_ingred_->setObjectName(QStringLiteral("lst_ingred"));
    lst_ingred_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Double-clicking an ingredient opens the quick editor on that row.
    connect(lst_ingred_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { quick_edit_line(lst_ingred_->row(item)); });
    frm_ingredients_ = mdi_->addSubWindow(lst_ingred_);
    frm_ingredients_->setObjectName(QStringLiteral("frm_ingredients"));
    frm_ingredients_->setWindowTitle(QStringLiteral("Ingredients"));
    frm_ingredients_->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    txt_directions_ = new QPlainTextEdit();
    txt_directions_->setObjectName(QStringLiteral("txt_directions"));
    txt_directions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // contentsChange gives the position, the chars removed and the chars added. Loads are skipped
    // through loading_. limiting_ blocks re-entry, because keep_directions_within_limit may itself
    // cut the document and raise this signal again. The user is told the box is full when text was
    // cut, or when typing ended exactly at kMaxDirectionsLength.
    connect(txt_directions_->document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) {
        if (loading_ || limiting_) return;
        limiting_ = true;
        const DirectionsFit fit = keep_directions_within_limit(txt_directions_, at, added);
        limiting_ = false;
        if (fit.cut || (fit.stored_length == static_cast<int>(kMaxDirectionsLength) && added > 0))
            tell_directions_full(prompter_);
    });
    // Any typed change marks the directions unsaved and sets the store's replace_mode to 1, but a
    // load through show_directions does neither.
    connect(txt_directions_, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) return;
        directions_modified_ = true;
        session_.store().replace_mode = 1;
    });
    frm_directions_ = mdi_->addSubWindow(txt_directions_);
    frm_directions_->setObjectName(QStringLiteral("frm_directions"));
    frm_directions_->setWindowTitle(QStringLiteral("Directions"));
    frm_directions_->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);

    // Both panes send their keys through eventFilter and open the options menu on a right click.
    for (QWidget* w : {static_cast<QWidget*>(lst_ingred_), static_cast<QWidget*>(txt_directions_)}) {
        w->installEventFilter(this);
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this] { popup_options(); });
    }
    // Mouse Enter events reach the scrolling viewports rather than the panes, so the viewports are
    // filtered too; eventFilter knows them by their parent.
    lst_ingred_->viewport()->installEventFilter(this);
    txt_directions_->viewport()->installEventFilter(this);

    // Command strip.
    auto* strip = new QFrame(central);
    strip->setObjectName(QStringLiteral("Picture2"));
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Raised);
    strip->installEventFilter(this);
    auto* sg = new QGridLayout(strip);
    sg->setVerticalSpacing(0);
    struct Cmd {
        const char* name;
        const char* text;
        const char* key;
        const char* hint;
        std::function<void()> run;
    };
    // The order of this list is the order of the strip's columns, from Help in column 0 to Done in
    // column 10.
    const std::vector<Cmd> cmds = {
        {"cmd_help", "Help", "  F1", " Press for on line help", [] { open_help(help_topic::recipe_view); }},
        {"cmd_ingred", "Ingred", "  F2", "Select the Ingredients Window", [this] { lst_ingred_->setFocus(); }},
        {"cmd_dir", "Direct", "  F3", "Select the Directions Window", [this] { txt_directions_->setFocus(); }},
        {"cmd_next", "Next", "  F4", "Show next recipe that matches the search Criteria", [this] { show_next_recipe(); }},
        {"cmd_prev", "Prev", "  F5", "Show the previous recipe that matches the search Criteria",
         [this] { show_previous_recipe(); }},
        {"cmd_edit", "Edit", "  F6", " Edit the recipe",
         [this] {
             ask_save_directions();
             edit_current_recipe();
         }},
        {"cmd_serves", "Serve", "  F7", " Temporarily change the number of servings", [this] { toggle_servings(); }},
        {"cmd_cal", "Cal", "  F8", " Display Calorie Window", [this] { toggle_nutrition_window(); }},
        {"cmd_conv", "Conv", "  F9", " Measure Conversions", [this] { open_conversions(); }},
        {"cmd_options", "Opt", "  F10",
         "Open Options Menu For Cascading/Tiling of Windows, Selecting Fonts, second recipe display.",
         [this] { popup_options(); }},
        {"cmd_done", "Done", "  Esc", " Return to Recipe Selection Window",
         [this] {
             // The window size is stored in twips only when not maximized. For example, 800 px at
             // 96 dpi gives 800 × 1440 / 96 = 12000, and values are held at 32767 so they fit the
             // 16-bit setting.
             Settings& st = session_.settings;
             if (st.view_maximized == 0) {
                 const qreal dpi = logicalDpiY();
                 st.view_width = static_cast<std::int16_t>(std::min(32767.0, width() * 1440.0 / dpi));
                 st.view_height = static_cast<std::int16_t>(std::min(32767.0, height() * 1440.0 / dpi));
             }
             close_recipe_view();
         }},
    };
    int col = 0;
    for (const auto& c : cmds) {
        auto* b = new QPushButton(QString::fromLatin1(c.text), strip);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setProperty("hint", QString::fromLatin1(c.hint));
        // Buttons take focus only by Tab, so clicking one leaves the keyboard focus in the pane
        // the user was working in.
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        // The strip shares its width among the buttons; a caption needs no more than itself.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, c.run);
        auto* k = new QLabel(QString::fromLatin1(c.key), strip);
        k->setAlignment(Qt::AlignCenter);
        sg->addWidget(b, 0, col);
        sg->addWidget(k, 1, col);
        sg->setColumnStretch(col, 77); // 7.7% of the strip each
        // These three buttons are kept because refresh and refresh_lines enable or disable them
        // for each recipe.
        if (QLatin1String(c.name) == QLatin1String("cmd_serves")) cmd_serves_ = b;
        if (QLatin1String(c.name) == QLatin1String("cmd_edit")) cmd_edit_ = b;
        if (QLatin1String(c.name) == QLatin1String("cmd_cal")) cmd_cal_ = b;
        // Next is the default button of the strip.
        if (QLatin1String(c.name) == QLatin1String("cmd_next")) b->setDefault(true);
        ++col;
    }
    chk_marked_ = new QCheckBox(QStringLiteral("&Marked"), strip);
    chk_marked_->setObjectName(QStringLiteral("chk_marked"));
    chk_marked_->setProperty("hint", QStringLiteral("Mark/unmark recipe"));
    chk_marked_->installEventFilter(this);
    // A toggle only sets mark_pending_. marked_box_left writes the mark when the box loses focus
    // or the view leaves the recipe.
    connect(chk_marked_, &QCheckBox::toggled, this, [this] { mark_pending_ = true; });
    sg->addWidget(chk_marked_, 0, col, 2, 1);
    // The picture helper's Next/Prev and Done act like F4, F5 and Esc here, and a right click on
    // its picture opens this view's options menu.
    pictures_ = new RecipePictures(session_, prompter_, this);
    pictures_->step = [this](bool forward) { step(forward); };
    pictures_->done = [this] { close_recipe_view(); };
    pictures_->options_menu = [this] { popup_options(); };
    // After the loop col is 11, so Marked sits in column 11 and the picture boxes in column 12,
    // both over two rows.
    sg->addWidget(pictures_->make_boxes(strip), 0, ++col, 2, 1);
    // The column after the boxes takes what the eleven buttons leave: 1000 − 77 × 11 = 153.
    sg->setColumnStretch(col + 1, 1000 - 77 * (col - 1));
    lbl_hint_ = new QLabel(strip);
    lbl_hint_->setObjectName(QStringLiteral("lbl_hint"));
    lbl_hint_->setFrameShape(QFrame::Panel);
    lbl_hint_->setFrameShadow(QFrame::Sunken);
    lbl_hint_->setProperty("own_colours", true);
    lbl_hint_->setAutoFillBackground(true);
    // The hint line fills the third row across all columns, 0 to col + 1.
    sg->addWidget(lbl_hint_, 2, 0, 1, col + 2);
    v->addWidget(strip);
    setCentralWidget(central);
}

// Each entry is stored in entries_ under its number. The numbers skipped (3, 6, 8 and so on) are
// the separator places, and other methods reach entries 9, 14, 19, 22 and 23 by these numbers.
void RecipeView::build_menu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("menuoptions"));
    auto add = [this](int n, const QString& text, const std::function<void()>& run, bool tile = false) {
        QAction* a = menu_->addAction(text);
        a->setObjectName(QStringLiteral("menuoptions_%1").arg(n));
        // Every entry first puts focus on the ingredient list before running. The three
        // arrangement entries then move focus to the command strip frame.
        connect(a, &QAction::triggered, this, [this, run, tile] {
            lst_ingred_->setFocus();
            run();
            if (tile) findChild<QWidget*>(QStringLiteral("Picture2"))->setFocus();
        });
        entries_[n] = a;
        return a;
    };
    add(0, QStringLiteral("&Cascade Windows"), [this] { arrange(0); }, true);
    add(1, QStringLiteral("Tile Windows &Horizontal"), [this] { arrange(1); }, true);
    add(2, QStringLiteral("Tile Windows &Vertical"), [this] { arrange(2); }, true);
    menu_->addSeparator();
    add(4, QStringLiteral("&Print Recipe"), [this] { print_shown_recipe(session_, prompter_, this); });
    add(5, QStringLiteral("&Clip Recipe"), [this] { copy_to_clipboard(); });
    menu_->addSeparator();
    add(7, QStringLiteral("&Fonts"), [this] {
        fonts_window(session_, this);
        apply_display_settings();
    });
    menu_->addSeparator();
    add(9, QStringLiteral("Display Second Recipe"), [this] { set_second_recipe_mode(!second_mode_); });
    menu_->addSeparator();
    add(11, QStringLiteral("Options"), [this] {
        // The options window is given a file chooser that lives only as long as this call.
        DialogFileChooser files;
        options_window(session_, prompter_, files, this);
    });
    add(12, QStringLiteral("Colors"), [this] {
        colours_window(session_, prompter_, this);
        apply_display_settings();
    });
    menu_->addSeparator();
    add(14, QStringLiteral("Strip CRLF From Text"), [this] { strip_or_restore_crlf(); });
    add(15, QStringLiteral("First Letter Capitals"), [this] { first_letter_capitals(); });
    add(16, QStringLiteral("All Capitals"), [this] { all_capitals(); });
    menu_->addSeparator();
    add(18, QStringLiteral("&Attach Picture"), [this] { pictures_->attach_picture(); });
    add(19, QStringLiteral("&Lock Picture"), [this] { pictures_->toggle_lock(); });
    add(20, QStringLiteral("Attach &Media"), [this] { pictures_->attach_media(); });
    menu_->addSeparator();
    // The setting flips between 0 and 1. The bar, the check mark and Customize Speed Bar's enabled
    // state all follow it.
    QAction* bar = add(22, QStringLiteral("Speed Bar"), [this] {
        Settings& s = session_.settings;
        s.view_speed_bar = s.view_speed_bar == 1 ? 0 : 1;
        toolbar_->setVisible(s.view_speed_bar == 1);
        entries_[22]->setChecked(s.view_speed_bar == 1);
        entries_[23]->setEnabled(s.view_speed_bar == 1);
    });
    bar->setCheckable(true);
    add(23, QStringLiteral("Customize Speed Bar"), [this] {
        // The current layout is read from the bar as tool keys, with "|" for each separator.
        QStringList current;
        for (QAction* a : toolbar_->actions()) current << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        std::vector<SpeedBarDialog::Entry> all;
        // The dialog is offered every tool, the picture helper's included, with its tooltip as its
        // description.
        for (const auto& [key, a] : tools_) all.push_back({key, a->toolTip()});
        SpeedBarDialog dlg(session_.settings, all, current, this);
        if (dlg.exec() != QDialog::Accepted) return;
        // An accepted layout is shown at once and saved under kToolbarStore for the next view.
        apply_toolbar_layout(dlg.layout_keys());
        save_toolbar_layout(session_.program_dir(), kToolbarStore, dlg.layout_keys());
    });
    menu_->addSeparator();
    add(25, QStringLiteral("Make &Web Page"), [this] { make_web_page(session_, prompter_, this); });
    menu_->addSeparator();
    // Running this entry only does the shared work of the wrapper: focus goes back to the
    // ingredient list, and the menu closes.
    add(27, QStringLiteral("Exit Menu"), [] {});
    // Entries 22 and 23 are created unchecked and enabled, so they are set here from the saved
    // setting.
    const bool shown = session_.settings.view_speed_bar == 1;
    entries_[22]->setChecked(shown);
    entries_[23]->setEnabled(shown);
}

// Returns null for any number without an entry, such as 3, which is a separator place.
QAction* RecipeView::menu_entry(int n) const {
    auto it = entries_.find(n);
    return it == entries_.end() ? nullptr : it->second;
}

// Each built-in tool triggers the menu entry given by its number, so the menu and the bar share
// one action path; -1 marks the one tool that opens the cooking guides instead. The picture
// helper's tools run their own functions.
void RecipeView::build_toolbar() {
    struct Tool {
        const char* key;
        const char* text;
        const char* tip;
        int entry;
    };
    // "sec" and "clsec" both trigger entry 9, which toggles second-recipe mode, and only one of
    // them is shown at a time. "lock" and "unlock" likewise share entry 19.
    const std::vector<Tool> tools = {{"tilec", "Cascade", "Cascade Windows", 0},
                                     {"tileh", "Tile Horiz.", "Tile Windows Horizontal", 1},
                                     {"tilev", "Tile Vert.", "Tile Windows Vertical", 2},
                                     {"print", "Print", "Print Recipe", 4},
                                     {"sec", "Second", "Display Second Recipe", 9},
                                     {"clsec", "Close Second", "Close Second Recipe", 9},
                                     {"option", "Options", "Set Program Options", 11},
                                     {"color", "Colors", "Set Program Colors", 12},
                                     {"font", "Fonts", "Set Program Fonts", 7},
                                     {"clip", "Clip", "Copy Recipe to the Clipboard", 5},
                                     {"cookterm", "Guides", "Cooking Guides", -1},
                                     {"web", "Web", "Make a Web Page of the Recipe", 25},
                                     {"attach", "Attach", "Attach Picture", 18},
                                     {"lock", "Lock", "Unlock Picture", 19},
                                     {"unlock", "Unlock", "Lock Picture", 19},
                                     {"attach media", "Media", "Attach Media", 20}};
    QStringList keys;
    for (const auto& t : tools) {
        auto* a = new QAction(QString::fromLatin1(t.text), this);
        a->setObjectName(QString::fromLatin1(t.key));
        a->setToolTip(QString::fromLatin1(t.tip));
        const int entry = t.entry;
        connect(a, &QAction::triggered, this, [this, entry] {
            if (entry < 0) {
                show_cooking_guide(session_, prompter_, 1, parentWidget());
                return;
            }
            // Runs the menu entry's triggered handler, including its focus handling.
            entries_.at(entry)->trigger();
            // The recipe is shown again with the new options.
            if (entry == 11) {
                // Stepping forward and then back reloads through show_entry and its step
                // bookkeeping, with the save prompt of step.
                show_next_recipe();
                show_previous_recipe();
            }
        });
        tools_[a->objectName()] = a;
        keys << a->objectName();
    }
    for (auto& t : pictures_->tools()) {
        auto* a = new QAction(QString::fromLatin1(t.text), this);
        a->setObjectName(QString::fromLatin1(t.key));
        a->setToolTip(QString::fromLatin1(t.tip));
        connect(a, &QAction::triggered, this, t.run);
        tools_[a->objectName()] = a;
        keys << a->objectName();
    }
    // The "pictopts" and "pictview" keys must come from pictures_->tools(), because they are
    // looked up here with at().
    pictures_->set_actions(entries_.at(19), tools_.at(QStringLiteral("lock")), tools_.at(QStringLiteral("unlock")),
                           tools_.at(QStringLiteral("pictopts")), tools_.at(QStringLiteral("pictview")));
    // A saved layout is used when there is one; otherwise every tool is shown in the order built
    // above.
    apply_toolbar_layout(saved_toolbar_layout(session_.program_dir(), kToolbarStore).value_or(keys));
    toolbar_->setVisible(session_.settings.view_speed_bar == 1);
}

// Rebuilds the bar from a list of keys; "|" adds a separator and a key with no tool is skipped.
// Each tool's widget is given its key as object name, so it can be found by name.
void RecipeView::apply_toolbar_layout(const QStringList& keys) {
    toolbar_->clear();
    for (const QString& k : keys) {
        if (k == QLatin1String("|")) {
            toolbar_->addSeparator();
            continue;
        }
        auto it = tools_.find(k);
        if (it == tools_.end()) continue;
        toolbar_->addAction(it->second);
        if (QWidget* w = toolbar_->widgetForAction(it->second)) w->setObjectName(k);
    }
    // Exactly one of the two second-recipe buttons shows.
    tools_.at(QStringLiteral("sec"))->setVisible(!second_mode_);
    tools_.at(QStringLiteral("clsec"))->setVisible(second_mode_);
}

// Does nothing when the list is empty; otherwise the index is held in range, so 7 with 5 entries
// shows entry 4. A read that throws leaves the view as it was, while damaged files only add a
// warning before the recipe is shown.
void RecipeView::show_entry(int index) {
    const int count = source_.count();
    if (count <= 0) return;
    // A change of the box belongs to the recipe still shown.
    marked_box_left();
    list_index_ = std::clamp(index, 0, count - 1);
    Problems problems;
    try {
        session_.store().read_recipe(source_.record_at(list_index_), &problems);
    } catch (const std::exception& e) {
        prompter_.inform("Error", e.what(), Icon::Error);
        return;
    }
    if (!problems.empty()) {
        std::string text = "This recipe's files are damaged; what could be read is shown:";
        for (const auto& p : problems) text += "\r\n" + p;
        prompter_.inform("Damaged Recipe", text, Icon::Warning);
    }
    // The record this view shows is kept apart from the shared current recipe, which another
    // window may later replace.
    shown_record_ = session_.store().current.current_record;
    directions_modified_ = false;
    servings_adjusted_ = false;
    refresh();
    // Only the first recipe shown can open the nutrition window on its own. The zero-delay timer
    // opens it after this call returns, and only if the window is not already open and the view is
    // not closing.
    if (!auto_nutrition_checked_) {
        auto_nutrition_checked_ = true;
        if (session_.settings.auto_nutrition_window == 1 && !session_.no_quicking_file)
            QTimer::singleShot(0, this, [this] {
                if (!nutrition_ && !closing_) toggle_nutrition_window();
            });
    }
}

// Reads this view's record back into the shared current recipe when another window has taken it,
// or, if stored_amounts is set, when the servings are scaled. Otherwise it does nothing.
void RecipeView::hold_working_copy(bool stored_amounts) {
    RecipeStore& store = session_.store();
    const bool taken = store.current.current_record != shown_record_;
    if (!taken && !(stored_amounts && servings_adjusted_)) return;
    // Our copy keeps its directions; another window's copy gives way to the
    // recipe as stored (the directions box keeps what is typed there).
    const std::string keep = store.current.directions;
    store.read_recipe(shown_record_);
    if (!taken) store.current.directions = keep;
    servings_adjusted_ = false;
    // Only the servings and ingredient lines are redrawn; the directions box keeps its text.
    refresh_lines();
}

// Copies the current recipe into the header, lists, directions box and Marked box, and sets which
// commands are allowed.
void RecipeView::refresh() {
    const CurrentRecipe& c = session_.store().current;
    const Settings& s = session_.settings;
    // The title starts with the cookbook name when title_in_user_name is 1 and with the user name
    // otherwise, and falls back to kDefaultUserName when that is blank.
    std::string banner = s.title_in_user_name == 1 ? s.cookbook_name : s.user_name;
    if (trim_spaces(banner).empty()) banner = kDefaultUserName;
    setWindowTitle(to_qstring(banner) + QStringLiteral(" - ") + to_qstring(s.cookbook_name));
    lbl_rn_->setText(to_qstring(trim_trailing_spaces(c.name)));
    lbl_cat_->setText(to_qstring(trim_trailing_spaces(c.category)));
    lbl_subcat_->setText(to_qstring(trim_trailing_spaces(c.subcategory)));
    refresh_lines();
    {
        // The blocker keeps this load from counting as a user toggle, and any toggle still pending
        // for the previous recipe is dropped.
        QSignalBlocker block(chk_marked_);
        chk_marked_->setChecked(session_.book().record(c.current_record).marked == 1);
        mark_pending_ = false;
    }
    show_directions(c.directions);
    // The directions box is read-only when protection is on or quick editing is off, but the Edit
    // button is disabled only by protection.
    const bool readonly = s.protection_on == 1 || s.quick_recipe_edit == 0;
    txt_directions_->setReadOnly(readonly);
    cmd_edit_->setEnabled(s.protection_on != 1);
    cmd_cal_->setEnabled(!session_.no_quicking_file);
    pictures_->recipe_shown(c.current_record, c.name);
}

// Draws the servings label and the ingredient lines. When stored_servings finds no number of
// servings, the label is hidden and Serve is disabled.
void RecipeView::refresh_lines() {
    const CurrentRecipe& c = session_.store().current;
    lbl_serves_->setText(to_qstring(c.serves));
    const bool serves = stored_servings(c.serves) != 0;
    lbl_serves_->setVisible(serves);
    cmd_serves_->setEnabled(serves);
    lst_ingred_->clear();
    // Only the first ingredient_count lines are shown, whatever the vector's size.
    for (int i = 0; i < c.ingredient_count; ++i) lst_ingred_->addItem(to_qstring(c.ingredients[static_cast<std::size_t>(i)]));
    // Room to scroll sideways: the list's width and 102 spaces more.
    const int wide = lst_ingred_->viewport()->width() +
                     lst_ingred_->fontMetrics().horizontalAdvance(QString(102, QLatin1Char(' ')));
    for (int i = 0; i < lst_ingred_->count(); ++i)
        lst_ingred_->item(i)->setSizeHint(QSize(wide, lst_ingred_->fontMetrics().height() + 2));
}

// loading_ keeps the change handlers from treating the loaded text as typing or trimming it to the
// limit.
void RecipeView::show_directions(const std::string& text) {
    loading_ = true;
    txt_directions_->setPlainText(directions_for_display(text));
    loading_ = false;
}

std::string RecipeView::shown_directions() const {
    // Converts the box's line feeds back to the CR LF form held in the store.
    QString t = txt_directions_->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return from_qstring(t);
}

// Pane and strip hints use a white ground; other hints use the view's window colour.
void RecipeView::show_hint(const QString& text, bool white) {
    lbl_hint_->setText(text);
    QPalette p = lbl_hint_->palette();
    p.setColor(QPalette::Window, white ? QColor(Qt::white) : palette().color(QPalette::Window));
    lbl_hint_->setPalette(p);
}

// Asks only when protection is off and the directions were changed. With Yes, scaled servings are
// first read back to the stored amounts, so the write saves stored amounts with the directions
// shown. A failed write resets replace_mode and leaves the directions marked as changed, so the
// question comes again later.
void RecipeView::ask_save_directions() {
    if (session_.settings.protection_on == 1 || !directions_modified_) return;
    Message m{"SAVE MODIFIED RECIPE?", "You have changed the recipe directions.  Do you want to save the changes?",
              Icon::Question, Buttons::YesNo};
    m.beep = true;
    if (prompter_.ask(m) != Answer::Yes) return;
    hold_working_copy(true);
    RecipeStore& store = session_.store();
    store.current.directions = shown_directions();
    store.replace_mode = 1;
    try {
        store.write_recipe();
        directions_modified_ = false;
    } catch (const std::exception& e) {
        store.replace_mode = 0;
        prompter_.inform("Error", std::string("The recipe could not be saved: ") + e.what(), Icon::Error);
    }
}

// Offers to save changed directions, then clears all per-recipe state (scaled servings, the CRLF
// toggle and its saved text, menu entry 14's caption) before showing the neighbouring entry that
// step_index gives.
void RecipeView::step(bool forward) {
    if (directions_modified_) ask_save_directions();
    directions_modified_ = false;
    servings_adjusted_ = false;
    crlf_stripped_ = false;
    saved_directions_.clear();
    entries_.at(14)->setText(QStringLiteral("Strip CRLF From Text"));
    show_entry(step_index(list_index_, source_.count(), forward));
    lst_ingred_->setFocus();
    rearrange_pending_ = true;
    refresh_nutrition();
}

void RecipeView::show_next_recipe() { step(true); }
void RecipeView::show_previous_recipe() { step(false); }

// Alternates: the first use opens the servings dialog and redraws the scaled lines if it is
// accepted; the next use reads the stored recipe back but keeps the directions in the current
// copy, undoing the scaling. Nothing happens when the recipe has no number of servings.
void RecipeView::toggle_servings() {
    hold_working_copy(false);
    CurrentRecipe& c = session_.store().current;
    if (stored_servings(c.serves) == 0) return;
    if (!servings_adjusted_) {
        ServingsDialog dlg(session_, this);
        if (dlg.exec() != QDialog::Accepted) return;
        servings_adjusted_ = true;
        refresh_lines();
        refresh_nutrition();
        return;
    }
    servings_adjusted_ = false;
    const std::string keep = c.directions;
    session_.store().read_recipe(c.current_record);
    c.directions = keep;
    refresh_lines();
    refresh_nutrition();
}

void RecipeView::edit_current_recipe() {
    if (session_.settings.protection_on == 1) {
        prompter_.inform("Recipe Protection is on", "You cannot edit a recipe while Protection is on.", Icon::Error);
        return;
    }
    // The editor must start from the stored amounts, not from scaled ones it would then save.
    hold_working_copy(true);
    // After a save the view follows the record that was written, which for Save As New is a new
    // record.
    EntryResult r = edit_recipe_window(session_, prompter_, this);
    if (!r.saved) return;
    directions_modified_ = false;
    servings_adjusted_ = false;
    shown_record_ = session_.store().current.current_record;
    refresh();
    refresh_nutrition();
    if (r.saved_as_new) {
        // The list gains the new recipe at once; the view goes on from its entry.
        if (source_.recipe_added) list_index_ = source_.recipe_added(shown_record_, list_index_);
    } else if (source_.mark_changed) {
        // The list shows the new name.
        source_.mark_changed(list_index_);
    }
}

// An accepted dialog has either converted the lines, which are redrawn, or asked for undo, which
// offers to save the directions and then reads the record back from the store, dropping the
// conversion.
void RecipeView::open_conversions() {
    hold_working_copy(false);
    ConvertDialog dlg(session_, prompter_, this);
    if (dlg.exec() != QDialog::Accepted) return;
    if (dlg.undo_chosen()) {
        ask_save_directions();
        directions_modified_ = false;
        servings_adjusted_ = false;
        session_.store().read_recipe(session_.store().current.current_record);
        refresh();
        refresh_nutrition();
        setWindowTitle(QStringLiteral("The Saporia For Windows"));
        return;
    }
    refresh_lines();
}

// closing_ makes this run once. close() then reaches closeEvent, which skips the steps already
// done here.
void RecipeView::close_recipe_view() {
    if (closing_) return;
    closing_ = true;
    marked_box_left();
    ask_save_directions();
    directions_modified_ = false;
    if (second_mode_) set_second_recipe_mode(false);
    if (nutrition_) nutrition_->close();
    close();
}

// A close that did not start in close_recipe_view, such as one from the title bar, does the same
// save and mark steps here, once. Every close shuts the nutrition and picture windows and emits
// closed.
void RecipeView::closeEvent(QCloseEvent* e) {
    if (!closing_) {
        closing_ = true;
        marked_box_left();
        ask_save_directions();
        directions_modified_ = false;
        if (second_mode_) set_second_recipe_mode(false);
    }
    if (nutrition_) nutrition_->close();
    pictures_->close_picture();
    emit closed();
    QMainWindow::closeEvent(e);
}

// Switches the second-recipe buttons and menu caption. Turning the mode off removes the two second
// panes, clears the store's second recipe and asks for a rearrangement. The signal is emitted
// whether the mode goes on or off.
void RecipeView::set_second_recipe_mode(bool on) {
    second_mode_ = on;
    tools_.at(QStringLiteral("sec"))->setVisible(!on);
    tools_.at(QStringLiteral("clsec"))->setVisible(on);
    entries_.at(9)->setText(on ? QStringLiteral("Close Second Recipe") : QStringLiteral("Display Second Recipe"));
    if (!on) {
        for (QMdiSubWindow* w : {ing2_, dir2_})
            if (w) {
                mdi_->removeSubWindow(w);
                w->deleteLater();
            }
        ing2_ = dir2_ = nullptr;
        lst_ing2_ = nullptr;
        txt_dir2_ = nullptr;
        session_.store().second.clear();
        rearrange_pending_ = true;
        refresh_nutrition();
    }
    emit second_recipe_requested(on);
}

// Ignored unless second-recipe mode is on. The two read-only panes are built on the first call and
// reused afterwards; each call reloads them, puts all panes side by side and brings the view to
// the front.
void RecipeView::show_second_recipe(int record) {
    if (!second_mode_) return;
    RecipeStore& store = session_.store();
    store.read_second_recipe(record);
    const SecondRecipe& sr = store.second;
    if (!ing2_) {
        lst_ing2_ = new QListWidget();
        lst_ing2_->setObjectName(QStringLiteral("lst_ing2"));
        ing2_ = mdi_->addSubWindow(lst_ing2_);
        ing2_->setObjectName(QStringLiteral("ing2"));
        txt_dir2_ = new QPlainTextEdit();
        txt_dir2_->setObjectName(QStringLiteral("txt_dir2"));
        txt_dir2_->setReadOnly(true);
        dir2_ = mdi_->addSubWindow(txt_dir2_);
        dir2_->setObjectName(QStringLiteral("Dir2"));
        for (QWidget* w : {static_cast<QWidget*>(lst_ing2_), static_cast<QWidget*>(txt_dir2_)}) {
            w->installEventFilter(this);
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this, [this] { popup_options(); });
        }
    }
    style_second_panes();
    const QString title = to_qstring(trim_trailing_spaces(sr.name));
    ing2_->setWindowTitle(title);
    dir2_->setWindowTitle(title);
    lst_ing2_->clear();
    for (int i = 0; i < sr.ingredient_count; ++i) lst_ing2_->addItem(to_qstring(sr.ingredients[static_cast<std::size_t>(i)]));
    txt_dir2_->setPlainText(directions_for_display(sr.directions));
    ing2_->show();
    dir2_->show();
    arrange(2);
    show();
    raise();
    activateWindow();
    refresh_nutrition();
}

void RecipeView::copy_to_clipboard() {
    hold_working_copy(false);
    // The text comes from the current recipe but with the directions as shown, so unsaved typing
    // is copied too.
    std::string text = clipboard_text(session_.store().current, shown_directions());
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(to_qstring(text));
    Message m{"Information",
              "The recipe has been copied to the Windows Clipboard. It can now be pasted into other applications, "
              "such as a text editor or a word processor.",
              Icon::Information, Buttons::Ok};
    m.beep = true;
    prompter_.ask(m);
}

// A toggle on entry 14. The first use saves the shown directions and replaces them with the result
// of strip_crlf; the second puts the saved text back. step clears this state when the view moves
// to another recipe.
void RecipeView::strip_or_restore_crlf() {
    hold_working_copy(false);
    CurrentRecipe& c = session_.store().current;
    if (!crlf_stripped_) {
        saved_directions_ = shown_directions();
        c.directions = saved_directions_;
        const std::string stripped = strip_crlf(saved_directions_);
        show_directions(stripped);
        c.directions = stripped;
        directions_modified_ = true;
        crlf_stripped_ = true;
        entries_.at(14)->setText(QStringLiteral("Restore CRLF to Text"));
    } else {
        c.directions = saved_directions_;
        show_directions(saved_directions_);
        crlf_stripped_ = false;
        entries_.at(14)->setText(QStringLiteral("Strip CRLF From Text"));
    }
}

namespace {
// The ingredient lines as the list shows them, one string per row.
std::vector<std::string> list_lines(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(from_qstring(list->item(i)->text()));
    return out;
}
} // namespace

// Recases both the directions box and the ingredient lines, updating the list and the current
// recipe together. The loop stops at the shorter of the list and the stored lines.
void RecipeView::first_letter_capitals() {
    hold_working_copy(false);
    CurrentRecipe& c = session_.store().current;
    const std::string text = first_letter_capitals_directions(shown_directions());
    show_directions(text);
    auto lines = first_letter_capitals_lines(list_lines(lst_ingred_));
    for (std::size_t i = 0; i < lines.size() && i < c.ingredients.size(); ++i) {
        c.ingredients[i] = lines[i];
        lst_ingred_->item(static_cast<int>(i))->setText(to_qstring(lines[i]));
    }
    // show_directions loads under loading_, which does not mark a change, so the change is marked
    // here.
    directions_modified_ = true;
}

void RecipeView::all_capitals() {
    hold_working_copy(false);
    CurrentRecipe& c = session_.store().current;
    show_directions(sap::all_capitals(shown_directions()));
    auto lines = list_lines(lst_ingred_);
    for (std::size_t i = 0; i < lines.size() && i < c.ingredients.size(); ++i) {
        c.ingredients[i] = sap::all_capitals(lines[i]);
        lst_ingred_->item(static_cast<int>(i))->setText(to_qstring(c.ingredients[i]));
    }
    directions_modified_ = true;
}

// Stores the chosen arrangement (0 cascade, 1 rows, 2 columns) and lays out every existing pane,
// two or four. With four panes and how 2, pane 3 has a = 1 and b = 1 and fills the bottom right
// quarter. With two panes and how 1, per_line is 2 and lines is 1, so pane 1 fills the lower half.
void RecipeView::arrange(int how) {
    rearrange_pending_ = false;
    session_.settings.view_arrange = static_cast<std::int16_t>(how);
    std::vector<QMdiSubWindow*> wins;
    for (QMdiSubWindow* w : {frm_ingredients_, frm_directions_, ing2_, dir2_})
        if (w) {
            w->showNormal();
            wins.push_back(w);
        }
    if (how == 0) {
        mdi_->cascadeSubWindows();
        return;
    }
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(wins.size());
    // With a second recipe the four windows go in two rows or columns.
    const int per_line = n > 2 ? 2 : n;
    const int lines = (n + per_line - 1) / per_line;
    for (int i = 0; i < n; ++i) {
        const int a = i % per_line, b = i / per_line;
        QRect r;
        if (how == 2) { // side by side
            const int w = area.width() / per_line, h = area.height() / lines;
            r = QRect(a * w, b * h, w, h);
        } else { // one above the other
            const int w = area.width() / lines, h = area.height() / per_line;
            r = QRect(b * w, a * h, w, h);
        }
        wins[static_cast<std::size_t>(i)]->setGeometry(r);
    }
}

// The second panes use the second-recipe colours and copy the main panes' fonts, so they follow
// any font change.
void RecipeView::style_second_panes() {
    const Settings& s = session_.settings;
    if (lst_ing2_) {
        colour(lst_ing2_, s.second_recipe_back_color, s.second_recipe_fore_color);
        lst_ing2_->setFont(lst_ingred_->font());
    }
    if (txt_dir2_) {
        colour(txt_dir2_, s.second_recipe_back_color, s.second_recipe_fore_color);
        txt_dir2_->setFont(txt_directions_->font());
    }
}

// Applies the saved colours and fonts to the header, the name, both panes and any second panes,
// then asks the timer to re-apply the saved arrangement.
void RecipeView::apply_display_settings() {
    const Settings& s = session_.settings;
    colour(findChild<QWidget*>(QStringLiteral("Picture1")), s.header_back_color, s.header_fore_color);
    for (QLabel* l : {lbl_cat_, lbl_subcat_, lbl_serves_, lbl_serves_caption_, findChild<QLabel*>(QStringLiteral("Label2")),
                      findChild<QLabel*>(QStringLiteral("Label3"))})
        colour(l, s.header_back_color, s.header_fore_color);
    lbl_rn_->setFont(settings_font(s.title_font_name, s.title_font_size, s.title_font_bold, s.title_font_italic));
    colour(lbl_rn_, s.header_back_color, s.recipe_name_fore_color);
    lst_ingred_->setFont(settings_font(s.ingredients_font_name, s.ingredients_font_size, s.ingredients_font_bold,
                                       s.ingredients_font_italic));
    colour(lst_ingred_, s.ingredients_back_color, s.ingredients_fore_color);
    txt_directions_->setFont(settings_font(s.directions_font_name, s.directions_font_size, s.directions_font_bold,
                                           s.directions_font_italic));
    colour(txt_directions_, s.directions_back_color, s.directions_fore_color);
    style_second_panes();
    apply_colours(this, s);
    rearrange_pending_ = true;
}

// The options menu opens at the mouse cursor, whether it was asked for by F10, by the Opt button
// or by a right click.
void RecipeView::popup_options() { menu_->popup(QCursor::pos()); }

// Writes a pending change of the Marked box to the book at most once. Nothing is written when
// there is no book or the record is gone, and the list is told only when set_marked returns true.
void RecipeView::marked_box_left() {
    if (!mark_pending_ || !session_.has_book()) return;
    mark_pending_ = false;
    const int r = shown_record_;
    if (!session_.book().has_record(r)) return;
    if (session_.set_marked(r, chk_marked_->isChecked()) && source_.mark_changed) source_.mark_changed(list_index_);
}

void RecipeView::quick_edit_line(int row) {
    const Settings& s = session_.settings;
    if (s.protection_on == 1) {
        prompter_.inform("Recipe Protection is on", "You cannot edit a recipe while Protection is on.", Icon::Error);
        return;
    }
    // A row below zero, or quick editing turned off, is ignored without a message.
    if (s.quick_recipe_edit == 0 || row < 0) return;
    // Stored as shown, with the stored amounts and servings, as Edit does.
    hold_working_copy(true);
    QuickEditDialog dlg(session_, prompter_, row, this);
    if (dlg.exec() == QDialog::Accepted) refresh_lines();
}

// Esc closes the view on press. An F1–F10 press is remembered and swallowed, and its command runs
// on the release, only if that key's press was seen here. For example, F10 pressed in the recipe
// editor and released here is swallowed without opening the menu.
bool RecipeView::handle_key(QKeyEvent* k, bool release) {
    const bool function_key = k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F10;
    if (!release) {
        if (k->key() == Qt::Key_Escape) {
            close_recipe_view();
            return true;
        }
        if (function_key) pressed_key_ = k->key();
        return function_key;
    }
    // A release whose press went to another window (F10 saving the recipe
    // editor, say) is that window's key, not a command here.
    if (!function_key) return false;
    if (pressed_key_ != k->key()) return true;
    pressed_key_ = 0;
    switch (k->key()) {
    case Qt::Key_F1: open_help(help_topic::recipe_view); return true;
    case Qt::Key_F2: lst_ingred_->setFocus(); return true;
    case Qt::Key_F3: txt_directions_->setFocus(); return true;
    case Qt::Key_F4: show_next_recipe(); return true;
    case Qt::Key_F5: show_previous_recipe(); return true;
    case Qt::Key_F6:
        ask_save_directions();
        edit_current_recipe();
        return true;
    case Qt::Key_F7:
        // F7 does nothing for a recipe without a number of servings, as the disabled Serve button
        // does.
        if (stored_servings(session_.store().current.serves) != 0) toggle_servings();
        return true;
    case Qt::Key_F8: toggle_nutrition_window(); return true;
    case Qt::Key_F9: open_conversions(); return true;
    case Qt::Key_F10: popup_options(); return true;
    default: return false;
    }
}

// Keys count only for widgets inside this view's window, and auto-repeats are ignored. Focus
// leaving the Marked box writes the mark. Entering a widget shows its "hint" property if it has
// one, otherwise the pane, strip or header hint. Double-clicking the header or any of its labels
// opens the editor.
bool RecipeView::eventFilter(QObject* o, QEvent* e) {
    const auto type = e->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat() && handle_key(k, type == QEvent::KeyRelease)) return true;
    }
    if (o == chk_marked_ && type == QEvent::FocusOut) marked_box_left();
    if (type == QEvent::Enter && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->property("hint").isValid()) {
            show_hint(w->property("hint").toString(), false);
        } else if (w == lst_ingred_ || w == txt_directions_ || w == lst_ing2_ || w == txt_dir2_ ||
                   w->parentWidget() == lst_ingred_ || w->parentWidget() == txt_directions_) {
            show_hint(kChildHint, true);
        } else if (w->objectName() == QLatin1String("Picture2")) {
            show_hint(kStripHint, true);
        } else if (w->objectName() == QLatin1String("Picture1") ||
                   (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("Picture1"))) {
            show_hint(QStringLiteral(" Double Click Here to Edit The Recipe Header."), false);
        }
    }
    if (type == QEvent::MouseButtonDblClick && o->isWidgetType()) {
        auto* w = static_cast<QWidget*>(o);
        if (w->objectName() == QLatin1String("Picture1") ||
            (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("Picture1"))) {
            edit_current_recipe();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

} // namespace sap
