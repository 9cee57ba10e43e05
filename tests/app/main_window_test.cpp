#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/main_window.hpp"
#include "store/recipe.hpp"

using namespace sap;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void listsLiveRecipesSortedWithMarks() {
        QTemporaryDir dir;
        std::string d = as_cookbook_dir(dir.path().toStdString());
        create_new_cookbook(d);
        {
            Cookbook book(d);
            book.load_index();
            RecipeStore store(book);
            for (const char* name : {"zucchini bread", "Apple Pie", "Cr\xE8me br\xFBl\xE9" "e", "gone"}) {
                store.current.clear();
                store.current.name = name;
                store.mark_new = std::string(name) == "Apple Pie";
                store.write_recipe();
            }
            book.record(4).deleted = 1;
            book.save_index();
        }
        MainWindow w;
        QVERIFY(w.open_cookbook(d));
        auto* rsw = w.findChild<QListView*>(QStringLiteral("rsw"));
        QVERIFY(rsw);
        auto* model = rsw->model();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Apple Pie").leftJustified(40) + QStringLiteral(" *"));
        QCOMPARE(model->index(1, 0).data().toString(),
                 QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e").leftJustified(40) + QStringLiteral("  "));
        QCOMPARE(model->index(2, 0).data(Qt::UserRole).toInt(), 1);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lbl_total_recipes"))->text(), QStringLiteral("3"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("matching_recipes"))->text(), QStringLiteral("3"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("marked_recipes"))->text(), QStringLiteral("1"));
        QCOMPARE(rsw->currentIndex().row(), 0);
    }

    void noCookbookIsReported() {
        QTemporaryDir dir;
        MainWindow w;
        QString error;
        QVERIFY(!w.open_cookbook(dir.path().toStdString(), &error));
        QVERIFY(error.contains(QStringLiteral("cat.kbx")));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
