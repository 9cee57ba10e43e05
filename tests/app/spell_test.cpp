/*
 * Drives the spell checker window through the program's own windows with keystrokes, clicks and
 * scripted prompt answers, then checks the returned text, the session flags and the dictionary
 * file bytes. Speller seeds a fresh program directory with a dictionary built from
 * dictionary_record calls, and records rebuilds the same bytes so a test can compare the whole
 * file after the window closes. Each test registers a handler with when_modal_named before the
 * call that opens the modal window, because that call does not return until the window is
 * dismissed. The handler runs inside the window and ends by closing it.
 */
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

#include "entry/dictionary.hpp"
#include "entry/recipe_entry.hpp"
#include "entry/spell_window.hpp"
#include "program_fixture.hpp"
#include "shell/qtext.hpp"
#include "store/record_file.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::alt;
using sap::test::child;
using sap::test::key;
using sap::test::type;

namespace {

// The program started in a fresh directory with dict.dct holding `words`
// (none: no dictionary file at all).
struct Speller : test::ProgramInDir {
    // The setup callback captures `words` by reference, so it relies on running while the caller's
    // vector is still alive.
    explicit Speller(const std::vector<std::string>& words, const Fill& fill = {})
        : ProgramInDir(fill, {}, [&words](const std::string& where) {
              // An empty list writes no file at all, which is how ingredientEditorChecksItsLines
              // reaches the path where no dictionary exists.
              if (words.empty()) return;
              std::string bytes;
              // Records are concatenated in the order given and nothing is sorted here, so callers
              // list the words in the order the file should hold them.
              for (const std::string& w : words) bytes += dictionary_record(w);
              // Binary mode keeps the record bytes unchanged on every platform.
              std::FILE* f = std::fopen((where + kDictionaryFile).c_str(), "wb");
              std::fwrite(bytes.data(), 1, bytes.size(), f);
              std::fclose(f);
          }) {}
    // Reads the file back as raw bytes so a test can compare it with records(...) exactly.
    std::string dictionary() const { return read_whole_file(dir + kDictionaryFile); }
};

// Builds the expected file contents with the same encoding Speller writes. For example,
// records({"and", "the"}) is dictionary_record("and") followed by dictionary_record("the").
std::string records(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += dictionary_record(w);
    return out;
}

// Returns an empty name when nothing has focus, so a comparison fails instead of dereferencing
// null.
QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// These three readers find children of the spell window by object name: the word under check, the
// Change To field and the text selected in the text box.
QString word_shown(QWidget* w) { return child<QLabel>(w, "lbl_word")->text(); }
QString change_to(QWidget* w) { return child<QLineEdit>(w, "txt_change")->text(); }
QString selected_text(QWidget* w) { return child<QPlainTextEdit>(w, "Text1")->textCursor().selectedText(); }

} // namespace

class SpellTest : public QObject {
    Q_OBJECT
private slots:
    // The static directory lives for the whole run, and pointing XDG_CONFIG_HOME at it keeps any
    // settings the program stores there out of the user's own configuration.
    void initTestCase() {
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void init() { watchdog_ = std::make_unique<test::Watchdog>(); }
    void cleanup() { watchdog_.reset(); }

    // Change (with the arrow keys in Change To), Ignore and Ignore All, then
    // Done gives the changed text back.
    void changeIgnoreAndIgnoreAll() {
        // Every word of the text except "Sugr", "bakk" and the three spellings of "tyme" is in
        // this dictionary, whatever its case.
        Speller s({"bake", "bakes", "mix", "sugar", "the", "then"});
        test::when_modal_named("spell", [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Spell Checker"));
            // On opening, Change To has focus and Change stays disabled until a check has started.
            QCOMPARE(focused(), QStringLiteral("txt_change"));
            QVERIFY(!child<QPushButton>(w, "cmd_change")->isEnabled());
            // Alt+S starts the check. "Mix" passes as "mix", so the first stop is "Sugr", shown
            // and selected in the text with its capital.
            alt(Qt::Key_S);
            QCOMPARE(word_shown(w), QStringLiteral("Sugr"));
            QCOMPARE(selected_text(w), QStringLiteral("Sugr"));
            // While a check is under way the Spell button reads Continue &Spell Check. It reads
            // &Spell Check again once the check completes.
            QCOMPARE(child<QPushButton>(w, "cmd_spell")->text(), QStringLiteral("Continue &Spell Check"));
            // The first word after "sugr" is proposed; Up goes back to "sugar".
            QCOMPARE(change_to(w), QStringLiteral("the"));
            // The list holds all six dictionary words, not only those near the unknown one.
            QCOMPARE(child<QListWidget>(w, "lst_words")->count(), 6);
            QCOMPARE(focused(), QStringLiteral("txt_change"));
            key(Qt::Key_Up);
            QCOMPARE(change_to(w), QStringLiteral("sugar"));
            // End and Home jump to the last and first of the six words. PageDown from the first
            // word reaches "then", the last one.
            key(Qt::Key_End);
            QCOMPARE(change_to(w), QStringLiteral("then"));
            key(Qt::Key_Home);
            QCOMPARE(change_to(w), QStringLiteral("bake"));
            key(Qt::Key_PageDown);
            QCOMPARE(change_to(w), QStringLiteral("then"));
            // Two Ups from "then" pass "the" and land on "sugar".
            key(Qt::Key_Up);
            key(Qt::Key_Up);
            QCOMPARE(change_to(w), QStringLiteral("sugar"));
            // Return applies Change, and the replacement takes the capital of the word it
            // replaces. The text box shows a \n line end where the input had \r\n.
            key(Qt::Key_Return);
            QCOMPARE(child<QPlainTextEdit>(w, "Text1")->toPlainText(),
                     QStringLiteral("Mix the Sugar, then bakk.\nTyme TYME tyme."));
            // "then" is known, so the check stops at "bakk".
            QCOMPARE(word_shown(w), QStringLiteral("bakk"));
            alt(Qt::Key_I);
            QCOMPARE(word_shown(w), QStringLiteral("Tyme"));
            QCOMPARE(selected_text(w), QStringLiteral("Tyme"));
            alt(Qt::Key_N);
            // Ignore All passed over the other two; the check is complete.
            QCOMPARE(s.prompter.titled("Task Completed").size(), std::size_t(1));
            QCOMPARE(s.prompter.asked.back().text, std::string("Spelling Check Complete"));
            QCOMPARE(child<QPushButton>(w, "cmd_spell")->text(), QStringLiteral("&Spell Check"));
            // After completion, Ignore is disabled until another check starts.
            QVERIFY(!child<QPushButton>(w, "cmd_ignore")->isEnabled());
            alt(Qt::Key_D);
        });
        // spell_check_window returns a value only when the window is left with Done. The \r\n in
        // the input comes back as \r\n in the result even though the editor showed \n.
        auto checked = spell_check_window(s.session(), s.prompter, "Mix the Sugr, then bakk.\r\nTyme TYME tyme.",
                                          s.main());
        QVERIFY(checked.has_value());
        QCOMPARE(*checked, std::string("Mix the Sugar, then bakk.\r\nTyme TYME tyme."));
        // Changing words in the text alone leaves dictionary_changed false.
        QVERIFY(!s.session().dictionary_changed);
    }

    // Add asks first while "Add Word Confimation" is checked, not after it is
    // cleared; an edited spelling is added through a double click on the word.
    void addWordsWithAndWithoutConfirmation() {
        // Only "and" and "the" are known, so "Roux" and "julienn" are both unknown.
        Speller s({"and", "the"});
        // One scripted Yes is enough, because only the first Add asks.
        s.prompter.will_answer("Confimation", Answer::Yes);
        test::when_modal_named("spell", [&](QWidget* w) {
            // Confirmation starts checked. Clearing it writes 0 to settings.spell_add_confirm at
            // once, before the window closes.
            QVERIFY(child<QCheckBox>(w, "chk_confirm")->isChecked());
            alt(Qt::Key_S);
            QCOMPARE(word_shown(w), QStringLiteral("Roux"));
            // The prompt names the word as it appears in the text. Yes adds it and moves the check
            // on to "julienn".
            alt(Qt::Key_A);
            QCOMPARE(s.prompter.titled("Confimation").back().text,
                     std::string("Do you want to add the word \"Roux\" to the dictionary?"));
            QCOMPARE(word_shown(w), QStringLiteral("julienn"));
            child<QCheckBox>(w, "chk_confirm")->click();
            QCOMPARE(s.session().settings.spell_add_confirm, std::int16_t(0));
            child<QLineEdit>(w, "txt_change")->setFocus();
            // Ctrl+A selects the whole Change To text, so the typing replaces it.
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("julienne"));
            // A double click on the word label makes the Change To spelling the word under check,
            // so the next Add stores "julienne" instead of "julienn".
            QTest::mouseDClick(child<QLabel>(w, "lbl_word"), Qt::LeftButton);
            QCOMPARE(word_shown(w), QStringLiteral("julienne"));
            // With confirmation cleared, this Add asks nothing and the check completes.
            alt(Qt::Key_A);
            QCOMPARE(s.prompter.titled("Task Completed").size(), std::size_t(1));
            alt(Qt::Key_D);
        });
        auto checked = spell_check_window(s.session(), s.prompter, "Roux and the julienn", s.main());
        QVERIFY(checked.has_value());
        QCOMPARE(s.prompter.titled("Confimation").size(), std::size_t(1));
        // Added words are stored lower case and the file stays in alphabetical order, so
        // "julienne" and "roux" land between "and" and "the".
        QCOMPARE(s.dictionary(), records({"and", "julienne", "roux", "the"}));
    }

    // Look-up by prefix, Delete Word on the list, a look-up that finds
    // nothing, and Cancel asking before the changes are thrown away.
    void lookupDeleteAndCancel() {
        Speller s({"bake", "julienne", "julienned", "roux"});
        // The first cancel prompt gets No, which keeps the window open. In all, the test expects
        // two cancel prompts and no returned text.
        s.prompter.will_answer("CANCEL SPELL CHECK", Answer::No);
        test::when_modal_named("spell", [&](QWidget* w) {
            // Alt+L enters look-up: the text box hides, focus moves to the look-up field and the
            // label shows instructions.
            alt(Qt::Key_L);
            QCOMPARE(focused(), QStringLiteral("txt_lookup"));
            QVERIFY(!child<QPlainTextEdit>(w, "Text1")->isVisible());
            QCOMPARE(child<QLabel>(w, "lbl_lookup")->text(),
                     QStringLiteral("Enter word or partial word you wish to find."));
            // "JU" matches by prefix regardless of case. The list still shows all four words, the
            // first match becomes current and is copied into Change To, and focus moves to the
            // list, which enables Delete Word.
            type(QStringLiteral("JU"));
            key(Qt::Key_Return);
            auto* list = child<QListWidget>(w, "lst_words");
            QCOMPARE(list->count(), 4);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("julienne"));
            QCOMPARE(change_to(w), QStringLiteral("julienne"));
            QCOMPARE(focused(), QStringLiteral("lst_words"));
            QVERIFY(child<QPushButton>(w, "cmd_delete")->isEnabled());
            key(Qt::Key_Down);
            QCOMPARE(list->currentItem()->text(), QStringLiteral("julienned"));
            // Alt+W deletes the current list word after a prompt naming it. The list drops to
            // three, focus returns to Change To and Delete is disabled again.
            alt(Qt::Key_W);
            QCOMPARE(s.prompter.titled("Delete Confirmation").back().text,
                     std::string("Delete the following ingredient from the dictionary?\r\n\r\njulienned"));
            QCOMPARE(list->count(), 3);
            QCOMPARE(focused(), QStringLiteral("txt_change"));
            QVERIFY(!child<QPushButton>(w, "cmd_delete")->isEnabled());

            alt(Qt::Key_L);
            // A look-up that matches nothing gives a beeping prompt and returns focus to Change
            // To.
            type(QStringLiteral("qq"));
            key(Qt::Key_Return);
            QCOMPARE(s.prompter.asked.back().title, std::string("WORD NOT FOUND"));
            QCOMPARE(s.prompter.asked.back().text, std::string("\"qq\" is not in the Dictionary."));
            QVERIFY(s.prompter.asked.back().beep);
            QCOMPARE(focused(), QStringLiteral("txt_change"));

            // The first Escape asks to cancel and, after No, the window stays.
            key(Qt::Key_Escape);
            QVERIFY(w->isVisible());
            key(Qt::Key_Escape);
        });
        auto checked = spell_check_window(s.session(), s.prompter, "anything", s.main());
        // A cancelled check returns no value, so the caller keeps its own text.
        QVERIFY(!checked.has_value());
        QCOMPARE(s.prompter.titled("CANCEL SPELL CHECK").size(), std::size_t(2));
        // Deleting a word sets dictionary_changed even though the check was cancelled.
        QVERIFY(s.session().dictionary_changed);
        // The file keeps its length until the program ends.
        QCOMPARE(s.dictionary(), records({"bake", "julienne", "roux", "zzzzdeleted0"}));
    }

    // The ingredient editor's button: nothing to check in an empty list; a
    // new dictionary is started when there is none; the checked lines come
    // back into the list.
    void ingredientEditorChecksItsLines() {
        // No words means no dictionary file exists when the check starts.
        Speller s({});
        // The handlers nest: new recipe opens the ingredient editor, which opens the spell window.
        // Each handler is registered before the click or key that opens its window.
        test::when_modal_named("new_recipe", [&](QWidget* d) {
            QTest::keyClicks(child<QLineEdit>(d, "txt_recipename"), QStringLiteral("Pie"));
            test::when_modal_named("add_recipe", [&](QWidget* e) {
                // With no ingredient lines, Spell only shows a prompt and puts focus back on the
                // amount box.
                child<QPushButton>(e, "cmd_spell")->click();
                QCOMPARE(s.prompter.asked.back().title, std::string("NOTHING TO DO"));
                QCOMPARE(s.prompter.asked.back().text, std::string("No ingredients to check!"));
                QVERIFY(child<QComboBox>(e, "add_amount")->hasFocus());
                // Amount, measure and description are typed in turn with Return between them. The
                // third Return adds the line checked at the end.
                type(QStringLiteral("2"));
                key(Qt::Key_Return);
                type(QStringLiteral("cup"));
                key(Qt::Key_Return);
                type(QStringLiteral("Aple pie"));
                key(Qt::Key_Return);
                test::when_modal_named("spell", [&](QWidget* w) {
                    // The amount "2" is passed over and the check stops on "cup".
                    alt(Qt::Key_S);
                    QCOMPARE(word_shown(w), QStringLiteral("cup"));
                    alt(Qt::Key_I);
                    QCOMPARE(word_shown(w), QStringLiteral("Aple"));
                    // "apple" is proposed for "Aple", and Return changes it, keeping the capital.
                    QCOMPARE(change_to(w), QStringLiteral("apple"));
                    key(Qt::Key_Return);
                    alt(Qt::Key_D);
                });
                // Alt+S presses the editor's Spell button. That opens the spell window handled
                // above and returns after Done, and the changed text then replaces the list line.
                alt(Qt::Key_S);
                QCOMPARE(child<QListWidget>(e, "lst_ingredients")->item(0)->text(),
                         QStringLiteral("2\tcup\tApple pie"));
                QVERIFY(child<QComboBox>(e, "add_amount")->hasFocus());
                child<QPushButton>(e, "cmd_add_done")->click();
            });
            child<QPushButton>(d, "cmd_add_ingred")->click();
            child<QPushButton>(d, "cmd_abort")->click();
        });
        add_recipe_window(s.session(), s.prompter, s.main());
        // A missing dictionary gives one FILE NOT FOUND prompt, and a new file is then written
        // holding exactly the seed words.
        QCOMPARE(s.prompter.titled("FILE NOT FOUND").size(), std::size_t(1));
        QCOMPARE(s.dictionary(), records(dictionary_seed_words()));
    }

    // The directions editor shows "Loading Dictionary..." while the checker
    // runs and takes the checked text back.
    void directionsEditorChecksItsText() {
        Speller s({"bake", "mix", "the", "then"});
        test::when_modal_named("new_recipe", [&](QWidget* d) {
            test::when_modal_named("Add_directions", [&](QWidget* e) {
                type(QStringLiteral("Mix well."));
                key(Qt::Key_Return);
                type(QStringLiteral("Then bkae."));
                test::when_modal_named("spell", [&](QWidget* w) {
                    // This is checked from inside the spell handler, that is, while the checker is
                    // still open.
                    QVERIFY(child<QLabel>(e, "Label4")->isVisible());
                    alt(Qt::Key_S);
                    // "Mix" and "Then" are known, so "well" is the first stop.
                    QCOMPARE(word_shown(w), QStringLiteral("well"));
                    alt(Qt::Key_I);
                    QCOMPARE(word_shown(w), QStringLiteral("bkae"));
                    // Home picks the first list word, "bake".
                    key(Qt::Key_Home);
                    QCOMPARE(change_to(w), QStringLiteral("bake"));
                    // A double click on a suggestion: its first click, then the second.
                    auto* list = child<QListWidget>(w, "lst_words");
                    // Mouse events go to the list's viewport at the item's centre, because the
                    // viewport is the widget that receives clicks in a Qt item view.
                    const QPoint first = list->visualItemRect(list->item(0)).center();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
                    // A single click turns the list's base colour yellow.
                    QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::yellow));
                    // The double click changes "bkae" to "bake". No unknown word remains, so the
                    // check completes.
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
                    QCOMPARE(s.prompter.titled("Task Completed").size(), std::size_t(1));
                    alt(Qt::Key_D);
                });
                alt(Qt::Key_S);
                // Once the checker has closed, Label4 is hidden again.
                QVERIFY(!child<QLabel>(e, "Label4")->isVisible());
                QCOMPARE(child<QPlainTextEdit>(e, "txt_directions")->toPlainText(),
                         QStringLiteral("Mix well.\nThen bake."));
                key(Qt::Key_Escape);
            });
            child<QPushButton>(d, "cmd_add_dir")->click();
            // The stored directions use \r\n between lines where the editor showed \n, which shows
            // that Escape kept the edited text.
            QCOMPARE(s.session().store().current.directions, std::string("Mix well.\r\nThen bake."));
            child<QPushButton>(d, "cmd_abort")->click();
        });
        add_recipe_window(s.session(), s.prompter, s.main());
    }

private:
    // Replaced in init and reset in cleanup, so each test function has its own.
    std::unique_ptr<test::Watchdog> watchdog_;
};

QTEST_MAIN(SpellTest)
#include "spell_test.moc"
