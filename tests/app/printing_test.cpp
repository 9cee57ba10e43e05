/*
 * Drives the program's printing windows through Qt Test the way a user would, then checks what
 * they leave behind: prompts recorded by the prompter, saved settings, picture records, and text
 * or PDF files in the program's directory. Each slot builds a fresh test::ProgramInDir, usually
 * seeded by fill_two with APPLE PIE and BEEF STEW. Because an opened modal window blocks, the code
 * that handles it is queued with when_modal before the key press, menu action or call that opens
 * it. init runs before every slot and makes the printer chooser decline, so only a slot that
 * replaces it can reach a printer.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "nutrition/quick_file.hpp"
#include "printing/print_options.hpp"
#include "printing/print_paths.hpp"
#include "printing/print_windows.hpp"
#include "printing/qt_surfaces.hpp"
#include "program_fixture.hpp"
#include "shopping/recipe_selection.hpp"
#include "store/text.hpp"
#include "viewing/pictures.hpp"
#include "window_harness.hpp"

using namespace sap;
using sap::test::child;
using sap::test::when_modal;

namespace {

// Binary mode keeps the bytes exactly as the program wrote them, so the find calls below match the
// file's own spacing and line endings.
std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Writes two recipes through the store: APPLE PIE in DESSERT and BEEF STEW in MAIN DISH. Each
// serves 4, has one flour ingredient and directions that name the recipe.
void fill_two(Cookbook&, RecipeStore& store) {
    const char* names[] = {"APPLE PIE", "BEEF STEW"};
    for (const char* n : names) {
        // Clearing first keeps fields of the previous recipe out of the next one, since the same
        // current record is reused.
        store.current.clear();
        store.current.name = n;
        store.current.category = n[0] == 'A' ? "DESSERT" : "MAIN DISH";
        store.current.serves = "4";
        // Quantity, unit and name are separated by tabs; ingredient_count tells the store that
        // only slot 0 is filled.
        store.current.ingredients[0] = "2\tcup\tflour";
        store.current.ingredient_count = 1;
        store.current.directions = std::string("Bake the ") + n + ".";
        store.replace_mode = 0;
        store.write_recipe();
    }
}

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, key, mods); }
// Sends the key to whichever widget holds focus, as a real key press would, instead of to a chosen
// widget.
void press_focused(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(QApplication::focusWidget(), key, mods);
}
// Types into a box as a user does: focus, select all, keys.
void type_into(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    // Typing an empty string sends no keys and would leave the old selected text in place, so
    // Delete is pressed to clear it.
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, text);
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Returning false declines the print dialog, so no slot reaches a real printer unless it
        // installs its own chooser.
        printer_chooser() = [](QPrinter&, QWidget*) { return false; };
    }

    void options_window_ranges_and_text_file() {
        test::ProgramInDir p(fill_two);
        QApplication::setActiveWindow(p.main());
        bool checked = false;
        // Queued before Ctrl+P below opens the options window, because that window blocks until it
        // is closed.
        when_modal([&](QWidget* d) {
            QCOMPARE(d->objectName(), QStringLiteral("printopt"));
            QApplication::setActiveWindow(d);
            auto* copies = child<QLineEdit>(d, "txt_copies");
            // Typing 150 leaves 99 in the copies box.
            type_into(copies, QStringLiteral("150"));
            QCOMPARE(copies->text(), QStringLiteral("99"));
            auto* right = child<QLineEdit>(d, "txt_charline");
            // Typing 2 into the right margin leaves 3.
            type_into(right, QStringLiteral("2"));
            QCOMPARE(right->text(), QStringLiteral("3"));
            type_into(right, QString());
            QTest::keyClick(right, Qt::Key_Tab); // leaving the empty box

            // Leaving the box empty restores 7.5 and raises exactly one Data Entry Error naming
            // the field.
            QCOMPARE(right->text(), QStringLiteral("7.5"));
            QCOMPARE(p.prompter.titled("Data Entry Error").size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(p.prompter.titled("Data Entry Error")[0].text),
                     QStringLiteral("Illegal value for Right Margin."));
            type_into(copies, QStringLiteral("2"));
            // Ticking chk_file sends the output to recipe.txt in the program's directory instead
            // of to a printer, and the output label follows.
            child<QCheckBox>(d, "chk_file")->click();
            QCOMPARE(child<QLabel>(d, "Label12_0")->text(), QStringLiteral("Output: File"));
            checked = true;
            child<QPushButton>(d, "cmd_print")->click();
        });
        press_focused(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(checked);
        std::string text = read_bytes(p.dir + "recipe.txt");
        // Two copies of the selected (first) recipe, one after the other.
        QVERIFY(text.find(" APPLE PIE") != std::string::npos);
        // The second search starts one byte after the first match, so it succeeds only if the name
        // appears twice, once for each of the two copies.
        QVERIFY(text.find(" APPLE PIE", text.find(" APPLE PIE") + 1) != std::string::npos);
        QVERIFY(text.find("BEEF STEW") == std::string::npos);
        // The 7.5 restored after the error is what ends up in the session settings.
        QCOMPARE(p.session().settings.right_margin, 7.5f);
    }

    void picture_options_for_the_recipe_picked_in_the_list() {
        // APPLE PIE has a picture, BEEF STEW none; the recipe view is closed.
        test::ProgramInDir p(fill_two);
        PictureRecord pic = PictureRecord::defaults();
        // The file name is padded to 12 characters before it is stored in the picture record for
        // recipe 1.
        pic.picture_file = pad_to("pie.png", 12);
        p.book().write_picture(1, pic);
        struct Case {
            const char* typed; // into the speed search, which picks the recipe
            bool enabled;
        } cases[] = {{"BEEF", false}, {"APPLE", true}};
        for (const Case& c : cases) {
            QApplication::setActiveWindow(p.main());
            // Typing into txt_rsw changes which recipe the main window has selected, and Ctrl+P
            // then prints that one.
            type_into(child<QLineEdit>(p.main(), "txt_rsw"), QString::fromLatin1(c.typed));
            // Starting from the opposite value makes the comparison below fail if the options
            // window never opens.
            bool enabled = !c.enabled;
            QString caption;
            QString status;
            when_modal([&](QWidget* d) {
                QApplication::setActiveWindow(d);
                auto* button = child<QPushButton>(d, "cmd_picture_options");
                enabled = button->isEnabled();
                if (enabled) {
                    // Qt gives focus only to a visible widget, so tab 4 of SSTab1 is shown before
                    // the button is focused and Space is pressed on it.
                    child<QTabWidget>(d, "SSTab1")->setCurrentIndex(4);
                    button->setFocus();
                    // Queued before the Space press below, which opens the picture options window
                    // named pictopts from the focused button.
                    test::when_modal_named("pictopts", [&](QWidget* o) {
                        caption = o->windowTitle();
                        child<QRadioButton>(o, "opt_yes")->setFocus();
                        press_focused(Qt::Key_Space);
                        child<QPushButton>(o, "cmd_ok")->setFocus();
                        press_focused(Qt::Key_Space);
                    });
                    press_focused(Qt::Key_Space);
                    status = child<QLabel>(d, "Label12_6")->text();
                }
                QApplication::setActiveWindow(d); // handed back when the picture options closed
                child<QPushButton>(d, "cmd_cancel")->setFocus();
                press_focused(Qt::Key_Space);
            });
            press_focused(Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(enabled, c.enabled);
            if (!c.enabled) continue;
            QCOMPARE(caption, QStringLiteral("Picture Print Options For APPLE PIE"));
            QCOMPARE(status, QStringLiteral("Print Pictures"));
            // A new Cookbook reads the record back from disk, which shows that choosing opt_yes
            // stored kPictLastPage for recipe 1.
            QVERIFY(Cookbook(p.dir).read_picture(1).picture_flags & kPictLastPage);
        }
    }

    void nutrition_option_conflicts() {
        // The settings start with nutrition option 4, and Option Conflict prompts will be answered
        // No.
        test::ProgramInDir p(fill_two, [](Settings& s) { s.nutrition_print_option = 4; });
        p.session().no_quicking_file = false;
        p.prompter.will_answer("Option Conflict", Answer::No);
        when_modal([&](QWidget* d) {
            // Text file with Detailed 10 Column: the warning, Detailed 5 Column, the limits.
            child<QCheckBox>(d, "chk_file")->click();
            // Switching to file output with option 4 set raises two prompts: a beeping INFORMATION
            // and one about limited formatting. The choice then moves to opt_nutrition_3.
            QCOMPARE(p.prompter.asked.size(), std::size_t(2));
            QCOMPARE(p.prompter.asked[0].title, std::string("INFORMATION"));
            QVERIFY(p.prompter.asked[0].beep);
            QCOMPARE(p.prompter.asked[1].title, std::string("INFORMATION - Limited Formatting Available"));
            QVERIFY(child<QRadioButton>(d, "opt_nutrition_3")->isChecked());
            child<QCheckBox>(d, "chk_file")->click();
            // Ingredient Section while two columns are on, answered No: None.
            child<QCheckBox>(d, "chk_two_column")->setChecked(true);
            // With two columns on, choosing option 2 asks about the conflict; answering No selects
            // option 0, stores it in the settings at once and updates the description.
            child<QRadioButton>(d, "opt_nutrition_2")->click();
            QVERIFY(child<QRadioButton>(d, "opt_nutrition_0")->isChecked());
            QCOMPARE(p.session().settings.nutrition_print_option, std::int16_t(0));
            QCOMPARE(child<QLabel>(d, "lbl_description")->text(),
                     QStringLiteral("No nutrition values will be included in the recipe printout."));
            child<QPushButton>(d, "cmd_cancel")->click();
        });
        // Prints recipe 1 through the options window queued above, which is cancelled, so no
        // recipe.txt may exist afterwards.
        print_selected_recipe(p.session(), p.prompter, 1, true, p.main());
        QVERIFY(!QFile::exists(QString::fromStdString(p.dir + "recipe.txt")));
    }

    void header_designer_and_fonts() {
        test::ProgramInDir p(fill_two);
        Settings& s = p.session().settings;
        {
            // The designer lives in its own block, so it is destroyed before the fonts window is
            // built over the same settings.
            HeaderDesigner d(p.session(), p.prompter);
            d.show();
            QCOMPARE(child<QPushButton>(&d, "lbl_item_0")->text(), QStringLiteral("Recipe Name( 1)"));
            // While an order is being picked, OK stays disabled.
            child<QPushButton>(&d, "cmd_order")->click();
            QVERIFY(!child<QPushButton>(&d, "cmd_ok")->isEnabled());
            child<QPushButton>(&d, "lbl_item_2")->click();
            child<QPushButton>(&d, "lbl_item_0")->click();
            // Pressing cmd_order again after only two of the five items cancels the pick with an
            // Incomplete Order prompt and leaves the order 0 to 4 unchanged.
            child<QPushButton>(&d, "cmd_order")->click(); // cancelled after two clicks
            QCOMPARE(p.prompter.titled("Incomplete Order").size(), std::size_t(1));
            QCOMPARE(s.header_item_order, (std::array<std::int16_t, 5>{0, 1, 2, 3, 4}));
            child<QPushButton>(&d, "cmd_order")->click();
            // Each click gives its item the next place, so clicking items 4 down to 0 stores the
            // reverse order 4, 3, 2, 1, 0.
            for (const char* item : {"lbl_item_4", "lbl_item_3", "lbl_item_2", "lbl_item_1", "lbl_item_0"})
                child<QPushButton>(&d, item)->click();
            QCOMPARE(s.header_item_order, (std::array<std::int16_t, 5>{4, 3, 2, 1, 0}));
            QVERIFY(child<QPushButton>(&d, "cmd_ok")->isEnabled());
            // A centred item always ends its line.
            child<QCheckBox>(&d, "chk_center_1")->setChecked(false);
            QVERIFY(child<QLineEdit>(&d, "txt_pos_1")->isEnabled());
            child<QCheckBox>(&d, "chk_center_1")->setChecked(true);
            QVERIFY(child<QCheckBox>(&d, "chk_crlf_1")->isChecked());
            QVERIFY(!child<QCheckBox>(&d, "chk_crlf_1")->isEnabled());
        }
        // Returns a font only for the Printer Fonts title and nullopt for any other, the same
        // result as a cancelled chooser.
        font_chooser() = [](const FontChoice&, const QString& title, QWidget*) -> std::optional<FontChoice> {
            if (title != QLatin1String("Printer Fonts")) return std::nullopt;
            QFont f(QStringLiteral("Times New Roman"));
            // Size 11.6 is stored as 12; the label shows only Bold, not the underline.
            f.setPointSizeF(11.6);
            f.setBold(true);
            f.setUnderline(true);
            // Red 0x11, green 0x22 and blue 0x33 come out as 0x332211 in the settings.
            return FontChoice{f, QColor(0x11, 0x22, 0x33)};
        };
        PrintFontsWindow fonts(p.session(), p.prompter);
        // After choosing the directions font, the check box ends unchecked and one Information
        // prompt has been shown.
        child<QCheckBox>(&fonts, "chk_directions")->click();
        QCOMPARE(s.directions_print_font_name, std::string("Times New Roman"));
        QCOMPARE(s.directions_print_font_size, std::int16_t(12));
        QCOMPARE(s.directions_print_color, std::int32_t(0x332211)); // stored as 0x00BBGGRR
        QCOMPARE(child<QLabel>(&fonts, "lbl_font_2")->text(), QStringLiteral("Times New Roman     Size: 12 Bold"));
        QCOMPARE(p.prompter.titled("Information").size(), std::size_t(1));
        QVERIFY(!child<QCheckBox>(&fonts, "chk_directions")->isChecked());
    }

    void prints_a_pdf_through_the_print_dialog() {
        // 2 cups of flour at 100 calories an ounce: 400 a serving.
        test::ProgramInDir p(fill_two, [](Settings& s) { s.nutrition_print_option = 1; },
                             [](const std::string& where) {
                                 // Two flour nutrition records are written into the program's
                                 // directory as quicking.ntr and q.ntr, so the nutrition totals
                                 // have data to use.
                                 write_quick_records(where + "quicking.ntr", where + "q.ntr",
                                                     {{"FLOUR", {100, 0.5F, 0, 1, 3, 21.5F, 0.75F, 0, 0, 0.1F}}});
                             });
        const QString pdf = QString::fromStdString(p.dir + "out.pdf");
        // Accepting the dialog sends the job to a PDF file in the program's directory instead of
        // to a printer.
        printer_chooser() = [pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        when_modal([](QWidget* d) { child<QPushButton>(d, "cmd_print")->click(); });
        // Prints recipe 2, BEEF STEW, with nutrition option 1, which puts Totals Per Serving in
        // the PDF.
        print_selected_recipe(p.session(), p.prompter, 2, true, p.main());
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // pdftotext must be on the PATH; the dash argument makes it write the extracted text to
        // standard output.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QLatin1String("BEEF STEW")), qPrintable(out));
        QVERIFY(out.contains(QLatin1String("Bake the BEEF STEW.")));
        QVERIFY(out.contains(QLatin1String("Ingredients:")));
        QVERIFY(out.contains(QLatin1String("Totals Per Serving:")));
        QVERIFY(out.contains(QLatin1String("400")));

        // Jobs ended one after another into the same file start pages of their own.
        const QString two = QString::fromStdString(p.dir + "two.pdf");
        // Calls the chooser directly to put shared_printer into PDF mode, then points it at a
        // second file.
        printer_chooser()(shared_printer(), nullptr);
        shared_printer().setOutputFileName(two);
        {
            // The block ends the surface before pdftotext reads the file.
            PrinterSurface surface(shared_printer());
            surface.write_text("FIRST JOB");
            surface.end_document();
            surface.write_text("SECOND JOB");
            surface.new_page();
            surface.end_document();
            QVERIFY(surface.finish());
        }
        text.start(QStringLiteral("pdftotext"), {two, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so two pages split into three parts.
        QCOMPARE(pages.size(), 3); // two pages and what follows the last form feed
        QVERIFY(pages[0].contains(QLatin1String("FIRST JOB")));
        QVERIFY(pages[1].contains(QLatin1String("SECOND JOB")));
    }

    void group_print_from_the_selection_window() {
        test::ProgramInDir p(fill_two);
        bool options_seen = false;
        when_modal([&](QWidget* selector) {
            QCOMPARE(selector->windowTitle(), QStringLiteral("Select Recipes For Group Print"));
            auto* list = child<QListWidget>(selector, "lst_shop");
            list->selectAll();
            static_cast<RecipeSelectionWindow*>(selector)->show_count();
            // Cancel in the options keeps the selector open; Print then prints.
            when_modal([&](QWidget* d) {
                QVERIFY(!child<QPushButton>(d, "cmd_preview")->isEnabled());
                child<QPushButton>(d, "cmd_cancel")->click();
            });
            child<QPushButton>(selector, "cmd_action")->click();
            QVERIFY(selector->isVisible());
            // The second options window prints both selected recipes to recipe.txt.
            when_modal([&](QWidget* d) {
                options_seen = true;
                child<QCheckBox>(d, "chk_file")->click();
                child<QPushButton>(d, "cmd_print")->click();
            });
            child<QPushButton>(selector, "cmd_action")->click();
        });
        // The menu action opens the selector, whose queued handler runs everything above.
        p.main()->action(QStringLiteral("mnu_print_multiple"))->trigger();
        QVERIFY(options_seen);
        std::string text = read_bytes(p.dir + "recipe.txt");
        // If BEEF STEW were missing, find would return npos and this comparison would still pass,
        // which is why the next line checks that it is present.
        QVERIFY(text.find("APPLE PIE") < text.find("BEEF STEW"));
        QVERIFY(text.find("BEEF STEW") != std::string::npos);
    }

    void recipe_list_in_both_orders() {
        test::ProgramInDir p(fill_two);
        for (const char* option : {"rb_opt_0", "rb_opt_1"}) {
            // rb_opt_0 writes the list to alphabet.txt and rb_opt_1 to category.txt, as the Print
            // to File caption shows; Ctrl+L opens the window each time.
            when_modal([option](QWidget* d) {
                child<QRadioButton>(d, option)->click();
                auto* file = child<QCheckBox>(d, "chk_ptf");
                QCOMPARE(file->text(), QLatin1String(option) == QLatin1String("rb_opt_0")
                                           ? QStringLiteral("Print to File (alphabet.txt)")
                                           : QStringLiteral("Print to File (category.txt)"));
                file->click();
                child<QPushButton>(d, "cmd_print")->click();
            });
            QApplication::setActiveWindow(p.main());
            press_focused(Qt::Key_L, Qt::ControlModifier);
        }
        // The alphabetical list indents names by four spaces, and the category list puts a starred
        // heading before each category.
        QVERIFY(read_bytes(p.dir + "alphabet.txt").find("    APPLE PIE") != std::string::npos);
        QVERIFY(read_bytes(p.dir + "category.txt").find("* * * DESSERT * * *") != std::string::npos);
    }

    void preview_and_choice_windows() {
        test::ProgramInDir p(fill_two);
        // Loads recipe 1 into current, which each preview window is given.
        p.session().store().read_recipe(1);
        PrintPreviewWindow preview(p.session(), p.prompter, p.session().store().current, true);
        preview.show();
        // Without a picture for the recipe, fra_preview stays disabled.
        QVERIFY(!child<QWidget>(&preview, "fra_preview")->isEnabled());
        const QImage& page = preview.page();
        QVERIFY(!page.isNull());
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 250;
        QVERIFY(dark > 100);

        // A recipe with a last-page picture: the picture view shows it.
        QImage red(60, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(QString::fromStdString(p.dir + "pie.png")));
        PictureRecord pic = PictureRecord::defaults();
        pic.picture_file = pad_to("pie.png", 12);
        pic.picture_flags = 2;
        p.book().write_picture(1, pic);
        PrintPreviewWindow with_picture(p.session(), p.prompter, p.session().store().current, true);
        with_picture.show();
        QVERIFY(child<QWidget>(&with_picture, "fra_preview")->isEnabled());
        child<QRadioButton>(&with_picture, "opt_picture")->click();
        const QImage& picture_page = with_picture.page();
        int reds = 0;
        for (int y = 0; y < picture_page.height(); ++y)
            for (int x = 0; x < picture_page.width(); ++x) reds += picture_page.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(reds > 100); // 0.39 of 60 x 40 pixels
        QVERIFY(p.prompter.titled("Missing Picture - Cannot Preview").empty());
        // Opened while the picture's size is set: the picture page alone, from the start.
        PrintPreviewWindow sizing(p.session(), p.prompter, p.session().store().current, true, nullptr, true);
        sizing.show();
        QVERIFY(!child<QWidget>(&sizing, "fra_preview")->isEnabled());
        QVERIFY(sizing.page() == picture_page);
        // Once pie.png is deleted, choosing the picture view again raises exactly one Missing
        // Picture prompt.
        QFile::remove(QString::fromStdString(p.dir + "pie.png"));
        child<QRadioButton>(&with_picture, "opt_picture")->click();
        QCOMPARE(p.prompter.titled("Missing Picture - Cannot Preview").size(), std::size_t(1));

        // Built for recipe 1, the choice window names APPLE PIE and keeps lbl_wait hidden.
        PrintChoiceWindow choice(p.session(), p.prompter, p.main()->main_list(), 1);
        QCOMPARE(child<QLabel>(&choice, "lbl_selected")->text(), QStringLiteral("APPLE PIE"));
        QVERIFY(!child<QLabel>(&choice, "lbl_wait")->isVisible());
    }

    void commands_follow_the_recipe_count() {
        // A null fill leaves the cookbook empty, so all six print actions must be disabled; with
        // two recipes they must all be enabled.
        test::ProgramInDir empty(nullptr);
        for (const char* name : {"mnu_print_selected", "mnu_print_multiple", "mnu_print_list", "mnu_print_cookbook",
                                 "tb_print", "tb_cook"})
            QVERIFY2(!empty.main()->action(QString::fromLatin1(name))->isEnabled(), name);
        test::ProgramInDir full(fill_two);
        for (const char* name : {"mnu_print_selected", "mnu_print_multiple", "mnu_print_list", "mnu_print_cookbook",
                                 "tb_print", "tb_cook"})
            QVERIFY2(full.main()->action(QString::fromLatin1(name))->isEnabled(), name);
    }
};

// QTEST_MAIN creates the QApplication and runs the slots in order. Because the Q_OBJECT class is
// defined in this .cpp, its moc output is included here.
QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
