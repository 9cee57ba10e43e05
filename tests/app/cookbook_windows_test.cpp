/*
 * Drives the program's cookbook windows end to end through Qt Test: opening, creating, renaming
 * and deleting cookbooks, choosing folders and drives in advanced mode, the cookbook finder, the
 * status window, web-page export and the backup at close. Each test builds a TwoBooks fixture, a
 * running program in cookbook A with cookbook B listed beside it, and presses keys on whatever
 * widget has the focus. It queues a when_window callback before the key or action that opens a
 * modal window, because that window's exec runs a nested event loop in which the queued poll
 * fires. After the modal returns, the test checks the session's settings, the main window's
 * counters, the files on disk and the prompts the scripted prompter recorded.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "exchange/web_pages.hpp"
#include "program_fixture.hpp"
#include "scripted_prompter.hpp"
#include "shell/cookbook_list.hpp"
#include "shell/main_window.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "shopping/recipe_selection.hpp"
#include "viewing/recipe_view.hpp"
#include "window_harness.hpp"

using namespace sap;
namespace fs = std::filesystem;
using test::child;

namespace {

// Reads the whole file in binary mode so CR LF pairs and trailing bytes reach the comparisons
// unchanged; a file that cannot be opened yields an empty string.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes one Dessert recipe per name through the store, each serving 4 with a single sugar line
// and one line of directions, so the tests can count and find recipes by name.
void add_recipes(Cookbook& book, RecipeStore& store, std::initializer_list<const char*> names) {
    (void)book;
    for (const char* n : names) {
        // The working copy is cleared before each name so no field of the previous recipe is
        // written again with the next one.
        store.current.clear();
        store.current.name = n;
        store.current.category = "Dessert";
        store.current.serves = "4";
        store.current.ingredients[0] = "1\tcup\tsugar";
        store.current.ingredient_count = 1;
        store.current.directions = "Stir.";
        store.replace_mode = 0;
        store.write_recipe();
    }
}

// The program started in cookbook A (its ProgramDir) with cookbook B beside
// it in "b/", listed as "Book B".
struct TwoBooks : test::ProgramInDir {
    // The three lambdas fill cookbook A with ALPHA, BETA and GAMMA, pass `tweak` on to the
    // settings, and build cookbook B in the "b/" subfolder of A's directory `a` with ONE and TWO,
    // then list both cookbooks in A's cookbook list.
    explicit TwoBooks(const std::function<void(Settings&)>& tweak = {})
        : ProgramInDir([](Cookbook& book, RecipeStore& store) { add_recipes(book, store, {"ALPHA", "BETA", "GAMMA"}); },
                       tweak, [](const std::string& a) {
                           const std::string b = a + "b/";
                           create_new_cookbook(b);
                           Cookbook book(b);
                           book.load_index();
                           RecipeStore store(book);
                           add_recipes(book, store, {"ONE", "TWO"});
                           // Both records point at real folders, so the Open Cookbook list shows
                           // exactly "Book A" then "Book B" and either can be opened.
                           add_cookbook_record(a, "Book A", a);
                           add_cookbook_record(a, "Book B", b);
                       }) {}
    // Cookbook B's folder, with its trailing slash, as the session's cookbook_dir holds it once B
    // is open.
    std::string b() const { return dir + "b/"; }
    // Reads a numeric label on the main window as text, such as "marked_recipes" or
    // "lbl_total_recipes".
    QString counter(const char* name) { return child<QLabel>(main(), name)->text(); }
    // Presses the keys on whatever has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        // QVERIFY in a void function only returns from this helper on failure, so the calling test
        // goes on unless its own checks fail.
        QVERIFY(w);
        QTest::keyClick(w, key, mods);
    }
    // Types into the focused widget, the way a user would after tabbing there.
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The main window active with the focus in its name box.
    void focus_main() {
        main()->activateWindow();
        QApplication::setActiveWindow(main());
        child<QLineEdit>(main(), "txt_rsw")->setFocus();
    }
};

// Acts on the modal window of this name once it is up.
void when_window(const char* name, const std::function<void(QWidget*)>& act) {
    // Polls through the event loop: each zero-delay shot checks the active modal widget and posts
    // itself again until a visible window with this object name is up, so it must be queued before
    // the call that opens the window.
    QTimer::singleShot(0, [name, act] {
        QWidget* w = QApplication::activeModalWidget();
        // The visibility check keeps the callback off a window that has been created but not yet
        // shown, or one that is closing.
        if (!w || w->objectName() != QLatin1String(name) || !w->isVisible()) {
            when_window(name, act);
            return;
        }
        // Making the window active lets key presses sent to the focus widget land inside it.
        QApplication::setActiveWindow(w);
        act(w);
        // A dialog that is still open after `act` is rejected, so a failed check cannot leave
        // exec() waiting; a window that already closed, or one that has another modal on top, is
        // left alone.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && QApplication::activeModalWidget() == w)
            d->done(QDialog::Rejected);
    });
}

// Chooses the row of List1 titled `title` by keys: End and Home, then Down until it is current.
void choose_row(QWidget* changdir, const QString& title) {
    auto* list = child<QListWidget>(changdir, "List1");
    list->setFocus();
    // End then Home puts the current row on the first item whatever row was current before, so the
    // Down presses count from the top.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Home);
    // The loop stops after count() presses at most, so a missing title fails the QCOMPARE below
    // instead of looping.
    for (int i = 0; i < list->count() && list->currentItem()->text() != title; ++i) QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentItem()->text(), title);
    QVERIFY(list->currentItem()->isSelected());
}

// Titles of every row in the dialog's List1, top to bottom.
QStringList rows(QWidget* changdir) {
    QStringList out;
    auto* list = child<QListWidget>(changdir, "List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

} // namespace

class CookbookWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The static directory lives for the whole run, and pointing XDG_CONFIG_HOME at it keeps
        // the tests' settings away from the user's own configuration.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // Marks recipes in A, switches to B and back, and expects each cookbook to keep its own marks.
    void switchingKeepsEachCookbooksMarks() {
        TwoBooks t;
        t.focus_main();
        TwoBooks::press(Qt::Key_F8, Qt::NoModifier); // marks ALPHA
        QCOMPARE(t.counter("marked_recipes"), QStringLiteral("1"));
        bool seen = false;
        // The Open Cookbook checks: both listed books, no button enabled until a row is chosen,
        // and the folder list hidden outside advanced mode.
        when_window("changdir", [&](QWidget* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("Open Cookbook"));
            QCOMPARE(rows(w), QStringList({QStringLiteral("Book A"), QStringLiteral("Book B")}));
            QVERIFY(!child<QPushButton>(w, "cmd_open")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmd_ok")->isEnabled());
            QVERIFY(!child<QListWidget>(w, "Dir1")->isVisible());
            choose_row(w, QStringLiteral("Book B"));
            QVERIFY(child<QPushButton>(w, "cmd_open")->isEnabled());
            TwoBooks::press(Qt::Key_Return); // Enter on a row opens it
        });
        // Ctrl+O opens the changdir dialog; the queued callback above runs inside its event loop
        // and QVERIFY(seen) proves it ran.
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(seen);
        QCOMPARE(t.session().settings.cookbook_dir, t.b());
        QCOMPARE(t.session().settings.cookbook_name, std::string("Book B"));
        QCOMPARE(t.counter("lbl_total_recipes"), QStringLiteral("2"));
        // B has no marks of its own, so the counter drops to 0 after the switch.
        QCOMPARE(t.counter("marked_recipes"), QStringLiteral("0"));
        QCOMPARE(t.main()->list_model()->rowCount(), 2);

        t.focus_main();
        when_window("changdir", [&](QWidget* w) {
            choose_row(w, QStringLiteral("Book A"));
            // This time the Open button is pressed with Space instead of Enter on the row.
            child<QPushButton>(w, "cmd_open")->setFocus();
            TwoBooks::press(Qt::Key_Space);
        });
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(t.session().settings.cookbook_dir, t.dir);
        QCOMPARE(t.counter("lbl_total_recipes"), QStringLiteral("3"));
        // Back in A, the mark set on ALPHA before the switch is still counted and stored in record
        // 1.
        QCOMPARE(t.counter("marked_recipes"), QStringLiteral("1"));
        QCOMPARE(t.session().book().record(1).marked, std::int16_t(1));
    }

    // Creates a cookbook, renames it, tries to delete the open one and another one, then opens the
    // new empty cookbook.
    void creatingRenamingAndDeleting() {
        TwoBooks t;
        t.focus_main();
        when_window("changdir", [&](QWidget* w) {
            child<QPushButton>(w, "cmd_create")->setFocus();
            // Queued before Space on cmd_create, which opens the namedata dialog inside changdir's
            // own loop.
            when_window("namedata", [](QWidget* n) {
                QCOMPARE(n->windowTitle(), QStringLiteral("Enter Cookbook Name"));
                auto* ok = child<QPushButton>(n, "cmd_ok");
                QVERIFY(!ok->isEnabled());
                // A name of spaces only keeps OK disabled.
                TwoBooks::type(QStringLiteral("   "));
                QVERIFY(!ok->isEnabled());
                // Home then Shift+End selects the three spaces so the typed name replaces them.
                TwoBooks::press(Qt::Key_Home);
                TwoBooks::press(Qt::Key_End, Qt::ShiftModifier);
                TwoBooks::type(QStringLiteral("My Cookbook"));
                TwoBooks::press(Qt::Key_Return);
            });
            // Space on the focused Create button runs the name dialog queued above.
            TwoBooks::press(Qt::Key_Space);
            // The offscreen platform leaves no window active when a dialog closes.
            QApplication::setActiveWindow(w);
            QVERIFY(rows(w).contains(QStringLiteral("My Cookbook")));
            // The name "My Cookbook" gives a new folder "My_Co" in A's directory.
            QVERIFY(fs::is_directory(t.dir + "My_Co"));
            // The open cookbook keeps its own name.
            QVERIFY(t.session().settings.cookbook_name != "My Cookbook");

            choose_row(w, QStringLiteral("My Cookbook"));
            child<QPushButton>(w, "cmd_rename")->setFocus();
            when_window("renamedata", [](QWidget* n) {
                QCOMPARE(n->windowTitle(), QStringLiteral("Rename Cookbook"));
                QCOMPARE(child<QLineEdit>(n, "txt_name")->text(), QStringLiteral("My Cookbook"));
                TwoBooks::press(Qt::Key_End);
                TwoBooks::type(QStringLiteral(" II"));
                TwoBooks::press(Qt::Key_Return);
            });
            TwoBooks::press(Qt::Key_Space);
            QApplication::setActiveWindow(w);
            QVERIFY(rows(w).contains(QStringLiteral("My Cookbook II")));

            // The open cookbook cannot go; another one goes only after Yes.
            t.prompter.will_answer("Confirmation", Answer::No);
            t.prompter.will_answer("Confirmation", Answer::Yes);
            // Book A fails as the open cookbook, Book B is kept after No, and Book B is removed
            // after Yes.
            for (const char* title : {"Book A", "Book B", "Book B"}) {
                choose_row(w, QString::fromLatin1(title));
                child<QPushButton>(w, "cmd_delete")->setFocus();
                TwoBooks::press(Qt::Key_Space);
            }
            QCOMPARE(rows(w), QStringList({QStringLiteral("Book A"), QStringLiteral("My Cookbook II")}));
            // Deleting B keeps its folder but removes index.kbx.
            QVERIFY(fs::is_directory(t.b()));
            QVERIFY(!fs::exists(t.b() + "index.kbx"));

            // Opening the new, empty one starts a cookbook there.
            t.prompter.will_answer("Question", Answer::Yes);
            t.prompter.will_answer("Question", Answer::No);
            choose_row(w, QStringLiteral("My Cookbook II"));
            TwoBooks::press(Qt::Key_Return);
        });
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        // Exactly one ERROR was shown, the one refusing to delete the open cookbook.
        const auto errors = t.prompter.titled("ERROR");
        QCOMPARE(errors.size(), std::size_t(1));
        QCOMPARE(errors[0].text, std::string(kActiveCookbookText));
        const auto questions = t.prompter.titled("Question");
        QCOMPARE(questions.size(), std::size_t(2));
        QCOMPARE(questions[0].text, t.dir + "My_Co/ does not contain recipe files.  Do you want to start a new database ?");
        QCOMPARE(t.session().settings.cookbook_dir, t.dir + "My_Co/");
        QCOMPARE(t.session().settings.cookbook_name, std::string("My Cookbook II"));
        QCOMPARE(t.counter("lbl_total_recipes"), QStringLiteral("0"));
        // The new cookbook starts with a category list whose first entry is BREAKFAST.
        QCOMPARE(t.session().book().categories.front(), std::string("BREAKFAST"));
        // The cookbook left behind kept its recipes.
        Cookbook a(t.dir);
        a.load_index();
        QCOMPARE(a.total_recipes, 3);
    }

    // Each case lists a cookbook the switch must refuse and checks the dialog still closes with
    // cookbook A left open.
    void refusedSwitchesKeepTheOpenCookbook() {
        // A listed folder that is gone (Retry, then Cancel), and a folder
        // without recipes where no new cookbook is wanted.
        struct Case {
            const char* title;
            const char* folder;
            const char* question;
            std::vector<Answer> answers;
        };
        // "gone/" is never created, so the Gone case gets an ERROR answered Retry and then Cancel,
        // asked twice; the Empty case gets one Question answered No.
        const Case cases[] = {
            {"Gone", "gone/", "ERROR", {Answer::Retry, Answer::Cancel}},
            {"Empty", "empty/", "Question", {Answer::No}},
        };
        for (const Case& c : cases) {
            TwoBooks t;
            // The empty folder exists in both runs but is listed only in the Empty case.
            fs::create_directories(t.dir + "empty");
            add_cookbook_record(t.dir, c.title, t.dir + c.folder);
            for (Answer a : c.answers) t.prompter.will_answer(c.question, a);
            t.focus_main();
            bool closed = false;
            when_window("changdir", [&](QWidget* w) {
                choose_row(w, QString::fromLatin1(c.title));
                TwoBooks::press(Qt::Key_Return);
                // Read inside the callback right after Enter, so it reports whether the refused
                // choice closed the window.
                closed = !w->isVisible();
            });
            TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(closed);
            // One recorded prompt per scripted answer shows that every answer was used and no
            // extra question was asked.
            QCOMPARE(t.prompter.titled(c.question).size(), c.answers.size());
            QCOMPARE(t.session().settings.cookbook_dir, t.dir);
            QCOMPARE(t.counter("lbl_total_recipes"), QStringLiteral("3"));
            // Refusing a new cookbook writes no files into the empty folder.
            QVERIFY(!fs::exists(t.dir + "empty/cat.kbx"));
        }
    }

    // In advanced mode a folder that is not in the list can be opened, after it is given a name
    // that is then added to the list.
    void advancedModeNamesAnUnlistedFolder() {
        TwoBooks t;
        const std::string c = t.dir + "c/";
        create_new_cookbook(c);
        t.focus_main();
        when_window("changdir", [&](QWidget* w) {
            // Space on the checkbox turns advanced mode on: the cookbook list and Create are
            // disabled, OK is enabled and the folder list appears with the focus.
            child<QCheckBox>(w, "chk_advanced")->setFocus();
            TwoBooks::press(Qt::Key_Space);
            QVERIFY(!child<QListWidget>(w, "List1")->isEnabled());
            QVERIFY(child<QPushButton>(w, "cmd_ok")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmd_create")->isEnabled());
            auto* dirs = child<QListWidget>(w, "Dir1");
            QVERIFY(dirs->isVisible());
            QCOMPARE(QApplication::focusWidget(), dirs);
            const auto found = dirs->findItems(QStringLiteral("c"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            dirs->setCurrentItem(found[0]);
            // Return on the "c" entry enters that folder, and the path label then shows it with a
            // trailing slash.
            TwoBooks::press(Qt::Key_Return);
            QCOMPARE(child<QLabel>(w, "lbl_path")->text(), to_qstring(c));
            // OK on an unlisted folder asks for its name; this callback types it.
            when_window("namedata", [](QWidget*) {
                TwoBooks::type(QStringLiteral("Found It"));
                TwoBooks::press(Qt::Key_Return);
            });
            child<QPushButton>(w, "cmd_ok")->setFocus();
            TwoBooks::press(Qt::Key_Space);
        });
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(t.session().settings.cookbook_dir, c);
        QCOMPARE(t.session().settings.cookbook_name, std::string("Found It"));
        // The named folder is appended at the end of A's cookbook list.
        const auto list = read_cookbook_list(t.dir);
        QCOMPARE(list.back().title(), std::string("Found It"));
        QCOMPARE(list.back().path(), c);
    }

    // Choosing a drive that cannot be read shows one ERROR, closes the dialog and leaves cookbook
    // A open.
    void aDriveThatCannotBeReadClosesTheWindow() {
        TwoBooks t;
        t.focus_main();
        bool closed = false;
        when_window("changdir", [&](QWidget* w) {
            child<QCheckBox>(w, "chk_advanced")->click();
            auto* drives = child<QComboBox>(w, "Drive1");
            // The added entry is last in the combo box, so End below selects it and starts the
            // drive change.
            drives->addItem(QStringLiteral("/no/such/drive"));
            drives->setFocus();
            TwoBooks::press(Qt::Key_End);
            closed = !w->isVisible();
        });
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(closed);
        const auto errors = t.prompter.titled("ERROR");
        QCOMPARE(errors.size(), std::size_t(1));
        QCOMPARE(errors[0].text, std::string("Drive /no/such/drive is not ready!"));
        QCOMPARE(t.session().settings.cookbook_dir, t.dir);
    }

    // The finder, opened by checking chk_find in advanced mode, lists the cookbook folders under a
    // start folder, and the chosen one goes to the path label.
    void findingCookbooksFillsTheDirectoryList() {
        TwoBooks t;
        t.focus_main();
        QString chosen;
        when_window("changdir", [&](QWidget* w) {
            child<QCheckBox>(w, "chk_advanced")->click();
            when_window("Filefind", [&](QWidget* f) {
                auto* start = child<QLineEdit>(f, "txt_start");
                start->setFocus();
                // selectAll makes the typed start folder replace whatever the field held.
                start->selectAll();
                TwoBooks::type(to_qstring(t.dir));
                child<QPushButton>(f, "cmd_find")->setFocus();
                TwoBooks::press(Qt::Key_Space);
                auto* found = child<QListWidget>(f, "lst_found");
                // The search from A's directory finds A itself first and then B in its "b/"
                // subfolder, and reports Done.
                QCOMPARE(found->count(), 2);
                QCOMPARE(found->item(0)->text(), to_qstring(t.dir));
                QCOMPARE(found->item(1)->text(), to_qstring(t.b()));
                QCOMPARE(child<QLabel>(f, "lbl_status")->text(), QStringLiteral("Done"));
                // Return on row 1 picks B and closes the finder.
                found->setCurrentRow(1);
                found->setFocus();
                TwoBooks::press(Qt::Key_Return);
            });
            auto* find = child<QCheckBox>(w, "chk_find");
            find->setFocus();
            TwoBooks::press(Qt::Key_Space);
            // The checkbox is unchecked again once the finder has closed.
            QVERIFY(!find->isChecked());
            chosen = child<QLabel>(w, "lbl_path")->text();
            child<QPushButton>(w, "cmd_exit")->click();
        });
        TwoBooks::press(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(chosen, to_qstring(t.b()));
        QCOMPARE(t.session().settings.cookbook_dir, t.dir); // Exit opened nothing
    }

    // Fills the status window from in-memory counts set directly on the open cookbook, and checks
    // its labels, read-only path and font.
    void theStatusWindow() {
        TwoBooks t;
        // Only memory changes here; the labels show 2 recipes and 1 deleted because the window
        // reads these values.
        t.session().book().record(2).deleted = 1;
        t.session().book().deleted_count = 1;
        t.session().book().total_recipes = 2;
        QAction* status = t.main()->action(QStringLiteral("mnu_status"));
        QVERIFY(status);
        when_window("statwin", [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Directory Status"));
            QVERIFY(child<QLabel>(w, "lbl_os")->text().startsWith(QStringLiteral(" Operating System: ")));
            // The OS line must end in " ver. " with a number, a dot and two digits.
            QVERIFY(child<QLabel>(w, "lbl_os")->text().contains(QRegularExpression(QStringLiteral(" ver\\. \\d+\\.\\d\\d$"))));
            QCOMPARE(child<QLabel>(w, "lbl_total")->text(), QStringLiteral("   Current # of recipes in Cookbook: 2"));
            QCOMPARE(child<QLabel>(w, "lbl_deleted")->text(),
                     QStringLiteral("   Number of Deleted Recipes in Cookbook: 1"));
            QCOMPARE(child<QLineEdit>(w, "txt_path")->text(), to_qstring(t.dir));
            QVERIFY(child<QLineEdit>(w, "txt_path")->isReadOnly());
            QCOMPARE(w->font().pointSize(), 12);
            TwoBooks::press(Qt::Key_Return);
        });
        status->trigger();
    }

    // Exports all recipes as web pages from the selection window opened by Ctrl+E, using the
    // second web option.
    void exportingWebPages() {
        TwoBooks t;
        t.focus_main();
        when_window("shoplist", [&](QWidget* w) {
            child<QCheckBox>(w, "chk_select_all")->click();
            // Clicking the web option opens the web_options dialog, so its callback is queued just
            // before.
            child<QRadioButton>(w, "opt_web")->click();
            when_window("web_options", [](QWidget* o) {
                QCOMPARE(o->windowTitle(), QStringLiteral("Export Recipes As Web Pages"));
                QVERIFY(child<QRadioButton>(o, "rb_folder_0")->isChecked());
                QVERIFY(child<QRadioButton>(o, "rb_options_0")->isChecked());
                QVERIFY(child<QRadioButton>(o, "rb_options_1")->isEnabled());
                child<QRadioButton>(o, "rb_options_1")->click();
                TwoBooks::press(Qt::Key_Return);
            });
            auto* action = child<QPushButton>(w, "cmd_action");
            qobject_cast<RecipeSelectionWindow*>(w)->show_count(); // the window's timer, without the wait
            action->setFocus();
            TwoBooks::press(Qt::Key_Space);
        });
        TwoBooks::press(Qt::Key_E, Qt::ControlModifier);
        const std::string page = slurp(t.dir + "Recipe Webpages/ALPHA.html");
        QVERIFY(page.find("<H2>GAMMA") != std::string::npos);
        // The page ends with a line of 98 dashes and closes its body and HTML with CR LF line
        // ends.
        QVERIFY(page.ends_with(std::string(98, '-') + "\r\n</BODY></HTML>\r\n"));
        QCOMPARE(t.prompter.titled("Export Completed").size(), std::size_t(1));
    }

    // The single recipe view's Make Web Page entry: No at the question, then Cancel in the
    // options, then OK, and only the last writes the page.
    void makeWebPageFromTheRecipeView() {
        TwoBooks t;
        t.main()->open_recipe_view(0);
        RecipeView* view = t.main()->recipe_view();
        QVERIFY(view);
        QAction* make = view->menu_entry(25);
        QVERIFY(make);
        QCOMPARE(make->text(), QStringLiteral("Make &Web Page"));
        const std::string page = t.dir + "Recipe Webpages/ALPHA.html";
        // No, then Cancel in the options: nothing is written.
        t.prompter.will_answer("Confirmation", Answer::No);
        make->trigger();
        when_window("web_options", [](QWidget* o) {
            // From a single recipe the second option is disabled.
            QVERIFY(!child<QRadioButton>(o, "rb_options_1")->isEnabled());
            child<QPushButton>(o, "cmd_cancel")->click();
        });
        make->trigger();
        QVERIFY(!fs::exists(page));
        // The second and third Confirmation have no scripted answer; the test expects them to go
        // on to the options window.
        when_window("web_options", [](QWidget* o) { child<QPushButton>(o, "cmd_ok")->click(); });
        make->trigger();
        QVERIFY(fs::exists(page));
        const auto asked = t.prompter.titled("Confirmation");
        // Each of the three triggers asked the Confirmation once.
        QCOMPARE(asked.size(), std::size_t(3));
        QCOMPARE(asked[0].text, std::string("Create HTML Recipe for ALPHA?"));
        const auto done = t.prompter.titled("HTML file created");
        QCOMPARE(done.size(), std::size_t(1));
        QCOMPARE(done[0].text, "ALPHA.html  has been created in folder " + t.dir + "Recipe Webpages");
    }

    // With the backup prompt on, Yes at close writes the backup page and skips the reminder.
    void theBackupAtClose() {
        // The tweak turns on the backup question and the warning so that closing asks for a
        // backup.
        TwoBooks t([](Settings& s) {
            s.disable_backup_warning = 0;
            s.backup_prompt = 1;
        });
        t.prompter.will_answer(std::string(kBackupQuestionTitle), Answer::Yes);
        t.main()->close();
        QCOMPARE(t.prompter.titled(std::string(kBackupQuestionTitle)).size(), std::size_t(1));
        // A backup written makes the reminder needless.
        QCOMPARE(t.prompter.titled("Words of Wisdom (and Warning!)").size(), std::size_t(0));
        const std::string page = slurp(t.dir + "Recipe Backup/Recipe_Backup.html");
        QVERIFY(page.find("<H2>BETA") != std::string::npos);
    }
};

QTEST_MAIN(CookbookWindowsTest)
#include "cookbook_windows_test.moc"
