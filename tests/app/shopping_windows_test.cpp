// The shopping list from the main window's Ctrl+S through the selection
// window into shop2, and shop2's hand entry, editing, files and shopdel.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <fstream>
#include <sstream>

#include "exchange/file_chooser.hpp"
#include "printing/print_paths.hpp"
#include "program_fixture.hpp"
#include "shell/qtext.hpp"
#include "shopping/shopping_file.hpp"
#include "shopping/shopping_window.hpp"
#include "scripted_files.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::child;
using sap::test::when_modal_named;

namespace {

using test::ScriptedFiles;

// Reads the whole file in binary mode so that "\r\n" line ends reach the comparison unchanged. A
// file that cannot be opened gives an empty string.
std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes in binary mode so that the "\r\n" in fixture text lands on disk as written. Any existing
// file at the path is truncated.
void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Seeds the store with two recipes. Their lines are tab-separated as amount, measure and
// description. The lines with an empty amount (the SOURCE line and the ****** TOPPING line) are
// the ones the Ctrl+S test expects to be dropped from the list. Both recipes' "1/2 cup sugar"
// lines are what total to the single "1 CUP" sugar row.
void fill_baking(Cookbook&, RecipeStore& store) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> recipes = {
        {"CAKE", {"\tSOURCE\tAunt May", "1/2\tcup\tflour", "1/2\tcup\tsugar"}},
        {"PIE", {"2\tcups\tflour", "1/2\tcup\tsugar", "\t******\tTOPPING", "1\tpt\tcream"}},
    };
    for (const auto& [name, lines] : recipes) {
        // Cleared for each recipe so that PIE starts from an empty record instead of keeping
        // CAKE's fields.
        store.current.clear();
        store.current.name = name;
        store.current.serves = "4";
        for (std::size_t i = 0; i < lines.size(); ++i) store.current.ingredients[i] = lines[i];
        store.current.ingredient_count = static_cast<int>(lines.size());
        store.replace_mode = 0;
        store.write_recipe();
    }
}

// Builds the expected text of a totalled row: the description padded to 30 columns, then a tab,
// the amount, a tab and the measure. Callers pass measures in upper case, while the recipes hold
// them in lower case.
QString row(const std::string& description, const std::string& amount, const std::string& measure) {
    return to_qstring(pad_to(description, 30) + '\t' + amount + '\t' + measure);
}

// Collects the item texts in list order, so a whole list can be checked with one QCOMPARE.
QStringList texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Several actions can share an object name, such as a menu entry and a toolbar button. This fires
// the first enabled one. If none is enabled, QFAIL fails the test and returns from this helper.
void trigger(QWidget* w, const char* name) {
    for (QAction* a : w->findChildren<QAction*>(QString::fromLatin1(name)))
        if (a->isEnabled()) {
            a->trigger();
            return;
        }
    QFAIL(name);
}

// True only when every action with this name is enabled. With no action of that name at all, it
// also returns true.
bool enabled(QWidget* w, const char* name) {
    for (QAction* a : w->findChildren<QAction*>(QString::fromLatin1(name)))
        if (!a->isEnabled()) return false;
    return true;
}

} // namespace

class ShoppingWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The directory is static so it outlives this slot and stays valid for the whole run. Pointing
    // XDG_CONFIG_HOME at it keeps the settings the program writes out of the real config location.
    // The printer chooser always declines, so no print dialog can block the run.
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        printer_chooser() = [](QPrinter&, QWidget*) { return false; };
    }

    void ctrlSBuildsTotalledListSavesAndCopies() {
        // total_like_measures = 1 turns on totalling, which gives the three-column rows and adds
        // up like measures.
        test::ProgramInDir p(fill_baking, [](Settings& s) { s.total_like_measures = 1; });
        ScriptedFiles files;
        // The real chooser is kept here and put back at the end of the test. The scripted one
        // answers the save dialog with the queued path.
        FileChooser* dialogs = shopping_file_chooser();
        shopping_file_chooser() = &files;
        const std::string saved = p.session().program_dir() + "week.shl";
        files.answers.push_back(QString::fromStdString(saved));
        QVERIFY(p.main()->findChild<QAction*>(QStringLiteral("tb_shop"))->isEnabled());
        bool done = false;
        // Each when_modal_named handler runs once the named modal window opens. The handlers nest:
        // the Ctrl+S below opens the selection window, and this handler's Alt+B opens shop2 inside
        // it.
        when_modal_named("shoplist", [&](QWidget* sel) {
            QCOMPARE(sel->windowTitle(), QStringLiteral("Create Shopping List"));
            child<QCheckBox>(sel, "chk_select_all")->click();
            QVERIFY(!child<QPushButton>(sel, "cmd_hand")->isEnabled());
            QTRY_VERIFY(child<QPushButton>(sel, "cmd_action")->isEnabled()); // the once-a-second count
            when_modal_named("shop2", [&](QWidget* w) {
                auto* list = child<QListWidget>(w, "lst_shoping");
                // Polled, because the rows are filled in after shop2 appears.
                QTRY_COMPARE(list->count(), 3);
                // Source and header lines are left out; like measures add up exactly.
                QCOMPARE(texts(list), QStringList({row("cream", "1", "PT"), row("flour", "3", "CUP"),
                                                   row("sugar", "1", "CUP")}));
                QCOMPARE(child<QLabel>(w, "lbl_count")->text(), QStringLiteral("3"));
                QVERIFY(child<QLabel>(w, "lbl_amount")->isVisible());
                QVERIFY(!enabled(w, "load")); // no saved list yet
                // A row typed by hand: Enter moves on through amount and measure, then adds.
                child<QLineEdit>(w, "txt_ing")->setFocus();
                test::type(QStringLiteral("napkins"));
                test::key(Qt::Key_Return);
                QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "txt_amt"));
                test::type(QStringLiteral("1"));
                test::key(Qt::Key_Return);
                test::type(QStringLiteral("PK"));
                test::key(Qt::Key_Return);
                QCOMPARE(list->count(), 4);
                // The hand-typed row lands at index 2, after cream and flour, so the list is kept
                // in alphabetical order.
                QCOMPARE(list->item(2)->text(), row("napkins", "1", "PK"));
                QCOMPARE(child<QLabel>(w, "lbl_count")->text(), QStringLiteral("4"));

                trigger(w, "save");
                // Exactly one "File Saved" prompt, and saving is what enables Load and Delete.
                QCOMPARE(p.prompter.titled("File Saved").size(), std::size_t(1));
                QVERIFY(enabled(w, "load"));
                QVERIFY(enabled(w, "Delete"));

                trigger(w, "clip");
                const QString clip = QGuiApplication::clipboard()->text();
                // The clipboard copy is a laid-out report with CRLF line ends, not the raw rows.
                QVERIFY(clip.startsWith(QStringLiteral("    Shopping List\r\n\r\n\r\n    Ingredient")));
                QVERIFY(clip.contains(QStringLiteral("    napkins")));
                QCOMPARE(p.prompter.titled(kClipboardDoneTitle).size(), std::size_t(1));
                // Set before Cancel closes shop2, so the check after Ctrl+S proves both nested
                // handlers really ran.
                done = true;
                child<QPushButton>(w, "cmd_cancel")->click();
            });
            // Alt+B in the selection window opens shop2 and runs the inner handler above.
            test::alt(Qt::Key_B);
        });
        // The main window must be active, or the Ctrl+S shortcut goes nowhere.
        QApplication::setActiveWindow(p.main());
        test::key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(done);
        // The saved file holds each row in quotes with CRLF after it. Rows are in list order, so
        // napkins falls between flour and sugar.
        const std::string bytes = read_bytes(saved);
        QCOMPARE(QString::fromStdString(bytes),
                 QString::fromStdString("\"" + pad_to("cream", 30) + "\t1\tPT\"\r\n\"" + pad_to("flour", 30) +
                                        "\t3\tCUP\"\r\n\"" + pad_to("napkins", 30) + "\t1\tPK\"\r\n\"" +
                                        pad_to("sugar", 30) + "\t1\tCUP\"\r\n"));
        shopping_file_chooser() = dialogs;
    }

    void handEntryEditLoadAndDeleteFiles() {
        test::ProgramInDir p(fill_baking);
        ScriptedFiles files;
        const std::string dir = p.session().program_dir();
        // bad.shl is not in the list format. good.shl holds one totalled row and one
        // description-only row.
        write_bytes(dir + "bad.shl", "[not a list]\r\n");
        write_bytes(dir + "good.shl", "\"" + pad_to("flour", 30) + "\t3\tCUP\"\r\n\"eggs\"\r\n");
        // This fixture sets no totalling. HandEnter opens the window empty with the description
        // box focused and the amount box disabled, so one Return adds the row.
        ShoppingListWindow w(p.session(), p.prompter, files, ShoppingStart::HandEnter, {});
        w.show();
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.txt_ing->hasFocus());
        QVERIFY(!w.txt_amt->isEnabled());
        QVERIFY(!enabled(&w, "save"));
        test::type(QStringLiteral("butter"));
        test::key(Qt::Key_Return);
        // With totalling off, a row is the description padded to 50 columns.
        QCOMPARE(texts(w.lst_shoping), QStringList({to_qstring(pad_to("butter", 50))}));
        QVERIFY(enabled(&w, "save"));

        // Down to the list, Enter edits: the row comes back into the box and Add reads Replace.
        test::key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.lst_shoping);
        test::key(Qt::Key_Return);
        QCOMPARE(w.txt_ing->text(), QStringLiteral("butter"));
        QCOMPARE(w.cmd_add->text(), QStringLiteral("&Replace"));
        // Editing takes the row out of the list until Return puts it back.
        QCOMPARE(w.lst_shoping->count(), 0);
        test::type(QStringLiteral(" (unsalted)"));
        test::key(Qt::Key_Return);
        QCOMPARE(texts(w.lst_shoping), QStringList({to_qstring(pad_to("butter (unsalted)", 50))}));
        QCOMPARE(w.lbl_count->text(), QStringLiteral("1"));
        QCOMPARE(w.cmd_add->text(), QStringLiteral("&Add"));

        // A foreign file is refused and changes nothing.
        files.answers.push_back(QString::fromStdString(dir + "bad.shl"));
        trigger(&w, "load");
        // The refusal shows one "Load Shopping List" prompt and leaves the single row in place.
        QCOMPARE(p.prompter.titled("Load Shopping List").size(), std::size_t(1));
        QCOMPARE(w.lst_shoping->count(), 1);
        // A totalled list loaded without totalling: descriptions only, replacing the rows on No.
        p.prompter.will_answer("QUESTION", Answer::No);
        files.answers.push_back(QString::fromStdString(dir + "good.shl"));
        trigger(&w, "load");
        // The flour row keeps its 30-column padding but loses its amount and measure. The eggs row
        // stays unpadded.
        QCOMPARE(texts(w.lst_shoping), QStringList({to_qstring(pad_to("flour", 30)), QStringLiteral("eggs")}));
        QCOMPARE(w.lbl_count->text(), QStringLiteral("2"));

        // Delete with confirmation.
        w.lst_shoping->setFocus();
        w.lst_shoping->setCurrentRow(1);
        // Alt+D deletes the current row, eggs at row 1. The confirmation text quotes the item.
        test::alt(Qt::Key_D);
        QCOMPARE(p.prompter.titled("CONFIRMATION").size(), std::size_t(1));
        QCOMPARE(p.prompter.titled("CONFIRMATION")[0].text, std::string("Delete The Following Shopping List Item:\r\n\r\neggs"));
        QCOMPARE(w.lst_shoping->count(), 1);

        // shopdel removes both files; with none left it closes and Load and Delete go grey.
        when_modal_named("shopdel", [&](QWidget* d) {
            auto* names = child<QListWidget>(d, "lst_files");
            QCOMPARE(texts(names), QStringList({QStringLiteral("bad.shl"), QStringLiteral("good.shl")}));
            // Row 0 is deleted twice: bad.shl first, then good.shl once it moves up. Removing the
            // last file hides the dialog.
            for (int i = 0; i < 2; ++i) {
                names->setCurrentRow(0);
                child<QPushButton>(d, "cmd_delete")->click();
            }
            QVERIFY(!d->isVisible());
        });
        trigger(&w, "Delete");
        // One "Confirmation" prompt per deleted file. Its title differs in case from the
        // row-delete "CONFIRMATION".
        QCOMPARE(p.prompter.titled("Confirmation").size(), std::size_t(2));
        QVERIFY(!QFile::exists(QString::fromStdString(dir + "good.shl")));
        QVERIFY(!enabled(&w, "load"));
        QVERIFY(!enabled(&w, "Delete"));
        // reject closes the window, which was shown directly rather than run modally.
        w.reject();
    }

    void draggingARowShowsWhereItGoes() {
        test::ProgramInDir p(fill_baking, [](Settings& s) { s.total_like_measures = 1; });
        ScriptedFiles files;
        ShoppingListWindow w(p.session(), p.prompter, files, ShoppingStart::HandEnter, {});
        w.show();
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.txt_ing->hasFocus());
        // With totalling on, each row takes three Returns: description, amount and measure, the
        // last two left empty.
        for (const char* row : {"butter", "eggs"}) {
            test::type(QString::fromLatin1(row));
            for (int i = 0; i < 3; ++i) test::key(Qt::Key_Return);
        }
        QCOMPARE(w.lst_shoping->count(), 2);
        QWidget* area = w.lst_shoping->viewport();
        const auto at = [&](int row) { return w.lst_shoping->visualItemRect(w.lst_shoping->item(row)).center(); };
        // Pressing on row 0 starts a possible drag and sets the status hint.
        QTest::mousePress(area, Qt::LeftButton, {}, at(0));
        QCOMPARE(w.lbl_status->text(), QStringLiteral(" Drag Mouse to Move Ingredient"));
        // Drag events reach the list only inside a drag the window system
        // runs; the window watches them as they pass to the list.
        QMimeData data;
        // The filter is called through a QObject reference, where eventFilter is public. The
        // events go straight to the window's handling without a real drag.
        QObject& watcher = w;
        const auto drag_over = [&](int row) {
            // A synthetic move event at the centre of the given row, carrying empty mime data.
            QDragMoveEvent move(at(row), Qt::MoveAction, &data, Qt::LeftButton, {});
            watcher.eventFilter(area, &move);
            return w.lbl_status->text();
        };
        // Over another row, the status names the dragged row's text, padded to 30 columns.
        QCOMPARE(drag_over(1), QStringLiteral("Moving Ingredient ") + to_qstring(pad_to("butter", 30)));
        // Back over the row where the drag began, the status says so instead of naming the row.
        QCOMPARE(drag_over(0), QStringLiteral(" Ingredient Starting Position"));
        QDragLeaveEvent leave;
        watcher.eventFilter(area, &leave);
        // Leaving the list clears the status.
        QCOMPARE(w.lbl_status->text(), QString());
    }
};

QTEST_MAIN(ShoppingWindowsTest)
#include "shopping_windows_test.moc"
