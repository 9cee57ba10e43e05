/*
 * Drives the search and cookbook upkeep windows, each called as a function that receives the
 * session, prompter, main list and main window and returns a bool. Running writes the recipes as
 * records 1, 2 and so on in the order given, then deletes those marked deleted and saves the
 * index. Each test queues a when_modal handler that fills and closes the dialog, calls the window
 * function, then checks its result, the rows listed, the search label and the cookbook's records.
 * rows() reduces each listed row to its name plus " *" for a marked one, so results read as short
 * string lists.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "scripted_prompter.hpp"
#include "program_fixture.hpp"
#include "window_harness.hpp"
#include "search/search_windows.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "store/deletion.hpp"
#include "store/recipe.hpp"
#include "store/seqfile.hpp"
#include "store/text.hpp"

using namespace sap;
using test::child;
using test::when_modal;
namespace fs = std::filesystem;

namespace {

// deleted and marked default to false, so a recipe given only a name, category and sub-category is
// written live and unmarked.
struct Recipe {
    std::string name;
    std::string category;
    std::string subcategory;
    std::vector<std::string> lines = {};
    bool deleted = false;
    bool marked = false;
};

// The program started in a directory holding these recipes (records 1, 2, ...
// in the order given).
struct Running : test::ProgramInDir {
    // Every recipe is written before any is deleted, so recipe i in the vector stays record i + 1
    // even when earlier ones are deleted. save_index comes last, after the deletions.
    explicit Running(const std::vector<Recipe>& recipes)
        : ProgramInDir([&recipes](Cookbook& book, RecipeStore& store) {
            book.ensure_slot_files();
            for (const Recipe& r : recipes) {
                store.current.clear();
                store.current.name = r.name;
                store.current.category = r.category;
                store.current.subcategory = r.subcategory;
                store.current.serves = "4";
                std::copy(r.lines.begin(), r.lines.end(), store.current.ingredients.begin());
                store.current.ingredient_count = static_cast<int>(r.lines.size());
                // mark_new set before each write decides whether that record is written marked.
                store.mark_new = r.marked ? 1 : 0;
                store.write_recipe();
            }
            for (std::size_t i = 0; i < recipes.size(); ++i)
                if (recipes[i].deleted) delete_record(book, static_cast<int>(i) + 1, false);
            book.save_index();
        }) {}
    MainList& list() { return main()->main_list(); }
    // The listed rows: each name without its padding, and " *" when the row
    // shows a mark.
    QStringList rows() {
        QStringList out;
        // Each row's first 40 characters hold the padded name. The rest is exactly " *" for a
        // marked row, so "Apple" padded to 40 with " *" reads "Apple *".
        for (const ListRow& r : list().rows) {
            const QString text = to_qstring(r.text);
            out << text.left(40).trimmed() + (text.mid(40) == QStringLiteral(" *") ? QStringLiteral(" *") : QString());
        }
        return out;
    }
};

// Selects the row and emits itemClicked, as a user's click would. A missing row stops the whole
// run, since there is no item to click.
void click_row(QListWidget* list, const QString& text) {
    QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    if (!item) qFatal("no row %s", qPrintable(text));
    list->setCurrentItem(item);
    emit list->itemClicked(item);
}

// The box takes the focus first, so the keystrokes reach it as typing would.
void type_into(QLineEdit* box, const char* text) {
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

QString text_of(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

// Reads the category file straight from disk, one padded text value per category, until read_text
// returns nothing.
std::vector<std::string> read_categories(const std::string& dir) {
    SeqReader in(read_whole_file(dir + "cat.kbx"));
    std::vector<std::string> out;
    while (auto v = in.read_text()) out.push_back(trim_spaces(*v));
    return out;
}

// Two categories, DESSERT and BREAKFAST. FRUIT appears as a sub-category under both, and Pancakes
// has none.
const std::vector<Recipe> kMeals = {
    {"Apple Pie", "DESSERT", "FRUIT"},
    {"Brownies", "DESSERT", "CHOCOLATE"},
    {"Omelette", "BREAKFAST", "EGGS"},
    {"Fruit Salad", "BREAKFAST", "FRUIT"},
    {"Pancakes", "BREAKFAST", ""},
};

} // namespace

class SearchWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }

    void categoryChooserTypeAheadOrAndCancel() {
        Running run(kMeals);
        // Queues the handler, then opens the window and returns its result.
        auto open = [&](const std::function<void(QWidget*)>& act) {
            when_modal(act);
            return category_search_window(run.session(), run.prompter, run.list(), run.main());
        };
        // Opens with the first category chosen; "de" goes to DESSERT.
        QVERIFY(open([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("catsubsel"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Categories for Search"));
            auto* cats = child<QListWidget>(d, "lst_active_categories");
            QCOMPARE(cats->currentItem()->text(), QStringLiteral("BREAKFAST"));
            // The sub-category list stays disabled until sub-categories are included.
            QVERIFY(!child<QListWidget>(d, "lst_act_subcat")->isEnabled());
            QCOMPARE(text_of(d, "lbl_status"), QStringLiteral("Select Recipes by Matching Category Only"));
            type_into(child<QLineEdit>(d, "lst_cat"), "de");
            QCOMPARE(cats->currentItem()->text(), QStringLiteral("DESSERT"));
            // Include the sub-category: OK waits for one to be picked.
            child<QCheckBox>(d, "chk_include_subcat")->setChecked(true);
            QVERIFY(!child<QPushButton>(d, "cmd_ok")->isEnabled());
            QCOMPARE(text_of(d, "lbl_status"),
                     QStringLiteral("Select Recipes by Matching Category OR Matching Subcategory"));
            // Choosing the category again does not do without the sub-category.
            click_row(cats, QStringLiteral("DESSERT"));
            QVERIFY(!child<QPushButton>(d, "cmd_ok")->isEnabled());
            click_row(child<QListWidget>(d, "lst_act_subcat"), QStringLiteral("FRUIT"));
            QVERIFY(child<QPushButton>(d, "cmd_ok")->isEnabled());
            child<QPushButton>(d, "cmd_ok")->click();
        }));
        run.main()->show_list();
        // OR of DESSERT and FRUIT gives both desserts plus Fruit Salad. The search label names the
        // category only.
        QCOMPARE(run.rows(), QStringList({"Apple Pie", "Brownies", "Fruit Salad"}));
        QCOMPARE(run.list().lbl_search, std::string("(DESSERT)"));

        QVERIFY(open([](QWidget* d) {
            type_into(child<QLineEdit>(d, "lst_cat"), "DES");
            child<QCheckBox>(d, "chk_include_subcat")->setChecked(true);
            child<QRadioButton>(d, "opt_and")->setChecked(true);
            QCOMPARE(text_of(d, "lbl_status"), QStringLiteral("Select Recipes by Matching Category AND Subcategory"));
            type_into(child<QLineEdit>(d, "lst_subcat"), "fr");
            QCOMPARE(child<QListWidget>(d, "lst_act_subcat")->currentItem()->text(), QStringLiteral("FRUIT"));
            // Enter in the box means OK.
            QTest::keyClick(child<QLineEdit>(d, "lst_cat"), Qt::Key_Return);
        }));
        // AND of DESSERT and FRUIT leaves Apple Pie.
        QCOMPARE(run.rows(), QStringList({"Apple Pie"}));

        // Cancel leaves the list as it was.
        const auto before = run.list().rows;
        QVERIFY(!open([](QWidget* d) {
            type_into(child<QLineEdit>(d, "lst_cat"), "b");
            child<QPushButton>(d, "cmd_cancel")->click();
        }));
        // Cancel returns false and leaves the rows equal to those taken before.
        QCOMPARE(run.list().rows, before);
    }

    void subCategoryChooserCancelledListsAll() {
        Running run(kMeals);
        // The list is cut to one row first, so the check below can see that Cancel brings all five
        // back. The call still returns true and the search label is emptied.
        run.list().rows.resize(1);
        when_modal([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frm_select_category"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Enter SubCategory"));
            QVERIFY(!child<QPushButton>(d, "cmd_ok")->isEnabled());
            child<QPushButton>(d, "cmd_cancel")->click();
        });
        QVERIFY(subcategory_search_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.rows().size(), 5);
        QCOMPARE(run.list().lbl_search, std::string());

        when_modal([](QWidget* d) {
            auto* list = child<QListWidget>(d, "lst_subcategories");
            // CHOCOLATE is the first row, so FRUIT is not current when it is double-clicked.
            QCOMPARE(list->item(0)->text(), QStringLiteral("CHOCOLATE"));
            emit list->itemDoubleClicked(list->findItems(QStringLiteral("FRUIT"), Qt::MatchExactly).value(0));
        });
        // A double click on a row means OK, whatever row was current before.
        QVERIFY(subcategory_search_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.list().lbl_search, std::string("(FRUIT)"));
        QCOMPARE(run.rows(), QStringList({"Apple Pie", "Fruit Salad"}));
    }

    void ingredientSearchWholeWordAndExclusion() {
        Running run({{"Custard", "", "", {"2\t\tegg yolks", "1\tcup\tsugar"}},
                     {"Meringue", "", "", {"4\t\teggs", "1\tcup\tsugar"}},
                     {"Shortbread", "", "", {"2\tcup\tflour", "1/2\tcup\tsugar"}},
                     {"Bread", "", "", {"3\tcup\tflour"}}});
        // Each search checks the dialog's starting state before filling it: the second box
        // disabled until the first has text, Search disabled, And and all recipes chosen.
        auto search = [&](const std::function<void(QWidget*)>& fill) {
            when_modal([fill](QWidget* d) {
                QCOMPARE(d->objectName(), QStringLiteral("ingsrch"));
                QVERIFY(!child<QLineEdit>(d, "txt_ingredient_1")->isEnabled());
                QVERIFY(!child<QPushButton>(d, "cmd_search")->isEnabled());
                QVERIFY(child<QRadioButton>(d, "opt_and")->isChecked());
                QVERIFY(child<QRadioButton>(d, "opt_all_recipes")->isChecked());
                fill(d);
                child<QPushButton>(d, "cmd_search")->click();
            });
            return ingredient_search_window(run.session(), run.prompter, run.list(), run.main());
        };
        // Whole word: "egg" finds egg yolks but not eggs; the box shows the
        // term with its trailing space.
        QString shown;
        QVERIFY(search([&shown](QWidget* d) {
            auto* box = child<QLineEdit>(d, "txt_ingredient_0");
            // The two leading spaces are dropped, and the search shows "egg " with one trailing
            // space in the box and in the label.
            type_into(box, "  egg");
            QVERIFY(child<QLineEdit>(d, "txt_ingredient_1")->isEnabled());
            // Enter goes on to the next box; Up and Down go round the four.
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(d->focusWidget(), child<QLineEdit>(d, "txt_ingredient_1"));
            // Up from box 1 twice goes round to box 3, and Return there moves on to Search.
            QTest::keyClick(d->focusWidget(), Qt::Key_Up);
            QTest::keyClick(d->focusWidget(), Qt::Key_Up);
            QCOMPARE(d->focusWidget(), child<QLineEdit>(d, "txt_ingredient_3"));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QCOMPARE(d->focusWidget(), child<QPushButton>(d, "cmd_search"));
            child<QCheckBox>(d, "chk_whole_word")->setChecked(true);
            // Connected last, so shown catches only the change the search itself makes to the box.
            QObject::connect(box, &QLineEdit::textChanged, [&shown](const QString& t) { shown = t; });
        }));
        QCOMPARE(shown, QStringLiteral("egg "));
        // Whole word finds "egg yolks" in Custard but not "eggs" in Meringue.
        QCOMPARE(run.rows(), QStringList({"Custard"}));
        QCOMPARE(run.list().lbl_search, std::string("(egg )"));

        // Flour excluded, sugar included, And: sugar without flour.
        QVERIFY(search([](QWidget* d) {
            type_into(child<QLineEdit>(d, "txt_ingredient_0"), "flour");
            child<QCheckBox>(d, "chk_exclude_0")->setChecked(true);
            type_into(child<QLineEdit>(d, "txt_ingredient_1"), "SUGAR");
        }));
        // Excluding flour while including SUGAR, which matches "sugar", removes Shortbread and
        // Bread.
        QCOMPARE(run.rows(), QStringList({"Custard", "Meringue"}));

        // Within the listed rows only.
        QVERIFY(search([](QWidget* d) {
            type_into(child<QLineEdit>(d, "txt_ingredient_0"), "eggs");
            child<QRadioButton>(d, "opt_selection_window")->setChecked(true);
        }));
        // Searching only the listed Custard and Meringue, "eggs" leaves Meringue.
        QCOMPARE(run.rows(), QStringList({"Meringue"}));

        // Nothing found: told, and all recipes are listed under the term.
        QVERIFY(search([](QWidget* d) { type_into(child<QLineEdit>(d, "txt_ingredient_0"), "saffron"); }));
        QCOMPARE(run.prompter.titled("No Matching Recipes").back().text,
                 std::string("No recipes found containing the ingredient: saffron."));
        // With no match all four recipes are listed again, and the label keeps the term.
        QCOMPARE(run.rows().size(), 4);
        QCOMPARE(run.list().lbl_search, std::string("(saffron)"));

        // Or over two terms.
        QVERIFY(search([](QWidget* d) {
            type_into(child<QLineEdit>(d, "txt_ingredient_0"), "yolk");
            type_into(child<QLineEdit>(d, "txt_ingredient_1"), "FLOUR");
            child<QRadioButton>(d, "opt_or")->setChecked(true);
        }));
        // Or: "yolk" finds Custard and "FLOUR" finds Bread and Shortbread, listed by name.
        QCOMPARE(run.rows(), QStringList({"Bread", "Custard", "Shortbread"}));
    }

    void ingredientSearchCancelKeepsWhatWasFound() {
        Running run({{"Custard", "", "", {"1\tcup\tsugar"}},
                     {"Meringue", "", "", {"1\tcup\tsugar"}},
                     {"Toffee", "", "", {"1\tcup\tsugar"}}});
        when_modal([](QWidget* d) {
            type_into(child<QLineEdit>(d, "txt_ingredient_0"), "sugar");
            auto* cancel = child<QPushButton>(d, "cmd_cancel");
            // Pressed while the first recipe is being looked at.
            QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
            child<QPushButton>(d, "cmd_search")->click();
        });
        QVERIFY(ingredient_search_window(run.session(), run.prompter, run.list(), run.main()));
        // What was found before the cancel is kept and the call returns true, with no "No Matching
        // Recipes" message.
        QCOMPARE(run.rows(), QStringList({"Custard"}));
        QVERIFY(run.prompter.titled("No Matching Recipes").empty());

        // Cancel before searching changes nothing.
        const auto before = run.list().rows;
        when_modal([](QWidget* d) { child<QPushButton>(d, "cmd_cancel")->click(); });
        // Cancel before searching returns false and keeps the rows.
        QVERIFY(!ingredient_search_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.list().rows, before);
    }

    void wildcardPrefixSubstringAndSelection() {
        Running run({{"Barbecue Ribs", "", ""}, {"Bar Cookies", "", ""}, {"Chocolate Bars", "", ""}, {"Ham", "", ""}});
        // OK starts disabled and Return in the box submits. after, when given, acts on the dialog
        // still left open.
        auto wildcard = [&](const char* typed, bool selection, const std::function<void(QWidget*)>& after = {}) {
            when_modal([=](QWidget* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Enter Wildcard"));
                QVERIFY(!child<QPushButton>(d, "cmd_ok")->isEnabled());
                auto* box = child<QLineEdit>(d, "txt_wildcard");
                type_into(box, typed);
                child<QRadioButton>(d, "opt_selection_window")->setChecked(selection);
                QTest::keyClick(box, Qt::Key_Return);
                if (after) after(d);
            });
            return wildcard_search_window(run.session(), run.prompter, run.list(), run.main());
        };
        QVERIFY(wildcard("bar", false));
        // Without a star the term must begin the name, so Chocolate Bars is left out. The label
        // shows it upper-cased.
        QCOMPARE(run.rows(), QStringList({"Bar Cookies", "Barbecue Ribs"}));
        QCOMPARE(run.list().lbl_search, std::string("(BAR)"));
        QVERIFY(wildcard("*bar", false));
        QCOMPARE(run.rows(), QStringList({"Bar Cookies", "Barbecue Ribs", "Chocolate Bars"}));

        // Over the listed rows: no match keeps the window open and the list.
        const auto before = run.list().rows;
        // Over the listed rows, "H" matches none of them. The INFORMATION message names the term,
        // the dialog stays open for Cancel, and the call returns false.
        QVERIFY(!wildcard("H", true, [](QWidget* d) {
            QVERIFY(d->isVisible());
            child<QPushButton>(d, "cmd_cancel")->click();
        }));
        QCOMPARE(run.prompter.titled("INFORMATION").back().text, std::string("Wildcard \"H\" has no MATCHING recipes!"));
        QCOMPARE(run.list().rows, before);
        QVERIFY(wildcard("*COOK", true));
        QCOMPARE(run.rows(), QStringList({"Bar Cookies"}));
        // Searching within the listed rows left the label at the earlier "(*BAR)".
        QCOMPARE(run.list().lbl_search, std::string("(*BAR)"));

        // B*AR looks for "*AR" and finds nothing: all recipes come back.
        QVERIFY(wildcard("B*AR", false));
        QCOMPARE(run.prompter.titled("INFORMATION").back().text, std::string("Wildcard \"*AR\" has no MATCHING recipes!"));
        QCOMPARE(run.rows().size(), 4);
    }

    void duplicatesAreMarkedInPairs() {
        // Three records named Apple and a marked Bread.
        Running run({{"Apple", "", ""}, {"Apple", "", ""}, {"Apple", "", ""}, {"Bread", "", "", {}, false, true}});
        QVERIFY(find_duplicates_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.prompter.titled("Duplicate Recipes Exist").back().text,
                 std::string("2 Duplicate Recipe(s) Were Found !"));
        // Duplicates are listed as adjacent pairs, records 1 with 2 and 2 with 3. The first of
        // each pair is marked, so records 1 and 2 are marked, record 3 is not, and Bread's earlier
        // mark on record 4 is cleared.
        QCOMPARE(run.rows(), QStringList({"Apple *", "Apple", "Apple *", "Apple"}));
        QCOMPARE(run.list().records(), std::vector<int>({1, 2, 2, 3}));
        QCOMPARE(run.book().record(1).marked, 1);
        QCOMPARE(run.book().record(2).marked, 1);
        QCOMPARE(run.book().record(3).marked, 0);
        QCOMPARE(run.book().record(4).marked, 0);
    }

    void duplicatesWithDeletedRecipesAndRemovalRefused() {
        Running run({{"Apple", "", ""}, {"Apple", "", "", {}, true}, {"Bread", "", ""}});
        const auto before = run.list().rows;
        // Yes to removing deleted recipes, then No to the second question, ends with false, no
        // search run and the rows unchanged.
        run.prompter.will_answer("Deleted Recipes Found !", Answer::Yes);
        run.prompter.will_answer("ARE YOU SURE ?", Answer::No);
        QVERIFY(!find_duplicates_window(run.session(), run.prompter, run.list(), run.main()));
        QVERIFY(run.prompter.titled("Search For Duplicate Recipes").empty());
        QCOMPARE(run.list().rows, before);

        // Agreed to: the compress window removes them, then the search runs.
        run.prompter.will_answer("Deleted Recipes Found !", Answer::Yes);
        when_modal([](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("compress"));
            // Start compacts. Cancel then closes the window.
            child<QPushButton>(d, "cmd_start")->click();
            child<QPushButton>(d, "cmd_cancel")->click();
        });
        QVERIFY(find_duplicates_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.book().deleted_count, 0);
        // With the deleted copy removed only one Apple is live, so no duplicates are found.
        QCOMPARE(run.prompter.titled("INFORMATION").back().text, std::string("No Duplicate Recipe Names Found."));
        QCOMPARE(run.rows(), QStringList({"Apple", "Bread"}));
    }

    void categoryMaintenanceAddDeleteAndGeneric() {
        Running run(kMeals);
        when_modal([&run](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Category Maintenance"));
            auto* box = child<QLineEdit>(d, "txt_category");
            auto* list = child<QListWidget>(d, "lst_categories");
            auto* save = child<QPushButton>(d, "cmd_save");
            // The count label equals the number of rows. Add is disabled while the box is empty.
            QCOMPARE(text_of(d, "lbl_count"), QString::number(list->count()));
            QVERIFY(!child<QPushButton>(d, "cmd_add")->isEnabled());
            type_into(box, "main dish");
            // Typed text is upper-cased, with the space shown as a hyphen.
            QCOMPARE(box->text(), QStringLiteral("MAIN-DISH"));
            QVERIFY(!save->isEnabled());
            // Escape is no way out.
            QTest::keyClick(box, Qt::Key_Escape);
            QVERIFY(d->isVisible());
            // Return adds the category and empties the box, which enables Save.
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(box->text().isEmpty());
            QVERIFY(save->isEnabled());
            QVERIFY(!list->findItems(QStringLiteral("MAIN-DISH"), Qt::MatchExactly).isEmpty());
            type_into(box, "main dish");
            QTest::keyClick(box, Qt::Key_Return);
            // Adding the same name again is refused with a message and also empties the box.
            QCOMPARE(run.prompter.titled("INFORMATION").back().text,
                     std::string("The Category \"MAIN-DISH\" is Already Defined."));
            QVERIFY(box->text().isEmpty());
            // Deleting every row leaves GENERIC.
            while (list->count() > 1 || list->item(0)->text() != QStringLiteral("GENERIC")) {
                click_row(list, list->item(0)->text());
                QVERIFY(child<QPushButton>(d, "cmd_delete")->isEnabled());
                child<QPushButton>(d, "cmd_delete")->click();
            }
            QCOMPARE(list->count(), 1);
            QCOMPARE(text_of(d, "lbl_count"), QStringLiteral("1"));
            // Edit takes the row into the box; Add puts it back.
            click_row(list, QStringLiteral("GENERIC"));
            // Edit moves the row into the box and off the list. Appending " x" and pressing Return
            // adds GENERIC-X.
            child<QPushButton>(d, "cmd_edit")->click();
            QCOMPARE(box->text(), QStringLiteral("GENERIC"));
            QCOMPARE(list->count(), 0);
            QTest::keyClicks(box, " x");
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(list->item(0)->text(), QStringLiteral("GENERIC-X"));
            save->click();
        });
        category_maintenance_window(run.session(), run.prompter, run.main());
        // Save writes the new list both to cat.kbx and to the cookbook in memory.
        QCOMPARE(read_categories(run.dir), std::vector<std::string>({"GENERIC-X"}));
        QCOMPARE(run.book().categories, std::vector<std::string>({"GENERIC-X"}));
    }

    void globalReplacementCountsDeletedRecipes() {
        Running run({{"Cake", "DESSERT", ""},
                     {"Pie", "DESSERT", ""},
                     {"Tart", "DESSERT", ""},
                     {"Flan", "DESSERT", "", {}, true},
                     {"Soup", "MAIN-DISH", ""}});
        // OK stays disabled until From and a different To are chosen; choosing the same entry on
        // both sides leaves it off. The call returns false here.
        auto replace = [&](const char* action, const char* from, const char* to) {
            when_modal([=](QWidget* d) {
                QCOMPARE(d->objectName(), QStringLiteral("globcat"));
                QVERIFY(child<QRadioButton>(d, "opt_both")->isChecked());
                child<QRadioButton>(d, action)->setChecked(true);
                auto* ok = child<QPushButton>(d, "cmd_ok");
                click_row(child<QListWidget>(d, "lst_from"), QString::fromLatin1(from));
                QVERIFY(!ok->isEnabled());
                click_row(child<QListWidget>(d, "lst_to"), QString::fromLatin1(from));
                QVERIFY(!ok->isEnabled());
                click_row(child<QListWidget>(d, "lst_to"), QString::fromLatin1(to));
                QVERIFY(ok->isEnabled());
                ok->click();
            });
            QVERIFY(!global_category_window(run.session(), run.prompter, run.list(), run.main()));
        };
        run.book().categories = {"DESSERT", "MAIN-DISH", "SALADS", "SNACKS", "SOUPS"};
        replace("opt_cat_only", "DESSERT", "SNACKS");
        // Four recipes change, the deleted Flan, record 4, among them. No question is asked when
        // only categories change.
        QCOMPARE(run.prompter.titled("Information").back().text, std::string("4 recipes were changed."));
        QCOMPARE(trim_spaces(run.book().record(4).category), std::string("SNACKS"));
        QVERIFY(run.prompter.titled("Question").empty());

        // Both: the category of two recipes and the sub-category of one,
        // then the offer to drop it from the list.
        run.book().record(1).category = pad_to("SOUPS", 25);
        run.book().record(2).category = pad_to("SOUPS", 25);
        run.book().record(5).subcategory = pad_to("SOUPS", 25);
        run.book().collect_active_categories();
        run.prompter.will_answer("Question", Answer::Yes);
        replace("opt_both", "SOUPS", "SALADS");
        // Three recipes change: records 1 and 2 by category and record 5 by sub-category. The Yes
        // answer to the question removes SOUPS from cat.kbx.
        QCOMPARE(run.prompter.titled("Information").back().text, std::string("3 recipes were changed."));
        QCOMPARE(run.prompter.titled("Question").back().text,
                 std::string("Do you want to delete SOUPS from the category list?"));
        const auto cats = read_categories(run.dir);
        QVERIFY(std::find(cats.begin(), cats.end(), "SOUPS") == cats.end());
        QVERIFY(std::find(cats.begin(), cats.end(), "SALADS") != cats.end());
        QCOMPARE(trim_spaces(run.book().record(5).subcategory), std::string("SALADS"));
    }

    void undeleteBringsBackTheSelectedRows() {
        Running run({{"Apple", "DESSERT", ""},
                     {"Bread", "BAKING", "", {}, true},
                     {"Cake", "DESSERT", "", {}, true},
                     {"Dumplings", "SOUP", "", {}, true}});
        when_modal([](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Undelete Recipes"));
            // The window counts three deleted recipes, and Undelete stays disabled until rows are
            // selected.
            QCOMPARE(text_of(d, "lbl_heading"), QStringLiteral("There are 3 deleted Recipes"));
            auto* list = child<QListWidget>(d, "lst_deleted");
            QCOMPARE(list->count(), 3);
            auto* undel = child<QPushButton>(d, "cmd_undel");
            QVERIFY(!undel->isEnabled());
            // Rows 0 and 2 bring back Bread and Dumplings, leaving Cake, record 3, deleted.
            list->item(0)->setSelected(true);
            list->item(2)->setSelected(true);
            QVERIFY(undel->isEnabled());
            undel->click();
        });
        QVERIFY(undelete_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.rows(), QStringList({"Apple", "Bread", "Dumplings"}));
        // One recipe stays deleted, and the live total is three.
        QCOMPARE(run.book().deleted_count, 1);
        QCOMPARE(run.book().total_recipes, 3);
        QCOMPARE(run.book().record(3).deleted, 1);
        QCOMPARE(trim_spaces(run.book().read_picture(2).picture_file), std::string());
        // The active lists follow.
        QVERIFY(std::find(run.book().active_categories.begin(), run.book().active_categories.end(), "SOUP") !=
                run.book().active_categories.end());

        // Select All, then Cancel: nothing happens.
        when_modal([](QWidget* d) {
            // Select All enables Undelete, but Cancel returns false and the deleted count stays at
            // 1.
            child<QPushButton>(d, "cmd_select_all")->click();
            QVERIFY(child<QPushButton>(d, "cmd_undel")->isEnabled());
            child<QPushButton>(d, "cmd_cancel")->click();
        });
        QVERIFY(!undelete_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.book().deleted_count, 1);
    }

    void undeleteWithNothingDeleted() {
        Running run({{"Apple", "", ""}});
        // With nothing deleted, both undelete and compaction refuse with a NOTHING TO DO! message
        // and return false.
        QVERIFY(!undelete_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.prompter.titled("NOTHING TO DO!").back().text, std::string("There are NO Deleted Recipes !"));
        QVERIFY(!compaction_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.prompter.titled("NOTHING TO DO!").size(), std::size_t(2));
    }

    void compactionReportsRecoveredBytes() {
        // Six recipes: the even ones, records 2, 4 and 6, are deleted and have no ingredient
        // lines.
        std::vector<Recipe> recipes;
        // The even ones are deleted, and have no ingredient lines.
        for (int i = 1; i <= 6; ++i)
            recipes.push_back({"Recipe " + std::to_string(i), "", "",
                               i % 2 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"1\tcup\tflour"},
                               i % 2 == 0});
        Running run(recipes);
        const auto index_before = fs::file_size(run.dir + "index.kbx");
        run.main()->show_list();

        // Cancel first: nothing changes.
        when_modal([](QWidget* d) { child<QPushButton>(d, "cmd_cancel")->click(); });
        // Cancel before Start returns false and leaves three recipes deleted.
        QVERIFY(!compaction_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.book().deleted_count, 3);

        QStringList figures;
        when_modal([&figures](QWidget* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Remove Deleted Recipes"));
            auto* button = child<QPushButton>(d, "cmd_cancel");
            QCOMPARE(button->text(), QStringLiteral("&Cancel"));
            // After Start the Cancel button reads OK, Start is disabled and progress is at 100%.
            child<QPushButton>(d, "cmd_start")->click();
            QCOMPARE(button->text(), QStringLiteral("&OK"));
            QVERIFY(!child<QPushButton>(d, "cmd_start")->isEnabled());
            QCOMPARE(text_of(d, "lbl_percent"), QStringLiteral("100%"));
            QCOMPARE(child<QProgressBar>(d, "pb_progress")->value(), 100);
            for (const char* name : {"lbl_index", "lbl_pointer", "lbl_ingred", "lbl_direct", "lbl_total"})
                figures << text_of(d, name);
            button->click();
        });
        // The ARE YOU SURE question comes once for each of the two runs.
        QVERIFY(compaction_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.prompter.titled("ARE YOU SURE ?").size(), std::size_t(2));
        // 3 records of 98, 444 and 100 bytes (the empty directions); the
        // ingredient file did not shrink and shows nothing.
        QCOMPARE(figures, QStringList({"294", "1,332", "", "300", "1,926"}));
        QCOMPARE(fs::file_size(run.dir + "index.kbx"), index_before - 294);
        QCOMPARE(run.book().deleted_count, 0);
        // The remaining records are numbered 1 to 3, so record 2 now holds Recipe 3.
        QCOMPARE(run.list().records(), std::vector<int>({1, 2, 3}));
        QCOMPARE(run.rows(), QStringList({"Recipe 1", "Recipe 3", "Recipe 5"}));
        QCOMPARE(trim_spaces(run.book().record(2).name), std::string("Recipe 3"));
    }
};

QTEST_MAIN(SearchWindowsTest)
#include "search_windows_test.moc"
