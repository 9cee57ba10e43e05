/*
 * Qt Test suite for the program's main window, from first start through everyday list handling,
 * marking, deleting, protection, help, the speed bar and every menu shortcut. Workspace builds a
 * temporary cookbook folder whose settings skip the disclaimer and backup prompts, and optionally
 * a cookbook filled with recipes given as (name, marked, deleted). Each slot starts a Program
 * there with a ScriptedPrompter and drives widgets by object name. Results are read from the list
 * model, the counter labels, the recorded questions and the files the program leaves behind.
 * initTestCase moves the per-user configuration folder into a temporary folder once, before any
 * slot runs.
 */
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QToolBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <map>

#include "scripted_prompter.hpp"
#include "window_harness.hpp"
#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "nutrition/quick_file.hpp"
#include "shell/main_window.hpp"
#include "shell/speed_bar_dialog.hpp"
#include "shell/program.hpp"
#include "shell/session.hpp"
#include "shell/recipe_list_model.hpp"
#include "shell/small_windows.hpp"
#include "shell/toolbar_store.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

using namespace sap;
namespace fs = std::filesystem;

namespace {

// A directory the program starts in, with a cookbook of the given recipes
// (name, marked, deleted) and settings that skip the disclaimer.
struct Workspace {
    // Removed with the Workspace, so the cookbook lives exactly as long as the object.
    QTemporaryDir tmp;
    // Cookbook folder in the form as_cookbook_dir returns; file names are appended to it directly.
    std::string dir;
    // The settings file is always written. The cookbook is created only when with_cookbook is
    // true, which lets recovery slots start without one. tweak edits the settings before they are
    // written.
    explicit Workspace(std::vector<std::tuple<std::string, bool, bool>> recipes = {}, bool with_cookbook = true,
                       const std::function<void(Settings&)>& tweak = {}) {
        dir = as_cookbook_dir(tmp.path().toStdString());
        Settings s = make_default_settings(dir);
        s.disclaimer_accepted = 1;
        s.disable_backup_warning = 1;
        s.backup_prompt = 0;
        if (tweak) tweak(s);
        write_settings_file(s, dir + "kbx.ini");
        if (!with_cookbook) return;
        create_new_cookbook(dir);
        Cookbook book(dir);
        book.load_index();
        RecipeStore store(book);
        for (const auto& [name, marked, deleted] : recipes) {
            // Cleared for each recipe so fields from the previous one are not written again.
            store.current.clear();
            store.current.name = name;
            store.mark_new = marked ? 1 : 0;
            store.write_recipe();
        }
        // Record r is matched with recipes[r - 1], which assumes the store numbered records from 1
        // in write order, one per recipe. Deleted recipes are also unmarked, so the marked count
        // covers live recipes only.
        for (int r = 1; r <= book.record_count(); ++r)
            if (std::get<2>(recipes[static_cast<std::size_t>(r - 1)])) {
                book.record(r).deleted = 1;
                book.record(r).marked = 0;
            }
        book.save_index();
    }
    // Reads back what the program saved, over fresh defaults, so keys absent from the file keep
    // their default values.
    Settings settings() const {
        Settings s = make_default_settings(dir);
        load_settings_file(s, dir + "kbx.ini");
        return s;
    }
};

// Every recipe built here is unmarked and not deleted.
std::vector<std::tuple<std::string, bool, bool>> named(std::initializer_list<const char*> names) {
    std::vector<std::tuple<std::string, bool, bool>> out;
    for (const char* n : names) out.emplace_back(n, false, false);
    return out;
}

using test::child;

// Runs `act` on the next modal dialog once it is showing.
using test::when_modal;

// Display text of a row, which is the name padded to 40 characters followed by a two-character
// mark column.
QString row_text(MainWindow* w, int row) { return w->list_model()->index(row).data().toString(); }
// Current row of the recipe list view, or -1 when nothing is current.
int selected_row(MainWindow* w) { return child<QListView>(w, "rsw")->currentIndex().row(); }
// Counter labels are compared as text.
QString counter(MainWindow* w, const char* name) { return child<QLabel>(w, name)->text(); }

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all slots. The folder is static so it outlives this function for the whole
    // run.
    void initTestCase() {
        // The speed bar layout store must not touch the real user's settings.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // On a first start in an empty folder, the agreement dialog keeps OK disabled until its box is
    // ticked and preselects Yes. Exactly one Yes/No question offers a new database. The new
    // cookbook has 8 categories, an empty index and fixed-size picture and media files, and the
    // acceptance is saved to kbx.ini.
    void firstRunInAnEmptyDirectory() {
        QTemporaryDir tmp;
        std::string dir = as_cookbook_dir(tmp.path().toStdString());
        test::ScriptedPrompter prompter;
        Program program(dir, prompter);
        when_modal([](QWidget* agree) {
            QCOMPARE(agree->objectName(), QStringLiteral("agree"));
            auto* ok = child<QPushButton>(agree, "cmd_ok");
            QVERIFY(!ok->isEnabled());
            child<QCheckBox>(agree, "chk_agree")->click();
            QVERIFY(child<QRadioButton>(agree, "opt_yes")->isChecked());
            ok->click();
        });
        QVERIFY(program.start());
        QCOMPARE(prompter.asked.size(), std::size_t(1));
        QCOMPARE(prompter.asked[0].title, std::string("Start a new Database"));
        QCOMPARE(prompter.asked[0].buttons, Buttons::YesNo);
        MainWindow* w = program.main_window();
        QCOMPARE(w->list_model()->rowCount(), 0);
        for (const char* c : {"lbl_total_recipes", "matching_recipes", "marked_recipes"}) QCOMPARE(counter(w, c), QStringLiteral("0"));
        Cookbook book(dir);
        book.load_categories();
        QCOMPARE(book.categories.size(), std::size_t(8));
        QCOMPARE(fs::file_size(dir + "index.kbx"), std::uintmax_t(0));
        QCOMPARE(fs::file_size(dir + "pictfile.kbx"), std::uintmax_t(380000));
        QCOMPARE(fs::file_size(dir + "media.kbx"), std::uintmax_t(300000));
        // The agreement is remembered.
        Settings s = make_default_settings(dir);
        load_settings_file(s, dir + "kbx.ini");
        QCOMPARE(s.disclaimer_accepted, std::int16_t(1));
        // With no recipes, the first search-mode button is disabled.
        QVERIFY(!child<QPushButton>(w, "sb_options_0")->isEnabled());
    }

    // Choosing No ends the start without any question. kbx.ini is still written, now with the
    // refusal, and no cookbook file is created.
    void refusingTheDisclaimerEndsTheProgramWithSettingsWritten() {
        QTemporaryDir tmp;
        std::string dir = as_cookbook_dir(tmp.path().toStdString());
        test::ScriptedPrompter prompter;
        Program program(dir, prompter);
        when_modal([](QWidget* agree) {
            child<QRadioButton>(agree, "opt_no")->click();
            child<QPushButton>(agree, "cmd_ok")->click();
        });
        QVERIFY(!program.start());
        QVERIFY(prompter.asked.empty());
        QVERIFY(fs::exists(dir + "kbx.ini"));
        QVERIFY(!fs::exists(dir + "cat.kbx"));
        Settings s = make_default_settings(dir);
        QVERIFY(load_settings_file(s, dir + "kbx.ini"));
        QCOMPARE(s.disclaimer_accepted, std::int16_t(0));
    }

    // A saved cookbook folder that does not exist raises one "Missing Database" question naming
    // it. The program then uses the folder it started in and stores that folder in the settings.
    void missingCookbookDirectoryFallsBackToTheWorkingDirectory() {
        Workspace ws(named({"Soup"}), true, [](Settings& s) { s.cookbook_dir = "/nonexistent/saporia/book/"; });
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        QCOMPARE(prompter.asked.size(), std::size_t(1));
        QCOMPARE(prompter.asked[0].title, std::string("Missing Database"));
        QVERIFY(prompter.asked[0].text.find("/nonexistent/saporia/book/") != std::string::npos);
        QCOMPARE(program.main_window()->list_model()->rowCount(), 1);
        QCOMPARE(program.session().settings.cookbook_dir, ws.dir);
    }

    // Without a cookbook, declining the new-database question makes start() fail and creates
    // nothing.
    void decliningEveryRecoveryEndsAtOnce() {
        Workspace ws({}, false);
        test::ScriptedPrompter prompter;
        prompter.will_answer("Start a new Database", Answer::No);
        Program program(ws.dir, prompter);
        QVERIFY(!program.start());
        QVERIFY(!fs::exists(ws.dir + "cat.kbx"));
    }

    void listsLiveRecipesWithTheMarkColumn() {
        // Deleted recipes are not listed, leaving 3 rows, and they are sorted without regard to
        // case. For example, "Apple Pie" (9 characters) is padded to 40 and followed by " *"
        // because it is marked. The accented name is given as Latin-1 bytes and shown as the
        // matching Unicode text.
        Workspace ws({{"zucchini bread", false, false},
                      {"Apple Pie", true, false},
                      {"gone one", false, true},
                      {"Cr\xE8me br\xFBl\xE9" "e", false, false},
                      {"gone two", false, true}});
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        QCOMPARE(w->list_model()->rowCount(), 3);
        QCOMPARE(row_text(w, 0), QStringLiteral("Apple Pie").leftJustified(40) + QStringLiteral(" *"));
        QCOMPARE(row_text(w, 1), QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e").leftJustified(40) + QStringLiteral("  "));
        // "zucchini bread" was written first, so the row sorted last holds record 1.
        QCOMPARE(w->list_model()->index(2).data(RecipeListModel::RecordRole).toInt(), 1);
        QCOMPARE(counter(w, "lbl_total_recipes"), QStringLiteral("3"));
        QCOMPARE(counter(w, "matching_recipes"), QStringLiteral("3"));
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("1"));
        QCOMPARE(program.session().book().deleted_count, 2);
        QCOMPARE(selected_row(w), 0);
    }

    // The rows sort as Apple, cheese puffs, Chili, Date loaf, Eggs, Fig jam, Grits (0 to 6). "CH"
    // matches row 1 without regard to case, and "CHI" moves to Chili. Further letters that match
    // nothing keep Chili selected, and clearing the box returns to row 0.
    void typeAheadAndWrappingKeys() {
        Workspace ws(named({"Apple", "cheese puffs", "Chili", "Date loaf", "Eggs", "Fig jam", "Grits"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        auto* txt = child<QLineEdit>(w, "txt_rsw");
        QTest::keyClicks(txt, "CH");
        QCOMPARE(selected_row(w), 1);
        QTest::keyClicks(txt, "I");
        QCOMPARE(selected_row(w), 2);
        QTest::keyClicks(txt, "XYZ");
        QCOMPARE(selected_row(w), 2);
        txt->clear();
        QCOMPARE(selected_row(w), 0);
        // Up from the first row wraps to the last, and Down from the last wraps to the first. From
        // row 3, PageUp lands on the last row and PageDown from there returns to row 0.
        QTest::keyClick(txt, Qt::Key_Up);
        QCOMPARE(selected_row(w), 6);
        QTest::keyClick(txt, Qt::Key_Down);
        QCOMPARE(selected_row(w), 0);
        for (int i = 0; i < 3; ++i) QTest::keyClick(txt, Qt::Key_Down);
        QCOMPARE(selected_row(w), 3);
        QTest::keyClick(txt, Qt::Key_PageUp);
        QCOMPARE(selected_row(w), 6);
        QTest::keyClick(txt, Qt::Key_PageDown);
        QCOMPARE(selected_row(w), 0);
    }

    // With advance_on_mark set, F8 acts on key release. It toggles the current row's mark, moves
    // the selection down one row and updates the marked counter. On the last row it marks without
    // moving.
    void f8MarksAndAdvances() {
        Workspace ws(named({"A", "B", "C"}), true, [](Settings& s) { s.advance_on_mark = 1; });
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        QApplication::setActiveWindow(w);
        auto* txt = child<QLineEdit>(w, "txt_rsw");
        // keyRelease alone is sent because the mark toggles when F8 is released.
        QTest::keyRelease(txt, Qt::Key_F8);
        QVERIFY(row_text(w, 0).endsWith(QStringLiteral(" *")));
        QCOMPARE(selected_row(w), 1);
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("1"));
        QTest::keyClick(txt, Qt::Key_Up);
        QTest::keyRelease(txt, Qt::Key_F8);
        QVERIFY(row_text(w, 0).endsWith(QStringLiteral("  ")));
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("0"));
        // The last row stays selected.
        QCOMPARE(selected_row(w), 1);
        QTest::keyClick(txt, Qt::Key_Down);
        QCOMPARE(selected_row(w), 2);
        QTest::keyRelease(txt, Qt::Key_F8);
        QCOMPARE(selected_row(w), 2);
        QVERIFY(row_text(w, 2).endsWith(QStringLiteral(" *")));
    }

    // In Marked mode, unmarking all keeps both rows listed with blank mark columns. The mode
    // button is disabled only after a short wait. Choosing Marked with nothing marked shows
    // INFORMATION and falls back to All, and marking all in All marks all three.
    void markAllInMarkedModeChangesRowsInPlace() {
        Workspace ws({{"A", true, false}, {"B", false, false}, {"C", true, false}});
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        auto* marked_button = child<QPushButton>(w, "sb_options_5");
        QVERIFY(marked_button->isEnabled());
        marked_button->click();
        QCOMPARE(w->current_search_mode(), int(MainWindow::Marked));
        QCOMPARE(w->list_model()->rowCount(), 2);
        QCOMPARE(counter(w, "matching_recipes"), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(w, "lbl_ind_5")->text(), QStringLiteral("*"));
        w->action(QStringLiteral("mnu_unmark_all"))->trigger();
        QCOMPARE(w->list_model()->rowCount(), 2);
        QVERIFY(row_text(w, 0).endsWith(QStringLiteral("  ")));
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("0"));
        // The button's disabled state is checked after a pause, since it is not expected to change
        // at once.
        QTest::qWait(300);
        QVERIFY(!marked_button->isEnabled());
        // With nothing marked the mode falls back to all recipes.
        w->select_search_mode(MainWindow::Marked);
        QCOMPARE(prompter.titled("INFORMATION").size(), std::size_t(1));
        QCOMPARE(w->current_search_mode(), int(MainWindow::All));
        QCOMPARE(w->list_model()->rowCount(), 3);
        // Mark all in mode All relists everything marked.
        w->action(QStringLiteral("mnu_mark_all"))->trigger();
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("3"));
        QVERIFY(row_text(w, 1).endsWith(QStringLiteral(" *")));
    }

    // Escape in the name box and the Exit command each ask CONFIRM. The scripted No keeps the
    // window, and the second ask closes it. Closing the window directly asks nothing but still
    // writes the marks to the index.
    void exitAsksButClosingByTheFrameDoesNot() {
        Workspace ws(named({"A", "B"}));
        {
            test::ScriptedPrompter prompter;
            prompter.will_answer("CONFIRM", Answer::No);
            Program program(ws.dir, prompter);
            QVERIFY(program.start());
            MainWindow* w = program.main_window();
            QApplication::setActiveWindow(w);
            QTest::keyClick(child<QLineEdit>(w, "txt_rsw"), Qt::Key_Escape);
            QCOMPARE(prompter.titled("CONFIRM").size(), std::size_t(1));
            QCOMPARE(prompter.asked[0].text, std::string("Do you really want to exit ?"));
            QVERIFY(w->isVisible());
            w->action(QStringLiteral("mnu_exit"))->trigger();
            QCOMPARE(prompter.titled("CONFIRM").size(), std::size_t(2));
            QVERIFY(!w->isVisible());
        }
        {
            test::ScriptedPrompter prompter;
            Program program(ws.dir, prompter);
            QVERIFY(program.start());
            MainWindow* w = program.main_window();
            w->toggle_mark();
            w->close();
            QVERIFY(prompter.titled("CONFIRM").empty());
            // The marks went to disk at shutdown.
            Cookbook book(ws.dir);
            book.load_index();
            QCOMPARE(book.marked_count, 1);
        }
    }

    void protectionOnAndOff() {
        Workspace ws(named({"A"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        // Runs one protection dialog through scripted steps. Each step optionally ticks the change
        // box, enters a password and clicks Accept, stopping once the dialog closes; if it stays
        // open after all steps, Cancel is clicked.
        auto run_dialog = [&](const std::vector<std::pair<QString, bool>>& steps) {
            when_modal([steps](QWidget* d) {
                QCOMPARE(d->objectName(), QStringLiteral("delprot"));
                auto* box = child<QLineEdit>(d, "txt_password");
                for (const auto& [text, change] : steps) {
                    if (change) child<QCheckBox>(d, "chk_change")->click();
                    box->setText(text);
                    child<QPushButton>(d, "cmd_accept")->click();
                    if (!d->isVisible()) return;
                }
                child<QPushButton>(d, "cmd_cancel")->click();
            });
            w->action(QStringLiteral("mnu_protection"))->trigger();
        };
        // Setting a password takes entry and re-entry. The settings file then holds a "sha256$"
        // entry and never the quoted password.
        run_dialog({{QStringLiteral("secret"), false}, {QStringLiteral("secret"), false}});
        QCOMPARE(prompter.titled("Password Accepted").size(), std::size_t(1));
        const std::string ini = test_slurp(ws.dir + "kbx.ini");
        QVERIFY(ini.find("sha256$") != std::string::npos);
        QVERIFY(ini.find("\"secret\"") == std::string::npos);
        QCOMPARE(program.session().settings.protection_on, std::int16_t(-1));

        // A wrong password raises "Password Failure", and the correct one then turns protection
        // on, which disables both delete commands.
        run_dialog({{QStringLiteral("wrong"), false}, {QStringLiteral("secret"), false}});
        QCOMPARE(prompter.titled("Password Failure").size(), std::size_t(1));
        QCOMPARE(prompter.titled("Protection Status").back().text, std::string("Recipe Protection is now ON."));
        QCOMPARE(program.session().settings.protection_on, std::int16_t(1));

        QVERIFY(!w->action(QStringLiteral("mnu_delete_selected"))->isEnabled());
        QVERIFY(!w->action(QStringLiteral("tb_del"))->isEnabled());

        // One correct entry turns protection off again and re-enables deleting.
        run_dialog({{QStringLiteral("secret"), false}});
        QCOMPARE(prompter.titled("Protection Status").back().text, std::string("Recipe Protection is now OFF."));
        QCOMPARE(program.session().settings.protection_on, std::int16_t(-1));
        QVERIFY(w->action(QStringLiteral("mnu_delete_selected"))->isEnabled());
    }

    // Enter in the password box is Accept, once, as a click is.
    void protectionPasswordEnterAcceptsOnce() {
        Workspace ws(named({"A"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        when_modal([](QWidget* d) {
            // Clicks Cancel however the lambda ends, including an early return from a failed
            // check, so the modal dialog always closes.
            auto leave = qScopeGuard([d] { child<QPushButton>(d, "cmd_cancel")->click(); });
            auto* prompt = child<QLabel>(d, "lbl_prompt");
            QCOMPARE(d->focusWidget(), static_cast<QWidget*>(child<QLineEdit>(d, "txt_password")));
            QTest::keyClicks(d->focusWidget(), "secret");
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QCOMPARE(prompt->text(), QStringLiteral("Reenter Password to Verify."));
            QTest::keyClicks(d->focusWidget(), "secret");
            // The second entry ends with the keypad Enter key; the prompt returning to its first
            // text shows that this key also counts as one Accept.
            QTest::keyClick(d->focusWidget(), Qt::Key_Enter);
            QCOMPARE(prompt->text(), QStringLiteral("Enter Password"));
        });
        QApplication::setActiveWindow(w);
        w->action(QStringLiteral("mnu_protection"))->trigger();
        QVERIFY(prompter.titled("Verification Error").empty());
        QCOMPARE(prompter.titled("Password Accepted").size(), std::size_t(1));
        QVERIFY(check_protection_password(program.session().settings, "secret"));
    }

    // The first Delete is declined and keeps all three rows; the second deletes the marked "B".
    // The question quotes the row text, "B" padded to 40 characters plus " *". The selection stays
    // at row 1, now "C", and the counters drop. After the window closes, record 2's picture entry
    // is overwritten with "**DELETED***".
    void deleteSelectedAsksAndKeepsTheRowPosition() {
        Workspace ws({{"A", false, false}, {"B", true, false}, {"C", false, false}});
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        QApplication::setActiveWindow(w);
        auto* txt = child<QLineEdit>(w, "txt_rsw");
        QTest::keyClick(txt, Qt::Key_Down);
        QCOMPARE(selected_row(w), 1);
        prompter.will_answer("Confirmation", Answer::No);
        QTest::keyClick(txt, Qt::Key_Delete);
        QCOMPARE(w->list_model()->rowCount(), 3);
        QTest::keyClick(txt, Qt::Key_Delete);
        QCOMPARE(prompter.titled("Confirmation").back().text,
                 "Delete Recipe: " + std::string("B") + std::string(39, ' ') + " *\r\n\r\nAre you sure ?");
        QCOMPARE(w->list_model()->rowCount(), 2);
        QCOMPARE(selected_row(w), 1);
        QCOMPARE(row_text(w, 1).trimmed(), QStringLiteral("C"));
        QCOMPARE(counter(w, "lbl_total_recipes"), QStringLiteral("2"));
        QCOMPARE(counter(w, "marked_recipes"), QStringLiteral("0"));
        w->close();
        Cookbook book(ws.dir);
        book.load_index();
        QCOMPARE(book.deleted_count, 1);
        QCOMPARE(book.read_picture(2).picture_file, std::string("**DELETED***"));
    }

    // Once the duplicate search's message closes, typing goes to the name box again.
    void findDuplicatesGivesTheFocusBack() {
        Workspace ws(named({"Apple", "apple", "Bread"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        QApplication::setActiveWindow(w);
        // Waits until the window is really active, so the Ctrl+D below goes to the name box.
        QVERIFY(QTest::qWaitForWindowActive(w));
        child<QLineEdit>(w, "txt_rsw")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!prompter.asked.empty());
        // Polls until activation returns to the main window after the message, then requires the
        // focus to be back in the name box.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, "txt_rsw")));
        w->close();
    }

    // The main window never gets smaller than its contents need, opens whole
    // on the screen, and the help viewer opens beside it.
    void mainWindowFitsAndHelpOpensBesideIt() {
        // A saved size of 30000 by 30000 must still open inside the available screen area, and
        // never below the layout's minimum size hint.
        Workspace ws(named({"Apple"}), true, [](Settings& s) {
            s.main_width = 30000;
            s.main_height = 30000;
        });
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY(screen.contains(w->geometry()));
        QVERIFY(w->minimumWidth() >= w->minimumSizeHint().width());
        QVERIFY(w->minimumHeight() >= w->minimumSizeHint().height());
        // The help viewer opens beside it, on the side with room.
        w->resize(w->minimumSize());
        w->move(screen.topLeft());
        if (HelpViewer* old = help_window()) delete old;
        open_help(help_topic::main_window);
        HelpViewer* v = help_window();
        QVERIFY(v);
        QVERIFY(screen.contains(v->geometry()));
        // The help viewer's left edge lies right of the main window's centre.
        QVERIFY(v->geometry().left() > w->geometry().center().x());
        v->close();
        w->close();
    }

    // Editing the name in the dialog updates the banner at once, and Cancel restores it. OK keeps
    // the name with trailing spaces trimmed, and closing the window saves it to kbx.ini.
    void bannerNameChangesAtOnceAndCancelRestores() {
        Workspace ws(named({"A"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        auto* banner = child<QLabel>(w, "lbl_user_name");
        const QString before = banner->text();
        when_modal([banner](QWidget* d) {
            auto* box = child<QLineEdit>(d, "txt_name");
            box->setText(QStringLiteral("Aunt Bea  "));
            QCOMPARE(banner->text(), QStringLiteral("Aunt Bea  "));
            child<QPushButton>(d, "cmd_cancel")->click();
        });
        QTest::mouseDClick(banner, Qt::LeftButton);
        QCOMPARE(banner->text(), before);
        when_modal([](QWidget* d) {
            child<QLineEdit>(d, "txt_name")->setText(QStringLiteral("Aunt Bea, cook  "));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        QTest::mouseDClick(banner, Qt::LeftButton);
        QCOMPARE(banner->text(), QStringLiteral("Aunt Bea, cook"));
        w->close();
        QCOMPARE(ws.settings().user_name, std::string("Aunt Bea, cook"));
    }

    // Runs without any program. Topics open by number, keyword search lists matching keywords, and
    // an unknown number shows the main help page. Each listed topic must open with a title, and
    // the topic's file name is printed if one does not.
    void helpOpensTopicsByNumberAndKeyword() {
        open_help(help_topic::backup);
        HelpViewer* v = help_window();
        QVERIFY(v);
        QCOMPARE(v->current_title(), QStringLiteral("Backing up your recipes"));
        v->show_search(QStringLiteral("pass"));
        auto* keys = child<QListWidget>(v, "lst_keywords");
        QCOMPARE(keys->count(), 1);
        QCOMPARE(keys->item(0)->text(), QStringLiteral("password"));
        v->show_topic(999);
        QCOMPARE(v->current_title(), QStringLiteral("The Saporia 2000 Help"));
        // Every page the contents list names is there.
        for (const auto& t : help_topics()) {
            v->show_topic(t.number);
            QVERIFY2(!v->current_title().isEmpty(), qPrintable(t.file));
        }
        v->close();
    }

    // Hiding the speed bar moves the list up and disables configuring it, and showing it again
    // saves it as visible. The configure dialog then removes every button except the two mark
    // buttons. The resulting layout is saved into the cookbook folder.
    void speedBarHidesAndKeepsItsLayout() {
        Workspace ws(named({"A"}));
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        auto* bar = child<QToolBar>(w, "Toolbar1");
        QVERIFY(bar->isVisibleTo(w));
        const int list_top = child<QListView>(w, "rsw")->mapTo(w, QPoint(0, 0)).y();
        w->action(QStringLiteral("mnu_speed_bar"))->trigger();
        QVERIFY(!bar->isVisibleTo(w));
        QVERIFY(!w->action(QStringLiteral("mnu_configure_speed_bar"))->isEnabled());
        QApplication::processEvents();
        QVERIFY(child<QListView>(w, "rsw")->mapTo(w, QPoint(0, 0)).y() < list_top);
        w->action(QStringLiteral("mnu_speed_bar"))->trigger();
        QCOMPARE(program.session().settings.speed_bar_visible, std::int16_t(1));

        when_modal([](QWidget* d) {
            auto* current = child<QListWidget>(d, "lst_current");
            QVERIFY(current->count() > 2);
            // Keep only the two mark buttons.
            for (int i = current->count() - 1; i >= 0; --i) {
                const QString key = current->item(i)->data(Qt::UserRole).toString();
                if (key == QLatin1String("tb_markall") || key == QLatin1String("tb_unmark")) continue;
                current->setCurrentRow(i);
                child<QPushButton>(d, "cmd_remove")->click();
            }
            QCOMPARE(current->count(), 2);
            child<QPushButton>(d, "cmd_ok")->click();
        });
        w->action(QStringLiteral("mnu_configure_speed_bar"))->trigger();
        QCOMPARE(bar->actions().size(), 2);
        // Kept with the program's other files.
        QCOMPARE(saved_toolbar_layout(ws.dir, QStringLiteral("mainbar")),
                 std::optional<QStringList>({QStringLiteral("tb_markall"), QStringLiteral("tb_unmark")}));
        QVERIFY(fs::exists(ws.dir + kToolbarLayoutFile));
        w->close();
    }

    // Every menu shortcut runs its command while the name box has the focus,
    // as it almost always does; the box keeps the keys it needs for typing.
    void everyMenuShortcutReachesItsCommandFromTheNameBox() {
        // Includes one deleted recipe and one marked recipe.
        const auto recipes = std::vector<std::tuple<std::string, bool, bool>>{
            {"Apple", false, false}, {"Bread", true, false}, {"Cake", false, false}, {"Gone", false, true}};
        QStringList names;
        {
            Workspace ws(recipes);
            test::ScriptedPrompter prompter;
            Program program(ws.dir, prompter);
            QVERIFY(program.start());
            for (QAction* a : program.main_window()->findChildren<QAction*>())
                if (!a->shortcut().isEmpty() && a->objectName().startsWith(QLatin1String("mnu_"))) names << a->objectName();
            program.main_window()->close();
        }
        QVERIFY(names.size() >= 13);
        NoFiles no_files;
        // Each shortcut gets a fresh workspace and program, so one command's effects cannot reach
        // the next. The box holds "Qz" when the shortcut is sent. Every named action's triggers
        // are counted, and exactly one trigger of the expected action must appear.
        for (const QString& name : names) {
            Workspace ws(recipes);
            // With food values at hand, so Nutrition Maintenance is open too.
            QuickIngredientRecord butter;
            butter.name = "BUTTER";
            write_quick_records(ws.dir + kQuickIngredientFile, ws.dir + "q.ntr", {butter});
            test::ScriptedPrompter prompter;
            Program program(ws.dir, prompter);
            QVERIFY(program.start());
            MainWindow* w = program.main_window();
            // The chooser returns empty strings for every open and save request, so commands that
            // ask for a file go no further.
            w->set_file_chooser(&no_files);
            QApplication::setActiveWindow(w);
            auto* txt = child<QLineEdit>(w, "txt_rsw");
            txt->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), "Qz");
            std::map<QString, int> runs;
            for (QAction* a : w->findChildren<QAction*>())
                if (!a->objectName().isEmpty())
                    connect(a, &QAction::triggered, w, [&runs, a] { ++runs[a->objectName()]; });
            QAction* a = w->action(name);
            QVERIFY2(a->isEnabled(), qPrintable(name));
            // Whatever window the command opens is closed again at once.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [] {
                QWidget* m = QApplication::activeModalWidget();
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->done(QDialog::Rejected);
                else if (m)
                    m->close();
            });
            closer.start(20);
            QTest::keySequence(QApplication::focusWidget(), a->shortcut());
            closer.stop();
            QStringList ran;
            for (const auto& [what, n] : runs) ran << what + QStringLiteral(" x%1").arg(n);
            // Joined counts such as "mnu_exit x1" make a failure show every action that ran.
            QCOMPARE(ran.join(QStringLiteral(", ")), name + QStringLiteral(" x1"));
            w->close();
        }
        // Typing, correcting and moving in the box still work.
        Workspace ws(recipes);
        test::ScriptedPrompter prompter;
        Program program(ws.dir, prompter);
        QVERIFY(program.start());
        MainWindow* w = program.main_window();
        QApplication::setActiveWindow(w);
        auto* txt = child<QLineEdit>(w, "txt_rsw");
        txt->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "Bx");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClicks(QApplication::focusWidget(), "r");
        QCOMPARE(txt->text(), QStringLiteral("Br"));
        QCOMPARE(selected_row(w), 1);
        w->close();
    }

private:
    // Returns an empty string for every single-file open or save request.
    struct NoFiles : FileChooser {
        QString open_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
        QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    };
    // Reads the whole file as raw bytes, so a slot can search the settings text directly.
    static std::string test_slurp(const std::string& path) {
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
};

// Creates the application object and runs every private slot of MainWindowTest in declaration
// order.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
