// The weekly meal planner: days and meals by keys and buttons, the eight
// recipe limit, saving and loading .pln files, the shopping list of a plan.
#include <QAction>
#include <QCheckBox>
#include <QProcess>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <fstream>
#include <sstream>

#include "exchange/file_chooser.hpp"
#include "planner/plan_print_window.hpp"
#include "planner/planner_window.hpp"
#include "printing/print_paths.hpp"
#include "viewing/recipe_view.hpp"
#include "program_fixture.hpp"
#include "shell/qtext.hpp"
#include "shopping/shopping_window.hpp"
#include "scripted_files.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::child;
using sap::test::when_modal_named;

namespace {

using test::ScriptedFiles;

// Reads the file raw in binary, so the CRLF line ends of the saved plan are kept for the split
// below.
std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes three recipes, each with one tab-separated ingredient line of amount, unit and name. The
// shared current recipe is cleared before each write so fields do not carry over. They list as
// BEEF STEW, PANCAKES, PIE, the order the planner's list shows.
void fill_three(Cookbook&, RecipeStore& store) {
    const std::vector<std::pair<std::string, std::string>> recipes = {
        {"BEEF STEW", "2\tlb\tbeef"}, {"PANCAKES", "1\tcup\tflour"}, {"PIE", "2\tcups\tflour"}};
    for (const auto& [name, line] : recipes) {
        store.current.clear();
        store.current.name = name;
        store.current.serves = "4";
        store.current.ingredients[0] = line;
        store.current.ingredient_count = 1;
        store.replace_mode = 0;
        store.write_recipe();
    }
}

// Pads a name to 40 characters, the form the planner's list items and the saved plan lines use.
QString name40(const char* n) { return to_qstring(pad_to(n, 40)); }

// -layout keeps the page layout, and pdftotext ends each page with a form feed, which the print
// test counts.
QString pdf_text(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class PlannerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The static folder lives for the whole run. Pointing XDG_CONFIG_HOME at it keeps anything
    // saved under the user's config folder out of the real one.
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // With total_like_measures set, the shopping list below sums PIE's "cups" and PANCAKES' "cup"
    // into one flour line: 7 × 2 + 1 = 15 CUP.
    void planEightBreakfastsSaveAndShop() {
        test::ProgramInDir p(fill_three, [](Settings& s) { s.total_like_measures = 1; });
        // The save dialog is answered with week.pln, and the original chooser is put back at the
        // end.
        ScriptedFiles files;
        FileChooser* dialogs = shopping_file_chooser();
        shopping_file_chooser() = &files;
        const std::string saved = p.dir + "week.pln";
        files.answers.push_back(QString::fromStdString(saved));
        bool done = false;
        QVERIFY(p.main()->findChild<QAction*>(QStringLiteral("mnu_planner"))->isEnabled());
        when_modal_named("planner", [&](QWidget* w) {
            auto* planner = static_cast<PlannerWindow*>(w);
            // Save is off until the plan has something in it. Typing goes to Text1, which moves
            // the list's selection to the first matching recipe.
            QCOMPARE(planner->Label3->text(), QStringLiteral("Showing All Recipes (3)"));
            QVERIFY(!planner->cmd_save->isEnabled());
            QCOMPARE(QApplication::focusWidget(), planner->Text1);
            test::type(QStringLiteral("pa"));
            QCOMPARE(planner->List1->currentItem()->text(), name40("PANCAKES"));
            // Each add puts the selected recipe in the meal and moves the selection on, stopping
            // at the last recipe. Sunday breakfast therefore gets PANCAKES then seven PIE, and the
            // eighth add reaches the limit and disables the button.
            for (int i = 0; i < 8; ++i) planner->cmd_add[0]->click();
            QCOMPARE(planner->lst_meal[0]->count(), 8);
            QVERIFY(!planner->cmd_add[0]->isEnabled());
            QVERIFY(planner->cmd_save->isEnabled());
            // The day's nutrition preview.
            QVERIFY(planner->cmd_preview->isEnabled());
            // QTRY_VERIFY waits for the close button to become visible before the preview text is
            // read.
            when_modal_named("nutrprev", [&](QWidget* n) {
                auto* close = child<QPushButton>(n, "cmd_close");
                QTRY_VERIFY(close->isVisible());
                const QString text = child<QPlainTextEdit>(n, "Text1")->toPlainText();
                QVERIFY(text.startsWith(QStringLiteral("Meal Plan For Sunday.  Food count values are by serving.\n")));
                QVERIFY(text.contains(QStringLiteral("     pancakes")));
                QVERIFY(text.contains(QStringLiteral("Daily Totals:")));
                close->click();
            });
            planner->cmd_preview->click();
            // The planner is made active again and Text1 focused so that the + and - keys reach
            // the day handling.
            QApplication::setActiveWindow(planner);
            planner->Text1->setFocus();

            // "-" on Sunday goes to Saturday; "+" back to Sunday keeps the full meal full.
            test::key(Qt::Key_Minus);
            QCOMPARE(planner->day(), 6);
            // Saturday is empty, so the preview is off and the meal holds nothing.
            QVERIFY(!planner->cmd_preview->isEnabled());
            QCOMPARE(planner->lst_meal[0]->count(), 0);
            test::key(Qt::Key_Plus);
            QCOMPARE(planner->day(), 0);
            QVERIFY(!planner->cmd_add[0]->isEnabled());
            // Deleting one opens the meal again.
            QTest::mouseClick(planner->lst_meal[0]->viewport(), Qt::LeftButton, {},
                              planner->lst_meal[0]->visualItemRect(planner->lst_meal[0]->item(0)).center());
            // Item 0, PANCAKES, is selected and deleted, leaving the seven pies and re-enabling
            // the add button.
            planner->cmd_del[0]->click();
            QCOMPARE(planner->lst_meal[0]->count(), 7);
            QVERIFY(planner->cmd_add[0]->isEnabled());

            // Monday's dinner: two recipes, lines 61 and 62 of the file.
            QCOMPARE(QApplication::focusWidget(), planner->List1);
            planner->Text1->setFocus();
            test::key(Qt::Key_Plus);
            QCOMPARE(planner->day(), 1);
            // Selecting all makes "b" replace "pa" and land on BEEF STEW. The two adds then give
            // BEEF STEW and PANCAKES.
            planner->Text1->selectAll();
            test::type(QStringLiteral("b"));
            planner->cmd_add[2]->click();
            planner->cmd_add[2]->click();
            // Save writes to the scripted week.pln and clears the modified state.
            planner->cmd_save->click();
            QVERIFY(!planner->plan_modified());

            when_modal_named("shop2", [&](QWidget* s) {
                auto* list = child<QListWidget>(s, "lst_shoping");
                // Seven pies on Sunday and the pancakes on Monday.
                QTRY_COMPARE(list->count(), 2);
                // Each shopping row is the ingredient padded to 30, a tab, the total, a tab, and
                // the unit in capitals.
                QCOMPARE(list->item(0)->text(), to_qstring(pad_to("beef", 30) + "\t2\tLB"));
                QCOMPARE(list->item(1)->text(), to_qstring(pad_to("flour", 30) + "\t15\tCUP"));
                child<QPushButton>(s, "cmd_cancel")->click();
            });
            planner->cmd_shop->click();

            // Adding to another meal after saving marks the plan modified, so OK asks to save, and
            // No leaves week.pln as saved. done is set first because the modal returns once OK
            // closes it.
            planner->cmd_add[3]->click();
            QVERIFY(planner->plan_modified());
            p.prompter.will_answer("Save Modified Plan", Answer::No);
            done = true;
            planner->cmd_ok->click();
        });
        p.main()->findChild<QAction*>(QStringLiteral("mnu_planner"))->trigger();
        QVERIFY(done);
        QCOMPARE(p.prompter.titled("Save Modified Plan").size(), std::size_t(1));
        // The file is read only after the planner has closed.
        const std::string bytes = read_bytes(saved);
        std::vector<std::string> lines;
        // Splits on CRLF, so every line, the last included, is expected to end with one.
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        // The week takes 280 lines. Indexes 60 and 61 hold Monday's dinner, and 62 holds an empty
        // slot written as a pair of quotes.
        QCOMPARE(lines.size(), std::size_t(280));
        QCOMPARE(QString::fromStdString(lines[0]), QStringLiteral("\"") + name40("PIE") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[60]), QStringLiteral("\"") + name40("BEEF STEW") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[61]), QStringLiteral("\"") + name40("PANCAKES") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[62]), QStringLiteral("\"\""));
        shopping_file_chooser() = dialogs;
    }

    // good.pln has 280 empty slots except index 60, where PIE sits in Monday's dinner as in the
    // saved file above. bad.pln is one line that is not a plan.
    void loadRefusesAForeignFileAndShowsSunday() {
        test::ProgramInDir p(fill_three);
        ScriptedFiles files;
        std::string plan;
        for (int i = 0; i < 280; ++i) plan += i == 60 ? "\"" + pad_to("PIE", 40) + "\"\r\n" : "\"\"\r\n";
        std::ofstream(p.dir + "good.pln", std::ios::binary) << plan;
        std::ofstream(p.dir + "bad.pln", std::ios::binary) << "[x]\r\n";
        PlannerWindow w(p.session(), p.prompter, files, p.main()->main_list());
        w.show();
        // The chooser answers bad.pln on the first load and good.pln on the second.
        files.answers = {QString::fromStdString(p.dir + "bad.pln"), QString::fromStdString(p.dir + "good.pln")};
        w.cmd_load->click();
        // The foreign file gives one message and nothing loads, so save stays off.
        QCOMPARE(p.prompter.titled("Load Weekly Meal Plan").size(), std::size_t(1));
        QVERIFY(!w.cmd_save->isEnabled());
        // Moving to Wednesday first shows that loading returns the planner to Sunday.
        w.opt_day[3]->click();
        w.cmd_load->click();
        QCOMPARE(w.day(), 0);
        QVERIFY(w.cmd_shop->isEnabled());
        QVERIFY(!w.plan_modified());
        w.opt_day[1]->click();
        QCOMPARE(w.lst_meal[2]->count(), 1);
        QCOMPARE(w.lst_meal[2]->item(0)->text(), name40("PIE"));
        w.cmd_cancel->click();
        // Cancel leaves the program-wide meal plan empty.
        QVERIFY(!program_meal_plan().has_entries());
    }

    void printOptionsMoveBySundaysAndGuardTheSummary() {
        test::ProgramInDir p(fill_three);
        // 1 January 2026 is a Thursday, and the week start moves forward to the next Sunday, 4
        // January.
        PlanPrintWindow w(p.session().settings, p.prompter, QDate(2026, 1, 1)); // a Thursday
        w.show();
        QApplication::setActiveWindow(&w);
        QCOMPARE(QApplication::focusWidget(), w.edit1);
        QCOMPARE(w.week_start(), QDate(2026, 1, 4));
        QCOMPARE(w.edit1->text(), to_qstring(short_date(plan_date(QDate(2026, 1, 4)))));
        // Typing is ignored; the arrows and the spin buttons move a week at a time.
        test::type(QStringLiteral("12"));
        QCOMPARE(w.week_start(), QDate(2026, 1, 4));
        test::key(Qt::Key_Up);
        QCOMPARE(w.week_start(), QDate(2026, 1, 11));
        test::key(Qt::Key_Down);
        test::key(Qt::Key_Down);
        // Up adds a week, giving 11 January, and two Downs give 28 December; the spin buttons step
        // the same way.
        QCOMPARE(w.week_start(), QDate(2025, 12, 28));
        w.spin1_up->click();
        QCOMPARE(w.week_start(), QDate(2026, 1, 4));
        w.spin1_down->click();
        QCOMPARE(w.week_start().dayOfWeek(), int(Qt::Sunday));
        QCOMPARE(w.edit1->text(), to_qstring(short_date(plan_date(w.week_start()))));

        // Check All and back.
        QVERIFY(w.Check2->isChecked());
        QCOMPARE(w.Check3[0]->text(), QStringLiteral("Print Sunday "));
        QCOMPARE(w.Check1[6]->text(), QStringLiteral("Print Saturday Meal Plan"));
        // Check All checks all seven day boxes and renames itself Uncheck &All; a second click
        // reverses both.
        w.cmd_checkall->click();
        for (QCheckBox* c : w.Check1) QVERIFY(c->isChecked());
        QCOMPARE(w.cmd_checkall->text(), QStringLiteral("Uncheck &All"));
        w.cmd_checkall->click();
        for (QCheckBox* c : w.Check1) QVERIFY(!c->isChecked());
        QCOMPARE(w.cmd_checkall->text(), QStringLiteral("Check &All"));

        // A summary without a day cannot be printed, and the user is told once.
        for (QCheckBox* c : w.Check3) c->click();
        QVERIFY(!w.cmd_print->isEnabled());
        QCOMPARE(p.prompter.titled(kSummaryDayTitle).size(), std::size_t(1));
        QCOMPARE(p.prompter.titled(kSummaryDayTitle)[0].text, std::string(kSummaryDayText));
        // With the summary off, its day boxes are disabled, and print then needs some day plan
        // checked.
        w.Check2->click();
        QVERIFY(!w.Check3[3]->isEnabled());
        QVERIFY(!w.cmd_print->isEnabled()); // nothing chosen at all
        w.Check1[4]->click();
        QVERIFY(w.cmd_print->isEnabled());
        w.Check1[4]->click();
        QVERIFY(!w.cmd_print->isEnabled());
        // Turning the summary back on with no summary day repeats the message, the second in all.
        w.Check2->click();
        QCOMPARE(p.prompter.titled(kSummaryDayTitle).size(), std::size_t(2));
        w.Check3[2]->click();
        QVERIFY(w.cmd_print->isEnabled());
        w.Check1[4]->click();
        // Printing with summary day 2 and day plan 4 stores exactly those in options() and raises
        // no date error.
        w.cmd_print->click();
        QVERIFY(w.options().has_value());
        QCOMPARE(w.options()->summary_days, (std::array<bool, 7>{false, false, true, false, false, false, false}));
        QCOMPARE(w.options()->day_plans, (std::array<bool, 7>{false, false, false, false, true, false, false}));
        QVERIFY(p.prompter.titled(kDateErrorTitle).empty());

        // Cancel empties the date and abandons the print.
        PlanPrintWindow c(p.session().settings, p.prompter, QDate(2026, 1, 4));
        // A cancelled window has no options, and its date box is cleared.
        c.show();
        c.cmd_cancel->click();
        QVERIFY(!c.options().has_value());
        QVERIFY(c.edit1->text().isEmpty());
    }

    void printPlanLocksThePlannerAndWritesEachDocument() {
        test::ProgramInDir p(fill_three);
        const QString pdf = QString::fromStdString(p.dir + "plan.pdf");
        PlannerWindow w(p.session(), p.prompter, *shopping_file_chooser(), p.main()->main_list());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(!w.cmd_print->isEnabled());
        // "pi" selects PIE, which is added to Sunday breakfast and dinner. GONE is put straight
        // into the program-wide plan at meal 3 as a name no recipe has, which gives the one Recipe
        // Not Found below.
        w.Text1->setFocus();
        test::type(QStringLiteral("pi"));
        w.cmd_add[0]->click();
        w.cmd_add[2]->click(); // PIE is last: the selection stays on it
        program_meal_plan().add(0, 3, pad_to("GONE", 40));
        QVERIFY(w.cmd_print->isEnabled());
        bool locked = false;
        // The chooser queues a check on the event loop, so it runs while printing is under way. It
        // records whether the planner shows Label4 and hides or disables its list, search box, OK,
        // day and meal controls.
        printer_chooser() = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QTimer::singleShot(0, [&] {
                locked = w.Label4->isVisible() && !w.List1->isVisible() && !w.Text1->isVisible() &&
                         !w.cmd_ok->isEnabled() && !w.opt_day[1]->isEnabled() && !w.lst_meal[0]->isEnabled();
            });
            return true;
        };
        // The date dialog checks Sunday's plan and prints. The summary is on by default, so two
        // documents are written.
        when_modal_named("plandate", [&](QWidget* d) {
            auto* options = static_cast<PlanPrintWindow*>(d);
            options->Check1[0]->click();
            options->cmd_print->click();
        });
        w.cmd_print->click();
        QVERIFY(locked);
        // After printing, Label4 keeps its text but is hidden and the controls come back. Only
        // meal 0's delete is on, since meal 1 is empty, and focus returns to Text1.
        QCOMPARE(w.Label4->text(), QStringLiteral("Printing in Progress.  Please Wait..."));
        QVERIFY(!w.Label4->isVisible());
        QVERIFY(w.List1->isVisible());
        QVERIFY(w.cmd_del[0]->isEnabled());
        QVERIFY(!w.cmd_del[1]->isEnabled());
        QCOMPARE(w.focusWidget(), w.Text1);
        QCOMPARE(p.prompter.titled("Recipe Not Found!").size(), std::size_t(1));
        // The summary and Sunday's sheet, two documents in the one file.
        const QString text = pdf_text(pdf);
        // Two form feeds, one for the summary and one for Sunday's sheet, with the summary first.
        QCOMPARE(text.count(QLatin1Char('\f')), 2);
        QVERIFY2(text.indexOf(QLatin1String("Weekly Meal Planner Summary")) <
                     text.indexOf(QLatin1String("Weekly Meal Planner For Sunday")),
                 qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Breakfast Totals:")));
        QCOMPARE(text.count(QLatin1String("pie")), 4);
        // The chooser is left refusing, so any later print stops at choosing a printer.
        printer_chooser() = [](QPrinter&, QWidget*) { return false; };
        w.cmd_cancel->click();
    }

    void viewRecipeOpensTheChosenRecipe() {
        test::ProgramInDir p(fill_three);
        PlannerWindow w(p.session(), p.prompter, *shopping_file_chooser(), p.main()->main_list());
        w.show();
        QApplication::setActiveWindow(&w);
        w.Text1->setFocus();
        test::type(QStringLiteral("pa"));
        // Return in the search box opens the selected PANCAKES in a recipe view. The QPointer
        // turns null when the view is deleted, which the checks after closing rely on.
        test::key(Qt::Key_Return);
        QPointer<RecipeView> view = w.recipe_view();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(child<QLabel>(view, "lbl_rn")->text().trimmed(), QStringLiteral("PANCAKES"));
        // Next steps through the planner's list.
        view->show_next_recipe();
        QCOMPARE(child<QLabel>(view, "lbl_rn")->text().trimmed(), QStringLiteral("PIE"));
        // A double click in the list shows that recipe in the same view; the
        // button's key too.
        QApplication::setActiveWindow(&w);
        QListWidget* list = w.List1;
        // A click selects item 0, BEEF STEW, and the double click shows it in the view already
        // open rather than in a new one.
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(w.recipe_view(), view.data());
        QCOMPARE(child<QLabel>(view, "lbl_rn")->text().trimmed(), QStringLiteral("BEEF STEW"));
        // close_recipe_view deletes the view, so the guarded pointer clears.
        view->close_recipe_view();
        QTRY_VERIFY(!view);
        QApplication::setActiveWindow(&w);
        w.Text1->setFocus();
        // Alt+V, the View Recipe button's key, opens a view again.
        test::alt(Qt::Key_V);
        QTRY_VERIFY(w.recipe_view() && w.recipe_view()->isVisible());
        // Closing the planner closes the view.
        view = w.recipe_view();
        w.cmd_cancel->click();
        QTRY_VERIFY(!view);
    }
};

// QTEST_MAIN supplies main() and runs each private slot in order, initTestCase first.
QTEST_MAIN(PlannerWindowsTest)
#include "planner_windows_test.moc"
