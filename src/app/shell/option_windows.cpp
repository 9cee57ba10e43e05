/*
 * Builds the three settings windows: program options, colours and fonts. Each edits the session's
 * Settings in place, and each finds the running main window by searching the application's
 * top-level widgets, so all still work when none is open. The options window makes its on/off
 * switches from the option_switches table and places them by control name on three tabs. Colour
 * and font changes go out to every open window through restyle_open_windows. Each opener at the
 * end runs its dialog modally on the stack.
 */
#include "shell/option_windows.hpp"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <map>

#include "entry/quick_dialogs.hpp"
#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "shell/app_style.hpp"
#include "shell/display_options.hpp"
#include "shell/media_backend.hpp"
#include "shell/main_window.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "viewing/recipe_view.hpp"

namespace sap {

namespace {

// Returns the first top-level widget that is a MainWindow, or null when none is open, so every
// caller below checks the result.
MainWindow* main_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w)) return m;
    return nullptr;
}

// The main window's user-name label, found by its object name; null when there is no main window
// or no such label.
QLabel* banner() {
    MainWindow* m = main_window();
    return m ? m->findChild<QLabel*>(QStringLiteral("lbl_user_name")) : nullptr;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A word-wrapping label for fixed help text, with CR LF turned into LF so the stored line breaks
// show as breaks.
QLabel* fixed_text(QWidget* parent, std::string_view text) {
    auto* l = new QLabel(to_qstring(std::string(text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    l->setWordWrap(true);
    return l;
}

// Paints a sample control in a stored back colour (window, base and button roles) and fore colour
// (their text roles). Auto-fill makes the window colour actually show behind it, and the
// own_colours property is set on it.
void paint_own(QWidget* w, std::int32_t back, std::int32_t fore) {
    w->setProperty("own_colours", true);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, stored_colour(back));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, stored_colour(fore));
    w->setPalette(p);
}

// The help topics of the three windows.
constexpr int kOptionsTopic = 45;
constexpr int kColoursTopic = 46;
constexpr int kFontsTopic = 47;

} // namespace

// Pushes settings into every open top-level window. Any window with a direct frame_layer child
// gets apply_colours. Independently of that, the main window gets its banner style and list font,
// a recipe view rereads its display settings, and the window named calorie1 recolours its Text1
// child.
void restyle_open_windows(const Settings& s) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only the windows painted in the chosen colours carry the frame layer.
        if (w->findChild<QWidget*>(QStringLiteral("frame_layer"), Qt::FindDirectChildrenOnly)) apply_colours(w, s);
        if (auto* m = qobject_cast<MainWindow*>(w)) {
            if (QLabel* b = m->findChild<QLabel*>(QStringLiteral("lbl_user_name"))) style_banner(b, s);
            if (auto* rsw = m->findChild<QListView*>(QStringLiteral("rsw"))) rsw->setFont(recipe_list_font(s));
        } else if (auto* v = qobject_cast<RecipeView*>(w)) {
            v->apply_display_settings();
        } else if (w->objectName() == QLatin1String("calorie1")) {
            if (QWidget* text = w->findChild<QWidget*>(QStringLiteral("Text1"))) {
                QPalette p = text->palette();
                p.setColor(QPalette::Text, stored_colour(s.calories_fore_color));
                p.setColor(QPalette::Base, stored_colour(s.calories_back_color));
                text->setPalette(p);
            }
        }
    }
}

// --- Options -------------------------------------------------------------------

namespace {
// The switches of the table by control name, built once per window.
std::map<std::string, QAbstractButton*> make_switches(QWidget* parent, Settings& s,
                                                      const std::function<void()>& write) {
    // Makes one button per option_switches entry, keyed by its control name. Controls whose name
    // begins with opt_ become radio buttons and the rest become check boxes. A click stores 1 or 0
    // into that entry's Settings member, and it writes the settings at once only when the entry's
    // write_at_once is set.
    std::map<std::string, QAbstractButton*> out;
    for (const OptionSwitch& o : option_switches()) {
        QAbstractButton* b;
        const QString caption = QString::fromLatin1(o.caption);
        if (std::string_view(o.control).starts_with("opt_")) {
            auto* r = new QRadioButton(caption, parent);
            // A lone option button here turns on and off like a check box.
            r->setAutoExclusive(false);
            b = r;
        } else {
            b = new QCheckBox(caption, parent);
        }
        b->setObjectName(QString::fromLatin1(o.control));
        b->setCheckable(true);
        // setting is a pointer to an int member of Settings, so this reads that field; any nonzero
        // value shows as checked.
        b->setChecked(s.*o.setting != 0);
        const OptionSwitch* sw = &o;
        // The handler holds s by reference and the table entry by pointer, so the Settings and the
        // option_switches storage must outlive these buttons.
        QObject::connect(b, &QAbstractButton::clicked, parent, [&s, sw, write](bool checked) {
            s.*sw->setting = checked ? 1 : 0;
            if (sw->write_at_once) write();
        });
        out[o.control] = b;
    }
    return out;
}

// Makes a group box that takes each given widget as its child and stacks them vertically. Widgets
// made elsewhere, such as the switches, move into it here.
QGroupBox* group(QWidget* parent, const QString& title, const std::vector<QWidget*>& items) {
    auto* g = new QGroupBox(title, parent);
    auto* v = new QVBoxLayout(g);
    for (QWidget* w : items) {
        w->setParent(g);
        v->addWidget(w);
    }
    return g;
}
} // namespace


OptionsDialog::OptionsDialog(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent)
    : Dialog(session.settings, "defaults", QStringLiteral("Set Program Options"), kOptionsTopic, parent),
      session_(session), prompter_(prompter), files_(files) {
    // The switches come first because each tab takes its switches from switches_ by name; at()
    // throws for a name missing from the table.
    switches_ = make_switches(this, session_.settings, [this] { write(); });
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tab_options"));
    tabs->addTab(display_tab(), QStringLiteral("&Display"));
    tabs->addTab(entry_tab(), QStringLiteral("&Amounts and Entry"));
    tabs->addTab(program_tab(), QStringLiteral("P&rogram"));
    layout->addWidget(tabs, 1);
    auto* row = new QHBoxLayout();
    row->addStretch();
    QPushButton* ok = button(this, "cmd_ok", QStringLiteral("&Ok"));
    QPushButton* help = button(this, "cmd_help", QStringLiteral("&Help"));
    QPushButton* cancel = button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    for (QPushButton* b : {ok, help, cancel}) row->addWidget(b);
    layout->addLayout(row);
    // Ok and Cancel both go through done, which stops any playing sound and, for Ok, commits the
    // pending edits.
    connect(ok, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(help, &QPushButton::clicked, this, [] { open_help(kOptionsTopic); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Only from here on do index changes and focus-out of com_type_ touch the settings. The
    // setCurrentIndex made while building the tabs is therefore not taken as a user choice.
    loading_ = false;
}

// A sound started with Play is stopped when the dialog is destroyed.
OptionsDialog::~OptionsDialog() { stop_sound(); }


QWidget* OptionsDialog::display_tab() {
    Settings& s = session_.settings;
    auto* page = new QWidget(this);
    const auto& sw = switches_;
    auto* v = new QVBoxLayout(page);
    auto* check3 = new QCheckBox(QStringLiteral("Allow Lower Case in RSW"), page);
    check3->setObjectName(QStringLiteral("Check3"));
    check3->setChecked(s.allow_lower_case_rsw != 0);
    connect(check3, &QCheckBox::clicked, this, [this](bool on) { allow_lower_case(on); });
    // Check2 gets a second click handler besides the one from make_switches. Qt runs that earlier
    // one first, and then this one shows the cookbook name in the banner when checked, or the user
    // name when unchecked.
    connect(sw.at("Check2"), &QAbstractButton::clicked, this, [this](bool on) {
        const Settings& st = session_.settings;
        if (QLabel* b = banner()) b->setText(to_qstring(confirmed_user_name(on ? st.cookbook_name : st.user_name)));
    });
    v->addWidget(group(page, QStringLiteral("Recipe List and Display"),
                       {sw.at("opt_adrsw"), sw.at("chk_hbar"), check3, sw.at("chk_adcw"), sw.at("chk_resize"),
                        sw.at("chk_max"), sw.at("Check2")}));
    v->addWidget(group(page, QStringLiteral("Picture Display Properties:"),
                       {sw.at("chk_adp"), sw.at("chk_centp"), sw.at("chk_spt")}));
    auto* name_row = new QHBoxLayout();
    name_row->addWidget(new QLabel(QStringLiteral("User Name:"), page));
    txt_user_name_ = new QLineEdit(to_qstring(s.user_name), page);
    txt_user_name_->setObjectName(QStringLiteral("txt_user_name"));
    // The user name goes into the settings and the banner on every keystroke, not only at Ok.
    connect(txt_user_name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.settings.user_name = from_qstring(text);
        if (QLabel* b = banner()) b->setText(text);
    });
    name_row->addWidget(txt_user_name_, 1);
    v->addLayout(name_row);
    v->addStretch();
    return page;
}

QWidget* OptionsDialog::entry_tab() {
    Settings& s = session_.settings;
    auto* page = new QWidget(this);
    auto find = [this](const char* name) { return switches_.at(name); };
    auto* v = new QVBoxLayout(page);

    auto* amounts = new QGroupBox(QStringLiteral("Display Amounts As:"), page);
    auto* ag = new QGridLayout(amounts);
    const char* captions[2] = {"Fractions ", "Decimal"};
    for (int i = 0; i < 2; ++i) {
        rb_fract_[i] = new QRadioButton(QString::fromLatin1(captions[i]), amounts);
        rb_fract_[i]->setObjectName(QStringLiteral("rb_fract_%1").arg(i));
        // Index 0 is fractions and index 1 is decimal; a radio is checked when its index matches
        // the stored mode. E.g. a nonzero amounts_decimal checks rb_fract_1.
        rb_fract_[i]->setChecked((s.amounts_decimal != 0) == (i == 1));
        connect(rb_fract_[i], &QRadioButton::clicked, this, [this, i] { set_decimals(i == 1); });
        ag->addWidget(rb_fract_[i], i, 0);
    }
    // chk_short comes from the switch table, so it keeps the click handler that stores its
    // setting; here it only moves into the amounts grid.
    chk_short_ = static_cast<QCheckBox*>(find("chk_short"));
    chk_short_->setParent(amounts);
    ag->addWidget(chk_short_, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Format:"), amounts), 1, 1);
    com_type_ = new QComboBox(amounts);
    com_type_->setObjectName(QStringLiteral("com_type"));
    for (const char* f : kDecimalFormats) com_type_->addItem(QString::fromLatin1(f));
    // A stored index outside 0..2 shows as the nearest end; e.g. 7 selects entry 2.
    com_type_->setCurrentIndex(std::clamp<int>(s.decimal_format_index, 0, 2));
    // The filter catches focus leaving the box, where quick amounts are converted and the settings
    // written.
    com_type_->installEventFilter(this);
    connect(com_type_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_) set_decimal_format(session_.settings, index);
    });
    ag->addWidget(com_type_, 1, 2);
    // Short form belongs to fractions and the format to decimals, so exactly one of the two
    // controls is enabled.
    chk_short_->setEnabled(s.amounts_decimal == 0);
    com_type_->setEnabled(s.amounts_decimal != 0);
    v->addWidget(amounts);

    auto* quick = new QGroupBox(QStringLiteral("Quick Ingredient File"), page);
    auto* qv = new QVBoxLayout(quick);
    const char* sqf[3] = {"Search Quicking File Always", "Prompt For Quicking Search", "NO Quicking Search"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(sqf[i]), quick);
        r->setObjectName(QStringLiteral("opt_sqf_%1").arg(i));
        // Of the three radios, the one matching quicking_search_choice is checked.
        r->setChecked(quicking_search_choice(s) == i);
        connect(r, &QRadioButton::clicked, this, [this, i] { set_quicking_search_choice(session_.settings, i); });
        qv->addWidget(r);
    }
    v->addWidget(quick);

    auto* check1 = new QCheckBox(QStringLiteral("Configure Measure Quick Entry"), page);
    check1->setObjectName(QStringLiteral("Check1"));
    // Check1 works as a launcher: a click opens the measure dialog modally and then unchecks the
    // box, so it never stays checked.
    connect(check1, &QCheckBox::clicked, this, [this, check1] {
        UserMeasureDialog dlg(session_, prompter_, this);
        dlg.exec();
        check1->setChecked(false);
    });
    auto* cqa = new QCheckBox(QStringLiteral("Confiqure Amount Quick Entry"), page);
    cqa->setObjectName(QStringLiteral("chk_cqa"));
    connect(cqa, &QCheckBox::clicked, this, [this, cqa] {
        // Like Check1, this box opens the amount dialog and then clears itself.
        QuickAmountDialog dlg(session_, prompter_, this);
        dlg.exec();
        cqa->setChecked(false);
    });
    v->addWidget(group(page, QStringLiteral("Quick Entry"), {find("opt_mqe"), find("opt_iqe"), check1, cqa}));
    v->addWidget(group(page, QStringLiteral("Editing and Deleting"),
                       {find("chk_qre"), find("chk_conf"), fixed_text(page, kEditHelpText)}));
    v->addStretch();
    return page;
}

QWidget* OptionsDialog::program_tab() {
    Settings& s = session_.settings;
    auto* page = new QWidget(this);
    auto find = [this](const char* name) { return switches_.at(name); };
    auto* v = new QVBoxLayout(page);
    v->addWidget(group(page, QStringLiteral("Shopping List"), {find("chk_tlm"), fixed_text(page, kShoppingHelpText)}));

    auto* columns = new QGroupBox(QStringLiteral("User Defined Nutrition Columns:"), page);
    auto* ch = new QHBoxLayout(columns);
    // Makes one line edit of at most five characters for user nutrition column 1 or 2. When
    // editing finishes, the text is passed through user_column_name and stored in that column's
    // setting. The edit then shows the stored form without trailing spaces.
    auto column_box = [this, columns, ch](const char* name, const std::string& value, int which) {
        auto* t = new QLineEdit(to_qstring(trim_trailing_spaces(value)), columns);
        t->setObjectName(QString::fromLatin1(name));
        t->setMaxLength(5);
        connect(t, &QLineEdit::editingFinished, this, [this, t, which] {
            const std::string stored = user_column_name(from_qstring(t->text()), which);
            (which == 1 ? session_.settings.user_nutrient_1_name : session_.settings.user_nutrient_2_name) = stored;
            t->setText(to_qstring(trim_trailing_spaces(stored)));
        });
        ch->addWidget(t);
        return t;
    };
    text1_ = column_box("Text1", s.user_nutrient_1_name, 1);
    text2_ = column_box("Text2", s.user_nutrient_2_name, 2);
    v->addWidget(columns);

    chk_disc_ = new QCheckBox(QStringLiteral("Disable Cal Disclaimer"), page);
    chk_disc_->setObjectName(QStringLiteral("chk_disc"));
    chk_disc_->setChecked(s.disable_cal_disclaimer != 0);
    // disclaimer_clicked may ask for confirmation and uncheck the box again.
    connect(chk_disc_, &QCheckBox::clicked, this, [this](bool on) { disclaimer_clicked(on); });
    v->addWidget(group(page, QStringLiteral("Warnings and Backup"), {chk_disc_, find("chk_back"), find("chk_backup")}));

    auto* sound = new QGroupBox(QStringLiteral("Opening Sound:"), page);
    auto* sg = new QHBoxLayout(sound);
    text3_ = new QLineEdit(to_qstring(s.opening_sound), sound);
    text3_->setObjectName(QStringLiteral("Text3"));
    // The sound name follows each keystroke, and the buttons follow it, so Play is enabled only
    // when a name is present.
    connect(text3_, &QLineEdit::textEdited, this, [this](const QString& text) {
        session_.settings.opening_sound = from_qstring(text);
        refresh_sound_buttons();
    });
    cmd_play_ = button(sound, "cmd_play", QStringLiteral("&Play"));
    cmd_clear_ = button(sound, "cmd_clear", QStringLiteral("&Clear"));
    cmd_browse_ = button(sound, "cmd_browse", QStringLiteral("&Browse"));
    connect(cmd_play_, &QPushButton::clicked, this, [this] { play_or_stop(); });
    connect(cmd_clear_, &QPushButton::clicked, this, [this] {
        text3_->clear();
        session_.settings.opening_sound.clear();
        refresh_sound_buttons();
    });
    connect(cmd_browse_, &QPushButton::clicked, this, [this] { browse_sound(); });
    sg->addWidget(text3_, 1);
    for (QPushButton* b : {cmd_play_, cmd_clear_, cmd_browse_}) sg->addWidget(b);
    v->addWidget(sound);
    v->addStretch();
    // Sets the first state of the three sound buttons, now that they all exist.
    refresh_sound_buttons();
    return page;
}

// Saves the settings. A failure is shown as an error message and not thrown on, so the dialog
// carries on in every case.
void OptionsDialog::write() {
    try {
        session_.write_settings();
    } catch (const std::exception& e) {
        prompter_.inform("Error", e.what(), Icon::Error);
    }
}

// Switches between fractions and decimals through set_amounts_decimal, and the box then shows the
// short-form value that call leaves. It enables only the control of the new mode and saves at
// once.
void OptionsDialog::set_decimals(bool decimals) {
    Settings& s = session_.settings;
    set_amounts_decimal(s, decimals);
    chk_short_->setChecked(s.short_form != 0);
    chk_short_->setEnabled(!decimals);
    com_type_->setEnabled(decimals);
    write();
}

// Stores the flag, and only with an open book converts the recipe names' case. Without a main
// window an empty local list is passed, so the book is still converted. The recipe list is hidden
// during the work and refreshed afterwards, under a wait cursor that is always restored.
void OptionsDialog::allow_lower_case(bool allow) {
    session_.settings.allow_lower_case_rsw = allow ? 1 : 0;
    if (!session_.has_book()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MainWindow* m = main_window();
    QWidget* rsw = m ? m->findChild<QWidget*>(QStringLiteral("rsw")) : nullptr;
    if (rsw) rsw->hide();
    MainList none;
    convert_name_case(session_.book(), m ? m->main_list() : none, allow);
    if (m) m->list_model()->refresh_all();
    if (rsw) rsw->show();
    QApplication::restoreOverrideCursor();
}

// Unchecking clears the flag at once, and checking it while already set does nothing. Otherwise
// the user must confirm with Yes. Any other answer clears the flag and unchecks the box again.
void OptionsDialog::disclaimer_clicked(bool checked) {
    Settings& s = session_.settings;
    if (!checked) {
        s.disable_cal_disclaimer = 0;
        return;
    }
    if (s.disable_cal_disclaimer != 0) return;
    Message m{std::string(kDisclaimerTitle), std::string(kDisclaimerQuestion), Icon::Error, Buttons::YesNo};
    m.beep = true;
    if (prompter_.ask(m) == Answer::Yes) {
        s.disable_cal_disclaimer = 1;
    } else {
        s.disable_cal_disclaimer = 0;
        chk_disc_->setChecked(false);
    }
}

// While a player exists, Play reads Stop and Clear and Browse are off. When idle, Play needs a
// name in the box.
void OptionsDialog::refresh_sound_buttons() {
    const bool playing = player_ != nullptr;
    cmd_play_->setText(playing ? QStringLiteral("&Stop") : QStringLiteral("&Play"));
    cmd_play_->setEnabled(playing || !text3_->text().isEmpty());
    cmd_clear_->setEnabled(!playing);
    cmd_browse_->setEnabled(!playing);
}

// Stops the player and deletes it through the event loop. Clearing player_ makes
// refresh_sound_buttons show Play again.
void OptionsDialog::stop_sound() {
    if (!player_) return;
    player_->stop();
    player_->deleteLater();
    player_ = nullptr;
}

void OptionsDialog::play_or_stop() {
    if (player_) {
        stop_sound();
    } else {
        const std::string name = session_.settings.opening_sound;
        // A relative name is joined to program_dir by plain string concatenation, so that
        // directory string must end with a separator; e.g. "C:/app/" + "open.wav". When the file
        // is missing or the backend cannot play, player_ stays null and the buttons stay on Play.
        const std::string path = std::filesystem::path(name).is_absolute() ? name : session_.program_dir() + name;
        player_ = make_media_player(to_qstring(path), this);
        if (player_) player_->play();
    }
    refresh_sound_buttons();
}

// A file chosen outside the program folder is copied into it under the name from
// opening_sound_name; a file already there is used in place. Either way only the bare name is
// stored and saved.
void OptionsDialog::browse_sound() {
    const QString program_dir = to_qstring(session_.program_dir());
    const QString chosen = files_.open_file(this, QStringLiteral("Select Program Opening Sound"),
                                            QStringLiteral("Audio Files (*.*)|*.wav"), QString(), program_dir);
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    const std::string name = opening_sound_name(from_qstring(info.fileName()));
    if (QDir(info.absolutePath()) != QDir(program_dir)) {
        // The progress text shows while the buttons are off, and processEvents paints it before
        // the blocking copy starts.
        text3_->setText(QStringLiteral(" Copying File...."));
        stop_sound();
        for (QPushButton* b : {cmd_play_, cmd_browse_, cmd_clear_}) b->setEnabled(false);
        QApplication::processEvents();
        // Through a temporary copy, so that a failed copy leaves any older file of that name whole.
        const std::filesystem::path target = std::filesystem::path(session_.program_dir()) / name;
        std::filesystem::path temp = target;
        temp += ".tmp";
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(chosen.toStdString()), temp,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // The target is replaced only after the whole copy has succeeded.
        if (!ec) std::filesystem::rename(temp, target, ec);
        // On any failure the temporary file is removed and the box shows the previous sound again.
        // The settings keep the old name, and the error is reported.
        if (ec) {
            std::filesystem::remove(temp, ec);
            text3_->setText(to_qstring(session_.settings.opening_sound));
            refresh_sound_buttons();
            prompter_.inform("Error", "The sound file could not be copied into the program folder.", Icon::Error);
            return;
        }
    }
    session_.settings.opening_sound = name;
    text3_->setText(to_qstring(name));
    refresh_sound_buttons();
    write();
}

bool OptionsDialog::eventFilter(QObject* o, QEvent* e) {
    // Focus leaving the format box converts the quick amounts for the current format and saves.
    // This is ignored while loading_ is set.
    if (o == com_type_ && e->type() == QEvent::FocusOut && !loading_) {
        convert_quick_amounts(session_.settings);
        write();
    }
    return Dialog::eventFilter(o, e);
}

// Any close stops the sound. Ok also replaces an empty user name with confirmed_user_name("") and
// shows it in the banner only when title_in_user_name is 0. It then commits both column edits,
// stores the chosen format and saves.
void OptionsDialog::done(int r) {
    stop_sound();
    if (r == QDialog::Accepted) {
        Settings& s = session_.settings;
        if (txt_user_name_->text().isEmpty()) {
            s.user_name = confirmed_user_name("");
            txt_user_name_->setText(to_qstring(s.user_name));
            if (s.title_in_user_name == 0)
                if (QLabel* b = banner()) b->setText(to_qstring(s.user_name));
        }
        // A column name still being typed counts as left.
        for (QLineEdit* t : {text1_, text2_}) emit t->editingFinished();
        set_decimal_format(s, com_type_->currentIndex());
        write();
    }
    Dialog::done(r);
}

// --- Colors --------------------------------------------------------------------

ColoursDialog::ColoursDialog(Session& session, Prompter& prompter, QWidget* parent)
    : Dialog(session.settings, "color", QStringLiteral("Select Program Colors"), kColoursTopic, parent),
      session_(session), prompter_(prompter) {
    // The item list and preset schemes sit on the left, the 3D style with its frame width and a
    // panel of sample controls on the right, and Save, Exit and Help along the bottom. Every
    // change ends in changed(), which repaints the samples and all open windows.
    Settings& s = session_.settings;
    auto* grid = new QGridLayout(this);

    auto* left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("Select Items:"), this));
    lst_items_ = new QListWidget(this);
    lst_items_->setObjectName(QStringLiteral("lst_items"));
    for (const ColourItem& item : colour_items()) lst_items_->addItem(QString::fromLatin1(item.caption));
    lst_items_->installEventFilter(this);
    // The width fits the widest caption plus the scroll bar, both frame sides and a small margin,
    // so no caption is cut.
    lst_items_->setMinimumWidth(lst_items_->sizeHintForColumn(0) + lst_items_->verticalScrollBar()->sizeHint().width() +
                                2 * lst_items_->frameWidth() + 4);
    connect(lst_items_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose_item(lst_items_->row(item)); });
    left->addWidget(lst_items_, 1);
    left->addWidget(new QLabel(QStringLiteral("Preset Color Schemes:"), this));
    auto* presets = new QComboBox(this);
    presets->setObjectName(QStringLiteral("cbo_presets"));
    for (const char* name : colour_preset_names()) presets->addItem(QString::fromLatin1(name));
    // No scheme shows as chosen at first. activated fires on every user choice, even of the same
    // entry, so a scheme can be applied again.
    presets->setCurrentIndex(-1);
    presets->setPlaceholderText(QStringLiteral("Choose a scheme"));
    connect(presets, &QComboBox::activated, this, [this](int preset) {
        apply_colour_preset(session_.settings, preset);
        changed();
    });
    left->addWidget(presets);
    grid->addLayout(left, 0, 0, 2, 1);

    auto* style = new QGroupBox(QStringLiteral("3D Style"), this);
    auto* sv = new QGridLayout(style);
    const FrameStyle shown = frame_style_of(s);
    // The four styles sit in two rows of two, at row i/2 and column i%2; e.g. style 3 is at row 1,
    // column 1.
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(kFrameStyleNames[static_cast<std::size_t>(i)]), style);
        r->setObjectName(QStringLiteral("opt_style_%1").arg(i));
        r->setChecked(static_cast<int>(shown) == i);
        connect(r, &QRadioButton::clicked, this, [this, i] { choose_style(i); });
        sv->addWidget(r, i / 2, i % 2);
    }
    lbl_width_ = new QLabel(style);
    lbl_width_->setObjectName(QStringLiteral("lbl_width"));
    sld_width_ = new QSlider(Qt::Horizontal, style);
    sld_width_->setObjectName(QStringLiteral("sld_width"));
    sld_width_->setRange(0, kMaxFrameWidth);
    sld_width_->setValue(s.frame_width);
    // The width slider works only for styles where frame_width_free holds.
    sld_width_->setEnabled(frame_width_free(shown));
    lbl_width_->setText(QStringLiteral("Framewidth: %1").arg(s.frame_width));
    // The label always follows the slider, but the setting changes only while the current style
    // allows a free width.
    connect(sld_width_, &QSlider::valueChanged, this, [this](int value) {
        lbl_width_->setText(QStringLiteral("Framewidth: %1").arg(value));
        const FrameStyle st = frame_style_of(session_.settings);
        if (!frame_width_free(st)) return;
        set_frame_style(session_.settings, st, value);
        changed();
    });
    sv->addWidget(lbl_width_, 2, 0);
    sv->addWidget(sld_width_, 2, 1);
    grid->addWidget(style, 0, 1);

    auto* samples = new QGroupBox(QStringLiteral("Sample Colors"), this);
    samples_ = samples;
    auto* sg = new QGridLayout(samples);
    auto* text = new QLineEdit(QStringLiteral("Text Box sample data"), samples);
    text->setObjectName(QStringLiteral("smp_text"));
    sg->addWidget(text, 0, 0, 1, 4);
    const char* list_names[4] = {"smp_list", "smp_ingred", "smp_direct", "smp_second"};
    const QStringList list_rows[4] = {{QStringLiteral("Standard"), QStringLiteral("listbox")},
                                      {QStringLiteral("Recipe"), QStringLiteral("Ingred"), QStringLiteral("Display")},
                                      {QStringLiteral("Recipe"), QStringLiteral("Direct"), QStringLiteral("Display")},
                                      {QStringLiteral("Second"), QStringLiteral("Recipe"), QStringLiteral("Display")}};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QListWidget(samples);
        l->setObjectName(QString::fromLatin1(list_names[i]));
        l->addItems(list_rows[i]);
        l->setFocusPolicy(Qt::NoFocus);
        // Each sample list is capped at three rows plus frame and margin.
        l->setMaximumHeight(l->sizeHintForRow(0) * 3 + 2 * l->frameWidth() + 4);
        sg->addWidget(l, 1, i);
    }
    auto* cmd = new QPushButton(QStringLiteral("Button"), samples);
    cmd->setObjectName(QStringLiteral("smp_button"));
    cmd->setFocusPolicy(Qt::NoFocus);
    auto* chk = new QCheckBox(QStringLiteral("Check Box"), samples);
    chk->setObjectName(QStringLiteral("smp_check"));
    chk->setFocusPolicy(Qt::NoFocus);
    auto* opt = new QRadioButton(QStringLiteral("Option"), samples);
    opt->setObjectName(QStringLiteral("smp_option"));
    opt->setFocusPolicy(Qt::NoFocus);
    opt->setChecked(true);
    sg->addWidget(cmd, 2, 0);
    sg->addWidget(chk, 2, 1);
    sg->addWidget(opt, 2, 2);
    auto* bar = new QScrollBar(Qt::Horizontal, samples);
    bar->setObjectName(QStringLiteral("smp_scroll"));
    bar->setFocusPolicy(Qt::NoFocus);
    sg->addWidget(bar, 2, 3);
    auto* title = new QLabel(QStringLiteral("Recipe Title"), samples);
    title->setObjectName(QStringLiteral("smp_title"));
    auto* header = new QLabel(QStringLiteral("Header Foreground"), samples);
    header->setObjectName(QStringLiteral("smp_header"));
    auto* label = new QLabel(QStringLiteral("Label"), samples);
    label->setObjectName(QStringLiteral("smp_label"));
    sg->addWidget(title, 3, 0, 1, 2);
    sg->addWidget(header, 3, 2);
    sg->addWidget(label, 3, 3);
    grid->addWidget(samples, 1, 1);

    auto* row = new QHBoxLayout();
    row->addStretch();
    QPushButton* save = button(this, "cmd_save", QStringLiteral("&Save"));
    QPushButton* exit = button(this, "cmd_exit", QStringLiteral("&Exit"));
    QPushButton* help = button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {save, exit, help}) row->addWidget(b);
    grid->addLayout(row, 2, 0, 1, 2);
    // Save writes the settings, shows any failure, and closes the window in either case.
    connect(save, &QPushButton::clicked, this, [this] {
        try {
            session_.write_settings();
        } catch (const std::exception& e) {
            prompter_.inform("Error", e.what(), Icon::Error);
        }
        accept();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(kColoursTopic); });
    // Paints the samples and the open windows once at the start, so they show the current
    // settings.
    changed();
}

bool ColoursDialog::eventFilter(QObject* o, QEvent* e) {
    // Return, Enter or Space on the list opens the colour of the current row, like a click, and
    // the key goes no further.
    if (o == lst_items_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            choose_item(lst_items_->currentRow());
            return true;
        }
    }
    return Dialog::eventFilter(o, e);
}

void ColoursDialog::choose_item(int item) {
    // Rows outside the item range are ignored. Items that cannot be changed get a beep and an
    // information message instead of the colour dialog.
    if (item < 0 || item >= kColourItemCount) return;
    if (!colour_item_changeable(item)) {
        Message m{std::string(kButtonColourTitle), std::string(kButtonColourText), Icon::Information, Buttons::Ok};
        m.beep = true;
        prompter_.ask(m);
        return;
    }
    // A reference into the settings through the item's member pointer, so assigning value changes
    // that setting directly.
    std::int32_t& value = session_.settings.*colour_items()[static_cast<std::size_t>(item)].setting;
    QColorDialog dlg(stored_colour(value), this);
    dlg.setObjectName(QStringLiteral("dlg_colour"));
    dlg.setWindowTitle(QString::fromLatin1(colour_items()[static_cast<std::size_t>(item)].caption));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling keeps the item's colour.
    if (dlg.exec() != QDialog::Accepted) return;
    value = colour_to_store(dlg.selectedColor());
    changed();
}

void ColoursDialog::choose_style(int style) {
    set_frame_style(session_.settings, static_cast<FrameStyle>(style), sld_width_->value());
    sld_width_->setEnabled(frame_width_free(static_cast<FrameStyle>(style)));
    changed();
}

// Each sample gets its own pair of stored colours; the title and header samples share the header
// back colour. The dialog itself and every open window are then restyled.
void ColoursDialog::changed() {
    const Settings& s = session_.settings;
    struct Own {
        const char* name;
        std::int32_t Settings::*back;
        std::int32_t Settings::*fore;
    };
    for (const Own& o : {Own{"smp_ingred", &Settings::ingredients_back_color, &Settings::ingredients_fore_color},
                         Own{"smp_direct", &Settings::directions_back_color, &Settings::directions_fore_color},
                         Own{"smp_second", &Settings::second_recipe_back_color, &Settings::second_recipe_fore_color},
                         Own{"smp_check", &Settings::check_back_color, &Settings::check_fore_color},
                         Own{"smp_option", &Settings::radio_back_color, &Settings::radio_fore_color},
                         Own{"smp_title", &Settings::header_back_color, &Settings::recipe_name_fore_color},
                         Own{"smp_header", &Settings::header_back_color, &Settings::header_fore_color}})
        if (QWidget* w = samples_->findChild<QWidget*>(QString::fromLatin1(o.name))) paint_own(w, s.*o.back, s.*o.fore);
    apply_colours(this, s);
    restyle_open_windows(s);
}

// --- Fonts ---------------------------------------------------------------------

FontsDialog::FontsDialog(Session& session, QWidget* parent)
    : Dialog(session.settings, "fonts", QStringLiteral("Select Font"), kFontsTopic, parent), session_(session) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Select Item:"), this));
    lst_items_ = new QListWidget(this);
    lst_items_->setObjectName(QStringLiteral("lst_items"));
    for (const char* item : kFontItems) lst_items_->addItem(QString::fromLatin1(item));
    // The list is at least seven rows high.
    lst_items_->setMinimumHeight(lst_items_->sizeHintForRow(0) * 7);
    v->addWidget(lst_items_, 1);
    auto* row = new QHBoxLayout();
    cmd_select_ = button(this, "cmd_select", QStringLiteral("&Select Font"));
    cmd_select_->setEnabled(false);
    QPushButton* save = button(this, "cmd_save", QStringLiteral("&Save"));
    QPushButton* cancel = button(this, "cmd_cancel", QStringLiteral("&Cancel"));
    QPushButton* help = button(this, "cmd_help", QStringLiteral("&Help"));
    for (QPushButton* b : {cmd_select_, save, cancel, help}) row->addWidget(b);
    v->addLayout(row);
    // The focus alone makes a row current without choosing it.
    connect(lst_items_, &QListWidget::itemSelectionChanged, this,
            [this] { cmd_select_->setEnabled(!lst_items_->selectedItems().isEmpty()); });
    connect(lst_items_, &QListWidget::itemDoubleClicked, this, [this] { select_font(); });
    connect(cmd_select_, &QPushButton::clicked, this, [this] { select_font(); });
    connect(save, &QPushButton::clicked, this, [this] {
        session_.write_settings();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { open_help(kFontsTopic); });
}

// For item 0 the starting font is the banner's and for item 4 the recipe list's, as shown in the
// main window. Other items, or no main window, build it from the stored setting. A cancelled
// dialog or an empty family changes nothing. Otherwise the item is stored and all open windows
// restyled.
void FontsDialog::select_font() {
    if (lst_items_->selectedItems().isEmpty()) return;
    const int item = lst_items_->row(lst_items_->selectedItems().front());
    Settings& s = session_.settings;
    QFont current;
    MainWindow* m = main_window();
    QWidget* shown = nullptr;
    if (m && item == 0) shown = m->findChild<QWidget*>(QStringLiteral("lbl_user_name"));
    if (m && item == 4) shown = m->findChild<QWidget*>(QStringLiteral("rsw"));
    if (shown) {
        current = shown->font();
    } else {
        const FontSetting f = font_item(s, item);
        current = settings_font(f.name, f.size, f.bold, f.italic);
    }
    QFontDialog dlg(current, this);
    dlg.setObjectName(QStringLiteral("dlg_font"));
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return;
    const QFont chosen = dlg.selectedFont();
    if (chosen.family().isEmpty()) return;
    set_font_item(s, item, from_qstring(chosen.family()), chosen.pointSizeF(), chosen.bold(), chosen.italic());
    restyle_open_windows(s);
}

// --- openers -------------------------------------------------------------------

void options_window(Session& session, Prompter& prompter, FileChooser& files, QWidget* parent) {
    // Each opener runs its dialog modally and destroys it on return; the changes live on in
    // session.settings.
    OptionsDialog dlg(session, prompter, files, parent);
    dlg.exec();
}

void colours_window(Session& session, Prompter& prompter, QWidget* parent) {
    ColoursDialog dlg(session, prompter, parent);
    dlg.exec();
}

void fonts_window(Session& session, QWidget* parent) {
    FontsDialog dlg(session, parent);
    dlg.exec();
}

} // namespace sap
