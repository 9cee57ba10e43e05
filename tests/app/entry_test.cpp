/*
 * Drives the recipe entry windows end to end through Qt Test: the Add/Edit Recipe window and its
 * ingredient, heading, directions, find-replace, quick amount, quick measure and quick ingredient
 * windows. Each test builds a Kitchen, a running program in a fresh directory with some recipes
 * and settings, and queues nested when_modal callbacks before each click that opens a modal,
 * because each modal's exec runs a nested loop in which the queued poll fires. After add() or
 * edit() returns, the test checks the EntryResult, the prompts the scripted prompter recorded and
 * the bytes of the fixed-width files on disk. A per-test watchdog aborts the run if a window stays
 * open.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "entry/recipe_entry.hpp"
#include "nutrition/quick_file.hpp"
#include "program_fixture.hpp"
#include "scripted_prompter.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"

using namespace sap;

namespace {

// The program started in a fresh directory whose cookbook holds `recipes`
// (name, servings, lines, directions, category).
struct Recipe {
    std::string name, serves;
    std::vector<std::string> lines;
    std::string directions, category;
};

// `recipes` are written in order through the store before the program's window is used, so recipe
// n in the vector is record n, counting from 1.
struct Kitchen : test::ProgramInDir {
    using Recipe = ::Recipe;
    // `quick` names the quick ingredient file's entries; without any there is no file.
    explicit Kitchen(const std::vector<Recipe>& recipes = {}, const std::function<void(Settings&)>& tweak = {},
                     const std::vector<std::string>& quick = {})
        : ProgramInDir(
              [&recipes](Cookbook&, RecipeStore& store) {
                  for (const Recipe& r : recipes) {
                      store.current.clear();
                      store.current.name = r.name;
                      store.current.serves = r.serves;
                      store.current.category = r.category;
                      // The lines fill the ingredient slots from the first one; the count set next
                      // tells the store how many are in use.
                      std::copy(r.lines.begin(), r.lines.end(), store.current.ingredients.begin());
                      store.current.ingredient_count = static_cast<int>(r.lines.size());
                      store.current.directions = r.directions;
                      store.write_recipe();
                  }
              },
              tweak,
              [&quick](const std::string& where) {
                  // With no names the file is never created, so a test can run without a quick
                  // ingredient list.
                  if (quick.empty()) return;
                  std::string bytes;
                  // Each entry is its name padded with spaces to 84 bytes, for example "SALT"
                  // followed by 80 spaces, and the file gets no other bytes.
                  for (const std::string& n : quick) bytes += n + std::string(84 - n.size(), ' ');
                  std::FILE* f = std::fopen((where + "quicking.ntr").c_str(), "wb");
                  std::fwrite(bytes.data(), 1, bytes.size(), f);
                  std::fclose(f);
              }) {}
    // Opens the Add Recipe window on the program's main window and returns what it reports once
    // closed.
    EntryResult add() { return add_recipe_window(session(), prompter, program->main_window()); }
    EntryResult edit(int record) {
        // The record is read into the store's working copy first, since the edit window starts
        // from that copy.
        session().store().read_recipe(record);
        return edit_recipe_window(session(), prompter, program->main_window());
    }
    std::string file(const char* name) const { return read_whole_file(dir + name); }
};

// Ends the whole run with qFatal when the control is missing, naming both the control and the
// window, so no test goes on with a null pointer.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s in %s", name, qPrintable(w->objectName()));
    return c;
}

// Clicks the named push button of `w` directly, without keys or focus.
void click(QWidget* w, const char* button) { child<QPushButton>(w, button)->click(); }

// Runs `act` on the modal window called `name` as soon as it is up.
void when_modal(const char* name, const std::function<void(QWidget*)>& act) {
    // Polls through the event loop the same way as in the cookbook tests, posting itself again
    // until the active modal widget has this object name; it does not wait for the window to be
    // visible.
    QTimer::singleShot(0, [name, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(name)) {
            when_modal(name, act);
            return;
        }
        // Making the window active lets key clicks and focus changes inside it behave as for a
        // user.
        QApplication::setActiveWindow(w);
        act(w);
        // A failed check returns early: close the window so the test ends.
        if (w->isVisible()) static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
}

// Sends one key press and release to `w` itself, whatever has the focus.
void press(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

// Types one line into the ingredient editor the way a user does: amount,
// Enter, measure, Enter, description, Enter.
void type_line(QWidget* editor, const char* amount, const char* measure, const char* description) {
    auto* a = child<QComboBox>(editor, "add_amount");
    auto* m = child<QComboBox>(editor, "add_measure");
    auto* d = child<QLineEdit>(editor, "add_ingred_desc");
    QTest::keyClicks(a, QString::fromUtf8(amount));
    press(a, Qt::Key_Return);
    QTest::keyClicks(m, QString::fromUtf8(measure));
    press(m, Qt::Key_Return);
    QTest::keyClicks(d, QString::fromUtf8(description));
    press(d, Qt::Key_Return);
}

// The texts of the editor's ingredient list, top to bottom, with tabs between amount, measure and
// description.
QStringList lines_of(QWidget* editor) {
    QStringList out;
    auto* list = child<QListWidget>(editor, "lst_ingredients");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The point the mouse helpers aim at for a row, in viewport coordinates.
QPoint centre_of(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }

void click_line(QWidget* editor, int row) {
    auto* list = child<QListWidget>(editor, "lst_ingredients");
    // A real mouse click on the row, so the editor reacts as to a user's choice rather than a
    // programmatic one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre_of(list, row));
}

// Pads with spaces to width `n`, matching the fixed-width fields of the files; `s` must not be
// longer than `n`.
std::string padded(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// Numbered ingredient lines with no measure: numbered(2) gives "1\t\tline 1" and "2\t\tline 2".
std::vector<std::string> numbered(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i) + "\t\tline " + std::to_string(i));
    return out;
}

} // namespace

class EntryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The static directory keeps the settings of every test away from the user's configuration
        // for the whole run.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void init() {
        // A window left open by a failed check would wait for ever.
        watchdog_ = new QTimer(this);
        watchdog_->setSingleShot(true);
        // After a minute the timer aborts the run; cleanup deletes it when a test ends in time,
        // and init starts a new one for the next test.
        connect(watchdog_, &QTimer::timeout, [] { qFatal("a window was left open"); });
        watchdog_->start(60000);
    }
    void cleanup() { delete watchdog_; }

    // Enters a whole recipe by keys and checks that the three files hold exactly the expected
    // bytes.
    void newRecipeFromScratchIsStoredByteExact() {
        Kitchen k;
        k.prompter.will_answer("New Category Found", Answer::Yes);
        when_modal("new_recipe", [&](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Add New Recipe"));
            auto* name = child<QLineEdit>(d, "txt_recipename");
            QVERIFY(!child<QPushButton>(d, "cmd_save")->isEnabled());
            // The name box turns the typing to capitals and drops the double quote: "apple
            // \"crumble" becomes "APPLE CRUMBLE", and Save is enabled once a name exists.
            QTest::keyClicks(name, QStringLiteral("apple \"crumble"));
            QCOMPARE(name->text(), QStringLiteral("APPLE CRUMBLE"));
            QVERIFY(child<QPushButton>(d, "cmd_save")->isEnabled());
            auto* cat = child<QComboBox>(d, "Text1");
            QCOMPARE(cat->currentText(), QStringLiteral("APPETIZER"));
            cat->setEditText(QString());
            QTest::keyClicks(cat, QStringLiteral("main dish"));
            QTest::keyClicks(child<QComboBox>(d, "Text2"), QStringLiteral("fruit pudding"));
            // Non-digits are refused in the servings box, so "0a5" leaves "05".
            QTest::keyClicks(child<QLineEdit>(d, "txt_serves"), QStringLiteral("0a5"));
            QCOMPARE(child<QLineEdit>(d, "txt_serves")->text(), QStringLiteral("05"));
            QTest::keyClicks(child<QLineEdit>(d, "txt_recipesource"), QStringLiteral("gran's book"));

            when_modal("add_recipe", [](QWidget* e) {
                // The source typed in the recipe window already appears as the first ingredient
                // line, in capitals.
                QCOMPARE(lines_of(e), QStringList{QStringLiteral(" \tSOURCE\tGRAN'S BOOK")});
                // The heading window opened by cmd_header: capitals stay checked and "topping"
                // becomes a heading line.
                when_modal("inphead", [](QWidget* h) {
                    QVERIFY(child<QCheckBox>(h, "chk_caps")->isChecked());
                    QTest::keyClicks(child<QLineEdit>(h, "txt_title"), QStringLiteral("topping"));
                    click(h, "cmd_ok");
                });
                click(e, "cmd_header");
                // "3/6" is stored reduced to "1/2", as the ingred.kbx check below shows.
                type_line(e, "3/6", "cup", "flour");
                type_line(e, "2", "", "apples");
                // Four lines: the source line, the heading and the two typed lines.
                QCOMPARE(child<QLabel>(e, "lbl_ing_count")->text(), QStringLiteral("4"));
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            // After the ingredient window closes, the source field shows the capitalised text.
            QCOMPARE(child<QLineEdit>(d, "txt_recipesource")->text(), QStringLiteral("GRAN'S BOOK"));

            when_modal("Add_directions", [](QWidget* e) {
                auto* text = child<QPlainTextEdit>(e, "txt_directions");
                QTest::keyClicks(text, QStringLiteral("Rub in."));
                QTest::keyClick(text, Qt::Key_Return);
                QTest::keyClicks(text, QStringLiteral("Bake.   "));
                // 17 counts the line break as two characters and keeps the trailing spaces: 7 for
                // "Rub in.", 2 for the break and 8 for "Bake.   ".
                QCOMPARE(child<QLabel>(e, "lbl_charcount")->text(), QStringLiteral("17"));
                click(e, "cmd_dir_done");
            });
            click(d, "cmd_add_dir");
            click(d, "cmd_save");
        });
        EntryResult r = k.add();
        QVERIFY(r.saved);
        QVERIFY(!r.saved_as_new);
        // Only the sub-category was new.
        QCOMPARE(k.prompter.titled("New Category Found").size(), std::size_t(1));
        QCOMPARE(k.session().book().categories.back(), std::string("FRUIT-PUDDING"));

        const std::string index = k.file("index.kbx");
        // One index record is 98 bytes: the name in 40 bytes from offset 0, category and
        // sub-category in 25 bytes each from offset 42, and 6 further bytes from offset 92.
        QCOMPARE(index.size(), std::size_t(98));
        QCOMPARE(index.substr(0, 40), padded("APPLE CRUMBLE", 40));
        QCOMPARE(index.substr(42, 50), padded("MAIN-DISH", 25) + padded("FRUIT-PUDDING", 25));
        QCOMPARE(index.substr(92, 6), std::string("\0\0\5\0\0\0", 6));
        // Each ingredient line takes 65 bytes padded with spaces; the heading line has an empty
        // amount and six asterisks as its measure.
        QCOMPARE(k.file("ingred.kbx"), padded(" \tSOURCE\tGRAN'S BOOK", 65) + padded("\t******\tTOPPING", 65) +
                                           padded("1/2\tcup\tflour", 65) + padded("2\t\tapples", 65));
        // The directions are stored with CR LF breaks, without the trailing spaces, padded to 100
        // bytes.
        QCOMPARE(k.file("direct.kbx"), padded("Rub in.\r\nBake.", 100));
    }

    // Lower-case names allowed, a name already in use, a refused new category, a save without a
    // category and the two servings warnings.
    void namesCategoriesAndServings() {
        // The setting keeps lower case, so typing "Soup" leaves "Soup".
        Kitchen k({{"SOUP", "4", {}, "", "LUNCH"}}, [](Settings& s) { s.allow_lower_case_rsw = 1; });
        k.prompter.will_answer("New Category Found", Answer::No);
        k.prompter.will_answer("Warning - No Serving Size Defined", Answer::No);
        when_modal("new_recipe", [&](QWidget* d) {
            auto* name = child<QLineEdit>(d, "txt_recipename");
            QTest::keyClicks(name, QStringLiteral("Soup"));
            QCOMPARE(name->text(), QStringLiteral("Soup"));
            // "SOUP" is the name of the recipe the Kitchen already holds.
            name->setText(QStringLiteral("SOUP"));
            auto* cat = child<QComboBox>(d, "Text1");
            // Leaving the name: the name is taken.
            cat->setFocus();
            // QTRY_COMPARE runs the event loop until the focus change has been handled and the
            // message recorded.
            QTRY_COMPARE(k.prompter.titled("INFORMATION").size(), std::size_t(1));
            QCOMPARE(k.prompter.titled("INFORMATION")[0].text, std::string("The Recipe \"SOUP\" is Already Defined."));
            QCOMPARE(name->text(), QString());
            QTest::keyClicks(name, QStringLiteral("Stew"));
            cat->setEditText(QStringLiteral("side dish"));
            // Leaving the category: SIDE-DISH is new, and No empties the field.
            child<QLineEdit>(d, "txt_serves")->setFocus();
            QTRY_COMPARE(k.prompter.titled("New Category Found").size(), std::size_t(1));
            QCOMPARE(cat->currentText(), QString());
            click(d, "cmd_save");
            QCOMPARE(k.prompter.titled("Recipe Missing Category").size(), std::size_t(1));
            cat->setEditText(QStringLiteral("lunch"));
            // The spin control's down button on an empty servings field gives 1.
            auto* down = child<QWidget>(d, "spin1")->findChild<QAbstractButton*>(QStringLiteral("spin1_down"));
            down->click();
            QCOMPARE(child<QLineEdit>(d, "txt_serves")->text(), QStringLiteral("1"));
            child<QLineEdit>(d, "txt_serves")->clear();
            click(d, "cmd_save"); // No to saving without servings
            QVERIFY(d->isVisible());
            click(d, "cmd_save"); // Yes this time
        });
        QVERIFY(k.add().saved);
        // The first warning was answered No and kept the window open; the second, with no scripted
        // answer, let the save go on.
        QCOMPARE(k.prompter.titled("Warning - No Serving Size Defined").size(), std::size_t(2));
        QCOMPARE(trim_trailing_spaces(k.session().book().record(2).name), std::string("Stew"));
        // An empty servings field is stored as 0, and the category is padded to 25 bytes.
        QCOMPARE(k.session().book().record(2).serves, std::int16_t(0));
        QCOMPARE(k.session().book().record(2).category, padded("LUNCH", 25));
    }

    // Editing a recipe under a new name and answering Yes saves a second recipe and leaves the
    // first one's bytes as they were.
    void renamedEditAsNewRecipeKeepsTheOldOne() {
        Kitchen k({{"APPLE PIE", "8", {"   \tSOURCE\tMOM", "1\t\tapple"}, "Bake.", "DESSERT"}});
        // Taken before the edit so that the start of ingred.kbx can be compared byte for byte
        // afterwards.
        const std::string before = k.file("ingred.kbx");
        k.prompter.will_answer("Create New Recipe?", Answer::Yes);
        when_modal("new_recipe", [&](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit Recipe"));
            QCOMPARE(child<QLineEdit>(d, "txt_recipesource")->text(), QStringLiteral("MOM"));
            QCOMPARE(child<QComboBox>(d, "Text1")->currentText(), QStringLiteral("DESSERT"));
            QCOMPARE(child<QLineEdit>(d, "txt_serves")->text(), QStringLiteral("8"));
            auto* name = child<QLineEdit>(d, "txt_recipename");
            name->clear();
            QTest::keyClicks(name, QStringLiteral("apple tart"));
            when_modal("add_recipe", [](QWidget* e) {
                type_line(e, "1", "Tbsp", "sugar");
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_save");
        });
        EntryResult r = k.edit(1);
        QVERIFY(r.saved);
        QVERIFY(r.saved_as_new);
        QVERIFY(r.name_changed);
        // The question asked when the name changes, answered Yes above.
        QCOMPARE(k.prompter.titled("Create New Recipe?")[0].text,
                 std::string("The recipe name has changed.  Do you want to create a new recipe?"));
        QCOMPARE(k.session().book().total_recipes, 2);
        // The old recipe's records are untouched; the new one has its own.
        QCOMPARE(k.file("ingred.kbx").substr(0, before.size()), before);
        // Record 1 keeps the two lines it was written with; record 2 has those two plus the sugar
        // line, and a copy of the directions.
        CurrentRecipe old_one = k.stored(1), new_one = k.stored(2);
        QCOMPARE(trim_trailing_spaces(old_one.name), std::string("APPLE PIE"));
        QCOMPARE(old_one.ingredient_count, 2);
        QCOMPARE(trim_trailing_spaces(new_one.name), std::string("APPLE TART"));
        QCOMPARE(new_one.ingredient_count, 3);
        QCOMPARE(new_one.ingredients[2], padded("1\tTbsp\tsugar", 65));
        QCOMPARE(trim_trailing_spaces(new_one.directions), std::string("Bake."));
    }

    // Changing the source between visits to the ingredient window replaces the source line instead
    // of adding a second one.
    void sourceTwiceGivesOneSourceLine() {
        Kitchen k;
        when_modal("new_recipe", [&](QWidget* d) {
            QTest::keyClicks(child<QLineEdit>(d, "txt_recipename"), QStringLiteral("bread"));
            QTest::keyClicks(child<QLineEdit>(d, "txt_recipesource"), QStringLiteral("Aunt May"));
            for (int visit = 0; visit < 2; ++visit) {
                when_modal("add_recipe", [visit](QWidget* e) {
                    // On the first visit the line built from the field has one leading space; on
                    // the second, after the field was changed to "AUNT MAYS", it has three and
                    // still comes first.
                    QCOMPARE(lines_of(e).first(), visit == 0 ? QStringLiteral(" \tSOURCE\tAUNT MAY")
                                                             : QStringLiteral("   \tSOURCE\tAUNT MAYS"));
                    if (visit == 0) type_line(e, "2", "cup", "flour");
                    QCOMPARE(lines_of(e).size(), 2);
                    click(e, "cmd_add_done");
                });
                click(d, "cmd_add_ingred");
                // Set after each visit, so the second visit sees the new source.
                child<QLineEdit>(d, "txt_recipesource")->setText(QStringLiteral("AUNT MAYS"));
            }
            click(d, "cmd_save");
        });
        QVERIFY(k.add().saved);
        CurrentRecipe r = k.stored(1);
        QCOMPARE(r.ingredient_count, 2);
        // The saved recipe keeps the second visit's source line in slot 0 and the flour line, two
        // lines in all.
        QCOMPARE(r.ingredients[0], padded("   \tSOURCE\tAUNT MAYS", 65));
    }

    // Inserting above a chosen line, appending, and an edit still pending when Done is pressed.
    void insertAppendEditAndDoneWithAPendingEdit() {
        Kitchen k({{"STEW", "4", {"1\tlb\tbeef", "2\t\tcarrots"}, "", "LUNCH"}});
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [](QWidget* e) {
                auto* list = child<QListWidget>(e, "lst_ingredients");
                auto* add = child<QPushButton>(e, "cmd_add");
                // Choosing row 1 turns Add into Insert, so the next line goes in at row 1 and
                // moves the rest down.
                click_line(e, 1);
                QCOMPARE(add->text(), QStringLiteral("&Insert"));
                QVERIFY(child<QPushButton>(e, "cmd_edit")->isEnabled());
                type_line(e, "1", "", "onion");
                QCOMPARE(lines_of(e)[1], QStringLiteral("1\t\tonion"));
                // After an insert the button is Add again, so the next line is appended at the
                // end.
                QCOMPARE(add->text(), QStringLiteral("&Add"));
                type_line(e, "1", "cup", "stock");
                QCOMPARE(lines_of(e).last(), QStringLiteral("1\tcup\tstock"));
                // The appended line, row 3 of four, becomes current but is not selected.
                QCOMPARE(list->currentRow(), 3);
                QVERIFY(list->selectedItems().isEmpty());

                // Edit line 1, change it, and leave with Done: it goes back in place.
                click_line(e, 0);
                click(e, "cmd_edit");
                QCOMPARE(add->text(), QStringLiteral("&Replace"));
                QCOMPARE(child<QLineEdit>(e, "add_ingred_desc")->text(), QStringLiteral("beef"));
                QVERIFY(!child<QPushButton>(e, "cmd_header")->isEnabled());
                // During an edit the line is taken out of the list, leaving three of four, and
                // headings are disabled.
                QCOMPARE(lines_of(e).size(), 3);
                child<QLineEdit>(e, "add_ingred_desc")->setText(QStringLiteral("stewing beef"));
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_save");
        });
        QVERIFY(k.edit(1).saved);
        CurrentRecipe r = k.stored(1);
        QCOMPARE(r.ingredient_count, 4);
        QCOMPARE(r.ingredients[0], padded("1\tlb\tstewing beef", 65));
        QCOMPARE(r.ingredients[1], padded("1\t\tonion", 65));
        QCOMPARE(r.ingredients[3], padded("1\tcup\tstock", 65));
    }

    // Dragging a line moves it and shifts the lines in between; deleting asks for confirmation and
    // removes one line.
    void dragAndDelete() {
        Kitchen k({{"SIX", "4", numbered(6), "", "LUNCH"}});
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                auto* list = child<QListWidget>(e, "lst_ingredients");
                // Press, move and release over the viewport at row centres, the way a user drags.
                auto drag = [&](int from, int to) {
                    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre_of(list, from));
                    QTest::mouseMove(list->viewport(), centre_of(list, to));
                    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre_of(list, to));
                };
                // Row 4 ("5\t\tline 5") moves to row 1 and the old row 1 moves to row 2; dragging
                // from 1 to 4 puts it back.
                drag(4, 1);
                QCOMPARE(lines_of(e)[1], QStringLiteral("5\t\tline 5"));
                QCOMPARE(lines_of(e)[2], QStringLiteral("2\t\tline 2"));
                drag(1, 4);
                QCOMPARE(lines_of(e)[1], QStringLiteral("2\t\tline 2"));
                QCOMPARE(lines_of(e)[4], QStringLiteral("5\t\tline 5"));
                QCOMPARE(child<QPushButton>(e, "cmd_add")->text(), QStringLiteral("&Add"));

                // Queued before the delete, so its confirmation is answered Yes.
                k.prompter.will_answer("CONFIRM", Answer::Yes);
                click_line(e, 5);
                click(e, "cmd_delete");
                // The confirmation quotes the line between CR LF pairs.
                QCOMPARE(k.prompter.titled("CONFIRM")[0].text,
                         std::string("Delete the ingredient: \r\n\r\n6\t\tline 6\r\n"));
                QCOMPARE(lines_of(e).size(), 5);
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_save");
        });
        QVERIFY(k.edit(1).saved);
        QCOMPARE(k.stored(1).ingredient_count, 5);
    }

    // Find/Replace changes every occurrence in every line and reports the count.
    void findReplaceAcrossAllLines() {
        Kitchen k({{"SPICY", "4", {"1\ttsp\tcumin", "1\t\tbanana"}, "", "LUNCH"}});
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                auto replace = [&](const char* search, const char* with) {
                    when_modal("ingfr", [search, with](QWidget* f) {
                        QCOMPARE(f->windowTitle(), QStringLiteral("Find/Replace"));
                        QVERIFY(!child<QPushButton>(f, "cmd_ok")->isEnabled());
                        QTest::keyClicks(child<QLineEdit>(f, "txt_search"), QString::fromLatin1(search));
                        QTest::keyClicks(child<QLineEdit>(f, "txt_replace"), QString::fromLatin1(with));
                        click(f, "cmd_ok");
                    });
                    e->findChild<QAction*>(QStringLiteral("mnu_find_replace"))->trigger();
                };
                // "tsp" occurs once, in the cumin line, and the match is exact in case.
                replace("tsp", "Tsp.");
                QCOMPARE(k.prompter.titled("INFORMATION").back().text, std::string("1 Replacements Made."));
                // "a" occurs 3 times in "banana" and nowhere in "1\tTsp.\tcumin", so 3
                // replacements give "baanaanaa".
                replace("a", "aa");
                QCOMPARE(k.prompter.titled("INFORMATION").back().text, std::string("3 Replacements Made."));
                QCOMPARE(lines_of(e), (QStringList{QStringLiteral("1\tTsp.\tcumin"), QStringLiteral("1\t\tbaanaanaa")}));
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_save");
        });
        QVERIFY(k.edit(1).saved);
        QCOMPARE(k.stored(1).ingredients[0], padded("1\tTsp.\tcumin", 65));
    }

    // The quick amount and quick measure lists refuse a new entry when full, accept one after a
    // delete, and their changes are saved in kbx.ini even when the recipe is not.
    void quickListsRefuseTheirLastPlace() {
        Kitchen k({}, [](Settings& s) {
            // Fills all 30 amount slots with "1" to "30".
            for (int i = 0; i < 30; ++i) s.quick_amounts[static_cast<std::size_t>(i)] = std::to_string(i + 1);
            // 19 measures padded to 6 bytes, one short of the 20 places.
            for (int i = 0; i < 19; ++i) s.user_measures[static_cast<std::size_t>(i)] = padded("m" + std::to_string(i), 6);
        });
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                QCOMPARE(child<QComboBox>(e, "add_amount")->count(), 30);
                when_modal("q_amount", [](QWidget* q) {
                    QCOMPARE(child<QLabel>(q, "Label2")->text(), QStringLiteral("30 Items"));
                    QTest::keyClicks(child<QLineEdit>(q, "txt_amount"), QStringLiteral("31"));
                    // With all 30 places taken, Add stays disabled even with text typed.
                    QVERIFY(!child<QPushButton>(q, "cmd_add")->isEnabled());
                    auto* list = child<QListWidget>(q, "List1");
                    list->setCurrentRow(0);
                    // setCurrentRow does not emit itemClicked, so the signal is sent by hand to
                    // have the window act as if the row was clicked.
                    emit list->itemClicked(list->item(0));
                    click(q, "cmd_delete");
                    QVERIFY(child<QPushButton>(q, "cmd_add")->isEnabled());
                    click(q, "cmd_add");
                    // After deleting "1" the new amount goes last, in row 29.
                    QCOMPARE(list->item(29)->text(), QStringLiteral("31"));
                    click(q, "cmd_ok");
                });
                e->findChild<QAction*>(QStringLiteral("mnu_quick_amount"))->trigger();
                // The combo box now starts with "2", and the session holds "31" in the last slot.
                QCOMPARE(child<QComboBox>(e, "add_amount")->itemText(0), QStringLiteral("2"));
                QCOMPARE(k.session().settings.quick_amounts[29], std::string("31"));

                when_modal("Cmeasqe", [](QWidget* q) {
                    // Add opens an empty entry and OK stays disabled until a measure is typed.
                    QCOMPARE(child<QLabel>(q, "Label2")->text(), QStringLiteral("19 of 20 Defined"));
                    click(q, "cmd_add");
                    QVERIFY(!child<QPushButton>(q, "cmd_ok")->isEnabled());
                    QTest::keyClicks(child<QLineEdit>(q, "txt_measure"), QStringLiteral("Jar"));
                    click(q, "cmd_done");
                    QCOMPARE(child<QLabel>(q, "Label2")->text(), QStringLiteral("20 of 20 Defined"));
                    // With 20 of 20 defined, Add is disabled.
                    QVERIFY(!child<QPushButton>(q, "cmd_add")->isEnabled());
                    click(q, "cmd_ok");
                });
                e->findChild<QAction*>(QStringLiteral("mnu_quick_measure"))->trigger();
                QVERIFY(child<QComboBox>(e, "add_measure")->findText(QStringLiteral("Jar")) >= 0);
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_abort");
        });
        QVERIFY(!k.add().saved);
        // Loads the settings file into fresh defaults, showing the lists reached the disk although
        // the recipe was aborted.
        Settings saved = make_default_settings(k.dir);
        load_settings_file(saved, k.dir + "kbx.ini");
        QCOMPARE(saved.quick_amounts[29], std::string("31"));
        QCOMPARE(saved.user_measures[0], std::string("Jar   "));
    }

    // With short form on, the 48th line is accepted, a 49th is refused, and the line goes back to
    // the file in long form.
    void shortFormAndTheFortyNinthLine() {
        std::vector<std::string> lines = numbered(47);
        Kitchen k({{"FULL", "4", lines, "", "LUNCH"}}, [](Settings& s) { s.short_form = 1; });
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                type_line(e, "1 1/2", "cup", "milk");
                // In the list the amount is shown in its short form, while the editor and the file
                // use "1 1/2".
                QCOMPARE(lines_of(e).last(), to_qstring("1 \xBD\tcup\tmilk"));
                QCOMPARE(child<QLabel>(e, "lbl_ing_count")->text(), QStringLiteral("48"));
                // At 48 lines Add is disabled; typing a line anyway brings up the SORRY message
                // and adds nothing.
                QVERIFY(!child<QPushButton>(e, "cmd_add")->isEnabled());
                type_line(e, "1", "", "one too many");
                QCOMPARE(k.prompter.titled("SORRY").size(), std::size_t(1));
                QCOMPARE(k.prompter.titled("SORRY")[0].text,
                         std::string("You have entered the maximum number of ingredients.  Each recipe can hold a "
                                     "maximum of 48 ingredients."));
                QCOMPARE(lines_of(e).size(), 48);

                // The second click on row 47, after the fields are emptied, selects the line again
                // before Edit loads it.
                click_line(e, 47);
                child<QLineEdit>(e, "add_ingred_desc")->clear();
                child<QComboBox>(e, "add_amount")->setEditText(QString());
                child<QComboBox>(e, "add_measure")->setEditText(QString());
                click_line(e, 47);
                click(e, "cmd_edit");
                // Edit loads the amount in long form, and Add puts the line back unchanged.
                QCOMPARE(child<QComboBox>(e, "add_amount")->currentText(), QStringLiteral("1 1/2"));
                click(e, "cmd_add");
                QCOMPARE(lines_of(e).last(), to_qstring("1 \xBD\tcup\tmilk"));
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_save");
        });
        QVERIFY(k.edit(1).saved);
        const std::string ingred = k.file("ingred.kbx");
        // The 48th line starts at byte 47 * 65 = 3055 and is the last one.
        QCOMPARE(ingred.substr(47 * 65), padded("1 1/2\tcup\tmilk", 65));
    }

    // An amount that is not valid shows a syntax error, stays in the field for correction and
    // cannot be added.
    void syntaxErrorKeepsTheAmountForCorrection() {
        Kitchen k;
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                auto* amount = child<QComboBox>(e, "add_amount");
                QTest::keyClicks(amount, QStringLiteral("1 2"));
                press(amount, Qt::Key_Return);
                QCOMPARE(k.prompter.titled("Syntax Error").size(), std::size_t(1));
                // The rejected text stays in the combo box as typed.
                QCOMPARE(amount->currentText(), QStringLiteral("1 2"));
                click(e, "cmd_add");
                QCOMPARE(lines_of(e).size(), 0);
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_abort");
        });
        QVERIFY(!k.add().saved);
    }

    // Stored trailing spaces are trimmed for display, the date goes in once at the top, and Escape
    // keeps the text.
    void directionsDateAndTrimmedEnd() {
        Kitchen k({{"TEA", "1", {"1\tcup\twater"}, "Steep.   ", "LUNCH"}});
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("Add_directions", [](QWidget* e) {
                auto* text = child<QPlainTextEdit>(e, "txt_directions");
                QCOMPARE(text->toPlainText(), QStringLiteral("Steep."));
                QAction* date = e->findChild<QAction*>(QStringLiteral("insdate"));
                date->trigger();
                // Triggered twice, yet only one "Recipe Date:" line appears.
                date->trigger();
                const QString dated = text->toPlainText();
                QCOMPARE(dated.count(QStringLiteral("Recipe Date:")), 1);
                QVERIFY(dated.endsWith(QStringLiteral("\nSteep.")));
                // The cursor ends after the date: 13 characters of "Recipe Date: " plus 10 for
                // "MM-dd-yyyy" give 23.
                QCOMPARE(text->textCursor().position(), 23);
                QCOMPARE(dated.left(23), QStringLiteral("Recipe Date: ") +
                                            QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
                press(text, Qt::Key_Escape);
            });
            click(d, "cmd_add_dir");
            click(d, "cmd_save");
        });
        QVERIFY(k.edit(1).saved);
        const std::string dirs = trim_trailing_spaces(k.stored(1).directions);
        QCOMPARE(dirs.substr(0, 13), std::string("Recipe Date: "));
        // After the 23-character date line comes a CR LF and the old text.
        QCOMPARE(dirs.substr(23), std::string("\r\nSteep."));
    }

    // The directions hold at most 6000 characters, with a line break counted as two.
    void directionsStopAtSixThousand() {
        Kitchen k;
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("Add_directions", [&k](QWidget* e) {
                auto* text = child<QPlainTextEdit>(e, "txt_directions");
                // 5998 characters, so the Return below brings the count to exactly 6000.
                text->setPlainText(QString(5998, QLatin1Char('x')));
                text->moveCursor(QTextCursor::End);
                QTest::keyClick(text, Qt::Key_Return);
                QCOMPARE(child<QLabel>(e, "lbl_charcount")->text(), QStringLiteral("6000"));
                QCOMPARE(k.prompter.asked.back().text, std::string("Sorry - Directions page is full."));
                // At 6000 the typed "yz" is refused and the count stays.
                QTest::keyClicks(text, QStringLiteral("yz"));
                QCOMPARE(child<QLabel>(e, "lbl_charcount")->text(), QStringLiteral("6000"));
                click(e, "cmd_dir_done");
            });
            click(d, "cmd_add_dir");
            // On Done, the working copy gets the text with the break stored as CR LF.
            QCOMPARE(k.session().store().current.directions, std::string(5998, 'x') + "\r\n");
            click(d, "cmd_abort");
        });
        QVERIFY(!k.add().saved);
    }

    // Cancelling after changes asks first; No keeps the window open, and the second cancel leaves
    // files and working copy as they were.
    void cancelLeavesFilesAndWorkingCopyAsTheyWere() {
        Kitchen k({{"STEW", "4", {"1\tlb\tbeef"}, "Brown.", "LUNCH"}});
        // All three files are joined so that one comparison covers every byte.
        const std::string before = k.file("ingred.kbx") + k.file("index.kbx") + k.file("direct.kbx");
        k.prompter.will_answer("CONFIRMATION", Answer::No);
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [](QWidget* e) {
                type_line(e, "2", "", "onions");
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_abort"); // No: stay
            QVERIFY(d->isVisible());
            // The second cancel has no scripted answer; the test expects it to close the window
            // without saving.
            click(d, "cmd_abort");
        });
        QVERIFY(!k.edit(1).saved);
        QCOMPARE(k.prompter.titled("CONFIRMATION").size(), std::size_t(2));
        // The working copy still holds the single beef line, not the onions typed during the edit.
        QCOMPARE(k.session().store().current.ingredient_count, 1);
        QCOMPARE(k.file("ingred.kbx") + k.file("index.kbx") + k.file("direct.kbx"), before);
    }

    // A quick ingredient file makes the picker available; an unknown description can be added to
    // the file with its values.
    void quickIngredientListWhenTheFileExists() {
        Kitchen k({}, {}, {"SALT", "BROWN SUGAR", "APPLE"});
        k.prompter.will_answer("Question", Answer::Yes);
        when_modal("new_recipe", [&](QWidget* d) {
            when_modal("add_recipe", [&k](QWidget* e) {
                auto* description = child<QLineEdit>(e, "add_ingred_desc");
                description->setFocus();
                // The quick button is enabled only once the description field has the focus, so
                // the test waits for it.
                QTRY_VERIFY(child<QPushButton>(e, "cmd_quick")->isEnabled());
                when_modal("qe_ing", [](QWidget* q) {
                    QCOMPARE(child<QListWidget>(q, "lst_ing")->count(), 3);
                    QTest::keyClicks(child<QLineEdit>(q, "txt_ing"), QStringLiteral("br"));
                    // Typing "br" moves the current item to the first name starting with those
                    // letters.
                    QCOMPARE(child<QListWidget>(q, "lst_ing")->currentItem()->text(), QStringLiteral("BROWN SUGAR"));
                    click(q, "cmd_ok");
                });
                click(e, "cmd_quick");
                // The picked name comes into the description with only its first letter in
                // capitals.
                QCOMPARE(description->text(), QStringLiteral("Brown sugar"));
                // A name found in the file raises no "Ingredient not Found!" message.
                press(description, Qt::Key_Return);
                QVERIFY(k.prompter.titled("Ingredient not Found!").empty());
                QTest::keyClicks(description, QStringLiteral("zucchini"));
                // Yes to adding it: the add window takes its values.
                when_modal("qupdate", [](QWidget* q) {
                    QCOMPARE(child<QLabel>(q, "label7")->text(), QStringLiteral("zucchini"));
                    auto* cal = child<QLineEdit>(q, "txt_cal");
                    QCOMPARE(cal->text(), QStringLiteral("?"));
                    // The calories field starts as "?" and gets the focus; Return moves on to the
                    // next field, txt_fat.
                    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(cal));
                    QTest::keyClicks(cal, QStringLiteral("5"));
                    press(cal, Qt::Key_Return);
                    // 99999 is typed into the fat field; leaving it cuts the value to 32767.
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99999"));
                    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_fat"));
                    press(QApplication::focusWidget(), Qt::Key_Return); // leaving cuts it to 32767
                    QCOMPARE(child<QLineEdit>(q, "txt_fat")->text(), QStringLiteral("32767"));
                    child<QLineEdit>(q, "txt_sod")->setText(QStringLiteral("2.5"));
                    click(q, "cmd_accept");
                });
                press(description, Qt::Key_Return);
                QCOMPARE(k.prompter.titled("Ingredient not Found!").size(), std::size_t(1));
                const std::string foods = k.file("quicking.ntr");
                // The new entry is appended as a fourth 84-byte record, so it starts at byte 3 *
                // 84 = 252.
                QCOMPARE(foods.size(), std::size_t(4 * 84));
                const QuickIngredientRecord added =
                    QuickIngredientRecord::decode(reinterpret_cast<const std::uint8_t*>(foods.data()) + 3 * 84);
                QCOMPARE(added.name, std::string("ZUCCHINI"));
                QCOMPARE(added.values[0], 5.0F);
                QCOMPARE(added.values[1], 32767.0F);
                QCOMPARE(added.values[3], 2.0F); // halves to even
                // The field never entered, values[2], reads -1, while the other entered values are
                // kept.
                QCOMPARE(added.values[2], -1.0F);
                // The picker offers it at once, in its sorted place.
                QListWidget* picker = nullptr;
                // The picker stays open as a top-level window, so it is found among all top-level
                // widgets.
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* l = top->findChild<QListWidget*>(QStringLiteral("lst_ing"))) picker = l;
                QVERIFY(picker);
                QCOMPARE(picker->count(), 4);
                QCOMPARE(picker->item(3)->text(), QStringLiteral("ZUCCHINI"));
                // Both added lines have an empty amount and measure, and the description keeps its
                // own case.
                QCOMPARE(lines_of(e), (QStringList{QStringLiteral("\t\tBrown sugar"), QStringLiteral("\t\tzucchini")}));
                click(e, "cmd_add_done");
            });
            click(d, "cmd_add_ingred");
            click(d, "cmd_abort");
        });
        QVERIFY(!k.add().saved);
        QCOMPARE(k.prompter.titled("Question")[0].help_topic, 19);
    }

private:
    QTimer* watchdog_ = nullptr;
};

QTEST_MAIN(EntryTest)
#include "entry_test.moc"
