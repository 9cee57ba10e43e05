/*
 * Qt Test suite that drives the cooking-guide window, its rich-text round trip and the
 * custom-guide dialogs inside a running program. Each slot builds a GuideProgram, which starts the
 * program in a temporary folder holding copies of every built-in guide file. The slot then fires
 * actions by object name and checks results through cooking_guide_window(), guide_state(), the
 * questions the scripted prompter recorded and the bytes on disk. Before every slot, init resets
 * the editor-launcher and media-player hooks with empty callbacks, so a hook installed by one slot
 * is not left in place for the next. MultiFiles answers multi-file open requests with a preset
 * list and records how it was asked.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "exchange/file_chooser.hpp"
#include "program_fixture.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"
#include "viewing/custom_guides.hpp"
#include "viewing/guide_window.hpp"
#include "viewing/guides.hpp"
#include "viewing/loading_window.hpp"
#include "viewing/rich_text_qt.hpp"
#include "shown_windows.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::alt;
using sap::test::child;
using sap::test::key;
using sap::test::type;

namespace {

namespace fs = std::filesystem;

// The program in a fresh folder holding the shipped guides.
struct GuideProgram : test::ProgramInDir {
    // The first two constructor arguments are left empty, and the callback seeds the program's
    // folder with each built-in guide copied from the shared data folder. No separator is added
    // between the folder and the file name, which matches how file() joins dir and a name.
    GuideProgram()
        : ProgramInDir({}, {}, [](const std::string& where) {
              for (const BuiltinGuide& g : kBuiltinGuides)
                  fs::copy_file(std::string(SAPORIA_SHARE_DIR) + "/" + g.file, where + g.file);
          }) {}
    // Fires the main window's action with this object name synchronously. The name is converted as
    // Latin-1, so callers pass plain names such as "mnu_guide_3".
    void trigger(const char* name) { main()->action(QString::fromLatin1(name))->trigger(); }
    // Returns the file's raw bytes, so a slot can check that declining a save leaves a guide
    // byte-for-byte unchanged.
    std::string file(const std::string& name) const { return read_whole_file(dir + name); }
};

// File chooser for the import path: single-file open and save requests get an empty string, and
// multi-file requests get the preset answer.
struct MultiFiles : FileChooser {
    // List that open_files returns. It is empty unless the slot fills it before the dialog
    // imports.
    QStringList answer;
    QString title, filter;
    QString open_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    // Keeps the title and filter it was called with, so a slot can check the caption the import
    // dialog used.
    QStringList open_files(QWidget*, const QString& t, const QString& f, const QString&) override {
        title = t;
        filter = f;
        return answer;
    }
    QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// Plain text only, so comparisons ignore formatting and depend on characters alone.
QString shown_text(GuideWindow* w) { return w->text()->toPlainText(); }

// The guide's text gets the keys, as after a click into it.
void focus_text(GuideWindow* w) {
    // The window is activated first, then the text widget takes focus. The key helpers below are
    // expected to reach the guide text rather than the main window.
    QApplication::setActiveWindow(w);
    w->text()->setFocus();
}

// Binary mode keeps "\r\n" and other bytes exactly as given. The stream is a temporary that closes
// at the end of the statement, so the file is complete before the next line reads it.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

class GuidesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every slot.
    void init() {
        set_guide_editor_launcher({});
        set_guide_media_player({});
    }

    // Each shipped guide is parsed, poured into a QTextDocument and read back. The parsed document
    // and the read-back document must agree paragraph by paragraph and run by run on text,
    // alignment, tabs, indents, fonts, character styles and colours.
    void rich_text_survives_the_text_document() {
        for (const BuiltinGuide& g : kBuiltinGuides) {
            auto doc = rtf::read(read_whole_file(std::string(SAPORIA_SHARE_DIR) + "/" + g.file));
            QVERIFY(doc);
            QTextDocument qd;
            // The same 96 goes to both conversions, so the indents and tab stops compared below
            // are converted the same way in and out.
            fill_text_document(qd, *doc, 96);
            const rtf::Document back = from_text_document(qd, 96);
            // The same text, styles, alignment and tabs, whatever the tables' order.
            QCOMPARE(rtf::plain_text(back), rtf::plain_text(*doc));
            // The paragraph counts are compared before the loop indexes both vectors with the same
            // i. Likewise, run counts are compared before runs are indexed with r.
            QCOMPARE(back.paragraphs.size(), doc->paragraphs.size());
            for (std::size_t i = 0; i < doc->paragraphs.size(); ++i) {
                const rtf::Paragraph& a = doc->paragraphs[i];
                const rtf::Paragraph& b = back.paragraphs[i];
                QCOMPARE(b.align, a.align);
                QCOMPARE(b.tab_stops, a.tab_stops);
                QCOMPARE(std::tie(b.left_indent, b.first_indent), std::tie(a.left_indent, a.first_indent));
                QCOMPARE(b.runs.size(), a.runs.size());
                for (std::size_t r = 0; r < a.runs.size(); ++r) {
                    const rtf::CharStyle& x = a.runs[r].style;
                    const rtf::CharStyle& y = b.runs[r].style;
                    // Fonts are compared by looking each run's index up in its own document's
                    // table, so the two tables may number the same font differently.
                    QCOMPARE(back.fonts[y.font], doc->fonts[x.font]);
                    QCOMPARE(std::tie(y.bold, y.italic, y.underline, y.half_points),
                             std::tie(x.bold, x.italic, x.underline, x.half_points));
                    // Index 0 on either side is mapped to a default Colour. A run with no colour
                    // in one document then matches a run with no colour in the other, whatever
                    // each table holds at slot 0.
                    QCOMPARE(y.colour == 0 ? rtf::Colour{} : back.colours[y.colour],
                             x.colour == 0 ? rtf::Colour{} : doc->colours[x.colour]);
                }
            }
        }
    }

    // For every index i, mnu_guide_i must open the guide window with that guide's title, report
    // index i, check the window's guides_i entry and show a guide longer than 1500 characters.
    // Closing the window must destroy it, clear the current guide file and leave a positive saved
    // width.
    void every_guide_opens_from_the_main_menu() {
        GuideProgram p;
        for (std::size_t i = 0; i < kBuiltinGuides.size(); ++i) {
            p.trigger(("mnu_guide_" + std::to_string(i)).c_str());
            GuideWindow* w = cooking_guide_window();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString::fromLatin1(kBuiltinGuides[i].title));
            QCOMPARE(w->guide_index(), static_cast<int>(i));
            QVERIFY(w->entry(("guides_" + std::to_string(i)).c_str())->isChecked());
            QVERIFY(shown_text(w).size() > 1500);
        }
        // Opening every guide raised no question at all.
        QVERIFY(p.prompter.asked.empty());
        cooking_guide_window()->close();
        // Runs the event loop once, including deferred deletions, so the window closed on the line
        // above is actually gone before the null check.
        QTest::qWait(0);
        QVERIFY(!cooking_guide_window());
        QVERIFY(guide_state().guide_file.empty());
        QVERIFY(p.session().settings.guide_width > 0);
    }

    // With quick edit off, printable keys, Delete, Backspace, Return, Tab and Ctrl+V must leave
    // the text unchanged and unmodified. Cursor keys still move the cursor, and closing asks
    // nothing.
    void without_quick_edit_only_moving_keys_act() {
        GuideProgram p;
        p.trigger("mnu_guide_3");
        GuideWindow* w = cooking_guide_window();
        focus_text(w);
        const QString before = shown_text(w);
        type(QStringLiteral("xyz"));
        for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Tab}) key(k);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown_text(w), before);
        QVERIFY(!w->guide_modified());
        // Down then End moves the cursor off 0, and Ctrl+Home brings it back to the document
        // start.
        key(Qt::Key_Down);
        key(Qt::Key_End);
        QVERIFY(w->text()->textCursor().position() > 0);
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w->text()->textCursor().position(), 0);
        w->close();
        QVERIFY(p.prompter.titled("Save Changes?").empty());
    }

    // With quick edit on, even an arrow key counts as a change, and the caption gains the
    // quick-edit tag. Declining the save question leaves the file's bytes as they were. Switching
    // to another guide after typing asks a "Question", saves on Yes and turns quick edit off.
    void an_arrow_key_under_quick_edit_asks_to_save_and_typing_saves() {
        GuideProgram p;
        p.trigger("mnu_guide_2");
        GuideWindow* w = cooking_guide_window();
        focus_text(w);
        w->entry("quickedit")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Cheese Guide (QUICK EDIT IS ON)"));
        key(Qt::Key_Right);
        QVERIFY(w->guide_modified());
        // Snapshot taken before the close so the declined save can be checked against the exact
        // bytes.
        const std::string before = p.file("cheese.rtf");
        p.prompter.will_answer("Save Changes?", Answer::No);
        w->close();
        QCOMPARE(p.prompter.titled("Save Changes?").size(), std::size_t{1});
        QCOMPARE(p.prompter.titled("Save Changes?")[0].text,
                 std::string("You have made changes the to Guide.  Do you want to save the changes?"));
        QCOMPARE(p.file("cheese.rtf"), before);

        p.trigger("mnu_guide_2");
        w = cooking_guide_window();
        focus_text(w);
        w->entry("quickedit")->trigger();
        key(Qt::Key_Home, Qt::ControlModifier);
        type(QStringLiteral("Kept: "));
        // Typed at the very start, so the saved text must begin "Kept: " followed by the guide's
        // original first words.
        p.prompter.will_answer("Question", Answer::Yes);
        w->entry("guides_8")->trigger(); // another guide: asked, saved
        QCOMPARE(p.prompter.titled("Question").size(), std::size_t{1});
        QVERIFY(!w->quick_edit_on());
        QCOMPARE(w->windowTitle(), QStringLiteral("Spice Guide"));
        // Reads the guide back from disk, which proves the Yes answer wrote the file rather than
        // only changing the widget.
        auto saved = load_guide(p.dir, "cheese.rtf");
        QVERIFY(saved);
        QVERIFY(rtf::plain_text(*saved).starts_with("Kept: Cheese Guide"));
        QCOMPARE(saved->paragraphs[0].runs[0].style.half_points, 40); // the title keeps its size
        w->close();
    }

    // Quick edit toggles the caption tag on and off. Re-selecting the guide already shown must
    // neither ask about the unsaved "x" nor reload it. The third toggle leaves quick edit on for
    // the typing that follows.
    void captions_follow_the_guide_and_the_same_guide_does_nothing() {
        GuideProgram p;
        p.trigger("mnu_guide_0");
        GuideWindow* w = cooking_guide_window();
        w->entry("guides_1")->trigger();
        w->entry("quickedit")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Baking Secrets Guide II (QUICK EDIT IS ON)"));
        w->entry("quickedit")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Baking Secrets Guide II"));
        w->entry("quickedit")->trigger();
        focus_text(w);
        type(QStringLiteral("x"));
        w->entry("guides_1")->trigger(); // already shown: no question, nothing read
        QVERIFY(p.prompter.asked.empty());
        QVERIFY(shown_text(w).startsWith(QStringLiteral("x")));
        p.prompter.will_answer("Save Changes?", Answer::No);
        w->close();
    }

    // conv.rtf is deleted and veg.rtf holds text that is not rich text. Opening the removed guide
    // from the main menu still shows an empty window with one "Cooking Guide Error". Switching
    // inside the window to the unreadable guide gives "File Not Found" instead, and keeps the
    // current guide's text and title.
    void missing_guides_are_reported() {
        GuideProgram p;
        fs::remove(p.dir + "conv.rtf");
        write_file(p.dir + "veg.rtf", "not rich text");
        p.trigger("mnu_guide_4");
        GuideWindow* w = cooking_guide_window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(p.prompter.titled("Cooking Guide Error").size(), std::size_t{1});
        QCOMPARE(p.prompter.titled("Cooking Guide Error")[0].text,
                 std::string("The Guide \"conv.rtf\" cannot be found, or it is not in Rich Text Format.  To convert "
                             "the guide to Rich Text Format, load the guide into Wordpad, use the SAVE AS option and "
                             "specify RICH TEXT FORMAT as file type."));
        QVERIFY(shown_text(w).isEmpty());
        w->entry("guides_8")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("Spice Guide"));
        const QString spice = shown_text(w);
        w->entry("guides_11")->trigger();
        QCOMPARE(p.prompter.titled("File Not Found").size(), std::size_t{1});
        QCOMPARE(p.prompter.titled("File Not Found")[0].text, std::string("Cannot Find Requested Guide File."));
        QCOMPARE(shown_text(w), spice);
        QCOMPARE(w->windowTitle(), QStringLiteral("Spice Guide"));
        w->close();
    }

    // The mprint entry asks an INFORMATION question first. The scripted No starts nothing; on the
    // second trigger the editor hook receives the full guide path, and the return is reported.
    void the_outside_editor_gets_the_guide_file() {
        GuideProgram p;
        std::vector<std::string> started;
        // Records each path instead of starting a real editor; returning true signals a successful
        // start.
        set_guide_editor_launcher([&](const std::string& path) {
            started.push_back(path);
            return true;
        });
        p.trigger("mnu_guide_9");
        GuideWindow* w = cooking_guide_window();
        p.prompter.will_answer("INFORMATION", Answer::No);
        w->entry("mprint")->trigger();
        QVERIFY(started.empty());
        w->entry("mprint")->trigger();
        QCOMPARE(started, std::vector<std::string>{p.dir + "subst.rtf"});
        QCOMPARE(p.prompter.titled("Returning From Wordpad.").size(), std::size_t{1});
        // What the editor saved shows when the window is next activated.
        write_file(p.dir + "subst.rtf", "{\\rtf1 Changed outside\\par}");
        // The file is written before and after a wait of more than a second, so its modification
        // time surely moves past the one the window last saw.
        QTest::qWait(1100); // a newer change time
        write_file(p.dir + "subst.rtf", "{\\rtf1 Changed outside\\par}");
        // Activating the main window and then the guide window makes the guide window newly
        // active, which is when it reloads the edited file.
        QApplication::setActiveWindow(p.main());
        QApplication::setActiveWindow(w);
        QTest::qWait(50);
        QCOMPARE(shown_text(w), QStringLiteral("Changed outside"));
        w->close();
    }

    // The veg guide is replaced with one line holding a bracketed link. In "Listen to <intro.wav>
    // here", '<' is at 10 and '>' at 20, so clicks at 14 and 19 fall inside the link and play
    // "intro.wav". Clicks at 1 and 23 fall outside it and play nothing.
    void a_double_click_on_a_link_plays_it_from_the_program_folder() {
        GuideProgram p;
        std::vector<std::string> played;
        // The hook stands in for playback by recording the name and setting skip_guide_reload, so
        // media_from_guide is expected to stay false.
        set_guide_media_player([&](const std::string& name, QWidget*) {
            played.push_back(name);
            guide_state().skip_guide_reload = true;
        });
        write_file(p.dir + "veg.rtf", "{\\rtf1 Listen to <intro.wav> here\\par}");
        p.trigger("mnu_guide_11");
        GuideWindow* w = cooking_guide_window();
        QVERIFY(w->entry("menumedia")->isVisible());
        QTextCursor c(w->text()->document());
        auto dbl_click_at = [&](int pos) {
            c.setPosition(pos);
            // The 3-pixel shift moves the click just right of the cursor position, onto the
            // character that follows it.
            QTest::mouseDClick(w->text()->viewport(), Qt::LeftButton, {}, w->text()->cursorRect(c).center() + QPoint(3, 0));
            QTest::qWait(20);
        };
        dbl_click_at(14); // inside "intro"
        QCOMPARE(played, std::vector<std::string>{"intro.wav"});
        dbl_click_at(19); // on ".wav"
        QCOMPARE(played.size(), std::size_t{2});
        // A double click on a link must not leave the word selected.
        QVERIFY(!w->text()->textCursor().hasSelection());
        QVERIFY(!guide_state().media_from_guide);
        dbl_click_at(1); // "Listen": no link
        dbl_click_at(23); // "here", just after a space
        QCOMPARE(played.size(), std::size_t{2});
        // guide_state() persists across slots, so the flag is reset here.
        guide_state().skip_guide_reload = false;
        w->close();
    }

    // Uses the program's real media player. When the player dialog is up, the loading window has
    // already closed, the player sits centred along the bottom of the screen, and both reload
    // flags are set. A guide change on disk during playback is not reloaded afterwards.
    void a_link_opens_the_media_player_and_the_guide_stays() {
        test::Watchdog watchdog;
        GuideProgram p; // the program plays guide links in its media player
        // In this text the second link starts at 25, so position 30 falls inside "../intro.wav".
        write_file(p.dir + "veg.rtf", "{\\rtf1 Listen to <intro.wav> or <../intro.wav> here\\par}");
        write_file(p.dir + "intro.wav", "RIFF");
        p.trigger("mnu_guide_11");
        GuideWindow* w = cooking_guide_window();
        QVERIFY(w->entry("menumedia")->isVisible());
        QTextCursor c(w->text()->document());
        test::ShownWindows shown;
        auto dbl_click_at = [&](int pos) {
            c.setPosition(pos);
            QTest::mouseDClick(w->text()->viewport(), Qt::LeftButton, {},
                               w->text()->cursorRect(c).center() + QPoint(3, 0));
            QTest::qWait(20);
        };
        QString label;
        bool loading_closed = false, centred = false, reload_skipped = false;
        test::when_modal_named("play_media", [&](QWidget* player) {
            label = child<QLabel>(player, "Label3")->text();
            loading_closed = !loading_window();
            const QRect area = player->screen()->availableGeometry();
            const QRect frame = player->frameGeometry();
            // One pixel of slack allows for rounding when the frame and the screen area have
            // widths of different parity.
            centred = std::abs(frame.center().x() - area.center().x()) <= 1 && frame.bottom() == area.bottom();
            reload_skipped = guide_state().skip_guide_reload && guide_state().media_from_guide;
            // Changed on disk while the player is up.
            write_file(p.dir + "veg.rtf", "{\\rtf1 Changed\\par}");
            key(Qt::Key_Escape);
        });
        dbl_click_at(14); // inside "intro"
        QCOMPARE(label, QStringLiteral("intro.wav"));
        QVERIFY(shown.shown("loading"));
        QVERIFY(loading_closed);
        QVERIFY(centred);
        QVERIFY(reload_skipped);
        QApplication::setActiveWindow(p.main());
        QApplication::setActiveWindow(w);
        QTest::qWait(20);
        QVERIFY(shown_text(w).startsWith(QStringLiteral("Listen to")));

        // A link that reaches out of the program folder plays nothing.
        shown.names.clear();
        // A link that climbs out of the folder opens neither the player nor an error message.
        dbl_click_at(30); // inside "../intro"
        QVERIFY(!shown.shown("play_media"));
        QVERIFY(!loading_window());
        QVERIFY(p.prompter.titled("Media File Not Found").empty());
        // No link at all: the loading window comes and goes.
        shown.names.clear();
        // Position 2 is inside "Listen"; the loading window still appears and then closes.
        dbl_click_at(2);
        QVERIFY(shown.shown("loading"));
        QVERIFY(!loading_window());
        guide_state().skip_guide_reload = false;
        w->close();
    }

    // In the manage dialog, New stays disabled until text is typed. "  Grandma Pies " is listed
    // trimmed as "Grandma Pies" and stored the same way in guides.kbx, with CRLF. Its file is
    // Grandma_Pies.rtf, where the space becomes an underscore. The view dialog then opens the
    // guide by its list entry, under the lowercased file name as caption.
    void new_guides_are_listed_and_open_by_their_name() {
        GuideProgram p;
        MultiFiles files;
        test::when_modal_named("frm_manage_cg", [&](QWidget* d) {
            QVERIFY(!child<QPushButton>(d, "cmd_new")->isEnabled());
            type(QStringLiteral("  Grandma Pies "));
            QVERIFY(child<QPushButton>(d, "cmd_new")->isEnabled());
            p.prompter.will_answer("Information", Answer::No);
            key(Qt::Key_Return);
            // Enter creates the guide without closing the dialog and clears the name box for the
            // next entry.
            QVERIFY(d->isVisible()); // Enter made the guide and left the dialog open
            QCOMPARE(child<QListWidget>(d, "List1")->count(), 1);
            QCOMPARE(child<QListWidget>(d, "List1")->item(0)->text(), QStringLiteral("Grandma Pies"));
            QVERIFY(child<QLineEdit>(d, "Text1")->text().isEmpty());
            key(Qt::Key_Escape);
        });
        p.trigger("mnu_manage_custom_guides");
        QCOMPARE(p.prompter.titled("Create File?")[0].text,
                 std::string("Do you want to create the \"Grandma_Pies.rtf\" file?"));
        QCOMPARE(p.prompter.titled("Information")[0].text,
                 std::string("The file:\r\n\r\nGrandma_Pies.rtf\r\n\r\nHas been created.\r\n\r\nWould you like to "
                             "launch Wordpad to edit the cooking guide now?"));
        QCOMPARE(p.file("Grandma_Pies.rtf"), std::string("{\\rtf1}\r\n"));
        QCOMPARE(p.file("guides.kbx"), std::string("\"Grandma Pies\"\r\n"));

        write_file(p.dir + "Grandma_Pies.rtf", "{\\rtf1 Flaky crust\\par}");
        p.trigger("mnu_view_custom_guides");
        auto* sel = p.main()->findChild<CustomGuidesDialog*>();
        QVERIFY(sel && sel->isVisible());
        QApplication::setActiveWindow(sel);
        QVERIFY(!child<QPushButton>(sel, "cmd_select")->isEnabled());
        child<QListWidget>(sel, "List1")->setFocus();
        // Space selects the focused (and only) entry, which enables Select; Return then opens it.
        key(Qt::Key_Space); // picks the one entry
        QVERIFY(child<QPushButton>(sel, "cmd_select")->isEnabled());
        key(Qt::Key_Return);
        QTest::qWait(0);
        GuideWindow* w = cooking_guide_window();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("grandma_pies.rtf"));
        QCOMPARE(shown_text(w), QStringLiteral("Flaky crust"));
        // A custom guide sets custom mode, and choosing a built-in guide from the window clears
        // it.
        QVERIFY(guide_state().custom_guide_mode);
        w->entry("guides_0")->trigger(); // back to the built-in guides
        QVERIFY(!guide_state().custom_guide_mode);
        QCOMPARE(w->windowTitle(), QStringLiteral("Baking Secrets Guide"));
        w->close();
    }

    // The list is not in file order, since "apple tips" comes first. Deleting "Grandma Pies"
    // removes it from the list and the index but keeps its file. Re-creating it hits "File
    // Exists", and answering No only clears the box. Importing copies both chosen files but lists
    // only the .rtf, with underscores shown as spaces.
    void deleting_keeps_the_file_and_importing_lists_only_guides() {
        GuideProgram p;
        write_file(p.dir + "Grandma_Pies.rtf", "{\\rtf1}\r\n");
        write_file(p.dir + "guides.kbx", "\"Grandma Pies\"\r\n\"apple tips\"\r\n");
        QTemporaryDir away;
        const std::string from = away.path().toStdString() + "/";
        write_file(from + "Holiday_Tips.rtf", "{\\rtf1 Holidays\\par}");
        write_file(from + "clip.wav", "RIFF");
        MultiFiles files;
        files.answer = {QString::fromStdString(from + "Holiday_Tips.rtf"), QString::fromStdString(from + "clip.wav")};
        test::when_modal_named("frm_manage_cg", [&](QWidget* d) {
            auto* list = child<QListWidget>(d, "List1");
            QCOMPARE(list->item(0)->text(), QStringLiteral("apple tips"));
            QVERIFY(!child<QPushButton>(d, "cmd_delete")->isEnabled());
            list->setFocus();
            // Two Down presses move the selection onto the second entry, "Grandma Pies".
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            QVERIFY(child<QPushButton>(d, "cmd_delete")->isEnabled());
            alt(Qt::Key_D);
            QCOMPARE(list->count(), 1);
            QVERIFY(!child<QPushButton>(d, "cmd_delete")->isEnabled());
            child<QLineEdit>(d, "Text1")->setFocus();
            type(QStringLiteral("Grandma Pies"));
            p.prompter.will_answer("File Exists", Answer::No);
            alt(Qt::Key_N);
            QVERIFY(child<QLineEdit>(d, "Text1")->text().isEmpty());
            alt(Qt::Key_I);
            QStringList shown;
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            QCOMPARE(shown, (QStringList{QStringLiteral("apple tips"), QStringLiteral("Holiday Tips")}));
            alt(Qt::Key_C);
        });
        // Called directly with MultiFiles so the import sees the preset files.
        manage_custom_guides(p.session(), p.prompter, files, p.main());
        QCOMPARE(p.prompter.titled("Confirmation")[0].text,
                 std::string("Are you sure you want to delete the following cooking guide?\r\n\r\nGrandma Pies"));
        QCOMPARE(p.prompter.titled("File Exists")[0].text,
                 std::string("The Cooking Guide  Grandma_Pies.rtf  already exists.  Do you want to Overwrite this file?"));
        QVERIFY(fs::exists(p.dir + "Grandma_Pies.rtf"));
        QCOMPARE(p.file("Holiday_Tips.rtf"), std::string("{\\rtf1 Holidays\\par}"));
        QCOMPARE(p.file("clip.wav"), std::string("RIFF"));
        QCOMPARE(files.title, QStringLiteral("Select Cooking Guides and Media Files For Import"));
        // The rewritten index keeps the surviving entry and the imported one, each quoted on its
        // own CRLF line.
        QCOMPARE(p.file("guides.kbx"), std::string("\"apple tips\"\r\n\"Holiday Tips\"\r\n"));
    }

    // A hand-written index entry "../outside" must open nothing and only raise one "Cooking Guide
    // Error". Asking the editor launcher for the matching path must return false before the hook
    // is reached.
    void a_hand_edited_list_never_leads_out_of_the_folder() {
        GuideProgram p;
        write_file(p.dir + "guides.kbx", "\"../outside\"\r\n");
        std::vector<std::string> started;
        set_guide_editor_launcher([&](const std::string& path) {
            started.push_back(path);
            return true;
        });
        CustomGuidesDialog* sel = open_custom_guides(p.session(), p.prompter, p.main());
        // Selects the single entry directly, so open_selected acts on it without any key handling.
        child<QListWidget>(sel, "List1")->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        sel->open_selected();
        QCOMPARE(p.prompter.titled("Cooking Guide Error").size(), std::size_t{1});
        QVERIFY(!cooking_guide_window());
        QVERIFY(!launch_guide_editor(p.prompter, p.dir, "../outside.rtf"));
        QVERIFY(started.empty());
        sel->close();
    }
};

// Creates the application object and runs every private slot of GuidesTest in declaration order.
QTEST_MAIN(GuidesTest)
#include "guides_test.moc"
