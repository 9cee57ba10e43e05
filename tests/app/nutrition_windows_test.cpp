/*
 * Drives the nutrition windows through real key presses and clicks: the quick-ingredient grid
 * (find, add, edit, delete, save, export, import), the nutrition report that follows the recipe
 * view, the nutrient column chooser and the food and measure pickers. Each test builds a Kitchen
 * in a fresh directory, arms when_modal before triggering the action that runs the modal window,
 * and checks the prompter's record and the files on disk once the modal loop returns. The helpers
 * type, press and cell act on whatever has focus or on the grid named lst_qe, so each test first
 * waits for focus to settle. A watchdog aborts the run if a modal window never closes.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "entry/quick_dialogs.hpp"
#include "exchange/file_chooser.hpp"
#include "nutrition/nutrition.hpp"
#include "nutrition/nutrition_window.hpp"
#include "nutrition/quick_file.hpp"
#include "nutrition/quick_grid_model.hpp"
#include "nutrition/quick_windows.hpp"
#include "program_fixture.hpp"
#include "scripted_prompter.hpp"
#include "shell/main_window.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"
#include "viewing/recipe_view.hpp"
#include "window_harness.hpp"

using namespace sap;
using test::child;

namespace {

// Marks an unknown nutrient value; the grid shows such a value as "?", as the first row's column 8
// check below relies on.
constexpr float U = -1;

// Four foods in name order; each value list is indexed so that grid column c shows values[c-1],
// because column 0 holds the name. For example, BROWN SUGAR's values[9] of 0.01 appears in column
// 10 as " 0.010".
std::vector<QuickIngredientRecord> foods() {
    return {
        {"BROWN SUGAR", {106, 0, 0, 8, 0, 27, 0, U, U, 0.01F}},
        {"EGG", {75, 5, 212, 70, 6.25F, 0.5F, 0, U, U, 0.125F}},
        {"FLOUR", {100, 0.5F, 0, 1, 3, 21.5F, 0.75F, U, U, 0.0625F}},
        {"SALT", {0, 0, 0, 11000, 0, 0, 0, U, U, U}},
    };
}

// Hands back queued paths from open_file in order, one per call, and an empty string once the
// queue runs out; save_file always returns an empty string.
struct ScriptedFiles : FileChooser {
    std::deque<QString> answers;
    QString open_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

struct Recipe {
    std::string name, serves;
    std::vector<std::string> lines;
};

// The program in a directory with these recipes and, unless `no_file`, the
// food file above.
struct Kitchen : test::ProgramInDir {
    ScriptedFiles files;
    explicit Kitchen(const std::vector<Recipe>& recipes = {}, bool no_file = false,
                     const std::function<void(Settings&)>& tweak = {})
        : ProgramInDir(
              [&recipes](Cookbook&, RecipeStore& store) {
                  for (const Recipe& r : recipes) {
                      store.current.clear();
                      store.current.name = r.name;
                      store.current.serves = r.serves;
                      std::copy(r.lines.begin(), r.lines.end(), store.current.ingredients.begin());
                      store.current.ingredient_count = static_cast<int>(r.lines.size());
                      store.write_recipe();
                  }
              },
              tweak,
              [no_file](const std::string& where) {
                  if (!no_file) write_quick_records(where + "quicking.ntr", where + "q.ntr", foods());
              }) {
        // Routes the program's file dialogs to the queued answers, so an import reads the path a
        // test pushed onto files.answers.
        main()->set_file_chooser(&files);
    }
    // Reads the saved food file back so a test can check what the grid wrote.
    std::vector<QuickIngredientRecord> on_disk() const { return read_quick_records(dir + "quicking.ntr"); }
    QAction* action(const char* name) { return main()->findChild<QAction*>(QString::fromLatin1(name)); }
};

// Runs `act` on the modal window called `name` once it is up and active.
void when_modal(const char* name, const std::function<void(QWidget*)>& act) {
    // The zero-delay timer lets the caller go on into the action that starts the modal loop. If
    // the active modal window is not yet the named one, the check re-arms itself and runs again on
    // the next pass of that loop.
    QTimer::singleShot(0, [name, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name)) {
            when_modal(name, act);
            return;
        }
        QApplication::setActiveWindow(w);
        act(w);
        // Rejects a window the action left open, so the modal loop always returns and the test
        // does not block.
        if (w->isVisible()) static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
}

// Writes the bytes unchanged in binary mode, so the "\r\n" line ends reach the import as written.
void spit(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Each character goes to whatever has the focus when it is pressed.
void type(const QString& text) {
    // Sending one character at a time lets a focus change mid-string take effect. For example, on
    // the grid "12.a75" starts the cell editor with "1", and the rest then goes into that editor.
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}
void press(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
// Reads the model's display text, so the checks see the padded six-character form, such as "
// 0".
QString cell(QWidget* w, int row, int column) {
    auto* grid = child<QTableView>(w, "lst_qe");
    return grid->model()->index(row, column).data().toString();
}
int current_row(QWidget* w) { return child<QTableView>(w, "lst_qe")->currentIndex().row(); }

NutritionWindow* report_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("calorie1") && w->isVisible()) return static_cast<NutritionWindow*>(w);
    return nullptr;
}
// Gives an empty string when no report window is open, so contains checks simply fail instead of
// dereferencing null.
QString report_text() { return report_window() ? report_window()->Text1->toPlainText() : QString(); }
// Sends press and release to the ingredient list, which is where the recipe view takes its
// function keys.
void view_key(RecipeView* v, Qt::Key k) {
    auto* list = child<QListWidget>(v, "lst_ingred");
    QTest::keyPress(list, k);
    QTest::keyRelease(list, k);
}

} // namespace

class NutritionWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Static so the directory outlives every test; pointing XDG_CONFIG_HOME at it keeps
        // settings writes out of the real user configuration.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // After 120000 ms (two minutes), qFatal aborts the whole run, so a modal window that never
        // closes fails the run instead of blocking it.
        watchdog_ = new QTimer(this);
        connect(watchdog_, &QTimer::timeout, [] { qFatal("a window test hung"); });
        watchdog_->start(120000);
    }

    void gridFindAddEditDeleteAndSave() {
        Kitchen k;
        QVERIFY(k.action("mnu_nutrition_maintenance")->isEnabled());
        QVERIFY(k.action("tb_nutr")->isEnabled());
        // Import is offered only when there is no food file, so with one present it is disabled.
        QVERIFY(!k.action("mnu_quicking_import")->isEnabled());
        // One Yes answers both the add and the delete confirmation later in this test.
        k.prompter.will_answer("Confirmation", Answer::Yes);
        when_modal("qe_edit", [&k](QWidget* w) {
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("4 Items"));
            QCOMPARE(cell(w, 1, 0), QStringLiteral("EGG"));
            // Column 3 is values[2], SALT's 0, padded to six characters.
            QCOMPARE(cell(w, 3, 3), QStringLiteral("     0"));
            QCOMPARE(cell(w, 0, 8), QStringLiteral("     ?"));
            QCOMPARE(cell(w, 0, 10), QStringLiteral(" 0.010"));
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_ingdesc"));
            // Quick find: the first name starting with the typed text.
            type(QStringLiteral("fl"));
            // "fl" (matched regardless of case) first matches FLOUR at row 2 of BROWN SUGAR, EGG,
            // FLOUR, SALT.
            QCOMPARE(current_row(w), 2);
            QVERIFY(child<QPushButton>(w, "cmd_delete")->isEnabled());
            press(Qt::Key_Down);
            QCOMPARE(current_row(w), 3);
            press(Qt::Key_Down); // past the last row: the first
            QCOMPARE(current_row(w), 0);
            // The box now reads "flx", which matches no name, so Delete is turned off.
            type(QStringLiteral("x"));
            QVERIFY(!child<QPushButton>(w, "cmd_delete")->isEnabled());
            // Enter with no match offers to add the text.
            press(Qt::Key_Return);
            QCOMPARE(k.prompter.titled("Confirmation").back().text,
                     std::string("Add this ingredient to the Quicking File ?\r\n\r\nFLX"));
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("5 Items"));
            // FLX sorts between FLOUR and SALT and becomes the current row; unknown values show
            // "?" while cost starts at 0.
            QCOMPARE(cell(w, 3, 0), QStringLiteral("FLX"));
            QCOMPARE(current_row(w), 3);
            QCOMPARE(cell(w, 3, 1), QStringLiteral("     ?"));
            QCOMPARE(cell(w, 3, 10), QStringLiteral(" 0.000"));
            // A digit on the grid starts the cell editor with it; letters are refused there.
            auto* grid = child<QTableView>(w, "lst_qe");
            grid->setCurrentIndex(grid->model()->index(1, 1));
            grid->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            // A letter does not open the cell editor on a number column, and once the editor is
            // open the letter inside "12.a75" is dropped as well.
            type(QStringLiteral("a")); // not a starting key
            QVERIFY(!child<QLineEdit>(w, "txtEdit")->isVisible());
            type(QStringLiteral("12.a75"));
            QCOMPARE(child<QLineEdit>(w, "txtEdit")->text(), QStringLiteral("12.75"));
            press(Qt::Key_Return);
            QCOMPARE(cell(w, 1, 1), QStringLiteral("12.75"));
            // Esc drops an edit.
            grid->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            // The digit opens the editor; Escape then leaves the stored 12.75 in place.
            type(QStringLiteral("9"));
            press(Qt::Key_Escape);
            QCOMPARE(cell(w, 1, 1), QStringLiteral("12.75"));
            // Space edits what is there; a renamed food moves to its sorted place.
            grid->setCurrentIndex(grid->model()->index(0, 0));
            grid->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            press(Qt::Key_Space);
            QCOMPARE(child<QLineEdit>(w, "txtEdit")->text(), QStringLiteral("BROWN SUGAR"));
            type(QStringLiteral(", light"));
            press(Qt::Key_Return);
            // BROWN SUGAR, LIGHT still sorts first, so the renamed row stays at row 0, and focus
            // goes back to the quick-find box.
            QCOMPARE(cell(w, 0, 0), QStringLiteral("BROWN SUGAR, LIGHT"));
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_ingdesc"));
            // Delete the current row, asked first.
            grid->setCurrentIndex(grid->model()->index(4, 0));
            child<QPushButton>(w, "cmd_delete")->click();
            QCOMPARE(k.prompter.titled("Confirmation").back().text,
                     std::string("Delete this ingredient From the Quicking File ?\r\n\r\nSALT"));
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("4 Items"));
            child<QPushButton>(w, "cmd_done")->click();
        });
        // trigger() returns only after the grid's modal loop ends, so the file is already saved
        // when it is read.
        k.action("mnu_nutrition_maintenance")->trigger();
        const auto saved = k.on_disk();
        QCOMPARE(saved.size(), std::size_t(4));
        QCOMPARE(saved[0].name, std::string("BROWN SUGAR, LIGHT"));
        QCOMPARE(saved[1].name, std::string("EGG"));
        QCOMPARE(saved[1].values[0], 13.0F); // 12.75 in a whole-number column
        QCOMPARE(saved[1].values[8], -1.0F);
        QCOMPARE(saved[3].name, std::string("FLX"));
        QCOMPARE(saved[3].values[1], -1.0F);
        QCOMPARE(saved[3].values[9], 0.0F);
        // The second path given to write_quick_records is not left behind after a save.
        QVERIFY(!std::filesystem::exists(k.dir + "q.ntr"));
    }

    void closingWithChangesAsksAndNoKeepsTheFile() {
        Kitchen k;
        // A byte-for-byte copy, so any write at all, even an identical-looking one, would fail the
        // check.
        const std::string before = read_whole_file(k.dir + "quicking.ntr");
        k.prompter.will_answer("Confirmation", Answer::Yes);
        // The close after a change asks whether to keep it; No must leave the file untouched.
        k.prompter.will_answer(kQuickChangedTitle, Answer::No);
        when_modal("qe_edit", [](QWidget* w) {
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_ingdesc"));
            type(QStringLiteral("salt"));
            child<QPushButton>(w, "cmd_delete")->click();
            // The delete is confirmed by the Yes above, so the grid really has a change when
            // Cancel is clicked.
            child<QPushButton>(w, "cmd_cancel")->click();
        });
        k.action("mnu_nutrition_maintenance")->trigger();
        QCOMPARE(k.prompter.titled(kQuickChangedTitle).size(), std::size_t(1));
        QCOMPARE(read_whole_file(k.dir + "quicking.ntr"), before);
    }

    void exportAndImportReplace() {
        Kitchen k;
        k.prompter.will_answer("EXPORT DATA?", Answer::Yes);
        // No on this question means the import replaces the whole list instead of adding to it.
        k.prompter.will_answer("Add to Quicking.ntr File?", Answer::No); // replace
        const std::string import = k.dir + "foods.txt";
        spit(import, "Ingredient:\tCalories\tFat\tChol\tSodium\tProtein\tCarb.\tFiber\tUser1\tUser2\tCost\r\n"
                     "\"Oat\" milk\t12.7\t0.5\t0\t4\t0.3\t1.9\t0.2\t?\t?\t0.02\r\n"
                     "almonds\t164\t14\t0\t0\t6\t6\t3.5\t?\t?\t0.3\r\n");
        k.files.answers.push_back(to_qstring(import));
        when_modal("qe_edit", [&k](QWidget* w) {
            child<QAction>(w, "Export")->trigger();
            QCOMPARE(k.prompter.titled("Export Completed").back().text,
                     "The contents of the Quicking.ntr file have been copied to a TAB delimited ASCII file named " +
                         k.dir + "QUICKOUT.TXT.");
            child<QAction>(w, "Import")->trigger();
            QCOMPARE(k.prompter.titled("Confirmation").back().text,
                     std::string("You have chosen to REPLACE all existing ingredients in the Quicking.ntr file."));
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("2 Items"));
            QCOMPARE(cell(w, 0, 0), QStringLiteral("ALMONDS"));
            // The expected name keeps two spaces where the quote marks were; 12.7 shows as 13 in
            // the whole-number calories column.
            QCOMPARE(cell(w, 1, 0), QStringLiteral("OAT  MILK"));
            QCOMPARE(cell(w, 1, 1), QStringLiteral("    13"));
            QCOMPARE(k.prompter.titled("Import Complete").size(), std::size_t(1));
            child<QPushButton>(w, "cmd_done")->click();
        });
        k.action("mnu_nutrition_maintenance")->trigger();
        const std::string exported = read_whole_file(k.dir + "quickout.txt");
        QVERIFY(exported.starts_with("Ingredient:\tCalories\tFat\tChol\tSodium\tProtein\tCarb.\tFiber\tUser1\tUser2\tCost\r\n"
                                     "BROWN SUGAR\t106\t0.0\t0\t8\t0.0\t27.0\t0.0\t?\t?\t0.010\r\n"));
        const auto saved = k.on_disk();
        QCOMPARE(saved.size(), std::size_t(2));
        QCOMPARE(saved[1].name, std::string("OAT  MILK"));
        QCOMPARE(saved[1].values[0], 13.0F);
    }

    void importErrorClosesAndKeepsTheFile() {
        Kitchen k;
        const std::string before = read_whole_file(k.dir + "quicking.ntr");
        k.prompter.will_answer("Add to Quicking.ntr File?", Answer::Yes);
        const std::string import = k.dir + "bad.txt";
        // The salt row's sodium field is empty (two tabs together), which is what makes row 2
        // fail; the almonds row is row 1 because the heading is skipped.
        spit(import, "heading\r\nalmonds\t164\t14\t0\t0\t6\t6\t3.5\t?\t?\t0.3\r\nsalt\t0\t0\t0\t\t0\t0\t0\t?\t?\t0\r\n");
        k.files.answers.push_back(to_qstring(import));
        bool closed = false;
        when_modal("qe_edit", [&](QWidget* w) {
            child<QAction>(w, "Import")->trigger();
            // The failed import must close the grid by itself, so visibility is read straight
            // after triggering it.
            closed = !w->isVisible();
        });
        k.action("mnu_nutrition_maintenance")->trigger();
        QVERIFY(closed);
        const auto error = k.prompter.titled(kQuickImportErrorTitle);
        QCOMPARE(error.size(), std::size_t(1));
        QVERIFY(error[0].text.starts_with("ERROR in Row 2, Ingredient: SALT\n"));
        // No save-changes question comes after the error, and the food file keeps its earlier
        // bytes.
        QVERIFY(k.prompter.titled(kQuickChangedTitle).empty());
        QCOMPARE(read_whole_file(k.dir + "quicking.ntr"), before);
    }

    void withoutAFileOnlyImportIsOffered() {
        // The true argument leaves the food file out, so maintenance and the toolbar button start
        // disabled.
        Kitchen k({{"Bread", "2", {"1\tcup\tflour"}}}, true);
        QVERIFY(!k.action("mnu_nutrition_maintenance")->isEnabled());
        QVERIFY(!k.action("tb_nutr")->isEnabled());
        QVERIFY(k.action("mnu_quicking_import")->isEnabled());
        const std::string import = k.dir + "foods.txt";
        spit(import, "heading\r\nflour\t100\t0.5\t0\t1\t3\t21.5\t0.75\t?\t?\t0.06\r\n");
        k.files.answers.push_back(to_qstring(import));
        when_modal("qe_edit", [&k](QWidget* w) {
            QVERIFY(!child<QPushButton>(w, "cmd_add")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmd_done")->isEnabled());
            QVERIFY(!child<QLineEdit>(w, "txt_ingdesc")->isEnabled());
            QVERIFY(!child<QAction>(w, "Export")->isEnabled());
            child<QAction>(w, "Import")->trigger();
            // With no file there is nothing to keep, so the add-or-replace question is skipped.
            QVERIFY(k.prompter.titled("Add to Quicking.ntr File?").empty()); // replace without asking
            QVERIFY(child<QPushButton>(w, "cmd_done")->isEnabled());
            child<QPushButton>(w, "cmd_done")->click();
        });
        k.action("mnu_quicking_import")->trigger();
        QCOMPARE(k.on_disk().size(), std::size_t(1));
        // Once a file exists the menu states flip: maintenance on, import off.
        QVERIFY(k.action("mnu_nutrition_maintenance")->isEnabled());
        QVERIFY(!k.action("mnu_quicking_import")->isEnabled());
        // The recipe view's Cal is there now.
        k.main()->open_recipe_view(0);
        QVERIFY(child<QPushButton>(k.main()->recipe_view(), "cmd_cal")->isEnabled());
        k.main()->recipe_view()->close();
    }

    void nutritionWindowFollowsTheRecipeView() {
        // Bread's SOURCE line must stay out of the report; Water's zero servings is used at the
        // end for the refusal.
        Kitchen k({{"Bread", "4", {"   \tSOURCE\tSugar Hill", "1 1/2\tcup\tflour", "2\t\teggs", "1\tpinch\tsaffron"}},
                   {"Cake", "2", {"1\tcup\tbrown sugar"}},
                   {"Water", "0", {"1\tcup\twater"}}},
                  false, [](Settings& s) { s.disable_cal_disclaimer = 1; });
        k.main()->open_recipe_view(0);
        RecipeView* v = k.main()->recipe_view();
        view_key(v, Qt::Key_F8);
        QVERIFY(report_window());
        QCOMPARE(report_window()->windowTitle(), QStringLiteral("Nutrition for Bread"));
        // The report opens on a header line, with 34 spaces before the first column heading.
        QVERIFY(report_text().startsWith(QString(34, QLatin1Char(' ')) + QStringLiteral("Cal")));
        QVERIFY(report_text().contains(QStringLiteral("\nFLOUR                            1200    6.0")));
        QVERIFY(!report_text().contains(QStringLiteral("SUGAR HILL")));
        QVERIFY(report_text().contains(QStringLiteral("Totals Per Serving:                338    4.0")));
        // Next recipe: recomputed.
        view_key(v, Qt::Key_F4);
        QTRY_COMPARE(report_window()->windowTitle(), QStringLiteral("Nutrition for Cake"));
        // Cake serves 2, so its 848 calories give 424 per serving.
        QVERIFY(report_text().contains(QStringLiteral("BROWN SUGAR                       848")));
        QVERIFY(report_text().contains(QStringLiteral("Totals Per Serving:                424")));
        // Servings: twice the recipe, the same per serving.
        test::when_modal([](QWidget* d) {
            child<QLineEdit>(d, "txt_serves")->setText(QStringLiteral("4"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        view_key(v, Qt::Key_F7);
        // At 4 servings the total doubles to 1696 (848 × 2) while each serving stays 424.
        QVERIFY(report_text().contains(QStringLiteral("BROWN SUGAR                      1696")));
        QVERIFY(report_text().contains(QStringLiteral("Totals Per Serving:                424")));
        view_key(v, Qt::Key_F7); // back to the stored recipe
        QVERIFY(report_text().contains(QStringLiteral("BROWN SUGAR                       848")));
        // Scaled again, then UNDO in the conversions: recomputed on the stored recipe.
        test::when_modal([](QWidget* d) {
            child<QLineEdit>(d, "txt_serves")->setText(QStringLiteral("6"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        view_key(v, Qt::Key_F7);
        // At 6 servings: 848 × 3 = 2544.
        QVERIFY(report_text().contains(QStringLiteral("BROWN SUGAR                      2544")));
        // Choosing UNDO in the conversions list may close the dialog by itself, so OK is clicked
        // only if it is still showing.
        test::when_modal([](QWidget* d) {
            auto* from = child<QListWidget>(d, "lst_from");
            auto* undo = from->findItems(QStringLiteral("UNDO"), Qt::MatchExactly).value(0);
            from->setCurrentItem(undo);
            emit from->itemClicked(undo);
            if (d->isVisible()) child<QPushButton>(d, "cmd_ok")->click();
        });
        view_key(v, Qt::Key_F9);
        QVERIFY(report_text().contains(QStringLiteral("BROWN SUGAR                       848")));
        // Font size 12 is choice 4 and is kept.
        report_window()->findChild<QAction*>(QStringLiteral("mnu_size_12"))->trigger();
        QCOMPARE(report_window()->Text1->font().pointSize(), 12);
        // F8 in the report closes it and stores its place.
        QTest::keyClick(report_window()->Text1, Qt::Key_F8);
        QTRY_VERIFY(!report_window());
        // Size 12 is stored as font choice 4, and closing stores the window's place, so the first
        // entry is no longer -1.
        QCOMPARE(k.session().settings.nutrition_window_font, std::int16_t(4));
        QVERIFY(k.session().settings.nutrition_window_opts[0] != -1);
        // No servings: refused with its message.
        view_key(v, Qt::Key_F4);
        child<QPushButton>(v, "cmd_cal")->click();
        QVERIFY(!report_window());
        QCOMPARE(k.prompter.titled(kZeroServingsTitle).size(), std::size_t(1));
        QCOMPARE(k.prompter.titled(kZeroServingsTitle)[0].text, std::string(kZeroServingsText));
        v->close();
    }

    void overflowKeepsTheWindowClosedAndAutoOpening() {
        Kitchen k({{"Brine", "1", {"4\tcup\tsalt"}}, {"Bread", "4", {"1 1/2\tcup\tflour"}}}, false,
                  [](Settings& s) { s.auto_nutrition_window = 1; });
        k.main()->open_recipe_view(0);
        RecipeView* v = k.main()->recipe_view();
        QTRY_VERIFY(report_window());
        QVERIFY(report_text().startsWith(QStringLiteral("*** DISCLAIMER ***")));
        // While open, an overflow empties the report and leaves the window.
        view_key(v, Qt::Key_F4);
        QCOMPARE(k.prompter.titled(kOverflowTitle).size(), std::size_t(1));
        QVERIFY(report_window());
        QVERIFY(report_text().isEmpty());
        view_key(v, Qt::Key_F8);
        QTRY_VERIFY(!report_window());
        // On opening, it does not open at all.
        view_key(v, Qt::Key_F8);
        QCOMPARE(k.prompter.titled(kOverflowTitle).size(), std::size_t(2));
        QTRY_VERIFY(!report_window());
        v->close();
    }

    void nutrientColumnsChooseAtMostFive() {
        Kitchen k;
        Session& s = k.session();
        NutrientColumnsWindow w(s, k.prompter);
        w.show();
        // Calories, Fat, Chol, Sodium and Cost are on: a sixth is refused.
        w.Check1[4]->click();
        QCOMPARE(k.prompter.titled("Selection Error").size(), std::size_t(1));
        QVERIFY(!w.Check1[4]->isChecked());
        child<QPushButton>(&w, "cmd_clear")->click();
        // With every column cleared, OK asks for confirmation; No keeps the window open and the
        // stored columns unchanged.
        k.prompter.will_answer("Selection Warning", Answer::No);
        child<QPushButton>(&w, "cmd_ok")->click();
        QVERIFY(w.isVisible());
        QCOMPARE(s.settings.nutrient_columns[0], std::int16_t(1));
        w.Check1[6]->click();
        child<QPushButton>(&w, "cmd_ok")->click();
        QVERIFY(!w.isVisible());
        // Only Check1[6] is saved, as index 6 of the ten.
        QCOMPARE(s.settings.nutrient_columns, (std::array<std::int16_t, 10>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    }

    void maintenanceOpensAtOnceOnAFullFile() {
        Kitchen k;
        std::vector<QuickIngredientRecord> many;
        // Since 7919 and 32000 share no factor, (i × 7919) % 32000 visits every value from 0 to
        // 31999 once, in scrambled order. The six-digit numbers make text order equal number
        // order, so the sorted grid runs from FOOD 100000 to FOOD 131999.
        for (int i = 0; i < 32000; ++i)
            many.push_back({"FOOD " + std::to_string(100000 + (i * 7919) % 32000), {1, 1, 1, 1, 1, 1, 1, U, U, U}});
        write_quick_records(k.dir + "quicking.ntr", k.dir + "q.ntr", many);
        when_modal("qe_edit", [&k](QWidget* w) {
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("32000 Items"));
            QCOMPARE(cell(w, 0, 0), QStringLiteral("FOOD 100000"));
            QCOMPARE(cell(w, 31999, 0), QStringLiteral("FOOD 131999"));
            child<QLineEdit>(w, "txt_ingdesc")->setText(QStringLiteral("X"));
            // 32000 items is full, so Add is refused with its message and the count does not
            // change.
            child<QPushButton>(w, "cmd_add")->click();
            QCOMPARE(k.prompter.titled(kQuickFullTitle).size(), std::size_t(1));
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("32000 Items"));
        });
        k.action("mnu_nutrition_maintenance")->trigger();
    }

    void pickersOfferTheFoodsAndMeasures() {
        Kitchen k({}, false, [](Settings& s) {
            s.user_measures[0] = "Bunch ";
            // Capitalising words makes the picker return "Brown Sugar" for the stored BROWN SUGAR;
            // the trailing space in "Bunch " is dropped in the list.
            s.quicking_capitalize_words = 1;
        });
        // The food names, found by their first letters, moved through with the arrows.
        QuickIngredientList foods_list(k.session());
        QVERIFY(foods_list.available());
        when_modal("qe_ing", [](QWidget* q) {
            auto* list = child<QListWidget>(q, "lst_ing");
            QCOMPARE(list->count(), 4);
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_ing"));
            type(QStringLiteral("e"));
            QCOMPARE(list->currentItem()->text(), QStringLiteral("EGG"));
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            // From EGG (row 1), Up reaches BROWN SUGAR and then wraps to the last name.
            QCOMPARE(list->currentItem()->text(), QStringLiteral("SALT")); // before the first, the last
            press(Qt::Key_Down);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("BROWN SUGAR"));
            press(Qt::Key_Return);
        });
        QCOMPARE(foods_list.pick(), std::optional<QString>(QStringLiteral("Brown Sugar")));
        // The measures: the blank entry first, the user's own sorted in.
        QuickMeasureList measures(k.session().settings);
        when_modal("qe_meas", [](QWidget* q) {
            auto* list = child<QListWidget>(q, "List1");
            // The blank entry is six spaces and always comes first, ahead of the built-in and the
            // user's measures in sorted order.
            QCOMPARE(list->item(0)->text(), QStringLiteral("      "));
            QCOMPARE(list->item(1)->text(), QStringLiteral("As req"));
            QCOMPARE(list->item(2)->text(), QStringLiteral("Bunch"));
            list->setCurrentRow(2);
            child<QPushButton>(q, "Command1")->click();
        });
        QCOMPARE(measures.pick(), std::optional<QString>(QStringLiteral("Bunch")));
        when_modal("qe_meas", [](QWidget* q) { child<QPushButton>(q, "Command1")->click(); });
        // Clicking OK with the blank first entry still selected returns no value.
        QCOMPARE(measures.pick(), std::optional<QString>()); // the blank entry chooses nothing
    }

private:
    // Owned by the test object through its parent; started in initTestCase.
    QTimer* watchdog_ = nullptr;
};

QTEST_MAIN(NutritionWindowsTest)
#include "nutrition_windows_test.moc"
