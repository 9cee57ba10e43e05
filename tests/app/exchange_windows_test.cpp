/*
 * Qt Test suite that drives the import, export, recipe-selection and group-delete windows end to
 * end against a real cookbook directory made for each test. A test builds a Running fixture whose
 * recipes are written through the store, queues file-dialog answers in ScriptedFiles and prompt
 * answers in the scripted prompter, and schedules a callback with when_window that acts on the
 * named modal window once it is up. The window function under test is then called; the callback
 * runs inside that function's own event processing and ends by closing the window. Afterwards the
 * test checks which dialogs were asked for, what the prompter recorded, and what the cookbook on
 * disk now holds, often against the bytes the core export functions write for the same records.
 * poll_until and answer_per_recipe keep acting while a long import or export loop only lets events
 * through between its steps.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "exchange/exchange_windows.hpp"
#include "exchange/file_chooser.hpp"
#include "exchange/export_file.hpp"
#include "exchange/import_engine.hpp"
#include "exchange/import_window.hpp"
#include "exchange/mealmaster_writer.hpp"
#include "scripted_prompter.hpp"
#include "program_fixture.hpp"
#include "window_harness.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "shopping/recipe_selection.hpp"
#include "store/recipe.hpp"

using namespace sap;

namespace {

// One recipe as a test writes it; each entry of lines is one ingredient line with tab-separated
// fields, as in "6\tcup\tapples".
struct Recipe {
    std::string name;
    std::string category;
    std::vector<std::string> lines;
    std::string directions;
};

// Reads the whole file in binary mode so CRLF line ends come back unchanged; a file that does not
// exist yields an empty string, which lets QTRY_VERIFY wait for a saved file to appear.
std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Chooses the files a test names and remembers how it was asked.
struct ScriptedFiles : FileChooser {
    // Paths handed out in order, one per dialog; once the queue is empty each dialog returns an
    // empty QString, which the window functions treat as no file chosen.
    std::deque<QString> answers;
    // One recorded dialog request; extra holds the selected filter for an open dialog and the
    // default suffix for a save dialog.
    struct Call {
        QString title, filter, extra;
    };
    std::vector<Call> calls;
    // Records the title, filter and preselected filter, then answers from the queue.
    QString open_file(QWidget*, const QString& title, const QString& filter, const QString& selected,
                      const QString&) override {
        calls.push_back({title, filter, selected});
        return next();
    }
    // Records the title, filter and default suffix, then answers from the queue.
    QString save_file(QWidget*, const QString& title, const QString& filter, const QString& suffix,
                      const QString&) override {
        calls.push_back({title, filter, suffix});
        return next();
    }
    QString next() {
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Binary mode so the CRLF sequences in test data reach the file byte for byte.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Adds the recipes to the store's cookbook; returns their records.
std::vector<int> write_recipes(RecipeStore& store, const std::vector<Recipe>& recipes) {
    // Record numbers are returned in write order; the tests rely on the first recipe written being
    // record 1, the second record 2, and so on.
    std::vector<int> records;
    for (const Recipe& r : recipes) {
        // The store reuses one current recipe, so it is cleared first or fields of the previous
        // recipe would leak into this one.
        store.current.clear();
        store.current.name = r.name;
        store.current.category = r.category;
        store.current.serves = "4";
        // std::copy writes into existing storage from begin() and never grows it, so a recipe must
        // not have more lines than the slots ingredients already holds.
        std::copy(r.lines.begin(), r.lines.end(), store.current.ingredients.begin());
        // The count is kept apart from the slots, so it must be set to match the lines copied.
        store.current.ingredient_count = static_cast<int>(r.lines.size());
        store.current.directions = r.directions;
        records.push_back(store.write_recipe());
    }
    return records;
}

// The program started in a cookbook holding these recipes.
struct Running : test::ProgramInDir {
    // Seeds the cookbook with the given recipes through the store before the program runs on it.
    explicit Running(const std::vector<Recipe>& recipes)
        : ProgramInDir([&recipes](Cookbook&, RecipeStore& store) { write_recipes(store, recipes); }) {}
    // dir is joined straight to the name, so it has to end with a path separator.
    std::string file(const char* name) const { return dir + name; }
    // The file dialog will choose a file of these bytes, written beside the cookbook.
    QTemporaryDir outside;
    ScriptedFiles files;
    // Queues the path for the next dialog and returns it, so a test can match messages that quote
    // the full path.
    std::string will_choose(const char* name, const std::string& bytes) {
        const std::string path = outside.path().toStdString() + "/" + name;
        write_bytes(path, bytes);
        files.answers.push_back(QString::fromStdString(path));
        return path;
    }
    // What the core writes for these records, read from the files on disk.
    std::string exported(const std::vector<int>& records) const {
        // A fresh Cookbook opened on the same directory reads only what the program has committed
        // to disk, not the running program's memory.
        Cookbook book(dir);
        book.load_index();
        RecipeStore store(book);
        // The expected file is written inside the cookbook directory, so it is removed with the
        // fixture.
        const std::string path = dir + "expected.exp";
        export_recipes(store, records, path);
        return read_bytes(path);
    }
    // Same as exported, but through the Meal-Master writer, giving the bytes an .mmf export of
    // these records must match.
    std::string exported_meal_master(const std::vector<int>& records) const {
        Cookbook book(dir);
        book.load_index();
        RecipeStore store(book);
        const std::string path = dir + "expected.mmf";
        export_meal_master(store, records, path);
        return read_bytes(path);
    }
};

using test::child;

// Acts on the modal window of this name once it is up.
void when_window(const char* name, const std::function<void(QWidget*)>& act) {
    // A zero-delay single shot runs at the next pass of the event loop, that is, once the window
    // function has started processing events; until the named modal window is active and visible
    // it reschedules itself, so it keeps retrying every pass. A call made inside act works the
    // same way for a window opened from that window.
    QTimer::singleShot(0, [name, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name) || !w->isVisible()) {
            when_window(name, act);
            return;
        }
        // act runs inside the window's event processing, so the window function under test has not
        // returned yet.
        act(w);
        // A check that failed half-way left the window open; the test must still end.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
    });
}

// Calls `poll` every few milliseconds until it returns true, also while a
// long loop only lets events through between its steps.
void poll_until(const std::function<bool()>& poll, int interval = 5) {
    // The timer has no parent and deletes itself with deleteLater once poll returns true; a poll
    // that never returns true keeps it running until the program exits. An interval of 0 fires at
    // every pass of the event loop.
    auto* t = new QTimer();
    t->setInterval(interval);
    // poll is captured by value, but whatever it captured by reference must outlive the polling.
    QObject::connect(t, &QTimer::timeout, [t, poll] {
        if (poll()) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start();
}

// An export file of these recipes, written by the core from a cookbook of its own.
std::string export_file_of(const QTemporaryDir& where, const std::vector<Recipe>& recipes) {
    // The file comes from a separate cookbook under where/source, so import tests read what the
    // core writer really produces rather than hand-made text.
    const std::string dir = as_cookbook_dir((where.path() + QStringLiteral("/source")).toStdString());
    create_new_cookbook(dir);
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    const std::vector<int> records = write_recipes(store, recipes);
    // The export file sits beside the source cookbook, not inside it.
    const std::string path = where.path().toStdString() + "/recipes.exp";
    export_recipes(store, records, path);
    return path;
}

// Two Meal-Master recipes with CRLF line ends, Plain Rice first and Lemon Tea second; answering
// yes then no imports only Plain Rice and skips Lemon Tea as the second recipe in the file.
const char* kMealMaster =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
    " \r\n"
    "      Title: Plain Rice\r\n"
    " Categories: Side dish\r\n"
    "      Yield: 4 Servings\r\n"
    " \r\n"
    "      1 c  Rice\r\n"
    "      2 c  Water\r\n"
    " \r\n"
    "  Simmer 20 minutes.\r\n"
    " \r\n"
    "MMMMM\r\n"
    " \r\n"
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n"
    " \r\n"
    "      Title: Lemon Tea\r\n"
    " Categories: Drinks\r\n"
    "      Yield: 2 Servings\r\n"
    " \r\n"
    "      2 c  Water\r\n"
    "      1    Lemon\r\n"
    " \r\n"
    "  Steep five minutes.\r\n"
    " \r\n"
    "MMMMM\r\n"
    " \r\n";

// Answers each "Import this Recipe ?" with the next of `answers` ("yes", "no",
// "cancel") by pressing the window's own buttons.
void answer_per_recipe(QWidget* w, std::vector<std::string> answers, QStringList* blink_seen = nullptr) {
    // The queue and the timer live in shared_ptrs so that every copy of the polling lambda shares
    // one state across calls.
    auto left = std::make_shared<std::deque<std::string>>(answers.begin(), answers.end());
    auto asked_at = std::make_shared<QElapsedTimer>();
    // QPointer turns null if the window is destroyed, and then the polling stops rather than
    // touching a dead widget.
    QPointer<QWidget> window(w);
    poll_until([window, left, asked_at, blink_seen]() mutable {
        if (!window || left->empty()) return true;
        auto* yes = child<QPushButton>(window, "cmd_yes");
        // The Yes button shows only while a recipe question is being asked; until then keep
        // polling.
        if (!yes->isVisible()) return false;
        // The timer starts the first time a question is seen and measures how long it has been on
        // screen.
        if (!asked_at->isValid()) asked_at->start();
        auto* itr = child<QLabel>(window, "lbl_itr");
        // The caption is recorded on every poll while waiting, so both forms of a blinking caption
        // get collected.
        if (blink_seen && !blink_seen->contains(itr->text())) blink_seen->append(itr->text());
        // The first question waits long enough to see the caption blink.
        if (blink_seen && asked_at->elapsed() < 600) return false;
        const std::string a = left->front();
        left->pop_front();
        // Invalidated so that the next question starts timing again.
        asked_at->invalidate();
        // Cleared after the first answer, so only the first question waits and records captions;
        // later ones are answered as soon as they appear.
        blink_seen = nullptr;
        if (a == "yes") yes->click();
        if (a == "no") child<QPushButton>(window, "cmd_no")->click();
        if (a == "cancel") child<QPushButton>(window, "cmd_cancel")->click();
        // Polling stops once the last answer is given.
        return left->empty();
    });
}

// Names of the live records read back from disk in the order sorted_live_records gives; trailing
// spaces are trimmed so comparisons do not depend on any padding the stored name carries.
std::vector<std::string> live_names(const std::string& dir) {
    Cookbook book(dir);
    book.load_index();
    std::vector<std::string> out;
    for (int r : book.sorted_live_records()) out.push_back(trim_trailing_spaces(book.record(r).name));
    return out;
}

} // namespace

class ExchangeWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Static so the directory lives until the whole run ends; pointing XDG_CONFIG_HOME at it
        // keeps any settings the windows save out of the user's own configuration.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // Filters given as pipe-separated name|pattern pairs become Qt "Name (patterns)" strings:
    // *.EXP also gains *.exp, and *.* turns into *.
    void filtersTakeQtForm() {
        QCOMPARE(qt_name_filters(QStringLiteral("Export Files|*.EXP|All Files (*.*)|*.*")),
                 QStringList({QStringLiteral("Export Files (*.EXP *.exp)"), QStringLiteral("All Files (*)")}));
        // The restore pattern gains lower- and upper-case forms, giving three patterns in one
        // filter.
        QCOMPARE(qt_name_filters(to_qstring(std::string(kRestoreFileFilter))),
                 QStringList({QStringLiteral("Restore Files (Recipe_B*.html recipe_b*.html RECIPE_B*.HTML)")}));
        // qt_name_filter picks the one filter with the given name out of the list.
        QCOMPARE(qt_name_filter(to_qstring(std::string(kImportFileFilter)), QStringLiteral("MasterCook files")),
                 QStringLiteral("MasterCook files (*.MXP *.mxp)"));
    }

    void importsAnExportFileNonStop() {
        Running run({});
        QTemporaryDir src;
        const std::string path = export_file_of(
            src, {{"Apple Pie", "Dessert", {"6\tcup\tapples", "3/4\tcup\tsugar"}, "Bake."},
                  {"Beef Chili", "Main Dish", {"1\tlb\tbeef"}, "Brown the beef.\r\nSimmer."}});
        run.files.answers.push_back(QString::fromStdString(path));
        // Tracking answered No, so import leaves marks as they are.
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        when_window("Import", [](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Import Recipes"));
            QVERIFY(child<QCheckBox>(w, "chk_non_stop")->isChecked());
            QVERIFY(child<QCheckBox>(w, "chk_updcat")->isChecked());
            QVERIFY(!child<QCheckBox>(w, "Check1")->isChecked());
            QVERIFY(!child<QCheckBox>(w, "chk_express")->isChecked());
            QVERIFY(!child<QPushButton>(w, "cmd_yes")->isVisible());
            QVERIFY(!child<QLabel>(w, "Label8")->isVisible());
            QCOMPARE(child<QLabel>(w, "lbl_intro")->text(), QStringLiteral("Choose Options and Click Start "));
            QCOMPARE(child<QLabel>(w, "lbl_status")->text(), QStringLiteral("Select Options"));
            // The whole import runs inside this click, so the checks that follow already see the
            // finished state.
            child<QPushButton>(w, "cmd_start")->click();
            QCOMPARE(child<QLabel>(w, "lbl_status")->text(), QStringLiteral("Importing Recipes, KBX Format..."));
            QCOMPARE(child<QLabel>(w, "lbl_intro")->text(), QStringLiteral("Import Operation Complete."));
            QVERIFY(child<QLabel>(w, "lbl_intro")->isVisible());
            QCOMPARE(child<QLabel>(w, "lbl_imported")->text(), QStringLiteral("2"));
            QCOMPARE(child<QLabel>(w, "lbl_tr")->text(), QStringLiteral("2"));
            // The last recipe read is shown upper-cased, as the import stores names.
            QCOMPARE(child<QLabel>(w, "lbl_rn")->text(), QStringLiteral("BEEF CHILI"));
            QVERIFY(!child<QPushButton>(w, "cmd_start")->isEnabled());
            auto* ok = child<QPushButton>(w, "cmd_cancel");
            QCOMPARE(ok->text(), QStringLiteral("&Ok"));
            // After a finished import the window stays open and Cancel has become Ok.
            QVERIFY(w->isVisible()); // waits for Ok
            ok->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        QCOMPARE(run.files.calls.size(), std::size_t{1});
        QCOMPARE(run.files.calls[0].title, QStringLiteral("Get File For Import"));
        QCOMPARE(run.files.calls[0].filter,
                 QStringLiteral("All Files (*.*)|*.*|Export Files|*.EXP|MasterCook files|*.MXP|KBX HTML Files|*.html"));
        // The preselected filter for the open dialog is Export Files.
        QCOMPARE(run.files.calls[0].extra, QStringLiteral("Export Files"));
        const auto summary = run.prompter.titled("Import Summary");
        QCOMPARE(summary.size(), std::size_t{1});
        QVERIFY(summary[0].text.find("Recipes imported: 2\r\nRecipes skipped: 0\r\nRecipes truncated: 0") !=
                std::string::npos);
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"APPLE PIE", "BEEF CHILI"}));
        Cookbook disk(run.dir);
        disk.load_index();
        RecipeStore store(disk);
        // The cookbook was empty, so records follow file order and record 2 is Beef Chili.
        store.read_recipe(2);
        QCOMPARE(trim_trailing_spaces(store.current.category), std::string("MAIN DISH"));
        // The CRLF inside the directions survives the round trip through the export file.
        QCOMPARE(trim_trailing_spaces(store.current.directions), std::string("Brown the beef.\r\nSimmer."));
        // Bulk mode is back at 0 once the window function returns.
        QCOMPARE(run.session().store().bulk_mode, 0);
    }

    void mealMasterAskingPerRecipeWithTracking() {
        // Toast is record 1 and is marked, so tracking can be seen clearing it.
        Running run({{"Toast", "", {}, ""}});
        QVERIFY(run.session().set_marked(1, true));
        run.will_choose("tea.mmf", kMealMaster);
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::Yes);
        QStringList blink;
        when_window("Import", [&blink](QWidget* w) {
            // Non-stop starts checked; this click turns it off so the window asks about each
            // recipe.
            child<QCheckBox>(w, "chk_non_stop")->click();
            // Set up before Start, because the answers have to come while the import loop inside
            // the Start click is running.
            answer_per_recipe(w, {"yes", "no"}, &blink);
            child<QPushButton>(w, "cmd_start")->click();
            QCOMPARE(child<QLabel>(w, "lbl_status")->text(), QStringLiteral("Importing Recipes, MM Format V8..."));
            QCOMPARE(child<QLabel>(w, "lbl_imported")->text(), QStringLiteral("1"));
            QVERIFY(!child<QPushButton>(w, "cmd_yes")->isVisible());
            child<QPushButton>(w, "cmd_cancel")->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        // The question's caption blinks between its two forms.
        QVERIFY(blink.contains(QStringLiteral("Import this Recipe ?")));
        QVERIFY(blink.contains(QStringLiteral("Import this Recipe ")));
        // Lemon Tea was answered no, so only Plain Rice was added beside Toast.
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"PLAIN RICE", "Toast"}));
        // Tracking: the old mark is gone and the imported recipe is marked.
        QCOMPARE(run.book().record(1).marked, 0);
        QCOMPARE(run.book().record(2).marked, 1);
        QVERIFY(run.prompter.titled("Import Summary")[0].text.find("Recipes imported: 1\r\nRecipes skipped: 1") !=
                std::string::npos);
    }

    void theReportListsTheSkippedRecipesAndCopiesAndSavesThem() {
        Running run({});
        // Two dialog answers are queued: the Meal-Master file for import, then the path the report
        // is saved to.
        const std::string file = run.will_choose("tea.mmf", kMealMaster);
        const std::string saved = run.file("report.txt");
        run.files.answers.push_back(QString::fromStdString(saved));
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        // The report starts with the file's full path and the three counts, then one row per
        // skipped recipe, numbered by its place in the file; Lemon Tea is recipe 2.
        const std::string expected = "Import of " + file + ": imported 1, skipped 1, truncated 0\r\n"
                                     "2. Lemon Tea - skipped: not chosen for import\r\n";
        QStringList rows;
        when_window("Import", [&](QWidget* w) {
            // The report button only appears once an import has run.
            QVERIFY(!child<QPushButton>(w, "cmd_report")->isVisible());
            child<QCheckBox>(w, "chk_non_stop")->click();
            answer_per_recipe(w, {"yes", "no"});
            child<QPushButton>(w, "cmd_start")->click();
            QVERIFY(child<QPushButton>(w, "cmd_report")->isVisible());
            // Registered before Alt+R opens the report, so it is waiting for that nested modal
            // window.
            when_window("ImportReport", [&](QWidget* r) {
                // Synthesised Alt keys go to the active window, so the report is made active
                // first.
                QApplication::setActiveWindow(r);
                QCOMPARE(r->windowTitle(), QStringLiteral("Import Report"));
                auto* list = child<QListWidget>(r, "lst_report");
                for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
                test::alt(Qt::Key_C);
                QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected));
                test::alt(Qt::Key_S);
                // Alt+S takes the second queued dialog answer; retries until the saved file has
                // content.
                QTRY_VERIFY(!read_bytes(saved).empty());
                test::alt(Qt::Key_L);
                // Alt+L closes the report; retries until it is hidden.
                QTRY_VERIFY(!r->isVisible());
            });
            // The report has to be closed and the import window active again before Alt+R can open
            // it.
            QApplication::setActiveWindow(w);
            test::alt(Qt::Key_R);
            // Retries until the nested callback has copied the report rows.
            QTRY_COMPARE(rows.size(), 1);
            child<QPushButton>(w, "cmd_cancel")->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        QCOMPARE(rows, QStringList({QStringLiteral("2. Lemon Tea - skipped: not chosen for import")}));
        QCOMPARE(read_bytes(saved), expected);
        QCOMPARE(run.files.calls.back().title, QStringLiteral("Save Import Report"));
    }

    void duplicateAndTruncationQuestions() {
        Running run({{"Apple Pie", "", {}, ""}});
        QTemporaryDir src;
        // A hand-built export record added after the core's one: the separator line of KBX plus 74
        // dashes, the name padded to 40 characters (9 + 31), category, serves 4, then 49
        // ingredient lines, directions and the +++ terminator.
        std::string many = "KBX" + std::string(74, '-') + "\r\n\r\n" + "Big Batch" + std::string(31, ' ') +
                           "\r\nBaking \r\n4\r\n\r\n";
        for (int i = 1; i <= 49; ++i) many += "1\tcup\titem " + std::to_string(i) + "\r\n";
        many += "\r\nMix.\r\n+++\r\n";
        // The core-written Apple Pie repeats the name already in the cookbook, which raises the
        // duplicate question.
        const std::string path = export_file_of(src, {{"Apple Pie", "Dessert", {"1\t\tapple"}, "Bake."}});
        write_bytes(path, read_bytes(path) + many);
        run.files.answers.push_back(QString::fromStdString(path));
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        // Yes to the duplicate adds the second Apple Pie; No to truncation leaves out Big Batch,
        // the recipe with 49 ingredient lines.
        run.prompter.will_answer(std::string(kDuplicateTitle), Answer::Yes);
        run.prompter.will_answer(std::string(kTruncationTitle), Answer::No);
        when_window("Import", [](QWidget* w) {
            // Check1 starts unchecked; turning it on makes a duplicate name stop and ask.
            child<QCheckBox>(w, "Check1")->click();
            child<QPushButton>(w, "cmd_start")->click();
            child<QPushButton>(w, "cmd_cancel")->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        const auto dup = run.prompter.titled(std::string(kDuplicateTitle));
        QCOMPARE(dup.size(), std::size_t{1});
        QCOMPARE(dup[0].text, std::string("The Recipe \"Apple Pie\" is Already Defined.\r\n\r\nAdd this recipe anyway ?"));
        const auto cut = run.prompter.titled(std::string(kTruncationTitle));
        QCOMPARE(cut.size(), std::size_t{1});
        QCOMPARE(cut[0].text, std::string("WARNING: Recipe will be truncated. Import this Recipe ?"));
        // The old Apple Pie keeps its case, the imported one is upper-cased, and Big Batch is
        // absent.
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"Apple Pie", "APPLE PIE"}));
    }

    void expressOverridesTheOtherOptions() {
        Running run({});
        run.will_choose("two.mmf", kMealMaster);
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        when_window("Import", [&run](QWidget* w) {
            child<QCheckBox>(w, "chk_non_stop")->click();
            child<QCheckBox>(w, "Check1")->click();
            // No conflict warning while express is still off.
            QVERIFY(run.prompter.titled(std::string(kConflictTitle)).empty());
            // Turning express on while Check1 is checked raises the warning checked next.
            child<QCheckBox>(w, "chk_express")->click();
            const auto conflict = run.prompter.titled(std::string(kConflictTitle));
            QCOMPARE(conflict.size(), std::size_t{1});
            QCOMPARE(conflict[0].text,
                     std::string("\"Stop On Duplicate Names\" will be TURNED OFF if you use Express Import."));
            QCOMPARE(conflict[0].icon, Icon::Warning);
            // Starting an express import forces non-stop back on and Check1 off, and disables
            // every option.
            child<QPushButton>(w, "cmd_start")->click();
            QVERIFY(child<QCheckBox>(w, "chk_non_stop")->isChecked());
            QVERIFY(!child<QCheckBox>(w, "chk_non_stop")->isEnabled());
            QVERIFY(!child<QCheckBox>(w, "Check1")->isChecked());
            QVERIFY(!child<QCheckBox>(w, "Check1")->isEnabled());
            QVERIFY(!child<QCheckBox>(w, "chk_updcat")->isEnabled());
            QVERIFY(!child<QCheckBox>(w, "chk_express")->isEnabled());
            QVERIFY(!child<QLabel>(w, "Label8")->isVisible());
            QCOMPARE(child<QLabel>(w, "lbl_imported")->text(), QStringLiteral("2"));
            auto* ok = child<QPushButton>(w, "cmd_cancel");
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        // Both recipes are imported without any question, even though non-stop was turned off.
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"LEMON TEA", "PLAIN RICE"}));
        // The categories read were added to the list.
        const auto& cats = run.book().categories;
        QVERIFY(std::find(cats.begin(), cats.end(), "DRINKS") != cats.end());
    }

    void backupPageIsRefusedWhileRecipesExist() {
        Running run({{"Toast", "", {}, ""}});
        // The chosen path is a backup page; the true argument below asks for restore mode, whose
        // dialog offers only restore files.
        run.files.answers.push_back(QString::fromStdString(run.dir + "Recipe Backup/Recipe_Backup.html"));
        run.prompter.strict = true;
        run.prompter.will_answer(std::string(kBackupRefusedTitle), Answer::Ok);
        QVERIFY(!import_recipes_window(run.session(), run.prompter, run.files, true, run.main()));
        QCOMPARE(run.files.calls[0].title, QStringLiteral("Get File For Restore"));
        QCOMPARE(run.files.calls[0].filter, QStringLiteral("Restore Files (*.html)|Recipe_B*.html"));
        const auto refused = run.prompter.titled("Recipes Exist! Cannot Import Backup File!");
        QCOMPARE(refused.size(), std::size_t{1});
        QCOMPARE(refused[0].text,
                 std::string("Recipes are Present!  You cannot import BACKUP recipes unless the current Cookbook is "
                             "empty.  You must DELETE all recipes in order to import data made from a BACKUP."));
        QCOMPARE(refused[0].icon, Icon::Error);
        // The refusal is the only prompt, so the check for existing recipes comes before the
        // tracking question and before any window opens.
        QCOMPARE(run.prompter.asked.size(), std::size_t{1}); // no tracking question, no window
        QCOMPARE(run.session().store().bulk_mode, 0);
        // No file chosen: nothing at all.
        QVERIFY(!import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
    }

    void refusedAndFatalFiles() {
        Running run({});
        // Two files are queued, one for each import run below; each run also takes one tracking
        // answer.
        const std::string unknown = run.will_choose("notes.txt", "Shopping for Sunday\r\nbread\r\nmilk\r\n");
        const std::string sep = "KBX" + std::string(74, '-') + "\r\n\r\n";
        // Both records use 40-character names (4 + 36 and 3 + 37); the second one's ingredient
        // line uses spaces instead of tabs, which makes the import fail with a fatal error after
        // Good was imported.
        run.will_choose("bad.exp", sep + "Good" + std::string(36, ' ') + "\r\nA B\r\n2\r\n\r\n1\tcup\tflour\r\n\r\nMix.\r\n+++\r\n" +
                                       sep + "Bad" + std::string(37, ' ') + "\r\nA B\r\n2\r\n\r\n1 cup flour\r\n\r\nMix.\r\n+++\r\n");
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        // Not a recipe file: the message, and the window closes by itself.
        bool closed = false;
        when_window("Import", [&closed](QWidget* w) {
            child<QPushButton>(w, "cmd_start")->click();
            // Read right after the click, so it shows that the window closed during the Start
            // click.
            closed = !w->isVisible();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        QVERIFY(closed);
        QCOMPARE(run.prompter.titled("ERROR").size(), std::size_t{1});
        QCOMPARE(run.prompter.titled("ERROR")[0].text,
                 unknown + " is not a recognized formatted recipe file.  Import operation will abort.");
        // A file refused before any import writes no summary.
        QVERIFY(run.prompter.titled("Import Summary").empty());
        // An ingredient line without delimiters: the window stays for Cancel.
        when_window("Import", [](QWidget* w) {
            child<QPushButton>(w, "cmd_start")->click();
            // After the fatal error the window stays open with its button still Cancel, not Ok.
            QVERIFY(w->isVisible());
            auto* cancel = child<QPushButton>(w, "cmd_cancel");
            QVERIFY(cancel->isEnabled());
            QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
            cancel->click();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        QCOMPARE(run.prompter.titled("FATAL ERROR").size(), std::size_t{1});
        QVERIFY(run.prompter.titled("Import Summary")[0].text.find("Recipes imported: 1") != std::string::npos);
        // The recipe read before the bad one stays imported.
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"GOOD"}));
    }

    void cancelHalfWayKeepsWhatWasImported() {
        Running run({});
        run.will_choose("two.mmf", kMealMaster);
        run.prompter.will_answer(std::string(kTrackingTitle), Answer::No);
        bool closed_by_cancel = false;
        when_window("Import", [&closed_by_cancel](QWidget* w) {
            child<QCheckBox>(w, "chk_non_stop")->click();
            // Yes imports Plain Rice; Cancel on Lemon Tea ends the import and closes the window.
            answer_per_recipe(w, {"yes", "cancel"});
            child<QPushButton>(w, "cmd_start")->click();
            closed_by_cancel = !w->isVisible();
        });
        QVERIFY(import_recipes_window(run.session(), run.prompter, run.files, false, run.main()));
        QVERIFY(closed_by_cancel);
        QCOMPARE(live_names(run.dir), (std::vector<std::string>{"PLAIN RICE"}));
        // The summary still comes, and it opens with the cancellation.
        QVERIFY(run.prompter.titled("Import Summary")[0].text.starts_with("The import was cancelled."));
    }

    void exportsTheSelectedRecipesByteForByte() {
        Running run({{"Cake", "Dessert", {"2\tcup\tflour"}, "Bake.\r\nCool."},
                     {"Apple Pie", "Dessert", {"6\tcup\tapples"}, "Bake."},
                     {"Bread", "", {}, ""}});
        const std::string out = run.file("chosen.exp");
        run.files.answers.push_back(QString::fromStdString(out));
        when_window("shoplist", [](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Select Recipes For Export"));
            QVERIFY(child<QRadioButton>(w, "opt_ascii")->isChecked());
            auto* list = child<QListWidget>(w, "lst_shop");
            // Rows are sorted by name and padded to 40 characters.
            QCOMPARE(list->item(0)->text(), QStringLiteral("Apple Pie").leftJustified(40));
            auto click = [list](int row) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            };
            // The list toggles a row on each click, so clicking two rows selects both.
            click(0); // Apple Pie
            click(2); // Cake
            // The count is refreshed on a timer, so retries until it reads 2.
            QTRY_COMPARE(child<QLabel>(w, "lbl_selected")->text(), QStringLiteral("2"));
            child<QPushButton>(w, "cmd_action")->click();
        });
        export_recipes_window(run.session(), run.prompter, run.files, run.main()->main_list(), run.main());
        QCOMPARE(run.files.calls.size(), std::size_t{1});
        QCOMPARE(run.files.calls[0].title, QStringLiteral("Select File Name For Export"));
        QCOMPARE(run.files.calls[0].filter, QStringLiteral("Export Files|*.EXP|All Files (*.*)|*.*"));
        // The default suffix given to the save dialog is exp.
        QCOMPARE(run.files.calls[0].extra, QStringLiteral("exp"));
        const auto done = run.prompter.titled("Export Completed");
        QCOMPARE(done.size(), std::size_t{1});
        QCOMPARE(done[0].text, std::string("Export Operation Completed"));
        // The same bytes the core writes for Apple Pie (record 2) and Cake (record 1), in list order.
        QCOMPARE(read_bytes(out), run.exported({2, 1}));
    }

    void exportsAMealMasterFileChosenByItsKey() {
        // Cake is record 1 and Bread record 2; the list is sorted, so export order is Bread then
        // Cake, records {2, 1}.
        Running run({{"Cake", "Dessert", {"2\tCup\tflour"}, "Bake.\r\nCool."}, {"Bread", "", {}, "Slice."}});
        const std::string out = run.file("chosen.mmf");
        run.files.answers.push_back(QString::fromStdString(out));
        when_window("shoplist", [](QWidget* w) {
            // Alt+O, as a user presses it, on whatever has the focus.
            QApplication::setActiveWindow(w);
            // Waits until a widget has the focus, so the key press has somewhere to land.
            QTRY_VERIFY(QApplication::focusWidget());
            test::alt(Qt::Key_O);
            QVERIFY(child<QRadioButton>(w, "opt_mealmaster")->isChecked());
            child<QCheckBox>(w, "chk_select_all")->click();
            QTRY_COMPARE(child<QLabel>(w, "lbl_selected")->text(), QStringLiteral("2"));
            child<QPushButton>(w, "cmd_action")->click();
        });
        export_recipes_window(run.session(), run.prompter, run.files, run.main()->main_list(), run.main());
        QCOMPARE(run.files.calls.size(), std::size_t{1});
        QCOMPARE(run.files.calls[0].filter, QStringLiteral("Meal-Master Files|*.mmf|All Files (*.*)|*.*"));
        QCOMPARE(run.files.calls[0].extra, QStringLiteral("mmf"));
        QCOMPARE(run.prompter.titled("Export Completed").size(), std::size_t{1});
        // Matches, byte for byte, what the core Meal-Master writer produces for the same records
        // in list order.
        QCOMPARE(read_bytes(out), run.exported_meal_master({2, 1}));
        QVERIFY(read_bytes(out).starts_with("MMMMM----- Recipe via Meal-Master"));
    }

    void exportCancelKeepsCompleteBlocks() {
        Running run({{"Apple", "", {"1\t\tapple"}, "Eat."}, {"Bread", "", {}, "Slice."}, {"Cake", "", {}, "Bake."}});
        const std::string out = run.file("part.exp");
        run.files.answers.push_back(QString::fromStdString(out));
        QStringList labels;
        int gauge_at_cancel = -1;
        when_window("shoplist", [&labels, &gauge_at_cancel](QWidget* w) {
            child<QCheckBox>(w, "chk_select_all")->click();
            QTRY_COMPARE(child<QLabel>(w, "lbl_selected")->text(), QStringLiteral("3"));
            // Installed before the action click with interval 0, so it checks at every event pass
            // of the export loop and catches the progress window mid-run.
            poll_until(
                [&labels, &gauge_at_cancel] {
                    QWidget* e = QApplication::activeModalWidget();
                    if (!e || e->objectName() != QLatin1String("Export")) return false;
                    const QString text = child<QLabel>(e, "Label1")->text();
                    if (!labels.contains(text)) labels << text;
                    // Cancels only while the label reads recipe 2 of 3, recording the gauge first.
                    if (text != QStringLiteral("Exporting recipe  2 of  3")) return false;
                    gauge_at_cancel = child<QProgressBar>(e, "gauge1")->value();
                    child<QPushButton>(e, "cmd_cancel")->click();
                    return true;
                },
                0);
            child<QPushButton>(w, "cmd_action")->click();
        });
        export_recipes_window(run.session(), run.prompter, run.files, run.main()->main_list(), run.main());
        QVERIFY(labels.contains(QStringLiteral("Exporting recipe  1 of  3")));
        QCOMPARE(gauge_at_cancel, 50);
        QVERIFY(run.prompter.titled("Export Completed").empty());
        // The file holds the complete blocks for Apple and Bread, the first two in list order, so
        // cancelling during recipe 2 still finishes that recipe's block and leaves nothing
        // partial.
        QCOMPARE(read_bytes(out), run.exported({1, 2}));
    }

    // Each Alt letter of the selector names one control in every mode (Copy
    // RSW, Cover and Cancel once all claimed C, so Alt+C only moved the focus).
    void selectionWindowAltLettersAreUnique() {
        Running run({{"Cake", "", {}, ""}});
        MainList main_list;
        list_all(run.book(), main_list);
        for (SelectionMode mode : {SelectionMode::Shopping, SelectionMode::Export, SelectionMode::GroupDelete,
                                   SelectionMode::Print, SelectionMode::Cookbook}) {
            RecipeSelectionWindow w(run.session(), run.prompter, main_list, mode, run.main());
            QMap<QChar, QString> seen;
            // Every button's mnemonic is the letter after its first ampersand, lower-cased; a
            // repeat within one mode fails and names both buttons.
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
                const QString text = b->text();
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                // Buttons with no ampersand, or one at the very end, have no mnemonic and are
                // skipped.
                if (amp < 0 || amp + 1 >= text.size()) continue;
                const QChar letter = text.at(amp + 1).toLower();
                QVERIFY2(!seen.contains(letter), qPrintable(seen.value(letter) + QStringLiteral(" and ") + text));
                seen.insert(letter, text);
            }
        }
    }

    void selectionWindowOptionsAndCount() {
        Running run({{"Cake", "", {}, ""}, {"Apple Pie", "", {}, ""}, {"Bread", "", {}, ""}, {"Dumpling", "", {}, ""}});
        // Bread is record 3; marking it lets the marked-only view and the asterisk be checked.
        QVERIFY(run.session().set_marked(3, true)); // Bread
        MainList main_list;
        list_all(run.book(), main_list);
        RecipeSelectionWindow w(run.session(), run.prompter, main_list, SelectionMode::GroupDelete, run.main());
        w.show();
        QCOMPARE(w.objectName(), QStringLiteral("shoplist"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Select Recipes For Group Delete"));
        QCOMPARE(w.cmd_action->text(), QStringLiteral("De&lete"));
        QVERIFY(w.opt_all->isChecked());
        // The action stays disabled until something is selected.
        QVERIFY(!w.cmd_action->isEnabled());
        auto texts = [&w] {
            QStringList out;
            for (int i = 0; i < w.lst_shop->count(); ++i) out << w.lst_shop->item(i)->text();
            return out;
        };
        QCOMPARE(texts(), QStringList({QStringLiteral("Apple Pie").leftJustified(40), QStringLiteral("Bread").leftJustified(40),
                                       QStringLiteral("Cake").leftJustified(40), QStringLiteral("Dumpling").leftJustified(40)}));
        w.opt_marked->click();
        QCOMPARE(texts(), QStringList({QStringLiteral("Bread").leftJustified(40)}));
        w.opt_copy_rsw->click();
        // In the copy view Bread, row 1, carries a trailing " *" as the marked recipe.
        QCOMPARE(texts()[1], QStringLiteral("Bread").leftJustified(40) + QStringLiteral(" *"));
        w.opt_all->click();

        // A click toggles; Shift and a click selects the rows between.
        auto click = [&w](int row, Qt::KeyboardModifiers mods = {}) {
            QTest::mouseClick(w.lst_shop->viewport(), Qt::LeftButton, mods,
                              w.lst_shop->visualItemRect(w.lst_shop->item(row)).center());
        };
        click(0);
        click(0);
        // Two clicks on one row toggle it on and back off.
        QVERIFY(!w.lst_shop->item(0)->isSelected());
        click(1);
        click(3, Qt::ShiftModifier);
        // Row 1 then Shift on row 3 selects rows 1 to 3: Bread, Cake and Dumpling, which are
        // records 3, 1 and 4 in list order.
        QCOMPARE(w.chosen_records(), (std::vector<int>{3, 1, 4}));
        // The count is shown once a second, not at every click.
        QCOMPARE(w.lbl_selected->text(), QStringLiteral("0"));
        QTRY_COMPARE(w.lbl_selected->text(), QStringLiteral("3"));
        QVERIFY(w.cmd_action->isEnabled());

        w.chk_deselect_all->click();
        QVERIFY(w.chosen_records().empty());
        w.chk_select_all->click();
        QCOMPARE(w.chosen_records().size(), std::size_t{4});
        w.chk_deselect_all->click();
        // Deselect all also unchecks select all.
        QVERIFY(!w.chk_select_all->isChecked());
        QVERIFY(w.chosen_records().empty());
        QTRY_VERIFY(!w.cmd_action->isEnabled());

        // Select: the current row, then the cursor moves on.
        w.lst_shop->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        w.cmd_select->click();
        w.cmd_select->click();
        // Each Select adds the current row and moves the cursor on: Bread (3), then Cake (1),
        // leaving the cursor on row 3.
        QCOMPARE(w.chosen_records(), (std::vector<int>{3, 1}));
        QCOMPARE(w.lst_shop->currentRow(), 3);
        w.close();
    }

    void groupDeleteThroughTheWindow() {
        Running run({{"Apple", "", {}, ""}, {"Bread", "", {}, ""}, {"Cake", "", {}, ""}});
        MainList& list = run.main()->main_list();
        when_window("shoplist", [](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Select Recipes For Group Delete"));
            auto* list_widget = child<QListWidget>(w, "lst_shop");
            // Rows 0 and 2 are Apple and Cake, records 1 and 3.
            list_widget->item(0)->setSelected(true);
            list_widget->item(2)->setSelected(true);
            QTRY_VERIFY(child<QPushButton>(w, "cmd_action")->isEnabled());
            child<QPushButton>(w, "cmd_action")->click();
        });
        QVERIFY(delete_multiple_window(run.session(), run.prompter, list, run.main()));
        // The confirmation counts the two selected recipes.
        QCOMPARE(run.prompter.asked.back().text, std::string("You have selected 2 recipes for deletion.\r\n\r\nAre you SURE ?"));
        QCOMPARE(run.book().total_recipes, 1);
        QCOMPARE(run.book().deleted_count, 2);
        QCOMPARE(list.rows.size(), std::size_t{1});
        // The main list is updated too; only Bread, record 2, remains.
        QCOMPARE(list.rows[0].record, 2);

        // Cancel in the window changes nothing.
        when_window("shoplist", [](QWidget* w) { child<QPushButton>(w, "cmd_cancel")->click(); });
        // Cancel makes the function return false and deletes nothing.
        QVERIFY(!delete_multiple_window(run.session(), run.prompter, list, run.main()));
        QCOMPARE(run.book().total_recipes, 1);
    }

    // File dialogs start in the last folder used while it exists (and, for a
    // save, can be written to), else in the home folder.
    void fileDialogsStartInAUsableFolder() {
        QTemporaryDir tmp;
        const QString gone = tmp.path() + QStringLiteral("/gone");
        const QString locked = tmp.path() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(locked));
        // Read and execute only, so the folder exists but cannot be written to.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Superuser can still write there, so the save case for locked is only expected to fall
        // back when writing is really refused.
        const bool really_locked = !QFileInfo(locked).isWritable(); // not for the superuser
        struct Case {
            QString wanted;
            bool for_save;
            QString expected;
        };
        // An existing folder is kept for open and save; a missing or empty one falls back to home;
        // the locked folder is kept for open and, when not writable, dropped for save.
        for (const Case& c : {Case{tmp.path(), true, tmp.path()}, Case{tmp.path(), false, tmp.path()},
                              Case{gone, false, QDir::homePath()}, Case{gone, true, QDir::homePath()},
                              Case{QString(), false, QDir::homePath()}, Case{locked, false, locked},
                              Case{locked, true, really_locked ? QDir::homePath() : locked}})
            QCOMPARE(start_folder(c.wanted, c.for_save), c.expected);
        // Write permission is restored so QTemporaryDir can remove the folder.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Supplies main(), creating the application object the windows and clipboard need, and runs every
// private slot as a test.
QTEST_MAIN(ExchangeWindowsTest)
#include "exchange_windows_test.moc"
