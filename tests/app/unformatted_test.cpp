/*
 * Drives the Unformatted Import window from the main window's menu. Text is pasted or opened, and
 * its highlighted parts are assigned to name, category, servings, ingredients, source and
 * directions before the recipe written to the book is checked. ScriptedFiles stands in for the
 * file dialogs, so Open File gets a path the test chose and the title and filter asked for are
 * recorded. Importer installs it on the main window in its constructor. As in the other window
 * tests, a handler is registered with when_modal_named before open_window, and the test continues
 * only after the window has closed.
 */
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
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

#include "entry/unformatted_import.hpp"
#include "exchange/file_chooser.hpp"
#include "program_fixture.hpp"
#include "shell/qtext.hpp"
#include "store/text.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::alt;
using sap::test::child;
using sap::test::key;
using sap::test::type;

namespace {

// File dialogs that answer with the path a test names.
struct ScriptedFiles : FileChooser {
    // Path handed back by every open_file call until a test changes it.
    QString next;
    // Recorded on each open_file call so a test can check what the dialog was asked to show.
    QString asked_title, asked_filter;
    QString open_file(QWidget*, const QString& title, const QString& filter, const QString&, const QString&) override {
        asked_title = title;
        asked_filter = filter;
        return next;
    }
    // Saving is not scripted and always answers with an empty path.
    QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

struct Importer : test::ProgramInDir {
    ScriptedFiles files;
    // The chooser is installed before any window can ask for a file.
    Importer() : ProgramInDir({}) { main()->set_file_chooser(&files); }
    // Opens the window through its menu action, the same way a user would.
    void open_window() { main()->findChild<QAction*>(QStringLiteral("mnu_import_unformatted"))->trigger(); }
};

// Sends each key with its modifiers in order. Tests use it for moving the caret and extending a
// selection with Shift.
void keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
    for (const auto& [k, m] : list) key(k, m);
}

// Reads the ingredient lines shown in List1, top to bottom.
QStringList lines_of(QWidget* w) {
    QStringList out;
    auto* list = child<QListWidget>(w, "List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

} // namespace

class UnformattedTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void init() { watchdog_ = std::make_unique<test::Watchdog>(); }
    void cleanup() { watchdog_.reset(); }

    // A recipe pasted into the text box and taken apart with the keyboard:
    // every part highlighted and assigned, a bad amount corrected in the
    // confirmation, the source typed, and the recipe written.
    void pastedRecipeAssignedEndToEnd() {
        Importer k;
        // Name, category, servings, four ingredient lines, a blank line and two lines of
        // directions.
        QApplication::clipboard()->setText(QStringLiteral(
            "Apple Soup\nSoups\nServes: 4\n1 1/2 cups apples, diced\n2 large eggs\n1-2 tsp salt\nSalt and pepper\n\n"
            "Simmer the apples.\nServe hot.\n"));
        test::when_modal_named("Impunform", [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Unformatted Import"));
            auto* text = child<QPlainTextEdit>(w, "Text1");
            QCOMPARE(QApplication::focusWidget(), text);
            // Ctrl+V pastes the recipe. With nothing selected, the assign buttons cmd_1 and cmd_7
            // stay disabled.
            key(Qt::Key_V, Qt::ControlModifier);
            QVERIFY(!child<QPushButton>(w, "cmd_1")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmd_7")->isEnabled());

            // Ctrl+Home followed by Shift+End selects the first line, which enables cmd_1.
            keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, kShift}});
            QVERIFY(child<QPushButton>(w, "cmd_1")->isEnabled());
            // Alt+N assigns the selection as the name, clears the selection and leaves focus in
            // the text, so the next selection can start from the keyboard.
            alt(Qt::Key_N);
            QCOMPARE(child<QLineEdit>(w, "txt_name")->text(), QStringLiteral("Apple Soup"));
            QVERIFY(!text->textCursor().hasSelection());
            QCOMPARE(QApplication::focusWidget(), text);

            keys({{Qt::Key_Down, kNone}, {Qt::Key_Home, kNone}, {Qt::Key_End, kShift}});
            // "Soups" is not a known category, so assigning it asks New Category Found and sets it
            // upper case. cmd_7 is enabled once a category is set.
            alt(Qt::Key_C);
            QCOMPARE(k.prompter.titled("New Category Found").size(), std::size_t(1));
            QCOMPARE(child<QComboBox>(w, "txt_cat")->currentText(), QStringLiteral("SOUPS"));
            QVERIFY(child<QPushButton>(w, "cmd_7")->isEnabled());

            // Shift+Left from the line end selects only the last character, "4".
            keys({{Qt::Key_Down, kNone}, {Qt::Key_End, kNone}, {Qt::Key_Left, kShift}});
            alt(Qt::Key_V);
            QCOMPARE(child<QLineEdit>(w, "txt_serves")->text(), QStringLiteral("4"));

            // Four lines and the line end of the last.
            keys({{Qt::Key_Down, kNone}, {Qt::Key_Home, kNone}, {Qt::Key_Down, kShift}, {Qt::Key_Down, kShift},
                  {Qt::Key_Down, kShift}, {Qt::Key_Down, kShift}});
            // The first confirmation to open is for the third line, whose amount "1-2" fails the
            // check. Label4 counts the description, 4 characters for "salt".
            test::when_modal_named("unfor_ing_ent", [&](QWidget* c) {
                QCOMPARE(c->windowTitle(), QStringLiteral("Confirm Ingredient"));
                QCOMPARE(child<QLineEdit>(c, "Text1")->text(), QStringLiteral("1-2"));
                QCOMPARE(child<QLineEdit>(c, "Text2")->text(), QStringLiteral("tsp"));
                QCOMPARE(child<QLineEdit>(c, "Text3")->text(), QStringLiteral("salt"));
                QCOMPARE(child<QLabel>(c, "Label4")->text(), QStringLiteral("4 Chars"));
                // Leaving a bad amount is refused.
                key(Qt::Key_Tab);
                QCOMPARE(k.prompter.asked.back().title, std::string("Invalid Syntax for Amount"));
                QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(c, "Text1"));
                key(Qt::Key_A, Qt::ControlModifier);
                type(QStringLiteral("1"));
                // Return accepts the corrected amount, "1".
                key(Qt::Key_Return);
            });
            alt(Qt::Key_I);
            // Before the confirmation opened, a prompt was asked whose title names the bad amount.
            QCOMPARE(k.prompter.titled("Invalid Syntax for Amount \"1-2\"").size(), std::size_t(1));
            // The comma in "apples, diced" becomes a space. "Salt and pepper" has no amount, so
            // its amount and measure are empty.
            QCOMPARE(lines_of(w), (QStringList{QStringLiteral("1 1/2\tcups\tapples  diced"),
                                               QStringLiteral("2\tlarge\teggs"), QStringLiteral("1\ttsp\tsalt"),
                                               QStringLiteral("\t\tSalt and pepper")}));
            QCOMPARE(child<QLabel>(w, "lbl_num_ingred")->text(), QStringLiteral("4"));

            keys({{Qt::Key_Down, kNone}, {Qt::Key_Down, kShift}, {Qt::Key_End, kShift}});
            alt(Qt::Key_D);
            QCOMPARE(child<QLabel>(w, "Label3")->text(), QStringLiteral("30"));

            // Typing in the source field and leaving it with Tab adds an upper-case SOURCE line at
            // the top of the list.
            QTest::mouseClick(child<QLineEdit>(w, "cmd_source"), Qt::LeftButton);
            type(QStringLiteral("Grandma"));
            key(Qt::Key_Tab);
            QCOMPARE(lines_of(w).front(), QStringLiteral("\tSOURCE\tGRANDMA"));

            // Alt+W writes the recipe and clears the list and the name, but the pasted text stays
            // so another recipe can be taken from it.
            alt(Qt::Key_W);
            QCOMPARE(k.prompter.asked.back().title, std::string("SUCCESS"));
            QCOMPARE(k.prompter.asked.back().text, std::string("Recipe Written to Cookbook"));
            QVERIFY(lines_of(w).isEmpty());
            QVERIFY(child<QLineEdit>(w, "txt_name")->text().isEmpty());
            QVERIFY(text->toPlainText().startsWith(QStringLiteral("Apple Soup\n")));
            QCOMPARE(QApplication::focusWidget(), text);
            key(Qt::Key_Escape);
        });
        k.open_window();
        // Nothing unfinished was left when Escape was pressed, so Are you Sure? was never asked.
        QVERIFY(k.prompter.titled("Are you Sure?").empty());
        // The name is stored upper case and padded, hence trim_trailing_spaces. Five lines are
        // stored: the source line first, then the four ingredients.
        CurrentRecipe r = k.stored(1);
        QCOMPARE(trim_trailing_spaces(r.name), std::string("APPLE SOUP"));
        QCOMPARE(trim_trailing_spaces(r.category), std::string("SOUPS"));
        QCOMPARE(r.serves, std::string("4"));
        QCOMPARE(r.ingredient_count, 5);
        const std::string lines[] = {"\tSOURCE\tGRANDMA", "1 1/2\tcups\tapples  diced", "2\tlarge\teggs",
                                     "1\ttsp\tsalt", "\t\tSalt and pepper"};
        for (int i = 0; i < 5; ++i) QCOMPARE(trim_trailing_spaces(r.ingredients[static_cast<std::size_t>(i)]), lines[i]);
        QCOMPARE(trim_trailing_spaces(r.directions), std::string("Simmer the apples.\r\nServe hot."));
        QCOMPARE(k.book().total_recipes, 1);
    }

    // Open File loads a text file line by line; a file too large is refused
    // and the window closes; Cancel asks before an unfinished recipe is lost.
    void openFileRefusesLargeFilesAndCancelAsks() {
        Importer k;
        // A file mixing a \n line end with a \r\n line end.
        const std::string small = k.dir + "pie.txt";
        {
            std::FILE* f = std::fopen(small.c_str(), "wb");
            std::fputs("Cherry Pie\nDesserts\r\n", f);
            std::fclose(f);
        }
        k.files.next = QString::fromStdString(small);
        // The first abandon prompt gets No, so the window stays open. Two prompts are expected in
        // all.
        k.prompter.will_answer("Are you Sure?", Answer::No);
        test::when_modal_named("Impunform", [&](QWidget* w) {
            w->findChild<QAction*>(QStringLiteral("mnu_open"))->trigger();
            QCOMPARE(k.files.asked_title, QStringLiteral("Import Unformatted Recipe File"));
            // The filter is passed on in this pipe-separated form.
            QCOMPARE(k.files.asked_filter, QStringLiteral("All Files (*.*)|*.*|Text (*.txt)|*.txt|Data (*.dat)|*.dat"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Unformatted Import - pie.txt"));
            auto* text = child<QPlainTextEdit>(w, "Text1");
            // Both kinds of line end load as \n.
            QCOMPARE(text->toPlainText(), QStringLiteral("Cherry Pie\nDesserts\n"));
            // Makes the import window active again after the chooser call, so the keystrokes that
            // follow reach it.
            QApplication::setActiveWindow(w);
            keys({{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, kShift}});
            // Once a name is assigned the recipe counts as unfinished, so Escape asks "Abandon
            // Recipe?" with an error icon.
            alt(Qt::Key_N);
            key(Qt::Key_Escape);
            QVERIFY(w->isVisible());
            QCOMPARE(k.prompter.asked.back().text, std::string("Recipe is not complete. Abandon Recipe?"));
            QCOMPARE(k.prompter.asked.back().icon, Icon::Error);
            key(Qt::Key_Escape);
        });
        k.open_window();
        QCOMPARE(k.prompter.titled("Are you Sure?").size(), std::size_t(2));

        const std::string big = k.dir + "big.txt";
        {
            std::FILE* f = std::fopen(big.c_str(), "wb");
            const std::string line(1000, 'x');
            // n runs from 0 up to and including kMaxUnformattedFile / 1000, so the file holds
            // kMaxUnformattedFile / 1000 + 1 lines of 1001 bytes each. That total is always
            // greater than kMaxUnformattedFile.
            for (std::size_t n = 0; n <= kMaxUnformattedFile / 1000; ++n) std::fputs((line + "\n").c_str(), f);
            std::fclose(f);
        }
        k.files.next = QString::fromStdString(big);
        bool closed = false;
        test::when_modal_named("Impunform", [&](QWidget* w) {
            w->findChild<QAction*>(QStringLiteral("mnu_open"))->trigger();
            // Visibility is read right after Open, because a refused file closes the window before
            // the handler returns.
            closed = !w->isVisible();
        });
        k.open_window();
        QVERIFY(closed);
        QCOMPARE(k.prompter.asked.back().title, std::string("Cannot Load File"));
        QCOMPARE(k.prompter.asked.back().text,
                 std::string("File is too large to load.  Please edit the file into smaller parts and try again."));
    }

private:
    std::unique_ptr<test::Watchdog> watchdog_;
};

QTEST_MAIN(UnformattedTest)
#include "unformatted_test.moc"
