// Printing from the nutrition windows: the report of calorie1, the food list
// of qe_edit, and the nutrient column choice reached from printopt.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "nutrition/nutrition_window.hpp"
#include "nutrition/quick_file.hpp"
#include "printing/print_paths.hpp"
#include "program_fixture.hpp"
#include "shell/main_window.hpp"
#include "viewing/recipe_view.hpp"
#include "window_harness.hpp"

using namespace sap;
using test::child;
using test::key;
using test::when_modal_named;

namespace {

// Marks an unknown nutrient value in the food records.
constexpr float U = -1;

// The program with one recipe and a small food file.
struct Kitchen : test::ProgramInDir {
    // The printer chooser below sends output here, so printed() can read the pages back.
    QString pdf = QString::fromStdString(dir + "out.pdf");
    // Counts calls to the replaced chooser; a print that was answered No must leave it unchanged.
    int chosen = 0; // times the print dialog was shown
    Kitchen()
        : ProgramInDir(
              [](Cookbook&, RecipeStore& store) {
                  store.current.clear();
                  store.current.name = "Bread";
                  store.current.serves = "4";
                  const char* lines[] = {"1 1/2\tcup\tflour", "2\t\teggs", "1\tpinch\tsaffron"};
                  std::copy(std::begin(lines), std::end(lines), store.current.ingredients.begin());
                  store.current.ingredient_count = 3;
                  store.write_recipe();
              },
              [](Settings& s) { s.disable_cal_disclaimer = 1; },
              [](const std::string& where) {
                  write_quick_records(where + "quicking.ntr", where + "q.ntr",
                                      {{"EGG", {75, 5, 212, 70, 6.25F, 0.5F, 0, U, U, 0.125F}},
                                       {"FLOUR", {100, 0.5F, 0, 1, 3, 21.5F, 0.75F, U, U, 0.0625F}}});
              }) {
        // Replaces the print dialog: it turns the printer into a PDF writer aimed at pdf and
        // reports the choice as accepted, so printing goes ahead with no window shown.
        printer_chooser() = [this](QPrinter& printer, QWidget*) {
            ++chosen;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }
    // The printed pages as text.
    QString printed() const {
        // Needs pdftotext on the path; -layout keeps the report's columns lined up, so the padded
        // rows can be compared as text, and "-" sends the text to standard output.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

// Finds the report only while it is showing; a hidden one counts as closed.
NutritionWindow* report_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("calorie1") && w->isVisible()) return static_cast<NutritionWindow*>(w);
    return nullptr;
}

} // namespace

class NutritionPrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Static so the directory lasts for every test; the variable keeps settings out of the
        // real user configuration.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void reportPrintsAfterTheQuestion() {
        Kitchen k;
        k.main()->open_recipe_view(0);
        RecipeView* v = k.main()->recipe_view();
        auto* list = child<QListWidget>(v, "lst_ingred");
        // The ingredient list takes the recipe view's function keys; F8 opens the nutrition
        // report.
        QTest::keyPress(list, Qt::Key_F8);
        QTest::keyRelease(list, Qt::Key_F8);
        NutritionWindow* w = report_window();
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        // The Alt+P keys below go to the focused widget, so the report must hold focus before the
        // menu is opened.
        w->Text1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->Text1));
        // Print > Print, answered No, then Yes.
        for (Answer answer : {Answer::No, Answer::Yes}) {
            // Each pass arms the answer for the question before opening Print > Print: the first
            // pass says No, the second Yes.
            k.prompter.will_answer("Print Nutrition Report", answer);
            key(Qt::Key_P, Qt::AltModifier);
            // The menu pops up asynchronously, so the loop waits for the popup before sending P to
            // it.
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
        }
        QCOMPARE(k.prompter.titled("Print Nutrition Report").size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(k.prompter.titled("Print Nutrition Report")[0].text), QStringLiteral("Are you sure?"));
        // One print for two questions shows that the No answer stopped before the printer was
        // chosen.
        QCOMPARE(k.chosen, 1);
        const QString out = k.printed();
        QVERIFY2(out.startsWith(QStringLiteral("Nutrition Report for Bread\n\n")), qPrintable(out));
        // The flour row's padding must survive into the PDF text, which -layout preserves.
        QVERIFY(out.contains(QStringLiteral("FLOUR                            1200    6.0")));
        QVERIFY(out.contains(QStringLiteral("Totals Per Serving:                338    4.0")));
        // The report goes out landscape; recipes keep the page as it was.
        QCOMPARE(shared_printer().pageLayout().orientation(), QPageLayout::Portrait);
    }

    void foodListPrintsFromTheQuickFindBox() {
        Kitchen k;
        bool done = false;
        // Runs once the food grid is the active modal window; by then focus sits in the quick-find
        // box, which receives the key.
        when_modal_named("qe_edit", [&](QWidget*) {
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_ingdesc"));
            // Ctrl+Alt+P asks the Print Option question before printing the list of foods.
            key(Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
            done = true;
        });
        k.main()->findChild<QAction*>(QStringLiteral("mnu_nutrition_maintenance"))->trigger();
        QVERIFY(done);
        QCOMPARE(k.prompter.titled("Print Option").size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(k.prompter.titled("Print Option")[0].text),
                 QStringLiteral("Do You Want To Print A List Of All The Ingredients In The Quicking.ntr File?"));
        const QString out = k.printed();
        // The names print one per line in the file's order.
        QVERIFY2(out.contains(QStringLiteral("EGG\nFLOUR\n")), qPrintable(out));
    }

    void printOptionsOpenTheNutrientColumns() {
        Kitchen k;
        QApplication::setActiveWindow(k.main());
        bool chosen = false;
        when_modal_named("printopt", [&](QWidget* d) {
            auto* columns = child<QPushButton>(d, "cmd_nutrient_columns");
            // The column button starts enabled because the default print choice is the ingredient
            // section.
            QVERIFY(columns->isEnabled()); // Ingredient Section, the default
            // Detailed 10 Column prints every nutrient: nothing to choose.
            for (int option : {4, 3}) {
                // Each radio is chosen by focus and Space, as a user would, so the dialog's own
                // handler updates the button.
                auto* r = child<QRadioButton>(d, qPrintable(QStringLiteral("opt_nutrition_%1").arg(option)));
                r->setFocus();
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(r));
                key(Qt::Key_Space);
                // Option 4 disables the column button and option 3 enables it again, which leaves
                // option 3 chosen when the button is pressed.
                QCOMPARE(columns->isEnabled(), option != 4);
            }
            when_modal_named("nutcolsel", [&](QWidget* n) {
                QCOMPARE(n->windowTitle(), QStringLiteral("Select Nutrient Columns for Printing"));
                // The chooser accepts at most five columns; unchecking Check1_9 before checking
                // Check1_5 keeps the count within that limit at every step.
                for (const char* box : {"Check1_9", "Check1_5"}) {
                    child<QCheckBox>(n, box)->setFocus();
                    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(box));
                    key(Qt::Key_Space);
                }
                // Return presses the default button, which stores the choice.
                key(Qt::Key_Return); // OK
                chosen = true;
            });
            columns->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(columns));
            key(Qt::Key_Space);
        });
        // Runs the print options dialog modally; both handlers above act inside it before this
        // call returns.
        print_selected_recipe(k.session(), k.prompter, 1, true, k.main());
        QVERIFY(chosen);
        // Ten column flags; the two toggles leave five turned on.
        const std::array<std::int16_t, 10> expected{1, 1, 1, 1, 0, 1, 0, 0, 0, 0};
        QCOMPARE(k.session().settings.nutrient_columns, expected);
    }
};

QTEST_MAIN(NutritionPrintTest)
#include "nutrition_print_test.moc"
