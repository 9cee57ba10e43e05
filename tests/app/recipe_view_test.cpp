/*
 * Drives the recipe view inside a running program built over a temporary cookbook. Each test
 * writes its recipes through Running, opens the view at a main-list row, then presses keys, clicks
 * buttons or calls view methods. It checks the view's labels and ingredient rows, the prompter's
 * record of messages, and the records read back with stored. A modal dialog is answered by a
 * handler queued with when_modal before the action that opens it. Prompter questions are answered
 * beforehand with will_answer. initTestCase points XDG_CONFIG_HOME at a temporary folder, so
 * configuration located through that variable stays out of the user's own folders.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QScreen>
#include <QtTest>
#include <set>
#include <functional>

#include "scripted_prompter.hpp"
#include "program_fixture.hpp"
#include "window_harness.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "shell/recipe_list_model.hpp"
#include "store/text.hpp"
#include "store/recipe.hpp"
#include "viewing/recipe_view.hpp"

using namespace sap;

namespace {

// One recipe to write: the ingredient lines are tab-separated amount, measure and description,
// e.g. "1\tcup\twater", and an empty serves or directions is written as it is.
struct Recipe {
    std::string name;
    std::string serves;
    std::vector<std::string> lines;
    std::string directions;
};

// The program started in a directory holding these recipes.
struct Running : test::ProgramInDir {
    // The fill function writes the recipes in the order given, one after another through the
    // store's single working copy. tweak is handed on unchanged to ProgramInDir;
    // conversionsAndUndo uses it to set convert_option.
    Running(const std::vector<Recipe>& recipes, const std::function<void(Settings&)>& tweak = {})
        : ProgramInDir(
              [&recipes](Cookbook&, RecipeStore& store) {
                  for (const Recipe& r : recipes) {
                      // The working copy is reused for every recipe, so it is cleared before the
                      // fields of the next one are set.
                      store.current.clear();
                      store.current.name = r.name;
                      store.current.serves = r.serves;
                      // std::copy writes past no bound check, so a Recipe must not have more lines
                      // than ingredients holds; ingredient_count is set separately to say how many
                      // of them are used.
                      std::copy(r.lines.begin(), r.lines.end(), store.current.ingredients.begin());
                      store.current.ingredient_count = static_cast<int>(r.lines.size());
                      store.current.directions = r.directions;
                      store.write_recipe();
                  }
              },
              tweak) {}
    // Rows follow the main list's order, which in these tests is by name: with Apple, Bread and
    // Cake, row 2 is Cake.
    RecipeView* open(int row) {
        main()->open_recipe_view(row);
        return main()->recipe_view();
    }
};

using test::child;

using test::when_modal;

// Reads the recipe name from the view's name label.
QString name_of(RecipeView* v) { return child<QLabel>(v, "lbl_rn")->text(); }
// Text of one row of the view's ingredient list, including any trailing padding.
QString line(RecipeView* v, int row) { return child<QListWidget>(v, "lst_ingred")->item(row)->text(); }
// Sends both press and release to the ingredient list, so key handling that acts on either event
// sees a whole keystroke.
void key(RecipeView* v, Qt::Key k) {
    auto* list = child<QListWidget>(v, "lst_ingred");
    QTest::keyPress(list, k);
    QTest::keyRelease(list, k);
}

const std::string kPad(50, ' ');

} // namespace

class RecipeViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    // Starting on Cake, the last row, F4 wraps forward to Apple and F5 wraps back to Cake; the
    // Prev button then steps to Bread.
    void nextAndPreviousWrapAround() {
        Running run({{"Apple", "4", {}, ""}, {"Bread", "4", {}, ""}, {"Cake", "4", {}, ""}});
        RecipeView* v = run.open(2);
        QCOMPARE(name_of(v), QStringLiteral("Cake"));
        key(v, Qt::Key_F4);
        QCOMPARE(name_of(v), QStringLiteral("Apple"));
        key(v, Qt::Key_F5);
        QCOMPARE(name_of(v), QStringLiteral("Cake"));
        child<QPushButton>(v, "cmd_prev")->click();
        QCOMPARE(name_of(v), QStringLiteral("Bread"));
        // list_index is the row in the main list, here 1 for Bread.
        QCOMPARE(v->list_index(), 1);
        v->close();
    }

    // A recipe serving "0" hides the servings label and disables the servings button, and F7 does
    // not switch scaling on either.
    void zeroServingsHidesTheValueAndRefusesScaling() {
        Running run({{"Tea", "0", {"1\tcup\twater"}, ""}});
        RecipeView* v = run.open(0);
        QVERIFY(!child<QLabel>(v, "lbl_serves")->isVisibleTo(v));
        QVERIFY(!child<QPushButton>(v, "cmd_serves")->isEnabled());
        key(v, Qt::Key_F7);
        QVERIFY(!v->servings_adjusted());
        v->close();
    }

    // Scaling 4 servings to 6 multiplies amounts by 1.5: 1 1/2 cup becomes 2 1/4 and 1/3 cup
    // becomes 1/2.
    void scalingAndRestoring() {
        Running run({{"Milk Pudding", "4", {"   \tSOURCE\tGran", "1 1/2\tcup\tmilk", "1/3\tcup\tsugar"}, ""}});
        RecipeView* v = run.open(0);
        // The dialog opens on the stored 4. Typing 99 moves the slider to 99, Plus raises 5 to 6,
        // and the letter A is refused, leaving 6.
        when_modal([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("adjserve"));
            auto* txt = child<QLineEdit>(d, "txt_serves");
            QCOMPARE(txt->text(), QStringLiteral("4"));
            txt->setText(QStringLiteral("99"));
            QCOMPARE(child<QScrollBar>(d, "hscroll1")->value(), 99);
            txt->setText(QStringLiteral("5"));
            QTest::keyClick(txt, Qt::Key_Plus);
            QCOMPARE(txt->text(), QStringLiteral("6"));
            QTest::keyClick(txt, Qt::Key_A);
            QCOMPARE(txt->text(), QStringLiteral("6"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        // The click opens the servings dialog that the handler above answers.
        child<QPushButton>(v, "cmd_serves")->click();
        QVERIFY(v->servings_adjusted());
        QCOMPARE(child<QLabel>(v, "lbl_serves")->text(), QStringLiteral("6"));
        // The SOURCE line has no amount and is not scaled; it is shown with its stored padding, 15
        // characters plus 50 spaces, 65 in all.
        QCOMPARE(line(v, 0), to_qstring("   \tSOURCE\tGran" + std::string(50, ' ')));
        QVERIFY(line(v, 1).startsWith(QStringLiteral("2 1/4\tcup\tmilk")));
        QVERIFY(line(v, 2).startsWith(QStringLiteral("1/2\tcup\tsugar")));
        // Serve again shows the stored recipe.
        key(v, Qt::Key_F7);
        // F7 while scaled switches scaling off and shows the stored amounts and servings again.
        QVERIFY(!v->servings_adjusted());
        QCOMPARE(child<QLabel>(v, "lbl_serves")->text(), QStringLiteral("4"));
        QVERIFY(line(v, 1).startsWith(QStringLiteral("1 1/2\tcup\tmilk")));
        v->close();
    }

    // Conversions change only what the view shows, and UNDO returns the first line to its stored
    // text.
    void conversionsAndUndo() {
        Running run({{"Butter Cake", "8", {"2\ttbsp\tbutter", "1\tCup\tflour", "2\t\teggs"}, ""}},
                    [](Settings& s) { s.convert_option = 1; });
        RecipeView* v = run.open(0);
        // In the dialog the To list stays disabled until a From entry is clicked. If that click
        // closes the dialog, as UNDO does, the handler stops there. After OK, Cancel closes the
        // dialog if a refusal left it open.
        auto convert = [&](const char* from, const char* to) {
            when_modal([from, to](QWidget* d) {
                auto* lf = child<QListWidget>(d, "lst_from");
                auto* lt = child<QListWidget>(d, "lst_to");
                QVERIFY(!lt->isEnabled());
                auto* item = lf->findItems(QString::fromLatin1(from), Qt::MatchExactly).value(0);
                lf->setCurrentItem(item);
                emit lf->itemClicked(item);
                if (!d->isVisible()) return;
                QVERIFY(lt->isEnabled());
                auto* target = lt->findItems(QString::fromLatin1(to), Qt::MatchExactly).value(0);
                lt->setCurrentItem(target);
                emit lt->itemClicked(target);
                child<QPushButton>(d, "cmd_ok")->click();
                if (d->isVisible()) child<QPushButton>(d, "cmd_cancel")->click();
            });
            key(v, Qt::Key_F9);
        };
        convert("Tablespoon", "Teaspoon");
        // 2 tablespoons become 6 teaspoons, and the measure is shown cut to "Teaspo".
        QVERIFY(line(v, 0).startsWith(QStringLiteral("6\tTeaspo\tbutter")));
        convert("Cup", "Ounces");
        // The flour line changes; the eggs line has no measure and stays as it was.
        QVERIFY(line(v, 1).startsWith(QStringLiteral("4 1/2\tOunces\tflour")));
        QVERIFY(line(v, 2).startsWith(QStringLiteral("2\t\teggs")));
        convert("Teaspoon", "Pint");
        // Teaspoon to Pint is refused with an Information message, and the lines keep their
        // values.
        QCOMPARE(run.prompter.titled("Information").back().text, std::string("Conversion is not Practical"));
        convert("UNDO", "");
        QVERIFY(line(v, 0).startsWith(QStringLiteral("2\ttbsp\tbutter")));
        // After UNDO the window title is back to this text.
        QCOMPARE(v->windowTitle(), QStringLiteral("The Saporia For Windows"));
        // Nothing of it reached the files.
        QCOMPARE(run.stored(1).ingredients[0], "2\ttbsp\tbutter" + std::string(52, ' '));
        v->close();
    }

    // A change to the directions brings one save question when the view moves on, and none while
    // nothing else changes.
    void changedDirectionsAskToBeSavedOnce() {
        Running run({{"Apple", "4", {}, "Peel."}, {"Bread", "4", {}, "Knead."}});
        RecipeView* v = run.open(0);
        auto* dirs = child<QPlainTextEdit>(v, "txt_directions");
        QCOMPARE(dirs->toPlainText(), QStringLiteral("Peel."));
        dirs->moveCursor(QTextCursor::End);
        QTest::keyClicks(dirs, " Core.");
        QVERIFY(v->directions_modified());
        // Answering No moves on to Bread and leaves record 1 with "Peel." as stored.
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::No);
        key(v, Qt::Key_F4);
        QCOMPARE(run.prompter.titled("SAVE MODIFIED RECIPE?").size(), std::size_t(1));
        QCOMPARE(name_of(v), QStringLiteral("Bread"));
        QCOMPARE(trim_trailing_spaces(run.stored(1).directions), std::string("Peel."));
        // With two recipes this second F4 wraps back to Apple, and with no new change nothing is
        // asked. That is why the text set below belongs to record 1.
        key(v, Qt::Key_F4);
        QCOMPARE(run.prompter.titled("SAVE MODIFIED RECIPE?").size(), std::size_t(1));

        // Strip CRLF and Restore give the text back exactly.
        dirs->setPlainText(QStringLiteral("Peel.\nCore."));
        // Stripping puts two spaces in place of each line break: "Peel.\nCore." becomes "Peel.
        // Core.". Options entry 14 then offers Restore, and a second call brings back the exact
        // text.
        v->strip_or_restore_crlf();
        QCOMPARE(dirs->toPlainText(), QStringLiteral("Peel.  Core."));
        QCOMPARE(v->menu_entry(14)->text(), QStringLiteral("Restore CRLF to Text"));
        v->strip_or_restore_crlf();
        QCOMPARE(dirs->toPlainText(), QStringLiteral("Peel.\nCore."));
        // Stripped, then Next with Yes stores the stripped text.
        v->strip_or_restore_crlf();
        // F4 with Yes stores the stripped text into record 1.
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::Yes);
        key(v, Qt::Key_F4);
        QCOMPARE(trim_trailing_spaces(run.stored(1).directions), std::string("Peel.  Core."));
        v->close();
    }

    // Alt with a letter no control claims is a command key gone astray; it
    // must not type its letter into the recipe.
    void altLettersTypeNothing() {
        // Alt+P, Alt+Q and Alt+Z are sent to whatever has the focus, which the check above shows
        // is the directions box. They leave the text and the modified flag untouched.
        Running run({{"Apple", "4", {}, "Peel."}});
        RecipeView* v = run.open(0);
        auto* dirs = child<QPlainTextEdit>(v, "txt_directions");
        QApplication::setActiveWindow(v);
        dirs->setFocus();
        dirs->moveCursor(QTextCursor::End);
        QCOMPARE(QApplication::focusWidget(), dirs);
        for (Qt::Key k : {Qt::Key_P, Qt::Key_Q, Qt::Key_Z})
            QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier);
        QCOMPARE(dirs->toPlainText(), QStringLiteral("Peel."));
        QVERIFY(!v->directions_modified());
        // Plain and capital letters still type.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ab"));
        QCOMPARE(dirs->toPlainText(), QStringLiteral("Peel.Ab"));
        // The typed "Ab" changed the directions, so closing asks to save; No keeps the record as
        // it was.
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::No);
        v->close();
    }

    // first_letter_capitals capitalises the first letter of measures, descriptions and sentences
    // in the directions, but leaves the SOURCE line's "mom's book" as stored. all_capitals does
    // upper-case the SOURCE line.
    void caseCommandsAndClipboard() {
        Running run({{"Sugar Pie", "8", {"   \tSOURCE\tmom's book", "1\tcup\tbrown sugar"}, "mix well. bake."}});
        RecipeView* v = run.open(0);
        v->first_letter_capitals();
        // Here the SOURCE line is 21 characters plus 44 spaces, again 65 in all.
        QCOMPARE(line(v, 0), to_qstring("   \tSOURCE\tmom's book" + std::string(44, ' ')));
        QVERIFY(line(v, 1).startsWith(QStringLiteral("1\tCup\tBrown sugar")));
        QCOMPARE(child<QPlainTextEdit>(v, "txt_directions")->toPlainText(), QStringLiteral("Mix well. Bake."));
        v->all_capitals();
        QVERIFY(line(v, 0).startsWith(QStringLiteral("   \tSOURCE\tMOM'S BOOK")));
        // The clipboard text starts with the name, uses CRLF line ends and ends with the
        // directions. Copying shows one Information message.
        v->copy_to_clipboard();
        const QString clip = QApplication::clipboard()->text();
        QVERIFY(clip.startsWith(QStringLiteral("Recipe Name: Sugar Pie")));
        QVERIFY(clip.contains(QStringLiteral("\r\nServes: 8\r\n\r\n")));
        QVERIFY(clip.endsWith(QStringLiteral("MIX WELL. BAKE.")));
        QCOMPARE(run.prompter.titled("Information").size(), std::size_t(1));
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::No);
        v->close();
    }

    // Entry n of the options menu stands at place n; the gaps are separators.
    void optionsMenuKeepsItsOrder() {
        Running run({{"Apple", "4", {}, ""}});
        RecipeView* v = run.open(0);
        const QList<QAction*> entries = child<QMenu>(v, "menuoptions")->actions();
        // Nine separators among the 28 entries, so 19 entries are checked by name.
        const std::set<int> separators = {3, 6, 8, 10, 13, 17, 21, 24, 26};
        QCOMPARE(entries.size(), 28);
        for (int n = 0; n < 28; ++n) {
            if (separators.count(n)) QVERIFY2(entries[n]->isSeparator(), qPrintable(QString::number(n)));
            else QCOMPARE(entries[n]->objectName(), QStringLiteral("menuoptions_%1").arg(n));
        }
        v->close();
    }

    // Moving the focus into and out of the Marked box without a change leaves marked_count at 0.
    // Checking it and then moving the focus to Next counts the mark. The main list row gains " *"
    // and the main window's marked label shows 1.
    void markedBoxChangesTheListOnlyWhenChanged() {
        Running run({{"Apple", "4", {}, ""}, {"Bread", "4", {}, ""}});
        RecipeView* v = run.open(1);
        auto* box = child<QCheckBox>(v, "chk_marked");
        QApplication::setActiveWindow(v);
        QVERIFY(QTest::qWaitForWindowActive(v));
        box->setFocus();
        child<QPushButton>(v, "cmd_next")->setFocus();
        QCOMPARE(run.program->session().book().marked_count, 0);
        box->setFocus();
        box->setChecked(true);
        child<QPushButton>(v, "cmd_next")->setFocus();
        QCOMPARE(run.program->session().book().marked_count, 1);
        QVERIFY(run.main()->list_model()->index(1).data().toString().endsWith(QStringLiteral(" *")));
        QCOMPARE(child<QLabel>(run.main(), "marked_recipes")->text(), QStringLiteral("1"));
        v->close();
    }

    // The view and the servings dialog open whole on the screen, the dialog
    // with a box wide enough for its number, arrows beside it and a long slider.
    void viewAndServingsDialogFitTheScreen() {
        // The shown view lies inside the screen's available area and is no narrower than its
        // minimum width.
        Running run({{"Apple", "4", {"1\tcup\tflour"}, ""}});
        RecipeView* v = run.open(0);
        v->show();
        const QRect screen = v->screen()->availableGeometry();
        QVERIFY(screen.contains(v->geometry()));
        QVERIFY(v->minimumWidth() <= v->width());
        when_modal([](QWidget* d) {
            // The guard closes the dialog even when a failed check returns early from the handler,
            // so the modal dialog does not stay open.
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->close();
            });
            auto* txt = child<QLineEdit>(d, "txt_serves");
            // The servings box is at least as wide as "999" plus 8 pixels.
            QVERIFY(txt->width() >= txt->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8);
            auto* arrows = child<QWidget>(d, "UpDown1");
            QVERIFY(!arrows->findChild<QLineEdit*>());
            // The slider is at least three times as wide as the box. The up and down arrows step 4
            // to 5 and back to 4.
            QVERIFY(child<QScrollBar>(d, "hscroll1")->width() >= 3 * txt->width());
            QTest::mouseClick(child<QToolButton>(arrows, "cmd_up"), Qt::LeftButton);
            QCOMPARE(txt->text(), QStringLiteral("5"));
            QTest::mouseClick(child<QToolButton>(arrows, "cmd_down"), Qt::LeftButton);
            QCOMPARE(txt->text(), QStringLiteral("4"));
        });
        child<QPushButton>(v, "cmd_serves")->click();
        v->close();
    }

    // An enabled check box shows a white box; only a disabled one is grey.
    void checkBoxesLookEnabledWhenEnabled() {
        Running run({{"Apple", "4", {}, ""}});
        RecipeView* v = run.open(0);
        auto* box = child<QCheckBox>(v, "chk_marked");
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        QCOMPARE(box->palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
        QVERIFY(box->palette().color(QPalette::Disabled, QPalette::Base) != QColor(Qt::white));
        v->close();
    }

    // Quick edit writes the line to the file as soon as OK is pressed, delete asks for
    // confirmation first, and with protection on it refuses without opening the dialog.
    void quickEditSavesAtOnceAndProtectionRefuses() {
        Running run({{"Stew", "4", {"1\tlb\tbeef", "2\t\tcarrots"}, ""}});
        RecipeView* v = run.open(0);
        when_modal([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("qieditf"));
            QCOMPARE(child<QLineEdit>(d, "add_measure")->text(), QStringLiteral("lb"));
            // The amount 3/2 is shown and stored as "1 1/2". The label counts the 12 characters of
            // "stewing beef".
            child<QLineEdit>(d, "add_amount")->setText(QStringLiteral("3/2"));
            child<QLineEdit>(d, "add_ingred_desc")->setText(QStringLiteral("stewing beef"));
            QCOMPARE(child<QLabel>(d, "Label5")->text(), QStringLiteral("12 Characters"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        v->quick_edit_line(0);
        QVERIFY(line(v, 0).startsWith(QStringLiteral("1 1/2\tlb\tstewing beef")));
        QCOMPARE(trim_trailing_spaces(run.stored(1).ingredients[0]), std::string("1 1/2\tlb\tstewing beef"));

        run.prompter.will_answer("CONFIRM", Answer::Yes);
        // Delete on the second line asks CONFIRM with the line in CRLF text. Yes leaves record 1
        // with one ingredient.
        when_modal([](QWidget* d) { child<QPushButton>(d, "cmd_delete")->click(); });
        v->quick_edit_line(1);
        QCOMPARE(run.prompter.titled("CONFIRM").back().text, std::string("Delete the ingredient: \r\n\r\n2\t\tcarrots\r\n"));
        QCOMPARE(run.stored(1).ingredient_count, 1);

        run.program->session().settings.protection_on = 1;
        v->quick_edit_line(0);
        QCOMPARE(run.prompter.titled("Recipe Protection is on").size(), std::size_t(1));
        // No modal dialog is left open after the refusal.
        QVERIFY(!QApplication::activeModalWidget());
        v->close();
    }

    // In second-recipe mode, picking row 1 in the main window opens Bread in a sub-window inside
    // the view. The view's own recipe stays Apple.
    void secondRecipeBesideTheFirst() {
        Running run({{"Apple", "4", {"1\t\tapple"}, ""}, {"Bread", "2", {"2\tcup\tflour"}, "Knead."}});
        RecipeView* v = run.open(0);
        v->set_second_recipe_mode(true);
        // Options entry 9 reads "Close Second Recipe" while the mode is on.
        QCOMPARE(v->menu_entry(9)->text(), QStringLiteral("Close Second Recipe"));
        auto* rsw = child<QListView>(run.main(), "rsw");
        rsw->setCurrentIndex(run.main()->list_model()->index(1));
        run.main()->view_selected();
        auto* ing2 = v->findChild<QMdiSubWindow*>(QStringLiteral("ing2"));
        QVERIFY(ing2);
        QCOMPARE(ing2->windowTitle(), QStringLiteral("Bread"));
        QCOMPARE(child<QListWidget>(v, "lst_ing2")->count(), 1);
        QCOMPARE(name_of(v), QStringLiteral("Apple"));
        v->set_second_recipe_mode(false);
        // Pending events are run first, so the check sees the second list either gone or hidden
        // once the mode is off.
        QApplication::processEvents();
        QVERIFY(!v->findChild<QListWidget*>(QStringLiteral("lst_ing2")) ||
                !v->findChild<QListWidget*>(QStringLiteral("lst_ing2"))->isVisible());
        v->close();
    }

    // The box counts what is stored, where a line break takes two characters:
    // what does not fit is cut with a word to the user, never at the save.
    void directionsLimitCountsLineBreaks() {
        // The directions start as "Peel.", 5 characters.
        Running run({{"Apple", "4", {}, "Peel."}});
        RecipeView* v = run.open(0);
        QApplication::setActiveWindow(v);
        auto* dirs = child<QPlainTextEdit>(v, "txt_directions");
        dirs->setFocus();
        dirs->moveCursor(QTextCursor::End);
        // 6000 characters in the box, 7000 in the recipe.
        QApplication::clipboard()->setText(QStringLiteral("Stir.\n").repeated(1000));
        // The paste brings 1000 × "Stir.\n", 6000 characters in the box, or 7000 counted with each
        // line break as two.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // 5 + 856 x 7 + 3 = 6000 stored.
        const QString fitted = QStringLiteral("Peel.") + QStringLiteral("Stir.\n").repeated(856) + QStringLiteral("St");
        QCOMPARE(dirs->toPlainText(), fitted + QStringLiteral("i"));
        QCOMPARE(run.prompter.titled("The Saporia 2000").size(), std::size_t(1));
        QCOMPARE(run.prompter.titled("The Saporia 2000")[0].text, std::string("Sorry - Directions page is full."));
        // With the page full the "!" is refused with a second message. After Backspace removes the
        // "i", the "!" takes its place.
        QTest::keyClicks(QApplication::focusWidget(), "!");
        QCOMPARE(dirs->toPlainText(), fitted + QStringLiteral("i"));
        QCOMPARE(run.prompter.titled("The Saporia 2000").size(), std::size_t(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "!");
        QCOMPARE(dirs->toPlainText(), fitted + QStringLiteral("!"));
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::Yes);
        v->close();
        QString expected = fitted + QStringLiteral("!");
        // The record holds the text with CRLF line breaks, exactly 6000 characters.
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(run.stored(1).directions.size(), std::size_t(6000));
        QCOMPARE(to_qstring(run.stored(1).directions), expected);
    }

    // A change of the Marked box belongs to the recipe it was made on,
    // however the view moves on while the box still has the focus.
    void markedBoxChangeStaysWithItsRecipe() {
        // Four ways to move on: F4 and F5 are sent to the focused widget, the Marked box itself,
        // while Next and Prev are clicked with the mouse.
        const std::vector<std::pair<const char*, std::function<void(RecipeView*)>>> moves = {
            {"F4", [](RecipeView*) {
                 QTest::keyPress(QApplication::focusWidget(), Qt::Key_F4);
                 QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F4);
             }},
            {"F5", [](RecipeView*) {
                 QTest::keyPress(QApplication::focusWidget(), Qt::Key_F5);
                 QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F5);
             }},
            {"Next", [](RecipeView* v) { QTest::mouseClick(child<QPushButton>(v, "cmd_next"), Qt::LeftButton); }},
            {"Prev", [](RecipeView* v) { QTest::mouseClick(child<QPushButton>(v, "cmd_prev"), Qt::LeftButton); }},
        };
        // Each way gets a fresh program of three recipes, opened on Bread, row 1 and record 2.
        for (const auto& [what, move] : moves) {
            Running run({{"Apple", "4", {}, ""}, {"Bread", "4", {}, ""}, {"Cake", "4", {}, ""}});
            RecipeView* v = run.open(1);
            QApplication::setActiveWindow(v);
            auto* box = child<QCheckBox>(v, "chk_marked");
            box->setFocus();
            // Space checks the box while it still has the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(box->isChecked());
            move(v);
            QVERIFY2(name_of(v) != QStringLiteral("Bread"), what);
            // After the move the box shows the new recipe's unmarked state. The mark went to
            // record 2 alone, and main-list row 1 shows " *".
            QVERIFY2(!box->isChecked(), what);
            Cookbook& book = run.book();
            QVERIFY2(book.record(2).marked == 1, what);
            QVERIFY2(book.record(1).marked == 0 && book.record(3).marked == 0, what);
            QCOMPARE(book.marked_count, 1);
            QVERIFY2(run.main()->list_model()->index(1).data().toString().endsWith(QStringLiteral(" *")), what);
            v->close();
        }
    }

    // While the main window picks a second recipe nothing there may change
    // the working copy, and whatever took it the view stores the recipe it shows.
    void viewWritesToTheRecipeItShows() {
        // While a second recipe is being picked, the main window's commands that add, delete,
        // import or change categories are disabled. They come back when the mode ends.
        Running run({{"Apple", "4", {"1\t\tapple"}, "Peel."}, {"Bread", "2", {"2\tcup\tflour"}, "Knead."}});
        RecipeView* v = run.open(0);
        MainWindow* w = run.main();
        v->set_second_recipe_mode(true);
        for (const char* name : {"mnu_import", "mnu_export", "mnu_restore", "mnu_add_recipe", "mnu_delete_selected",
                                 "mnu_delete_multiple", "mnu_global_category", "mnu_find_duplicates", "tm_imp",
                                 "tb_add", "tb_del"})
            QVERIFY2(!w->action(QString::fromLatin1(name))->isEnabled(), name);
        v->set_second_recipe_mode(false);
        QVERIFY(w->action(QStringLiteral("mnu_add_recipe"))->isEnabled());
        QVERIFY(w->action(QStringLiteral("mnu_delete_selected"))->isEnabled());

        auto* dirs = child<QPlainTextEdit>(v, "txt_directions");
        dirs->moveCursor(QTextCursor::End);
        QTest::keyClicks(dirs, " Core.");
        // Another command reads a recipe into the working copy.
        run.session().store().read_recipe(2);
        when_modal([](QWidget* d) {
            child<QLineEdit>(d, "add_ingred_desc")->setText(QStringLiteral("green apple"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        // The quick edit still changes Apple's first line even though the working copy held Bread.
        v->quick_edit_line(0);
        run.session().store().read_recipe(2);
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::Yes);
        // Closing with Yes stores Apple's directions and ingredient in record 1 and leaves Bread's
        // record 2 unchanged.
        v->close();
        const CurrentRecipe apple = run.stored(1), bread = run.stored(2);
        QCOMPARE(trim_trailing_spaces(apple.directions), std::string("Peel. Core."));
        QCOMPARE(trim_trailing_spaces(apple.ingredients[0]), std::string("1\t\tgreen apple"));
        QCOMPARE(trim_trailing_spaces(bread.directions), std::string("Knead."));
        QCOMPARE(trim_trailing_spaces(bread.ingredients[0]), std::string("2\tcup\tflour"));
    }

    // Quick edits after a servings change store the stored amounts, as Edit does.
    void quickEditsAfterScalingKeepTheStoredAmounts() {
        Running run({{"Stew", "4", {"1\tlb\tbeef", "2\t\tcarrots"}, "Simmer."}});
        RecipeView* v = run.open(0);
        // Scaling 4 servings to 8 doubles 1 lb to 2 lb on screen.
        auto scale_to_8 = [&] {
            when_modal([](QWidget* d) {
                child<QLineEdit>(d, "txt_serves")->setText(QStringLiteral("8"));
                child<QPushButton>(d, "cmd_ok")->click();
            });
            child<QPushButton>(v, "cmd_serves")->click();
            QVERIFY(line(v, 0).startsWith(QStringLiteral("2\tlb\t")));
        };
        scale_to_8();
        when_modal([](QWidget* d) {
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->close();
            });
            // The quick-edit dialog offers the stored amount 1, not the shown 2. The line is saved
            // as "1\tlb\tstewing beef" and serves stays 4.
            QCOMPARE(child<QLineEdit>(d, "add_amount")->text(), QStringLiteral("1"));
            child<QLineEdit>(d, "add_ingred_desc")->setText(QStringLiteral("stewing beef"));
            child<QPushButton>(d, "cmd_ok")->click();
        });
        v->quick_edit_line(0);
        CurrentRecipe stored = run.stored(1);
        QCOMPARE(trim_trailing_spaces(stored.ingredients[0]), std::string("1\tlb\tstewing beef"));
        QCOMPARE(trim_trailing_spaces(stored.ingredients[1]), std::string("2\t\tcarrots"));
        QCOMPARE(trim_spaces(stored.serves), std::string("4"));

        // After scaling again, a directions change saved on close keeps the stored amounts and
        // servings too.
        scale_to_8();
        auto* dirs = child<QPlainTextEdit>(v, "txt_directions");
        dirs->moveCursor(QTextCursor::End);
        QTest::keyClicks(dirs, " Serve.");
        run.prompter.will_answer("SAVE MODIFIED RECIPE?", Answer::Yes);
        v->close();
        stored = run.stored(1);
        QCOMPARE(trim_trailing_spaces(stored.directions), std::string("Simmer. Serve."));
        QCOMPARE(trim_trailing_spaces(stored.ingredients[0]), std::string("1\tlb\tstewing beef"));
        QCOMPARE(trim_spaces(stored.serves), std::string("4"));
    }

    // A renamed recipe stored as a new one shows in the main list at once.
    void renamedAsNewShowsInTheListAtOnce() {
        // F6 opens the recipe editor, and saving under the name Apricot asks "Create New Recipe?"
        // once.
        Running run({{"Apple", "4", {}, ""}, {"Bread", "4", {}, ""}});
        RecipeView* v = run.open(0);
        when_modal([](QWidget* d) {
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->close();
            });
            QCOMPARE(d->objectName(), QStringLiteral("new_recipe"));
            child<QLineEdit>(d, "txt_recipename")->setText(QStringLiteral("Apricot"));
            child<QComboBox>(d, "Text1")->setEditText(QStringLiteral("DESSERT"));
            child<QPushButton>(d, "cmd_save")->click();
        });
        key(v, Qt::Key_F6);
        QCOMPARE(run.prompter.titled("Create New Recipe?").size(), std::size_t(1));
        MainWindow* w = run.main();
        // The new recipe appears in the list at once: 3 rows, and by name Apricot sits at row 1
        // between Apple and Bread.
        QCOMPARE(w->list_model()->rowCount(), 3);
        QCOMPARE(child<QLabel>(w, "lbl_total_recipes")->text(), QStringLiteral("3"));
        QCOMPARE(w->list_model()->index(1).data().toString().trimmed(), QStringLiteral("Apricot"));
        // The view now shows Apricot at row 1, so F4 goes on to Bread.
        QCOMPARE(name_of(v), QStringLiteral("Apricot"));
        QCOMPARE(v->list_index(), 1);
        key(v, Qt::Key_F4);
        QCOMPARE(name_of(v), QStringLiteral("Bread"));
        v->close();
    }

    // F10 in the recipe editor saves; its release must not reach the view.
    void f10InTheEditorOnlySaves() {
        // Only the F10 press goes to the editor, to the focused widget when it lies in the dialog
        // and otherwise to the dialog itself.
        Running run({{"Apple", "4", {}, ""}});
        RecipeView* v = run.open(0);
        QApplication::setActiveWindow(v);
        child<QListWidget>(v, "lst_ingred")->setFocus();
        when_modal([](QWidget* d) {
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->close();
            });
            QCOMPARE(d->objectName(), QStringLiteral("new_recipe"));
            QWidget* focused = QApplication::focusWidget();
            QTest::keyPress(focused && focused->window() == d ? focused : d, Qt::Key_F10);
        });
        key(v, Qt::Key_F6);
        // The release is sent after the editor has closed, to whatever has the focus then. The
        // options menu must not open from it.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F10);
        QVERIFY(!child<QMenu>(v, "menuoptions")->isVisible());
        v->close();
    }
};

QTEST_MAIN(RecipeViewTest)
#include "recipe_view_test.moc"
