/*
 * Sends each print request (a recipe by record, the recipe in view, a selection of records, the
 * choice window, the recipe list) through the print options window and then to the core's
 * RecipePrinter engine. Session-wide pieces are function-local statics, so every path shares one
 * QPrinter, and tests can swap the dialog choosers. ProgramPrinter connects the engine's hooks to
 * a progress window and an event pump. context_for builds the callbacks the options window offers.
 * Once the options are confirmed, a file print passes no surface, while a printer print runs the
 * chooser and hands pages to a PrinterSurface whose finish() result reports a refused job.
 */
#include "printing/print_paths.hpp"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>

#include "printing/picture_options.hpp"
#include "printing/print_engine.hpp"
#include "printing/print_options.hpp"
#include "printing/print_windows.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/qtext.hpp"
#include "shopping/recipe_selection.hpp"
#include "store/recipe.hpp"
#include "viewing/pictures.hpp"

namespace sap {

// Created on first call and kept until exit. HighResolution gives the device the printer's own
// resolution, and QtPaintSurface reads that resolution as its dots per inch.
QPrinter& shared_printer() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

PrinterChooser& printer_chooser() {
    // Returns true only on Accept. The dialog writes the chosen printer, file and paper into
    // `printer`, which is the shared one, so the choice carries over to the next print.
    static PrinterChooser chooser = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print"));
        return dialog.exec() == QDialog::Accepted;
    };
    return chooser;
}

PrinterChooser& printer_setup() {
    static PrinterChooser setup = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        return dialog.exec() == QDialog::Accepted;
    };
    return setup;
}

// Default-constructed and empty until the program assigns to it; context_for tests it by
// conversion to bool.
NutritionSource& print_nutrition_source() {
    static NutritionSource source;
    return source;
}

namespace {

// The engine as the program runs it: its pictures from the open cookbook,
// progress in pdialog, the currency of the desktop's locale.
struct ProgramPrinter {
    ProgressWindow* progress = nullptr;
    RecipePrinter engine;

    // The hooks capture `this`, so the object must stay where it is while the engine runs. Each
    // use below is a local that outlives the engine calls.
    ProgramPrinter(Session& session, Prompter& prompter, QWidget* parent)
        : engine(session.settings, prompter, session.book().dir()) {
        engine.book = &session.book();
        engine.nutrition = print_nutrition_source();
        engine.currency = [](double v) { return from_qstring(QLocale::system().toCurrencyString(v)); };
        engine.hooks.progress_open = [this, parent](const std::string& name) {
            // Created on the first recipe and reused for later ones in the same run; deleted by
            // the destructor.
            if (!progress) progress = new ProgressWindow(parent);
            progress->set_recipe(to_qstring(name));
            progress->show();
        };
        engine.hooks.progress_copy = [this](const std::string& text) {
            if (progress) progress->set_copy(to_qstring(text));
        };
        engine.hooks.progress_close = [this] {
            if (progress) progress->hide();
        };
        // Lets Qt repaint the progress window and handle input between steps of a long run.
        engine.hooks.pump = [] { QApplication::processEvents(); };
    }
    ~ProgramPrinter() { delete progress; }
};

void report_failure(Prompter& prompter, const std::string& what) {
    prompter.ask({"Printing", what, Icon::Error, Buttons::Ok});
}

PrintContext context_for(Session& session, Prompter& prompter, bool shopping, const CurrentRecipe* shown,
                         bool from_main) {
    PrintContext c;
    c.shopping_print = shopping;
    c.nutrition_available = static_cast<bool>(print_nutrition_source());
    // The dialog's result is ignored because it edits the shared printer directly.
    c.setup = [](QWidget* parent) { printer_setup()(shared_printer(), parent); };
    if (shown)
        c.preview = [&session, &prompter, shown, from_main](QWidget* parent) {
            PrintPreviewWindow preview(session, prompter, *shown, from_main, parent);
            preview.exec();
        };
    // Only a positive record number is looked up in the book for its picture.
    if (shown && session.has_book() && shown->current_record > 0) {
        // The options show the picture settings of the recipe in hand, which
        // need not be the one the recipe view showed last.
        const PictureRecord rec = session.book().read_picture(shown->current_record);
        if (!picture_name(rec).empty()) {
            // Loads this record's picture settings into the session settings before the options
            // window can show them.
            take_picture_settings(rec, session.settings);
            c.picture_options = [&session, &prompter, shown](QWidget* parent) {
                PictureOptionsWindow window(session, prompter, shown->current_record, shown->name, false, parent);
                window.exec();
            };
        }
    }
    return c;
}

// Prints the working copy after the options were confirmed.
void run_recipe(Session& session, Prompter& prompter, const CurrentRecipe& recipe, const PrintOptionsWindow& options,
                bool from_main, QWidget* parent) {
    // Built before the try, so its destructor frees the progress window on the early returns and
    // after a caught exception.
    ProgramPrinter p(session, prompter, parent);
    p.engine.state.copies = options.copies();
    p.engine.state.print_from_main = from_main;
    try {
        if (options.to_file()) {
            p.engine.state.print_to_file = true;
            // No surface and no print dialog: the engine writes the text itself.
            p.engine.print_recipe(nullptr, recipe);
            return;
        }
        // A cancelled print dialog ends the print without a message.
        if (!printer_chooser()(shared_printer(), parent)) return;
        PrinterSurface surface(shared_printer());
        p.engine.state.to_printer = true;
        p.engine.print_recipe(&surface, recipe);
        // finish() ends the painter; false means beginning the job or a new page failed.
        if (!surface.finish()) report_failure(prompter, "The printer could not print the recipe.");
    } catch (const std::exception& e) {
        report_failure(prompter, e.what());
    }
}

} // namespace

void print_selected_recipe(Session& session, Prompter& prompter, int record, bool from_main, QWidget* parent) {
    if (!session.has_book() || !session.book().has_record(record)) return;
    // Replaces the store's working copy, and `recipe` refers to that copy, so the options and the
    // print both see the record just read.
    session.store().read_recipe(record);
    const CurrentRecipe& recipe = session.store().current;
    PrintOptionsWindow options(session, prompter, context_for(session, prompter, false, &recipe, from_main), parent);
    options.exec();
    if (options.confirmed()) run_recipe(session, prompter, recipe, options, from_main, parent);
}

void print_shown_recipe(Session& session, Prompter& prompter, QWidget* parent) {
    const CurrentRecipe& recipe = session.store().current;
    PrintOptionsWindow options(session, prompter, context_for(session, prompter, false, &recipe, false), parent);
    options.exec();
    if (options.confirmed()) run_recipe(session, prompter, recipe, options, false, parent);
}

bool print_multiple_recipes(Session& session, Prompter& prompter, RecipeSelectionWindow& selector,
                            const std::vector<int>& records) {
    PrintOptionsWindow options(session, prompter, context_for(session, prompter, true, nullptr, false), &selector);
    options.exec();
    if (!options.confirmed()) return false;
    selector.set_status(options.to_file() ? QString::fromLatin1(kPrintingToFileStatus)
                                          : QString::fromLatin1(kPrintingStatus));
    // Set only after the options are confirmed, and restored after the catch so an error message
    // does not leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgramPrinter p(session, prompter, &selector);
    p.engine.state.copies = options.copies();
    p.engine.state.print_to_file = options.to_file();
    try {
        if (options.to_file()) {
            // The qualified call reaches the core overload that takes the engine, not this
            // function.
            sap::print_multiple_recipes(p.engine, session.store(), records, nullptr);
        } else if (printer_chooser()(shared_printer(), &selector)) {
            PrinterSurface surface(shared_printer());
            sap::print_multiple_recipes(p.engine, session.store(), records, &surface);
            if (!surface.finish()) report_failure(prompter, "The printer could not print the recipes.");
        }
    } catch (const std::exception& e) {
        report_failure(prompter, e.what());
    }
    QApplication::restoreOverrideCursor();
    // True also when the print dialog was cancelled or printing failed; only cancelled options
    // return false.
    return true;
}

void print_multiple_from_main(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent) {
    // Covers building the selection window and is restored before exec(), so the cursor is normal
    // while the window is open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecipeSelectionWindow selector(session, prompter, main_list, SelectionMode::Print, parent);
    // The window's print action calls this with its chosen records, and the return value decides
    // whether the window stays open.
    selector.action_hook = [&session, &prompter](RecipeSelectionWindow& s) {
        return print_multiple_recipes(session, prompter, s, s.chosen_records());
    };
    QApplication::restoreOverrideCursor();
    selector.exec();
}

void open_print_choice(Session& session, Prompter& prompter, const MainList& main_list, int selected_record,
                       QWidget* parent) {
    PrintChoiceWindow choice(session, prompter, main_list, selected_record, parent);
    choice.exec();
}

void open_recipe_list(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent) {
    RecipeListWindow list(session, prompter, main_list, parent);
    list.exec();
}

} // namespace sap
