#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QtTest>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>

#include "program_fixture.hpp"
#include "scripted_prompter.hpp"
#include "printing/picture_options.hpp"
#include "search/picture_find_window.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"
#include "exchange/file_chooser.hpp"
#include "viewing/media_player.hpp"
#include "viewing/picture_window.hpp"
#include "viewing/recipe_pictures.hpp"
#include "viewing/recipe_view.hpp"
#include "viewing/pictures.hpp"
#include "scripted_files.hpp"
#include "window_harness.hpp"

using namespace sap;
using test::child;
using test::key;
using test::when_modal_named;

namespace {

// Apple (scanned picture and a clip), Bread (picture), Corn (clip), Dates (nothing).
struct Running : test::ProgramInDir {
    Running()
        : ProgramInDir([](Cookbook& book, RecipeStore& store) {
            book.ensure_slot_files();
            for (const char* name : {"Apple", "Bread", "Corn", "Dates"}) {
                store.current.clear();
                store.current.name = name;
                store.current.serves = "4";
                store.write_recipe();
            }
            PictureRecord apple = attached_picture_record("apple.png", Settings{});
            apple.picture_flags = kPictScanned;
            book.write_picture(1, apple);
            book.write_picture(2, attached_picture_record("bread.wmf", Settings{}));
            MediaRecord clip;
            clip.media_file = "pop.wav";
            book.write_media(1, clip);
            book.write_media(3, clip);
            book.save_index();
        }) {}
    MainList& list() { return main()->main_list(); }
    QStringList rows() {
        QStringList out;
        for (const ListRow& r : list().rows) out << to_qstring(r.text).left(40).trimmed();
        return out;
    }
};

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void findModesFromTheKeyboard_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("scanned") << 0 << QStringList{"Apple"};
        QTest::newRow("pictures") << 1 << QStringList{"Bread"};
        QTest::newRow("both") << 2 << QStringList{"Apple", "Bread"};
        QTest::newRow("media") << 3 << QStringList{"Apple", "Corn"};
        QTest::newRow("all") << 4 << QStringList{"Apple", "Apple", "Bread", "Corn"};
    }
    void findModesFromTheKeyboard() {
        QFETCH(int, box);
        QFETCH(QStringList, rows);
        test::Watchdog watchdog;
        Running run;
        when_modal_named("Picture_attrib", [box](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            for (int i = 0; i < box; ++i) key(Qt::Key_Tab);
            key(Qt::Key_Space);
        });
        QVERIFY(picture_find_window(run.session(), run.prompter, run.list(), run.main()));
        QCOMPARE(run.rows(), rows);
        QVERIFY(run.prompter.asked.empty());
    }

    void nothingFoundAndCancel() {
        test::Watchdog watchdog;
        Running run;
        remove_picture(run.session().book(), 1);
        when_modal_named("Picture_attrib", [](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            key(Qt::Key_Space);
        });
        picture_find_window(run.session(), run.prompter, run.list(), run.main());
        QCOMPARE(run.prompter.titled("INFORMATION").back().text, std::string("No matching recipes were found."));
        QCOMPARE(run.rows(), (QStringList{"Apple", "Bread", "Corn", "Dates"}));

        when_modal_named("Picture_attrib", [](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            key(Qt::Key_Escape);
        });
        QVERIFY(!picture_find_window(run.session(), run.prompter, run.list(), run.main()));
    }

    void attributeList() {
        test::Watchdog watchdog;
        Running run;
        QStringList shown;
        QString caption;
        when_modal_named("Picture_attrib", [&](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            for (int i = 0; i < 5; ++i) key(Qt::Key_Tab);
            key(Qt::Key_Space);
            auto* list = child<QListWidget>(w, "lst_attributes");
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            caption = w->windowTitle();
            QVERIFY(child<QWidget>(w, "cmd_print")->isEnabled());
        });
        picture_find_window(run.session(), run.prompter, run.list(), run.main());
        QCOMPARE(caption, QStringLiteral("Picture Attributes"));
        const QString pad(35, QLatin1Char(' '));
        QCOMPARE(shown, (QStringList{"Apple" + pad + "  - S - -  apple.png   ",
                                     "Apple" + pad + "  wav      pop.wav" + QString(23, QLatin1Char(' ')),
                                     "Bread" + pad + "  - - - -  bread.wmf   ",
                                     "Corn " + pad + "  wav      pop.wav" + QString(23, QLatin1Char(' '))}));
    }

    void pictureWindowShowsReportsAndRemembers_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("write_png");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("shown") << 1 << true << QString() << QStringLiteral("apple.png - Apple");
        QTest::newRow("missing") << 1 << false << QStringLiteral("File Not Found")
                                 << QStringLiteral("apple.png - Apple");
        QTest::newRow("wmf") << 2 << true << QStringLiteral("Cannot Show Picture") << QStringLiteral("bread.wmf");
    }
    void pictureWindowShowsReportsAndRemembers() {
        QFETCH(int, record);
        QFETCH(bool, write_png);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        Running run;
        const std::string dir = run.session().book().dir();
        if (write_png) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(QString::fromStdString(dir + "apple.png")));
            std::ofstream(dir + "bread.wmf", std::ios::binary)
                << std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0');
        }
        auto* window = new PictureWindow(run.session(), run.prompter, record, "Apple");
        window->show();
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->picture_loaded(), title.isEmpty());
        if (!title.isEmpty()) {
            QCOMPARE(run.prompter.asked.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(run.prompter.asked[0].title), title);
        }
        window->setFocus();
        window->resize(300, 200);
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Escape);
        PictureRecord rec = run.session().book().read_picture(record);
        if (title.isEmpty()) QCOMPARE(static_cast<int>(rec.window_width), 300 * 15);
        else QCOMPARE(static_cast<int>(rec.window_width), 4000);
    }

    void lockedPictureSnapsBack() {
        Running run;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(QString::fromStdString(run.session().book().dir() + "apple.png")));
        toggle_picture_lock(run.session().book(), 1);
        auto* window = new PictureWindow(run.session(), run.prompter, 1, "Apple");
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("apple.png (Locked) - Apple"));
        QTest::qWait(20);
        const QSize opened = window->size();
        window->resize(500, 400);
        QCOMPARE(run.prompter.titled("This Picture Is Locked!").size(), std::size_t{1});
        QCOMPARE(window->size(), opened);
        window->close();
    }
    void pictureOptionsTypedAndStored() {
        test::Watchdog watchdog;
        Running run;
        // Thumbnail on, scanned on, header off.
        PictureRecord rec = run.session().book().read_picture(1);
        rec.picture_flags = kPictThumbnail | kPictScanned;
        run.session().book().write_picture(1, rec);
        PictureOptionsWindow window(run.session(), run.prompter, 1, "Apple", false);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Picture Print Options For Apple"));
        auto status = [&](const char* name) { return child<QLabel>(&window, name)->text(); };
        QCOMPARE(status("lbl_status2"), QStringLiteral("Print Thumbnail as Scanned Recipe without Header."));
        QVERIFY(!child<QLineEdit>(&window, "txt_thumb(2)")->isEnabled());
        QCOMPARE(status("lbl_status0"), QStringLiteral("Last Page Picture Printing is OFF"));
        QVERIFY(!child<QLineEdit>(&window, "txt_width")->isEnabled());

        // Directions picture on clears the scanned option and frees the thumbnail boxes.
        QApplication::setActiveWindow(&window);
        child<QCheckBox>(&window, "chk_directions")->setFocus();
        key(Qt::Key_Space);
        QVERIFY(!child<QCheckBox>(&window, "chk_scanned")->isChecked());
        QCOMPARE(status("lbl_status3"), QStringLiteral("Printing Directions Picture"));
        QCOMPARE(status("lbl_status2"), QStringLiteral("Print Thumbnail "));

        struct Typed {
            const char* box;
            const char* text;
            const char* shown;
        };
        child<QRadioButton>(&window, "opt_yes")->setFocus();
        key(Qt::Key_Space);
        child<QRadioButton>(&window, "opt_user_size")->setFocus();
        key(Qt::Key_Space);
        QVERIFY(child<QLineEdit>(&window, "txt_width")->isEnabled());
        for (const Typed& t : {Typed{"txt_thumb(2)", "6.7", "6.7"}, Typed{"txt_thumb(3)", ".4", ".4"},
                               Typed{"txt_width", "8.5", "8"}, Typed{"txt_height", "0", ".1"},
                               Typed{"txt_dph(0)", "4", "3.5"}}) {
            auto* box = child<QLineEdit>(&window, t.box);
            box->setFocus();
            QTest::qWait(1); // entering a box selects its text, so typing replaces it
            test::type(QString::fromLatin1(t.text));
            QCOMPARE(box->text(), QString::fromLatin1(t.shown));
        }
        child<QPushButton>(&window, "cmd_ok")->setFocus();
        key(Qt::Key_Space);
        rec = run.session().book().read_picture(1);
        QCOMPARE(rec.thumb_position, std::int16_t{6704});
        QCOMPARE(rec.print_size, std::int16_t{1 * 100 + 80});
        QCOMPARE(rec.directions_picture_size, std::int16_t{3500 + 20});
        QCOMPARE(rec.picture_flags, std::int16_t{kPictLastPage | kPictThumbnail | kPictDirections | kPictUserSize});
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void pictureOptionsSizeMode() {
        Running run;
        PictureOptionsWindow window(run.session(), run.prompter, 1, "Apple", true);
        window.show();
        QTest::qWait(1);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&window, "txt_height"));
        QVERIFY(child<QLineEdit>(&window, "txt_width")->isEnabled());
        for (const char* name : {"chk_thumbnail", "chk_directions", "chk_scanned", "chk_header"})
            QVERIFY(!child<QCheckBox>(&window, name)->isEnabled());
        QVERIFY(!child<QRadioButton>(&window, "opt_yes")->isEnabled());
        QVERIFY(!child<QLineEdit>(&window, "txt_thumb(0)")->isEnabled());
    }
    void recipeViewFollowsThePictures() {
        test::Watchdog watchdog;
        Running run;
        run.main()->open_recipe_view(0); // Apple: scanned, so its picture opens at once
        RecipeView* v = run.main()->recipe_view();
        QVERIFY(v);
        auto* pict = child<QCheckBox>(v, "chk_pict");
        auto* med = child<QCheckBox>(v, "chk_med");
        QVERIFY(pict->isChecked());
        QVERIFY(med->isEnabled());
        QVERIFY(v->pictures()->picture_window());
        QCOMPARE(v->pictures()->picture_window()->windowTitle(), QStringLiteral("apple.png - Apple"));
        QCOMPARE(run.prompter.titled("File Not Found").size(), std::size_t{1});

        auto* list = child<QListWidget>(v, "lst_ingred");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F4); // Next: Bread, a picture that is not scanned and no clip
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Bread"));
        QVERIFY(!pict->isChecked());
        QVERIFY(pict->isEnabled());
        QVERIFY(!med->isEnabled());
        QVERIFY(v->menu_entry(19)->isEnabled());

        QTest::keyClick(list, Qt::Key_F4); // Corn: no picture; attach one
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Corn"));
        QVERIFY(!pict->isEnabled());
        QVERIFY(!v->menu_entry(19)->isEnabled());
        QTemporaryDir elsewhere;
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        test::ScriptedFiles chooser;
        chooser.answers.push_back(elsewhere.filePath(QStringLiteral("corn.jpg")));
        QVERIFY(image.save(chooser.answers.front()));
        FileChooser* before = attach_file_chooser();
        attach_file_chooser() = &chooser;
        when_modal_named("pictopts", [](QWidget*) { key(Qt::Key_Escape); });
        v->menu_entry(18)->trigger();
        attach_file_chooser() = before;
        QCOMPARE(chooser.titles.back(), QStringLiteral("Attach Picture To Recipe"));
        QVERIFY(pict->isEnabled());
        QVERIFY(QFileInfo::exists(QString::fromStdString(run.session().book().dir() + "corn.jpg")));
        v->menu_entry(19)->trigger();
        QVERIFY(v->menu_entry(19)->isChecked());
        QVERIFY(is_locked(run.session().book().read_picture(3)));

        // Removing asks first; Yes takes it away.
        run.prompter.will_answer("QUESTION", Answer::Yes);
        v->menu_entry(18)->trigger();
        QCOMPARE(run.prompter.titled("QUESTION").back().text, std::string(kRemovePictureQuestion));
        QVERIFY(!pict->isEnabled());
        QCOMPARE(run.session().book().read_picture(3), PictureRecord::defaults());
        v->close();
    }
    void mediaPlayerWithoutItsFile() {
        test::Watchdog watchdog;
        test::ScriptedPrompter prompter;
        // A sound clip starts at once; its file is gone, so the player says so and closes.
        MediaPlayerWindow wave(prompter, QStringLiteral("/nonexistent/pop.wav"), QStringLiteral("pop.wav"));
        QCOMPARE(child<QLabel>(&wave, "lbl_kind")->text(), QStringLiteral("Wave File (Audio only)"));
        QVERIFY(!child<QWidget>(&wave, "sld_skip")->isVisibleTo(&wave));
        wave.exec();
        QCOMPARE(prompter.titled("Media File Not Found").back().text,
                 std::string("Media file not found.  Be sure to copy the pop.wav file into the cookbook folder."
                             "\r\n\r\nThe Media Player will now close."));

        MediaPlayerWindow movie(prompter, QStringLiteral("/nonexistent/pop.avi"), QStringLiteral("pop.avi"));
        QCOMPARE(child<QLabel>(&movie, "lbl_kind")->text(), QStringLiteral("AVI File (Movie and sound)"));
        QCOMPARE(child<QLabel>(&movie, "lbl_skip")->text(), QStringLiteral("Skip 9 seconds"));
        when_modal_named("play_media", [](QWidget*) { key(Qt::Key_Escape); });
        QCOMPARE(movie.exec(), int(QDialog::Rejected));
        QCOMPARE(prompter.titled("Media File Not Found").size(), std::size_t{1});

        // A clip that is there plays, with or without a sound device.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tick.wav"));
        std::string pcm(800, '\x80');
        auto le = [](std::uint32_t v, int n) {
            std::string out;
            for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
            return out;
        };
        std::ofstream(path.toStdString(), std::ios::binary)
            << "RIFF" + le(36 + 800, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
                   le(1, 2) + le(8, 2) + "data" + le(800, 4) + pcm;
        MediaPlayerWindow tick(prompter, path, QStringLiteral("tick.wav"));
        when_modal_named("play_media", [](QWidget* w) {
            QTest::qWait(50);
            QVERIFY(!child<QWidget>(w, "cmd_play")->isEnabled());
            key(Qt::Key_Escape);
        });
        tick.exec();
        QCOMPARE(prompter.titled("Media File Not Found").size(), std::size_t{1});
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
