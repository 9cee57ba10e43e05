// The weekly meal planner: days and meals by keys and buttons, the eight
// recipe limit, saving and loading .pln files, the shopping list of a plan.
#include <QAction>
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
#include "planner/planner_window.hpp"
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

std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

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

QString name40(const char* n) { return to_qstring(pad_to(n, 40)); }

} // namespace

class PlannerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void planEightBreakfastsSaveAndShop() {
        test::ProgramInDir p(fill_three, [](Settings& s) { s.total_like_measures = 1; });
        ScriptedFiles files;
        FileChooser* dialogs = shopping_file_chooser();
        shopping_file_chooser() = &files;
        const std::string saved = p.dir + "week.pln";
        files.answers.push_back(QString::fromStdString(saved));
        bool done = false;
        QVERIFY(p.main()->findChild<QAction*>(QStringLiteral("mnu_planner"))->isEnabled());
        when_modal_named("planner", [&](QWidget* w) {
            auto* planner = static_cast<PlannerWindow*>(w);
            QCOMPARE(planner->Label3->text(), QStringLiteral("Showing All Recipes (3)"));
            QVERIFY(!planner->cmd_save->isEnabled());
            QCOMPARE(QApplication::focusWidget(), planner->Text1);
            test::type(QStringLiteral("pa"));
            QCOMPARE(planner->List1->currentItem()->text(), name40("PANCAKES"));
            for (int i = 0; i < 8; ++i) planner->cmd_add[0]->click();
            QCOMPARE(planner->lst_meal[0]->count(), 8);
            QVERIFY(!planner->cmd_add[0]->isEnabled());
            QVERIFY(planner->cmd_save->isEnabled());
            // The day's nutrition preview.
            QVERIFY(planner->cmd_preview->isEnabled());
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
            QApplication::setActiveWindow(planner);
            planner->Text1->setFocus();

            // "-" on Sunday goes to Saturday; "+" back to Sunday keeps the full meal full.
            test::key(Qt::Key_Minus);
            QCOMPARE(planner->day(), 6);
            QVERIFY(!planner->cmd_preview->isEnabled());
            QCOMPARE(planner->lst_meal[0]->count(), 0);
            test::key(Qt::Key_Plus);
            QCOMPARE(planner->day(), 0);
            QVERIFY(!planner->cmd_add[0]->isEnabled());
            // Deleting one opens the meal again.
            QTest::mouseClick(planner->lst_meal[0]->viewport(), Qt::LeftButton, {},
                              planner->lst_meal[0]->visualItemRect(planner->lst_meal[0]->item(0)).center());
            planner->cmd_del[0]->click();
            QCOMPARE(planner->lst_meal[0]->count(), 7);
            QVERIFY(planner->cmd_add[0]->isEnabled());

            // Monday's dinner: two recipes, lines 61 and 62 of the file.
            QCOMPARE(QApplication::focusWidget(), planner->List1);
            planner->Text1->setFocus();
            test::key(Qt::Key_Plus);
            QCOMPARE(planner->day(), 1);
            planner->Text1->selectAll();
            test::type(QStringLiteral("b"));
            planner->cmd_add[2]->click();
            planner->cmd_add[2]->click();
            planner->cmd_save->click();
            QVERIFY(!planner->plan_modified());

            when_modal_named("shop2", [&](QWidget* s) {
                auto* list = child<QListWidget>(s, "lst_shoping");
                // Seven pies on Sunday and the pancakes on Monday.
                QTRY_COMPARE(list->count(), 2);
                QCOMPARE(list->item(0)->text(), to_qstring(pad_to("beef", 30) + "\t2\tLB"));
                QCOMPARE(list->item(1)->text(), to_qstring(pad_to("flour", 30) + "\t15\tCUP"));
                child<QPushButton>(s, "cmd_cancel")->click();
            });
            planner->cmd_shop->click();

            planner->cmd_add[3]->click();
            QVERIFY(planner->plan_modified());
            p.prompter.will_answer("Save Modified Plan", Answer::No);
            done = true;
            planner->cmd_ok->click();
        });
        p.main()->findChild<QAction*>(QStringLiteral("mnu_planner"))->trigger();
        QVERIFY(done);
        QCOMPARE(p.prompter.titled("Save Modified Plan").size(), std::size_t(1));
        const std::string bytes = read_bytes(saved);
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find("\r\n", at);
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        QCOMPARE(lines.size(), std::size_t(280));
        QCOMPARE(QString::fromStdString(lines[0]), QStringLiteral("\"") + name40("PIE") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[60]), QStringLiteral("\"") + name40("BEEF STEW") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[61]), QStringLiteral("\"") + name40("PANCAKES") + QStringLiteral("\""));
        QCOMPARE(QString::fromStdString(lines[62]), QStringLiteral("\"\""));
        shopping_file_chooser() = dialogs;
    }

    void loadRefusesAForeignFileAndShowsSunday() {
        test::ProgramInDir p(fill_three);
        ScriptedFiles files;
        std::string plan;
        for (int i = 0; i < 280; ++i) plan += i == 60 ? "\"" + pad_to("PIE", 40) + "\"\r\n" : "\"\"\r\n";
        std::ofstream(p.dir + "good.pln", std::ios::binary) << plan;
        std::ofstream(p.dir + "bad.pln", std::ios::binary) << "[x]\r\n";
        PlannerWindow w(p.session(), p.prompter, files, p.main()->main_list());
        w.show();
        files.answers = {QString::fromStdString(p.dir + "bad.pln"), QString::fromStdString(p.dir + "good.pln")};
        w.cmd_load->click();
        QCOMPARE(p.prompter.titled("Load Weekly Meal Plan").size(), std::size_t(1));
        QVERIFY(!w.cmd_save->isEnabled());
        w.opt_day[3]->click();
        w.cmd_load->click();
        QCOMPARE(w.day(), 0);
        QVERIFY(w.cmd_shop->isEnabled());
        QVERIFY(!w.plan_modified());
        w.opt_day[1]->click();
        QCOMPARE(w.lst_meal[2]->count(), 1);
        QCOMPARE(w.lst_meal[2]->item(0)->text(), name40("PIE"));
        w.cmd_cancel->click();
        QVERIFY(!program_meal_plan().has_entries());
    }
};

QTEST_MAIN(PlannerWindowsTest)
#include "planner_windows_test.moc"
