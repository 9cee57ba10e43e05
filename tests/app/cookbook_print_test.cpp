// Printing a cookbook from the windows: the selector in cookbook mode, the
// cover sheet window's rules and messages, its preview, and a whole run into
// a PDF file.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QtTest>

#include "printing/cover_sheet.hpp"
#include "printing/print_options.hpp"
#include "printing/print_paths.hpp"
#include "program_fixture.hpp"
#include "scripted_files.hpp"
#include "shopping/recipe_selection.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::child;
using sap::test::when_modal;

namespace {

// Writes three recipes, two of them in DESSERT, each with one ingredient line and one sentence of
// directions. They feed the selector, the cover window and the printed book. The current recipe is
// cleared before each one is filled.
void fill_three(Cookbook&, RecipeStore& store) {
    const char* recipes[][2] = {{"APPLE PIE", "DESSERT"}, {"BEEF STEW", "MAIN DISH"}, {"CARROT CAKE", "DESSERT"}};
    for (const auto& r : recipes) {
        store.current.clear();
        store.current.name = r[0];
        store.current.category = r[1];
        store.current.serves = "4";
        store.current.ingredients[0] = "2\tcup\tflour";
        store.current.ingredient_count = 1;
        store.current.directions = std::string("Bake the ") + r[0] + ".";
        store.replace_mode = 0;
        store.write_recipe();
    }
}

// pdftotext with "-" writes the text to standard output, with a form feed between pages. An empty
// string comes back if the process does not finish within the default wait.
QString pdf_text(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished()) return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The print dialog answered with a PDF file.
void print_into(const QString& pdf) {
    // Removes any file left from an earlier run, so the PDF checks only see what this test
    // printed.
    QFile::remove(pdf);
    // The chooser accepts the dialog with PDF output into the given file, so printing runs without
    // a real printer.
    printer_chooser() = [pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
}

// Pairs each book row's text with its row number, rows 1 to total_recipes, as the cover window
// expects.
std::vector<CookbookEntry> entries_of(Cookbook& book) {
    std::vector<CookbookEntry> out;
    for (int r = 1; r <= book.total_recipes; ++r) out.push_back({book.list_row(r), r});
    return out;
}

// Types into a box as a user does and leaves it.
void type_into(QLineEdit* box, const QString& text) {
    // Selecting all and pressing Delete empties the box through the keyboard. The final Tab moves
    // focus out, so the box's checks on leaving run before the test reads it back.
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

class CookbookPrintTest : public QObject {
    Q_OBJECT
private slots:
    // By default the print dialog counts as cancelled, so no test prints unless it calls
    // print_into.
    void init() { printer_chooser() = [](QPrinter&, QWidget*) { return false; }; }

    // Ctrl+C while the name box has focus opens the recipe selector in cookbook mode, with its
    // action button reading "C&over".
    void ctrl_c_in_the_name_box_opens_the_cookbook_selector() {
        test::ProgramInDir p(fill_three);
        QApplication::setActiveWindow(p.main());
        auto* name = child<QLineEdit>(p.main(), "txt_rsw");
        // QTRY_COMPARE waits until the window has actually given the name box focus, before the
        // key is sent.
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QString caption, action;
        // The selector is modal and blocks the key press, so its handler is set up first; it reads
        // the caption and closes the dialog.
        when_modal([&](QWidget* d) {
            caption = d->windowTitle();
            action = child<QPushButton>(d, "cmd_action")->text();
            static_cast<QDialog*>(d)->reject();
        });
        test::key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(caption, QStringLiteral("Select Recipes For Cookbook"));
        QCOMPARE(action, QStringLiteral("C&over"));
        QCOMPARE(p.main()->action(QStringLiteral("tb_cook"))->toolTip(), QStringLiteral("Print Cookbook"));
    }

    // The cover sheet window's line controls: default texts, which controls are enabled, keeping
    // the text when the line changes, centring, y limits and font choice.
    void cover_sheet_lines_and_fonts() {
        test::ProgramInDir p(fill_three);
        Settings& s = p.session().settings;
        test::ScriptedFiles files;
        CoverSheetWindow w(p.session(), p.prompter, files, entries_of(p.book()));
        w.show();
        QApplication::setActiveWindow(&w);
        auto* text1 = child<QLineEdit>(&w, "Text1");
        QCOMPARE(text1->text(), QStringLiteral("Put your COOKBOOK title on this line"));
        QCOMPARE(child<QRadioButton>(&w, "cmd_line_0")->text(), QStringLiteral("Line  1"));
        QCOMPARE(child<QPushButton>(&w, "Label1_0")->text(), QStringLiteral("times new roman 24 Bold"));
        QCOMPARE(child<QCheckBox>(&w, "chk_center_0")->text(), QStringLiteral("Yes"));
        // Only the current line's controls are open; a centred line has no x.
        const std::pair<const char*, bool> opening[] = {{"txt_ypos_0", true}, {"Label1_0", true},
                                                        {"chk_center_0", true}, {"txt_xpos_0", false},
                                                        {"txt_ypos_1", false}, {"Label1_1", false}};
        // QVERIFY2 names the control in the message when a check fails.
        for (const auto& [name, enabled] : opening) QVERIFY2(child<QWidget>(&w, name)->isEnabled() == enabled, name);

        // Choosing another line keeps what was typed for the one before.
        text1->setFocus();
        text1->selectAll();
        // The text is typed but not stored yet; the line change on the next line is what stores it
        // into cover_line_text[0].
        QTest::keyClicks(text1, QStringLiteral("OUR FAMILY RECIPES"));
        child<QRadioButton>(&w, "cmd_line_1")->click();
        QCOMPARE(s.cover_line_text[0], std::string("OUR FAMILY RECIPES"));
        QCOMPARE(text1->text(), QStringLiteral("by YOURNAME on this line (or the lines below"));
        QVERIFY(!child<QWidget>(&w, "txt_ypos_0")->isEnabled());
        QVERIFY(child<QWidget>(&w, "txt_ypos_1")->isEnabled());
        auto* centre = child<QCheckBox>(&w, "chk_center_1");
        // Unchecking centre relabels the box "No" and enables the x position box.
        centre->click();
        QCOMPARE(centre->text(), QStringLiteral("No"));
        QVERIFY(child<QWidget>(&w, "txt_xpos_1")->isEnabled());

        // The y box keeps within the page's margins.
        auto* y = child<QLineEdit>(&w, "txt_ypos_1");
        // Expected values: 0 is raised to .1, 20 is lowered to 10.9, and 4.5 is kept as typed.
        const std::pair<const char*, const char*> ys[] = {{"0", ".1"}, {"20", "10.9"}, {"4.5", "4.5"}};
        for (const auto& [typed, shown] : ys) {
            type_into(y, QString::fromLatin1(typed));
            QCOMPARE(y->text(), QString::fromLatin1(shown));
        }

        // Underline is not printed: the message, and the rest of the choice is kept.
        font_chooser() = [](const FontChoice& initial, const QString&, QWidget*) -> std::optional<FontChoice> {
            QFont f = initial.font;
            // Expected results: the fractional size 18.4 is stored as 18, bold and italic are
            // taken over, and underline only brings up the message.
            f.setPointSizeF(18.4);
            f.setBold(false);
            f.setItalic(true);
            f.setUnderline(true);
            // The colour is stored with blue in the high byte and red in the low one: red 0x11,
            // green 0x22 and blue 0x33 give 0x332211.
            return FontChoice{f, QColor(0x11, 0x22, 0x33)};
        };
        child<QPushButton>(&w, "Label1_1")->click();
        // The message is shown once, while the rest of the chosen font is still stored.
        QCOMPARE(p.prompter.titled("Information").size(), std::size_t(1));
        QCOMPARE(p.prompter.titled("Information")[0].text,
                 std::string("Font Strikethrough and Underlining are not supported on the cover sheet. These "
                             "attributes will be set to false."));
        QCOMPARE(s.cover_line_size[1], std::int16_t(18));
        QCOMPARE(s.cover_line_italic[1], std::int16_t(1));
        QCOMPARE(s.cover_line_bold[1], std::int16_t(0));
        QCOMPARE(s.cover_line_color[1], std::int32_t(0x332211));
        QVERIFY(child<QPushButton>(&w, "Label1_1")->text().endsWith(QLatin1String(" 18 Italic")));

        // Closing keeps the boxes, not a text typed since the last line change.
        text1->setText(QStringLiteral("NOT KEPT"));
        child<QPushButton>(&w, "cmd_cancel")->click();
        QCOMPARE(s.cover_line_center[1], std::int16_t(0));
        QCOMPARE(s.cover_line_ypos[1], 4.5f);
        QCOMPARE(s.cover_line_text[1], std::string("by YOURNAME on this line (or the lines below"));
    }

    // The table-of-contents, recipes-only and range options, the order of range checks on OK, and
    // the cover picture with its size boxes.
    void cover_sheet_options_picture_and_range() {
        test::ProgramInDir p(fill_three);
        Settings& s = p.session().settings;
        test::ScriptedFiles files;
        CoverSheetWindow w(p.session(), p.prompter, files, entries_of(p.book()));
        w.show();
        QApplication::setActiveWindow(&w);
        auto* toc = child<QCheckBox>(&w, "chk_toconly");
        auto* recipes = child<QCheckBox>(&w, "chk_reconly");
        auto* range = child<QCheckBox>(&w, "chk_range");
        auto* from = child<QLineEdit>(&w, "txt_from");
        auto* to = child<QLineEdit>(&w, "txt_to");
        auto* ok = child<QPushButton>(&w, "cmd_ok");

        range->click();
        QVERIFY(from->isEnabled() && to->isEnabled());
        QCOMPARE(QApplication::focusWidget(), from);
        // The x is rejected by the box, so only digits remain.
        test::type(QStringLiteral("1x2"));
        QCOMPARE(from->text(), QStringLiteral("12"));
        // Return moves focus from the from box to the to box, and from there to OK.
        test::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), to);
        test::type(QStringLiteral("9"));
        test::key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ok);
        toc->click();
        // Checking contents-only disables the recipes-only and range boxes, unchecks range and
        // clears the range boxes.
        QVERIFY(!recipes->isEnabled() && !range->isEnabled() && !range->isChecked());
        QVERIFY(from->text().isEmpty() && !from->isEnabled());
        toc->click();
        QVERIFY(recipes->isEnabled() && range->isEnabled());
        // The two boxes exclude each other: recipes-only disables contents-only until it is
        // unchecked again.
        recipes->click();
        QVERIFY(!toc->isEnabled());
        recipes->click();

        // The range is checked before anything else; the confirmation comes next.
        p.prompter.will_answer("Confirmation", Answer::No);
        // Two No answers are queued for the confirmation title; only the third case below reaches
        // it.
        p.prompter.will_answer("Confirmation", Answer::No);
        struct Case {
            const char* from;
            const char* to;
            const char* title;
            QLineEdit* focus;
        };
        // Expected results: an empty from is missing information with focus on from. A from above
        // the to, or an empty to, is an invalid range with focus on to. Only 9 to 12 reaches the
        // confirmation, whose text names the range.
        const Case cases[] = {{"", "5", "Required Information Missing", from},
                              {"12", "9", "Invalid Range", to},
                              {"9", "12", "Confirmation", nullptr},
                              {"3", "", "Invalid Range", to}};
        range->click();
        for (const Case& c : cases) {
            from->setText(QString::fromLatin1(c.from));
            to->setText(QString::fromLatin1(c.to));
            p.prompter.asked.clear();
            ok->click();
            QCOMPARE(p.prompter.asked.size(), std::size_t(1));
            QCOMPARE(p.prompter.asked[0].title, std::string(c.title));
            if (c.focus) QCOMPARE(QApplication::focusWidget(), c.focus);
            else QVERIFY(p.prompter.asked[0].text.find("9 - 12") != std::string::npos);
        }
        // Answering No to the confirmation leaves the window open.
        QVERIFY(w.isVisible());

        // A picture asked for but not chosen holds the printing commands back.
        auto* picture = child<QCheckBox>(&w, "chk_picture");
        // Browsing is enabled only while the picture box is checked.
        QVERIFY(!child<QWidget>(&w, "cmd_browse")->isEnabled());
        picture->click();
        QVERIFY(child<QWidget>(&w, "cmd_browse")->isEnabled() && child<QWidget>(&w, "txt_height")->isEnabled());
        for (const char* name : {"cmd_ok", "cmd_preview", "cmd_print_cover"})
            QVERIFY2(!child<QWidget>(&w, name)->isEnabled(), name);
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString png = QString::fromStdString(p.dir + "cover.png");
        QVERIFY(red.save(png));
        const QString broken = QString::fromStdString(p.dir + "broken.jpg");
        QFile empty(broken);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // Three browse answers in turn: a cancelled dialog, an empty file that cannot be read as a
        // picture, and a valid PNG.
        files.answers = {QString(), broken, png};
        for (int i = 0; i < 3; ++i) child<QPushButton>(&w, "cmd_browse")->click();
        QCOMPARE(files.titles.front(), QStringLiteral("Select Cover Picture"));
        // Only the unreadable file brings up a message; the cancelled dialog brings up none.
        QCOMPARE(p.prompter.titled("Select Cover Picture").size(), std::size_t(1)); // the unreadable one
        QCOMPARE(child<QLabel>(&w, "Label6")->text(), QStringLiteral("cover.png"));
        QCOMPARE(s.cover_picture_name, std::string("cover.png"));
        // The picture's folder and name are stored separately, and the folder is the test
        // directory p.dir.
        QCOMPARE(s.cover_picture_path, p.dir);
        QVERIFY(!child<QLabel>(&w, "Picture1")->pixmap().isNull());
        for (const char* name : {"cmd_ok", "cmd_preview", "cmd_print_cover"})
            QVERIFY2(child<QWidget>(&w, name)->isEnabled(), name);
        // Picture boxes: an empty box takes its least value, a big one its largest.
        const std::pair<const char*, const char*> boxes[] = {{"txt_height", ""}, {"txt_pictx", "99"}};
        // Expected results: the empty height box becomes .1, and 99 in the x box becomes 14.
        for (const auto& [name, typed] : boxes) type_into(child<QLineEdit>(&w, name), QString::fromLatin1(typed));
        QCOMPARE(child<QLineEdit>(&w, "txt_height")->text(), QStringLiteral(".1"));
        QCOMPARE(child<QLineEdit>(&w, "txt_pictx")->text(), QStringLiteral("14"));
        w.close();
        QCOMPARE(s.cover_picture_on, std::int16_t(1));
        // Closing the window stores the picture settings as well.
        QCOMPARE(s.cover_picture_height, 0.1f);
    }

    // The preview shows the cover, and its print button asks once and then prints the default
    // first line into the PDF.
    void preview_draws_the_cover_and_prints_it() {
        test::ProgramInDir p(fill_three);
        test::ScriptedFiles files;
        CoverSheetWindow w(p.session(), p.prompter, files, entries_of(p.book()));
        w.show();
        const QString pdf = QString::fromStdString(p.dir + "cover.pdf");
        print_into(pdf);
        QImage drawn;
        // Inside the modal preview, the cover image is grabbed before printing and closing,
        // because grab_cover needs the open window.
        when_modal([&](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("preview"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Cover Preview"));
            drawn = static_cast<CoverPreviewWindow*>(d)->grab_cover();
            child<QPushButton>(d, "cmd_print_cover")->click();
            child<QPushButton>(d, "cmd_ok")->click();
        });
        child<QPushButton>(&w, "cmd_preview")->click();
        QCOMPARE(p.prompter.titled("Print Cover Page").size(), std::size_t(1));
        QCOMPARE(p.prompter.titled("Print Cover Page")[0].text, std::string("Do you want to print the cover page?"));
        QVERIFY2(pdf_text(pdf).contains(QLatin1String("Put your COOKBOOK title on this line")), qPrintable(pdf_text(pdf)));

        // The top band in blue; the first line (3 inches down) in black.
        const double ppt = w.logicalDpiX() / 1440.0;
        // The pixel at 4000 by 950 twips must be navy blue (0, 0, 128).
        QCOMPARE(drawn.pixelColor(qRound(4000 * ppt), qRound(950 * ppt)), QColor(0, 0, 128));
        int dark = 0;
        // 3 × 1370 × 0.37 + 900 = 2420.7 twips; at 96 dots per inch that is about 161 pixels down.
        const int top = qRound((3 * 1370 * 0.37 + 900) * ppt);
        for (int y = top; y < top + 12; ++y)
            for (int x = 0; x < drawn.width(); ++x) dark += qGray(drawn.pixel(x, y)) < 60;
        QVERIFY(dark > 50);
    }

    // No to the cover question and Cancel in the print options print nothing;
    // the options' Cancel closes the cover window.
    void declined_and_cancelled_print_nothing() {
        test::ProgramInDir p(fill_three);
        int dialogs = 0;
        // Counts how often the print dialog is shown; both paths must leave the count at 0.
        printer_chooser() = [&dialogs](QPrinter&, QWidget*) {
            ++dialogs;
            return false;
        };
        test::ScriptedFiles files;
        CoverSheetWindow w(p.session(), p.prompter, files, entries_of(p.book()));
        w.show();
        p.prompter.will_answer("Print Cover Page", Answer::No);
        child<QPushButton>(&w, "cmd_print_cover")->click();
        QCOMPARE(dialogs, 0);
        when_modal([](QWidget* options) { child<QPushButton>(options, "cmd_cancel")->click(); });
        child<QPushButton>(&w, "cmd_ok")->click();
        QCOMPARE(dialogs, 0);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.result());
        QVERIFY(p.prompter.titled("Cookbook Pages Printed").empty());
    }

    // The menu entry, from the selector through the cover window and the print options into one
    // PDF: the number of pages, the contents and index page numbers, and the saved title.
    void a_whole_run_into_a_pdf() {
        test::ProgramInDir p(fill_three);
        // The book's category list spells MAIN-DISH with a hyphen, while the index check at the
        // end expects the recipes' spelling with a space.
        p.book().categories = {"DESSERT", "MAIN-DISH"};
        const QString pdf = QString::fromStdString(p.dir + "book.pdf");
        print_into(pdf);
        bool options_seen = false;
        // Each window opens only after a button in the window before it is pressed, so each
        // handler sets up the next one before pressing its button.
        when_modal([&](QWidget* selector) {
            child<QCheckBox>(selector, "chk_select_all")->click();
            static_cast<RecipeSelectionWindow*>(selector)->show_count();
            when_modal([&](QWidget* cover) {
                QCOMPARE(cover->objectName(), QStringLiteral("coversht"));
                child<QLineEdit>(cover, "Text1")->setText(QStringLiteral("THE TEST KITCHEN"));
                when_modal([&](QWidget* options) {
                    QCOMPARE(options->objectName(), QStringLiteral("printopt"));
                    // When printing a cookbook, the file, preview and copies controls of the print
                    // options are disabled.
                    for (const char* name : {"chk_file", "cmd_preview", "txt_copies"})
                        QVERIFY2(!child<QWidget>(options, name)->isEnabled(), name);
                    options_seen = true;
                    child<QPushButton>(options, "cmd_print")->click();
                });
                child<QPushButton>(cover, "cmd_ok")->click();
            });
            child<QPushButton>(selector, "cmd_action")->click();
        });
        p.main()->action(QStringLiteral("mnu_print_cookbook"))->trigger();
        QVERIFY(options_seen);
        // No modal window may still be open after the run.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(p.prompter.titled("Confirmation").size(), std::size_t(1));
        const auto done = p.prompter.titled("Cookbook Pages Printed");
        QCOMPARE(done.size(), std::size_t(1));
        // All three recipes were selected and printed.
        QVERIFY(done[0].text.find("Recipe pages printed:  3") != std::string::npos);
        QCOMPARE(p.session().settings.cover_line_text[0], std::string("THE TEST KITCHEN"));

        // A file holds the book in reading order: cover, contents, recipes,
        // index; contents and index give the page each recipe starts on.
        QStringList pages = pdf_text(pdf).split(QLatin1Char('\f'));
        // Blank pages between form feeds are removed, so only pages with text are counted.
        pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
        // At least a cover, contents, three recipes and an index; the message prints every page
        // when the check fails.
        QVERIFY2(pages.size() >= 6, qPrintable(pages.join(QLatin1String("\n----\n"))));
        QVERIFY(pages[0].contains(QLatin1String("THE TEST KITCHEN")));
        QVERIFY(pages[1].contains(QLatin1String("Table Of Contents")));
        QVERIFY(pages.last().contains(QLatin1String("Recipe Index by Category")));
        for (const char* name : {"APPLE PIE", "BEEF STEW", "CARROT CAKE"}) {
            // Matches a recipe name, then a row of dots, then the page number captured in group 1.
            const QRegularExpression listed(QString::fromLatin1(name) + QStringLiteral("\\.+\\s*(\\d+)"));
            const QRegularExpressionMatch in_contents = listed.match(pages[1]);
            QVERIFY2(in_contents.hasMatch(), name);
            const int page = in_contents.captured(1).toInt();
            // Book page 1 is pages[2], after the cover and contents, so book page p is pages[1 +
            // p]. It must come before the index, which is the last page.
            QVERIFY2(page >= 1 && 1 + page < pages.size() - 1, name);
            QVERIFY2(pages[1 + page].contains(QStringLiteral("Page %1").arg(page)), name);
            QVERIFY2(pages[1 + page].contains(QString::fromLatin1(name)), name);
            // The index must give the same page number as the contents.
            QCOMPARE(listed.match(pages.last()).captured(1).toInt(), page);
        }
        QVERIFY(pages.last().contains(QLatin1String("MAIN DISH")));
    }
};

QTEST_MAIN(CookbookPrintTest)
#include "cookbook_print_test.moc"
