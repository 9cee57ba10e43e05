/*
 * Drives the program's option windows (program options, colours and fonts) from the keyboard as a
 * user would, and checks that each control changes the live settings, the main window or recipe
 * view, and the settings file. Each test builds a program in a directory, passing add_stew to put
 * one recipe in it. Before the key that opens a window, the test arms when_modal_named with a
 * callback. The window is modal, so the callback runs the checks while it is open and closes it
 * with an Alt key. on_disk rereads kbx.ini so a test can tell settings that were written from ones
 * kept only for the run.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include "exchange/file_chooser.hpp"
#include "program_fixture.hpp"
#include "shell/app_style.hpp"
#include "shell/display_options.hpp"
#include "shell/main_window.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "viewing/recipe_view.hpp"
#include "scripted_files.hpp"
#include "window_harness.hpp"

using namespace sap;
using test::child;
using test::key;

namespace {

// Fills the store's current record with a single recipe whose one ingredient row is tab-separated
// amount, unit and name, then writes it. The ingredient count of 1 must match the filled rows.
void add_stew(Cookbook&, RecipeStore& store) {
    store.current.clear();
    store.current.name = "BEEF STEW";
    store.current.serves = "4";
    store.current.ingredients[0] = "1\tcup\tcarrots";
    store.current.ingredient_count = 1;
    store.current.directions = "Simmer.";
    store.replace_mode = 0;
    store.write_recipe();
}

// The settings as the file on disk holds them now.
Settings on_disk(const test::ProgramInDir& t) {
    // The file is loaded over fresh defaults rather than the session's object, so the result shows
    // only what was actually written.
    Settings s = make_default_settings(t.dir);
    load_settings_file(s, t.dir + "kbx.ini");
    return s;
}

// Later Alt+U, Return and Ctrl+F presses go to the focused widget, so the main window is activated
// and its name box focused first.
void focus_main(MainWindow* m) {
    m->activateWindow();
    QApplication::setActiveWindow(m);
    child<QLineEdit>(m, "txt_rsw")->setFocus();
}

// Utilities menu entry by its Alt letter, as the user opens it.
void utilities(Qt::Key letter) {
    // The menu opens as a popup, so the letter is sent to the active popup. qFatal stops the whole
    // run, because any later keys would land in the wrong window.
    key(Qt::Key_U, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) qFatal("the Utilities menu did not open");
    QTest::keyClick(popup, letter);
}

// Gives a control the focus, its tab shown first.
void focus(QWidget* dialog, const char* name) {
    // A window that opened and closed on top hands the activation back.
    QApplication::setActiveWindow(dialog);
    // A control on a hidden tab cannot take focus, so the tab that holds it is made current first.
    auto* w = child<QWidget>(dialog, name);
    if (auto* tabs = dialog->findChild<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
    w->setFocus();
}

// Clicks a control the user's way: focus, then Space.
void press(QWidget* dialog, const char* name) {
    focus(dialog, name);
    key(Qt::Key_Space);
}

void choose_row(QListWidget* list, int row) {
    QApplication::setActiveWindow(list->window());
    list->setFocus();
    // Home followed by Down presses moves the row the way the keyboard does, so the list reacts as
    // it would for a user. QCOMPARE then confirms it landed on the wanted row.
    key(Qt::Key_Home);
    for (int i = 0; i < row; ++i) key(Qt::Key_Down);
    QCOMPARE(list->currentRow(), row);
}

} // namespace

class OptionWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Static, so the directory lives for the whole run. Anything the program stores under the
        // user's config location goes into this throwaway directory.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void everyOptionSetsItsSetting() {
        // Seeds the first quick amount with a fraction, so the decimal switch later has something
        // to convert.
        test::ProgramInDir t(add_stew, [](Settings& s) { s.quick_amounts[0] = "1 1/2"; });
        test::Watchdog dog;
        Settings& s = t.session().settings;
        QTemporaryDir elsewhere;
        test::ScriptedFiles files;
        const QString sound = elsewhere.filePath(QStringLiteral("ding.wav"));
        // The file chooser is scripted, and this path is the answer the Browse button will get.
        files.answers.push_back(sound);
        {
            // The sound file is created outside the program folder, so the copy into t.dir can be
            // checked.
            QFile f(sound);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("RIFF");
        }
        t.main()->set_file_chooser(&files);
        focus_main(t.main());
        bool seen = false;
        // Armed before utilities(Qt::Key_O) at the end opens the window. The callback runs while
        // the dialog is modal.
        test::when_modal_named("defaults", [&](QWidget* d) {
            // The opening sound is copied into the program folder and kept by its name.
            QVERIFY(!child<QPushButton>(d, "cmd_play")->isEnabled());
            press(d, "cmd_browse");
            QCOMPARE(files.titles.back(), QStringLiteral("Select Program Opening Sound"));
            QCOMPARE(s.opening_sound, std::string("ding.wav"));
            QCOMPARE(on_disk(t).opening_sound, std::string("ding.wav"));
            QVERIFY(QFile::exists(QString::fromStdString(t.dir + "ding.wav")));
            QVERIFY(child<QPushButton>(d, "cmd_play")->isEnabled());
            press(d, "cmd_clear");
            QCOMPARE(s.opening_sound, std::string());
            QVERIFY(!child<QPushButton>(d, "cmd_play")->isEnabled());

            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Set Program Options"));
            // Each switch must flip its setting between zero and non-zero. The ones marked
            // write_at_once must also match on disk at once.
            for (const OptionSwitch& o : option_switches()) {
                if (std::string_view(o.control) == "chk_short") continue; // below, with the amount form
                const std::int16_t before = s.*o.setting;
                press(d, o.control);
                QVERIFY2((s.*o.setting != 0) == (before == 0), o.control);
                if (o.write_at_once) QCOMPARE(on_disk(t).*o.setting, s.*o.setting);
            }
            // The banner shows the cookbook title only while the title option is on.
            press(d, "Check2");
            QCOMPARE(s.title_in_user_name, 0);
            // Decimal converts the quick amounts and writes them; Short Form goes with Fractions only.
            press(d, "chk_short");
            QCOMPARE(s.short_form, 1);
            // Choosing Decimal turns "1 1/2" into "1.50" and writes it. It also clears and
            // disables Short Form.
            press(d, "rb_fract_1");
            QCOMPARE(s.amounts_decimal, 1);
            QCOMPARE(s.short_form, 0);
            QVERIFY(!child<QCheckBox>(d, "chk_short")->isEnabled());
            QCOMPARE(on_disk(t).quick_amounts[0], std::string("1.50"));
            auto* format = child<QComboBox>(d, "com_type");
            format->setFocus();
            // Down selects the next format, "000.00". Tab leaves the box, which reformats "1.50"
            // as "001.50" on disk.
            key(Qt::Key_Down);
            key(Qt::Key_Tab); // leaving the choice converts and writes
            QCOMPARE(s.decimal_format, std::string("000.00"));
            QCOMPARE(on_disk(t).quick_amounts[0], std::string("001.50"));
            // Going back to Fractions restores "1 1/2" and disables the decimal format box.
            press(d, "rb_fract_0");
            QCOMPARE(s.quick_amounts[0], std::string("1 1/2"));
            QVERIFY(!format->isEnabled());

            // Each press picks a different choice from the one before, and quicking_search_choice
            // must read it back.
            for (int choice : {0, 2, 1}) {
                press(d, QStringLiteral("opt_sqf_%1").arg(choice).toLatin1().constData());
                QCOMPARE(quicking_search_choice(s), choice);
            }

            // Lower case in the list and the index at once.
            press(d, "Check3");
            QCOMPARE(s.allow_lower_case_rsw, 1);
            // Stored names are padded, hence the trim before comparing with the lower-cased name.
            QCOMPARE(trim_trailing_spaces(t.book().record(1).name), std::string("Beef stew"));
            QVERIFY(t.main()->list_model()->data(t.main()->list_model()->index(0), Qt::DisplayRole)
                        .toString()
                        .startsWith(QStringLiteral("Beef stew")));

            // The disclaimer question, answered No, leaves the box clear.
            t.prompter.will_answer(std::string(kDisclaimerTitle), Answer::No);
            // The prompter is scripted to answer No. The checks below expect exactly one question
            // with that title.
            press(d, "chk_disc");
            QCOMPARE(t.prompter.titled(std::string(kDisclaimerTitle)).size(), std::size_t(1));
            QVERIFY(!child<QCheckBox>(d, "chk_disc")->isChecked());
            QCOMPARE(s.disable_cal_disclaimer, 0);
            press(d, "chk_disc");
            QCOMPARE(s.disable_cal_disclaimer, 1);

            // Column names are padded to five on leaving; the banner follows the name box.
            focus(d, "Text1");
            // Ctrl+A selects the old text so the typing replaces it. "Fat" is padded to five
            // characters, giving "Fat  ".
            key(Qt::Key_A, Qt::ControlModifier);
            test::type(QStringLiteral("Fat"));
            key(Qt::Key_Tab);
            QCOMPARE(s.user_nutrient_1_name, std::string("Fat  "));
            focus(d, "txt_user_name");
            key(Qt::Key_A, Qt::ControlModifier);
            key(Qt::Key_Delete);
            // The banner label follows the name box live, so clearing the box empties it before
            // OK.
            QCOMPARE(child<QLabel>(t.main(), "lbl_user_name")->text(), QString());
            // Alt+O is OK. The checks after the dialog closes show it replaced the empty name with
            // the default and wrote the file.
            test::alt(Qt::Key_O);
        });
        utilities(Qt::Key_O);
        QVERIFY(seen);
        // OK turned the empty name into the default and wrote the file.
        QCOMPARE(s.user_name, std::string(kDefaultUserName));
        QCOMPARE(child<QLabel>(t.main(), "lbl_user_name")->text(), QString::fromLatin1(kDefaultUserName));
        QCOMPARE(on_disk(t).user_nutrient_1_name, std::string("Fat  "));
        QCOMPARE(on_disk(t).disable_cal_disclaimer, 1);
    }

    void colourPresetAppliesAtOnce() {
        test::ProgramInDir t(add_stew);
        test::Watchdog dog;
        Settings& s = t.session().settings;
        focus_main(t.main());
        auto* name_box = child<QLineEdit>(t.main(), "txt_rsw");
        // Settings hold colours in stored order. stored_colour turns one into the QColor the
        // palette shows.
        QCOMPARE(name_box->palette().color(QPalette::Base), stored_colour(0xFFFF00));
        bool seen = false;
        test::when_modal_named("color", [&](QWidget* d) {
            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Program Colors"));
            auto* presets = child<QComboBox>(d, "cbo_presets");
            presets->setFocus();
            // The first Down selects Default and the second selects Bland. A preset applies on
            // selection, with no confirm step.
            key(Qt::Key_Down); // Default
            key(Qt::Key_Down); // Bland
            QCOMPARE(s.text_back_color, colour_white);
            QCOMPARE(s.second_recipe_back_color, colour_white);
            QCOMPARE(s.second_recipe_fore_color, 0);
            // The main window behind takes the colours at once.
            QCOMPARE(name_box->palette().color(QPalette::Base), QColor(Qt::white));

            // The command button items are refused.
            auto* items = child<QListWidget>(d, "lst_items");
            // Row 5 is a command button item. Return on it only brings up the refusal titled
            // kButtonColourTitle.
            choose_row(items, 5);
            key(Qt::Key_Return);
            QCOMPARE(t.prompter.titled(std::string(kButtonColourTitle)).size(), std::size_t(1));

            // An item takes the colour chosen in the colour dialog.
            choose_row(items, 1);
            // Armed before the Return at 236 opens the colour dialog. The callback sets the colour
            // and accepts the dialog.
            test::when_modal_named("dlg_colour", [](QWidget* c) {
                static_cast<QColorDialog*>(c)->setCurrentColor(QColor(0x12, 0x34, 0x56));
                key(Qt::Key_Return);
            });
            key(Qt::Key_Return);
            // The stored value holds the bytes in reverse: QColor(0x12, 0x34, 0x56) is stored as
            // 0x563412.
            QCOMPARE(s.text_back_color, 0x563412);
            QCOMPARE(name_box->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

            // Style None forces width 0 and disables the width slider. Raised then stores style
            // -1.
            press(d, "opt_style_2"); // None
            QCOMPARE(s.frame_width, 0);
            QVERIFY(!child<QSlider>(d, "sld_width")->isEnabled());
            press(d, "opt_style_0"); // Raised, width from the slider
            QCOMPARE(s.frame_style, -1);
            // Alt+E is Exit. Afterwards the session keeps the colours but the file still holds the
            // old 0xFFFF00.
            test::alt(Qt::Key_E);
        });
        utilities(Qt::Key_C);
        QVERIFY(seen);
        // Exit kept the colours for the run without writing them.
        QCOMPARE(s.list_back_color, colour_white);
        QCOMPARE(on_disk(t).text_back_color, 0xFFFF00);

        focus_main(t.main());
        // Reopening the window and pressing Alt+S saves the colours chosen earlier, which are
        // still in the session.
        test::when_modal_named("color", [&](QWidget*) { test::alt(Qt::Key_S); });
        utilities(Qt::Key_C);
        QCOMPARE(on_disk(t).text_back_color, 0x563412);
        QCOMPARE(on_disk(t).check_back_color, colour_white);
    }

    void fontsApplyAtOnceAndSurviveARestart() {
        test::ProgramInDir t(add_stew);
        test::Watchdog dog;
        focus_main(t.main());
        key(Qt::Key_Return); // views the recipe
        RecipeView* view = t.main()->recipe_view();
        QVERIFY(view);
        auto* ingredients = child<QListWidget>(view, "lst_ingred");
        QFont wanted, ingredient_font;
        // Picks a list row, arms the font dialog to set the size and bold, then presses Select.
        // wanted records the dialog's own font after the change, because the dialog may adjust the
        // font it is given.
        auto choose_font = [&](int item, int points) {
            auto* d = QApplication::activeModalWidget();
            choose_row(child<QListWidget>(d, "lst_items"), item);
            test::when_modal_named("dlg_font", [&, points](QWidget* f) {
                auto* fd = static_cast<QFontDialog*>(f);
                QFont font = fd->currentFont();
                font.setPointSize(points);
                font.setBold(true);
                fd->setCurrentFont(font);
                wanted = fd->currentFont();
                key(Qt::Key_Return);
            });
            press(d, "cmd_select");
        };
        bool seen = false;
        test::when_modal_named("fonts", [&](QWidget* d) {
            seen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Font"));
            // Select stays disabled until an item in the list is chosen.
            QVERIFY(!child<QPushButton>(d, "cmd_select")->isEnabled());
            choose_font(1, 15); // Recipe Ingredient Display
            QCOMPARE(ingredients->font().pointSize(), 15);
            QCOMPARE(ingredients->font().family(), wanted.family());
            ingredient_font = wanted;
            choose_font(0, 31); // User Name
            QCOMPARE(child<QLabel>(t.main(), "lbl_user_name")->font().pointSize(), 31);
            press(d, "cmd_save");
        });
        focus_main(t.main());
        // Ctrl+F on the main window opens the font window that the callback above handles.
        key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(seen);
        const Settings& s = t.session().settings;
        QCOMPARE(s.ingredients_font_size, 15);
        QCOMPARE(s.ingredients_font_bold != 0, ingredient_font.bold());

        // A new run reads them back.
        view->close();
        // The old program is destroyed and a new one started in the same directory, so the checks
        // below can only pass if the fonts were read back from the file.
        t.program.reset();
        t.program = std::make_unique<Program>(t.dir, t.prompter);
        QVERIFY(t.program->start());
        QCOMPARE(t.session().settings.ingredients_font_size, 15);
        QCOMPARE(t.session().settings.ingredients_font_name, from_qstring(ingredient_font.family()));
        QCOMPARE(child<QLabel>(t.main(), "lbl_user_name")->font().pointSize(), 31);
    }

    void recipeViewEntriesOpenTheWindows() {
        test::ProgramInDir t(add_stew);
        test::Watchdog dog;
        focus_main(t.main());
        key(Qt::Key_Return);
        RecipeView* view = t.main()->recipe_view();
        QVERIFY(view);
        // View menu entries 7, 11 and 12 each must open the named window. The callback only
        // records that the window appeared.
        for (auto [entry, window] : {std::pair{7, "fonts"}, std::pair{11, "defaults"}, std::pair{12, "color"}}) {
            bool seen = false;
            test::when_modal_named(window, [&](QWidget*) { seen = true; });
            view->menu_entry(entry)->trigger();
            QVERIFY2(seen, window);
        }
        // The view also needs actions named option, color and font, looked up by object name.
        for (const char* tool : {"option", "color", "font"}) QVERIFY(view->findChild<QAction*>(QString::fromLatin1(tool)));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order. initTestCase runs
// first, so the config path is in place before any program starts.
QTEST_MAIN(OptionWindowsTest)
#include "option_windows_test.moc"
