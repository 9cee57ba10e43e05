/*
 * Drives the program's picture and media-clip windows the way a user would and checks what they
 * show, store and report. Most tests build a Running fixture: a program in its own folder with
 * four recipes, two picture records and two clip records. A when_modal_named callback is
 * registered before the call that opens a dialog, so the callback can press keys inside it while
 * it is modal. Results are read back from the main list rows, the scripted prompter's recorded
 * messages, the stored records and, for printing, the text of a PDF. File choosers and the printer
 * chooser are replaced with scripted ones, and the no-backend case reruns this executable in a
 * child process.
 */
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
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include "program_fixture.hpp"
#include "scripted_prompter.hpp"
#include "printing/picture_options.hpp"
#include "printing/picture_page.hpp"
#include "printing/print_paths.hpp"
#include "shell/media_backend.hpp"
#include "shell/option_windows.hpp"
#include "viewing/loading_window.hpp"
#include "search/picture_find_window.hpp"
#include "shell/main_window.hpp"
#include "shell/program.hpp"
#include "shell/qtext.hpp"
#include "store/recipe.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"
#include "exchange/file_chooser.hpp"
#include "viewing/media_player.hpp"
#include "viewing/picture_window.hpp"
#include "viewing/recipe_pictures.hpp"
#include "viewing/recipe_view.hpp"
#include "viewing/pictures.hpp"
#include "scripted_files.hpp"
#include "shown_windows.hpp"
#include "window_harness.hpp"

using namespace sap;
using test::child;
using test::key;
using test::when_modal_named;

namespace {

// Apple (scanned picture and a clip), Bread (picture), Corn (clip), Dates (nothing).
struct Running : test::ProgramInDir {
    // The recipes are written in order, so slot 1 is Apple, 2 Bread, 3 Corn and 4 Dates. The
    // picture and media writes below use those slot numbers, which is why Corn's attached picture
    // is later read back as picture 3.
    Running()
        : ProgramInDir([](Cookbook& book, RecipeStore& store) {
            book.ensure_slot_files();
            for (const char* name : {"Apple", "Bread", "Corn", "Dates"}) {
                // The same current recipe is reused for each write, so it is cleared first or one
                // recipe's fields would carry into the next.
                store.current.clear();
                store.current.name = name;
                store.current.serves = "4";
                store.write_recipe();
            }
            // The scanned flag is set after the record is built, so Apple is the only recipe the
            // scanned find mode returns, while Bread's picture keeps the flags it was built with.
            PictureRecord apple = attached_picture_record("apple.png", Settings{});
            apple.picture_flags = kPictScanned;
            book.write_picture(1, apple);
            book.write_picture(2, attached_picture_record("bread.wmf", Settings{}));
            // One clip record naming pop.wav goes to Apple and to Corn. No pop.wav file is written
            // here, so tests that need the clip to play write it themselves.
            MediaRecord clip;
            clip.media_file = "pop.wav";
            book.write_media(1, clip);
            book.write_media(3, clip);
            book.save_index();
        }) {}
    MainList& list() { return main()->main_list(); }
    QStringList rows() {
        QStringList out;
        // Each row is cut to its first 40 characters and trimmed, which keeps the recipe name and
        // drops whatever the row shows after it.
        for (const ListRow& r : list().rows) out << to_qstring(r.text).left(40).trimmed();
        return out;
    }
};

// A silent 8-bit mono sound of `samples` samples at 8000 a second.
void write_wav(const std::string& path, std::uint32_t samples) {
    // Writes v as n little-endian bytes, lowest first; le(8000, 4) gives 0x40, 0x1F, 0, 0.
    auto le = [](std::uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    // Builds the 44-byte header of a PCM WAV file: the RIFF size is 36 plus the data length, and
    // the fmt chunk gives format 1, one channel, 8000 samples and 8000 bytes a second, one byte a
    // frame and 8 bits a sample. Every sample is 0x80, the middle of the unsigned 8-bit range, so
    // the sound is silent; 800 samples last a tenth of a second and 4000 half a second. The stream
    // is a temporary, so the file is closed before the next statement runs.
    std::ofstream(path, std::ios::binary)
        << "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
               le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

// Makes a 40 by 30 solid red picture. qFatal ends the whole run if it cannot be saved, since a
// helper outside a test slot cannot fail a test with QVERIFY.
void write_png(const std::string& path) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(QString::fromStdString(path))) qFatal("cannot write %s", path.c_str());
}

// Opens a menu of the focused window by its Alt letter and picks an entry by its letter.
void menu_entry(Qt::Key menu, Qt::Key letter) {
    key(menu, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) qFatal("the menu did not open");
    QTest::keyClick(popup, letter);
}

// Runs pdftotext with "-" so the text comes back on standard output. If the tool is missing or
// fails, the result is empty and the callers' contains checks fail.
QString pdf_text(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    // box is how many Tab presses lead from chk_find0 to the mode checked, 0 through 4, and rows
    // are the names listed after the search. Apple appears twice under "all" because it has both a
    // picture and a clip, and "media" lists Apple and Corn, the two recipes with clips.
    void findModesFromTheKeyboard_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("scanned") << 0 << QStringList{"Apple"};
        QTest::newRow("pictures") << 1 << QStringList{"Bread"};
        QTest::newRow("both") << 2 << QStringList{"Apple", "Bread"};
        QTest::newRow("media") << 3 << QStringList{"Apple", "Corn"};
        QTest::newRow("all") << 4 << QStringList{"Apple", "Apple", "Bread", "Corn"};
    }
    // The callback focuses the first mode box, tabs to the wanted one and presses Space, which is
    // enough to run the search and close the dialog. The empty prompter shows that finding
    // something raises no message.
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
        // With Apple's picture gone no recipe is scanned, so the first mode finds nothing, and the
        // main list is left with all four recipes rather than emptied.
        remove_picture(run.session().book(), 1);
        when_modal_named("Picture_attrib", [](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            key(Qt::Key_Space);
        });
        picture_find_window(run.session(), run.prompter, run.list(), run.main());
        QCOMPARE(run.prompter.titled("INFORMATION").back().text, std::string("No matching recipes were found."));
        QCOMPARE(run.rows(), (QStringList{"Apple", "Bread", "Corn", "Dates"}));

        // Escape in the dialog cancels, and picture_find_window then returns false.
        when_modal_named("Picture_attrib", [](QWidget* w) {
            child<QCheckBox>(w, "chk_find0")->setFocus();
            key(Qt::Key_Escape);
        });
        QVERIFY(!picture_find_window(run.session(), run.prompter, run.list(), run.main()));
    }

    // Five Tabs from chk_find0 pass the five find modes and reach the control that lists every
    // picture and clip attribute. The list, caption and print button are read inside the callback
    // because the dialog is gone once picture_find_window returns.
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
        // Each name fills 40 columns, five letters plus 35 spaces. The flag column marks S only on
        // Apple, whose picture is scanned, and the clip rows show their kind, wav, in place of
        // flags.
        const QString pad(35, QLatin1Char(' '));
        QCOMPARE(shown, (QStringList{"Apple" + pad + "  - S - -  apple.png   ",
                                     "Apple" + pad + "  wav      pop.wav" + QString(23, QLatin1Char(' ')),
                                     "Bread" + pad + "  - - - -  bread.wmf   ",
                                     "Corn " + pad + "  wav      pop.wav" + QString(23, QLatin1Char(' '))}));
    }

    // record picks Apple's or Bread's picture, write_png says whether the picture files are
    // written, title is the message expected (empty when the picture loads) and caption is the
    // window title. Bread's caption has no recipe name although "Apple" is passed to the window.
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
            // bread.wmf gets a four-byte header and zeros, and the window still reports that it
            // cannot show it.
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
        // The window is resized and moved before Escape so the geometry written back on closing
        // can be checked.
        window->setFocus();
        window->resize(300, 200);
        window->move(90, 120);
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Escape);
        PictureRecord rec = run.session().book().read_picture(record);
        // A shown picture stores its width at fifteen units a pixel, so 300 × 15 = 4500. When no
        // picture loaded, the stored width stays at 4000.
        if (title.isEmpty()) QCOMPARE(static_cast<int>(rec.window_width), 300 * 15);
        else QCOMPARE(static_cast<int>(rec.window_width), 4000);
        // Only a shown picture goes on to the reopening check.
        if (!title.isEmpty()) return;
        // Opened again, it is where it was closed, frame and all.
        auto* again = new PictureWindow(run.session(), run.prompter, record, "Apple");
        again->show();
        QCOMPARE(again->pos(), QPoint(90, 120));
        again->close();
    }

    void lockedPictureSnapsBack() {
        Running run;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(QString::fromStdString(run.session().book().dir() + "apple.png")));
        // Locking record 1 before opening makes the window add "(Locked)" to its caption and
        // refuse size changes.
        toggle_picture_lock(run.session().book(), 1);
        auto* window = new PictureWindow(run.session(), run.prompter, 1, "Apple");
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("apple.png (Locked) - Apple"));
        // The short wait lets the window reach its opened size before that size is taken as the
        // reference.
        QTest::qWait(20);
        const QSize opened = window->size();
        // The resize is refused with one "This Picture Is Locked!" message, and the window returns
        // to its opened size.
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
        // The last argument false opens the full options, not the size mode that
        // pictureOptionsSizeMode opens with true.
        PictureOptionsWindow window(run.session(), run.prompter, 1, "Apple", false);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Picture Print Options For Apple"));
        auto status = [&](const char* name) { return child<QLabel>(&window, name)->text(); };
        // As the window opens, the status lines describe the stored flags. The scanned thumbnail
        // keeps its position boxes disabled, last-page printing is off, and the width box stays
        // disabled until opt_yes and opt_user_size are chosen below.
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
        // opt_yes turns last-page printing on and opt_user_size lets the width and height be
        // typed, which the enabled width box confirms. Both show up in the saved flags as
        // kPictLastPage and kPictUserSize.
        child<QRadioButton>(&window, "opt_yes")->setFocus();
        key(Qt::Key_Space);
        child<QRadioButton>(&window, "opt_user_size")->setFocus();
        key(Qt::Key_Space);
        QVERIFY(child<QLineEdit>(&window, "txt_width")->isEnabled());
        // Each entry names a box, the text typed and the text the box keeps. 6.7 and .4 stay as
        // typed, 8.5 becomes 8, 0 becomes .1 and 4 becomes 3.5, so the last three boxes limit what
        // they accept.
        for (const Typed& t : {Typed{"txt_thumb(2)", "6.7", "6.7"}, Typed{"txt_thumb(3)", ".4", ".4"},
                               Typed{"txt_width", "8.5", "8"}, Typed{"txt_height", "0", ".1"},
                               Typed{"txt_dph(0)", "4", "3.5"}}) {
            auto* box = child<QLineEdit>(&window, t.box);
            box->setFocus();
            QTest::qWait(1); // entering a box selects its text, so typing replaces it
            test::type(QString::fromLatin1(t.text));
            QCOMPARE(box->text(), QString::fromLatin1(t.shown));
        }
        // OK writes record 1 and accepts the dialog. The flags then hold last page, thumbnail,
        // directions and user size, with scanned cleared by the directions box.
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
        // true opens the window in its size mode: focus starts in the height box, the width box is
        // on, and every checkbox, the last-page choice and the thumbnail boxes are disabled.
        // pictureWindowMenus recognises this mode by the same disabled opt_yes and enabled height
        // box.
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
        // apple.png is not written in this test, so opening it gives one File Not Found, yet the
        // window is still made and named after the picture.
        QCOMPARE(run.prompter.titled("File Not Found").size(), std::size_t{1});

        auto* list = child<QListWidget>(v, "lst_ingred");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F4); // Next: Bread, a picture that is not scanned and no clip
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Bread"));
        QVERIFY(!pict->isChecked());
        QVERIFY(pict->isEnabled());
        QVERIFY(!med->isEnabled());
        // Bread has a picture, so menu entry 19 is usable; for Corn, which has none, it is
        // disabled below.
        QVERIFY(v->menu_entry(19)->isEnabled());

        QTest::keyClick(list, Qt::Key_F4); // Corn: no picture; attach one
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Corn"));
        QVERIFY(!pict->isEnabled());
        QVERIFY(!v->menu_entry(19)->isEnabled());
        QTemporaryDir elsewhere;
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        // The scripted chooser hands back corn.jpg from a temporary folder. Entry 18 attaches it
        // and copies it into the book's folder, then opens the picture options, which the callback
        // dismisses with Escape.
        test::ScriptedFiles chooser;
        chooser.answers.push_back(elsewhere.filePath(QStringLiteral("corn.jpg")));
        QVERIFY(image.save(chooser.answers.front()));
        // The global chooser is saved and put back right after the trigger, so later code uses the
        // original.
        FileChooser* before = attach_file_chooser();
        attach_file_chooser() = &chooser;
        when_modal_named("pictopts", [](QWidget*) { key(Qt::Key_Escape); });
        v->menu_entry(18)->trigger();
        attach_file_chooser() = before;
        QCOMPARE(chooser.titles.back(), QStringLiteral("Attach Picture To Recipe"));
        QVERIFY(pict->isEnabled());
        QVERIFY(QFileInfo::exists(QString::fromStdString(run.session().book().dir() + "corn.jpg")));
        // Entry 19 is checkable and locks the picture, and the stored record 3 reads back as
        // locked.
        v->menu_entry(19)->trigger();
        QVERIFY(v->menu_entry(19)->isChecked());
        QVERIFY(is_locked(run.session().book().read_picture(3)));

        // Removing asks first; Yes takes it away.
        run.prompter.will_answer("QUESTION", Answer::Yes);
        v->menu_entry(18)->trigger();
        QCOMPARE(run.prompter.titled("QUESTION").back().text, std::string(kRemovePictureQuestion));
        QVERIFY(!pict->isEnabled());
        // Removing resets record 3 to the record defaults and disables the picture box.
        QCOMPARE(run.session().book().read_picture(3), PictureRecord::defaults());
        v->close();
    }
    // Uses only a scripted prompter and no program; the paths under /nonexistent make both files
    // missing.
    void mediaPlayerWithoutItsFile() {
        test::Watchdog watchdog;
        test::ScriptedPrompter prompter;
        // A sound clip starts at once; its file is gone, so the player says so and closes.
        MediaPlayerWindow wave(prompter, QStringLiteral("/nonexistent/pop.wav"), QStringLiteral("pop.wav"));
        QCOMPARE(child<QLabel>(&wave, "lbl_kind")->text(), QStringLiteral("Wave File (Audio only)"));
        // An audio clip hides the skip slider; the movie below shows a skip label instead.
        QVERIFY(!child<QWidget>(&wave, "sld_skip")->isVisibleTo(&wave));
        // exec needs no callback here, because the player shows the missing-file message and
        // closes itself.
        wave.exec();
        QCOMPARE(prompter.titled("Media File Not Found").back().text,
                 std::string("Media file not found.  Be sure to copy the pop.wav file into the cookbook folder."
                             "\r\n\r\nThe Media Player will now close."));

        MediaPlayerWindow movie(prompter, QStringLiteral("/nonexistent/pop.avi"), QStringLiteral("pop.avi"));
        QCOMPARE(child<QLabel>(&movie, "lbl_kind")->text(), QStringLiteral("AVI File (Movie and sound)"));
        QCOMPARE(child<QLabel>(&movie, "lbl_skip")->text(), QStringLiteral("Skip 9 seconds"));
        // Escape closes the movie player with Rejected. The message count staying at one shows
        // that the movie raised no second message.
        when_modal_named("play_media", [](QWidget*) { key(Qt::Key_Escape); });
        QCOMPARE(movie.exec(), int(QDialog::Rejected));
        QCOMPARE(prompter.titled("Media File Not Found").size(), std::size_t{1});

        // A clip that is there plays, with or without a sound device.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tick.wav"));
        // 800 samples last a tenth of a second. After 50 ms the play button is disabled while the
        // clip plays, and no missing-file message is added.
        write_wav(path.toStdString(), 800);
        MediaPlayerWindow tick(prompter, path, QStringLiteral("tick.wav"));
        when_modal_named("play_media", [](QWidget* w) {
            QTest::qWait(50);
            QVERIFY(!child<QWidget>(w, "cmd_play")->isEnabled());
            key(Qt::Key_Escape);
        });
        tick.exec();
        QCOMPARE(prompter.titled("Media File Not Found").size(), std::size_t{1});
    }
    void pictureWindowMenus() {
        test::Watchdog watchdog;
        Running run;
        const std::string dir = run.session().book().dir();
        // The picture file is written so the window shows it, which printing needs.
        write_png(dir + "apple.png");
        run.main()->open_recipe_view(0); // Apple: scanned, its picture opens at once
        RecipeView* v = run.main()->recipe_view();
        PictureWindow* w = v->pictures()->picture_window();
        QVERIFY(w);
        // menu_entry sends its Alt key to the focused window, so this runs before every menu use
        // to aim the keys at the picture window rather than the view.
        auto focus_picture = [&] {
            QApplication::setActiveWindow(w);
            w->setFocus();
        };

        // Set Picture Size: the picture options in their size mode.
        focus_picture();
        bool size_mode = false;
        when_modal_named("pictopts", [&](QWidget* d) {
            size_mode = !child<QRadioButton>(d, "opt_yes")->isEnabled() &&
                        child<QLineEdit>(d, "txt_height")->isEnabled();
            key(Qt::Key_Escape);
        });
        // Alt+P opens the picture menu and S picks Set Picture Size. The callback records whether
        // the options came up in size mode before closing them.
        menu_entry(Qt::Key_P, Qt::Key_S);
        QVERIFY(size_mode);

        // Print Picture asks first; Yes prints the name and the picture on a page of its own.
        const QString pdf = QString::fromStdString(dir + "picture.pdf");
        int chosen = 0;
        // The printer chooser is replaced so that printing writes a PDF and counts how often a
        // printer was asked for; it stays in place after this test.
        printer_chooser() = [&](QPrinter& printer, QWidget*) {
            ++chosen;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        // The No is used up by the first Print Picture question, so that print stops before a
        // printer is chosen. The second question is answered otherwise, so the page prints and
        // chosen reaches 1.
        run.prompter.will_answer(kPrintPictureTitle, Answer::No);
        focus_picture();
        menu_entry(Qt::Key_P, Qt::Key_P);
        QCOMPARE(chosen, 0);
        focus_picture();
        menu_entry(Qt::Key_P, Qt::Key_P);
        QCOMPARE(run.prompter.titled(kPrintPictureTitle).back().text, std::string(kPrintPictureQuestion));
        QCOMPARE(chosen, 1);
        QVERIFY(pdf_text(pdf).contains(QStringLiteral("Apple")));

        // Print Recipe: the recipe view's printing, through the print options.
        bool options = false;
        // The print options dialog is cancelled; only its appearing is checked.
        when_modal_named("printopt", [&](QWidget* d) {
            options = true;
            child<QWidget>(d, "cmd_cancel")->setFocus();
            key(Qt::Key_Escape);
        });
        focus_picture();
        menu_entry(Qt::Key_P, Qt::Key_R);
        QVERIFY(options);

        // A right click on the picture pops up the view's options menu.
        w->show();
        auto* image = child<QLabel>(w, "Image1");
        // The click is sent to the window's native handle at the centre of Image1, mapped into
        // window coordinates, so it arrives as a real right-button mouse event.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, image->mapTo(w, image->rect().center()));
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QStringLiteral("menuoptions"));
        // The popup is closed so that the keys that follow reach the windows, not the menu.
        static_cast<QMenu*>(popup)->close();

        // Next steps the view on: Bread's picture cannot be shown, so it cannot be printed.
        focus_picture();
        // Alt+N acts as the view's Next and moves the view on to Bread.
        key(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Bread"));
        auto* pict = child<QCheckBox>(v, "chk_pict");
        auto press_picture = [&] {
            QApplication::setActiveWindow(v);
            pict->setFocus();
            key(Qt::Key_Space);
        };
        // Pressing the box opens Bread's picture window. bread.wmf is not written in this test, so
        // Print Picture is disabled while Set Picture Size stays usable.
        press_picture();
        w = v->pictures()->picture_window();
        QVERIFY(w);
        QVERIFY(!w->entry("mnu_print_picture")->isEnabled());
        QVERIFY(w->entry("mnu_set_size")->isEnabled());
        // Close Picture closes it and clears the box; Done closes the view.
        focus_picture();
        // Alt+C is Close Picture. The short wait lets the close finish before the view's picture
        // window and box are checked.
        key(Qt::Key_C, Qt::AltModifier);
        QTest::qWait(10);
        QVERIFY(!v->pictures()->picture_window());
        QVERIFY(!pict->isChecked());
        press_picture();
        w = v->pictures()->picture_window();
        focus_picture();
        // Alt+D is Done. QTRY_VERIFY waits because the view may be hidden or gone only after
        // events have run.
        key(Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(!run.main()->recipe_view() || !run.main()->recipe_view()->isVisible());
    }

    void optionsCentreAndOpenThePicture() {
        test::Watchdog watchdog;
        Running run;
        test::ScriptedFiles files;
        {
            // The dialog lives in its own block, so it is gone before the settings file is read
            // back.
            OptionsDialog options(run.session(), run.prompter, files, run.main());
            options.show();
            QApplication::setActiveWindow(&options);
            for (const char* name : {"chk_centp", "chk_adp"}) {
                child<QCheckBox>(&options, name)->setFocus();
                key(Qt::Key_Space);
            }
            // Both are written at once, whatever closes the window.
            key(Qt::Key_Escape);
        }
        // Settings start from the defaults for run.dir and are overlaid with kbx.ini, so the two
        // values show that the file holds the boxes' new state.
        Settings stored = make_default_settings(run.dir);
        read_settings(stored, read_whole_file(run.dir + "kbx.ini"));
        QCOMPARE(stored.center_picture, std::int16_t{1});
        QCOMPARE(stored.auto_display_picture, std::int16_t{1});

        // Bread's picture is not a scanned recipe; it opens with the recipe now, centred.
        run.main()->open_recipe_view(1);
        // Bread is index 1. With auto display on, its picture opens as the view opens; with
        // centring on, the frame is placed at the centre of the primary screen's available area.
        RecipeView* v = run.main()->recipe_view();
        QCOMPARE(child<QLabel>(v, "lbl_rn")->text(), QStringLiteral("Bread"));
        PictureWindow* w = v->pictures()->picture_window();
        QVERIFY(w);
        QVERIFY(child<QCheckBox>(v, "chk_pict")->isChecked());
        const QPoint centre = QApplication::primaryScreen()->availableGeometry().center();
        // Within the width of the window's frame.
        QVERIFY((w->frameGeometry().center() - centre).manhattanLength() <= 4);
        v->close();
    }

    void clipsOpenUnderTheLoadingWindow() {
        test::Watchdog watchdog;
        Running run;
        const std::string dir = run.session().book().dir();
        write_wav(dir + "pop.wav", 800);
        // Apple is index 0, and its clip is the pop.wav just written.
        run.main()->open_recipe_view(0);
        RecipeView* v = run.main()->recipe_view();
        QApplication::setActiveWindow(v);
        auto* med = child<QCheckBox>(v, "chk_med");
        // ShownWindows records the names of windows as they are shown, so the loading window can
        // be checked after it has closed.
        test::ShownWindows shown;
        bool loading_closed = false;
        QRect placed;
        // When the player becomes modal, the loading window must already be gone. The player's
        // frame is taken at that moment for the placement checks below.
        when_modal_named("play_media", [&](QWidget* player) {
            loading_closed = !loading_window();
            placed = player->frameGeometry();
            key(Qt::Key_Escape);
        });
        med->setFocus();
        key(Qt::Key_Space);
        QVERIFY(shown.shown("loading"));
        QVERIFY(loading_closed);
        QVERIFY(!med->isChecked());
        // On the bottom of the screen, under the view's left edge.
        QCOMPARE(placed.bottom(), v->screen()->availableGeometry().bottom());
        QCOMPARE(placed.left(), v->x() + 6);

        // A clip from elsewhere is copied in under the loading window.
        QTemporaryDir elsewhere;
        test::ScriptedFiles chooser;
        chooser.answers.push_back(elsewhere.filePath(QStringLiteral("song.wav")));
        write_wav(chooser.answers.front().toStdString(), 800);
        FileChooser* before = attach_file_chooser();
        attach_file_chooser() = &chooser;
        run.prompter.will_answer("QUESTION", Answer::No); // keep going: another clip replaces pop.wav
        shown.names.clear();
        // Entry 20 attaches a clip: the chooser returns song.wav, which is copied into the book
        // folder under the loading window. Apple's clip record 1 then names it.
        v->menu_entry(20)->trigger();
        attach_file_chooser() = before;
        QVERIFY(shown.shown("loading"));
        QVERIFY(!loading_window());
        QVERIFY(QFileInfo::exists(QString::fromStdString(dir + "song.wav")));
        QCOMPARE(media_name(run.session().book().read_media(1)), std::string("song.wav"));
        v->close();
    }

    void mpegClipsPlayToTheirEnd() {
        test::Watchdog watchdog;
        Running run;
        const std::string dir = run.session().book().dir();
        write_wav(dir + "tick.mpg", 4000); // half a second; the backend goes by the content
        // bad.mpg is 4000 bytes of the letter x, content the backend cannot play.
        std::ofstream(dir + "bad.mpg", std::ios::binary) << std::string(4000, 'x');
        MediaRecord clip;
        clip.media_file = "tick.mpg";
        // Corn's clip record 3 is pointed at tick.mpg before Corn's view, index 2, is opened.
        run.session().book().write_media(3, clip);
        run.main()->open_recipe_view(2); // Corn
        RecipeView* v = run.main()->recipe_view();
        QApplication::setActiveWindow(v);
        auto* med = child<QCheckBox>(v, "chk_med");
        // The box is pressed from the keyboard with the view active, the same way each time.
        auto press_play = [&] {
            QApplication::setActiveWindow(v);
            med->setFocus();
            key(Qt::Key_Space);
        };

        // No: nothing plays.
        test::ShownWindows shown;
        // The MPEG question comes first, and answering No shows no window at all.
        run.prompter.will_answer(kMpegQuestionTitle, Answer::No);
        press_play();
        QCOMPARE(run.prompter.titled(kMpegQuestionTitle).back().text, std::string(kMpegQuestion));
        QVERIFY(shown.names.isEmpty());

        // Yes: the loading window is up, the box disabled, until the clip has played to its end.
        bool waiting = false;
        // on_show runs as each window appears, so the loading window's title and label, and the
        // disabled box, are checked while it is up. After press_play returns, the loading window
        // is gone, the box is usable again and no player window was shown.
        shown.on_show = [&](QWidget* w) {
            if (w->objectName() != QLatin1String("loading")) return;
            waiting = w->windowTitle() == QStringLiteral("Loading Media") &&
                      child<QLabel>(w, "Label1")->text() == QStringLiteral("Loading Media File Please Wait.......") &&
                      !med->isEnabled();
        };
        press_play();
        QVERIFY(waiting);
        QVERIFY(!loading_window());
        QVERIFY(med->isEnabled());
        QVERIFY(!med->isChecked());
        QVERIFY(!shown.shown("play_media"));
        QVERIFY(run.prompter.titled("Media File Not Found").empty());

        // A clip that cannot play is reported and the box is usable again.
        clip.media_file = "bad.mpg";
        run.session().book().write_media(3, clip);
        press_play();
        // The bad clip gives one message; the loading window is closed and the box is enabled
        // again.
        QCOMPARE(run.prompter.titled("Media File Not Found").size(), std::size_t{1});
        QVERIFY(!loading_window());
        QVERIFY(med->isEnabled());
        v->close();
    }

    // Without the variable, the test acts as the parent. It reruns this executable with only this
    // function, GStreamer forced as Qt's media backend and the plugin and registry paths pointed
    // into an empty temporary folder. It then requires a normal exit, code 0, and the PASS line
    // QtTest prints for this function. With the variable set, the same function runs the real
    // checks below.
    void noMediaBackendNoCrash() {
        if (!qEnvironmentVariableIsSet("SAPORIA_TEST_NO_GSTREAMER")) {
            // Run this test again in a process whose GStreamer has no plugins,
            // where making a QMediaPlayer at all would crash.
            QTemporaryDir empty;
            QProcess child_run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SAPORIA_TEST_NO_GSTREAMER"), QStringLiteral("1"));
            env.insert(QStringLiteral("QT_MEDIA_BACKEND"), QStringLiteral("gstreamer"));
            env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), empty.path());
            env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), empty.path());
            env.insert(QStringLiteral("GST_REGISTRY_1_0"), empty.filePath(QStringLiteral("registry.bin")));
            child_run.setProcessEnvironment(env);
            child_run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("noMediaBackendNoCrash")});
            // The child gets up to 60 seconds, and its standard output is shown if it fails.
            QVERIFY(child_run.waitForFinished(60000));
            const QString out = QString::fromUtf8(child_run.readAllStandardOutput());
            QVERIFY2(child_run.exitStatus() == QProcess::NormalExit && child_run.exitCode() == 0, qPrintable(out));
            QVERIFY(out.contains(QStringLiteral("PASS   : PicturesTest::noMediaBackendNoCrash()")));
            return;
        }
        // In the child no media backend is ready, which is the case under check.
        QVERIFY(!media_backend_ready());
        // The opening sound is there and set: the program starts without it.
        test::ProgramInDir run(
            {}, [](Settings& s) { s.opening_sound = "tick.wav"; },
            [](const std::string& dir) { write_wav(dir + "tick.wav", 800); });
        // A non-null main window shows that start-up got through with the opening sound set.
        QVERIFY(run.main());
        // The player says it cannot play, and closes.
        MediaPlayerWindow player(run.prompter, QString::fromStdString(run.dir + "tick.wav"), QStringLiteral("tick.wav"));
        // The player reports the clip with one Media File Not Found and closes itself without a
        // backend.
        player.exec();
        QCOMPARE(run.prompter.titled("Media File Not Found").size(), std::size_t{1});
    }
};

// QTEST_MAIN supplies main() with a QApplication and runs each private slot. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
