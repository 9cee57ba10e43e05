#pragma once
// Every way into printing: the selected recipe, the recipe in the view, many
// recipes from the selection window, the print choice window, the recipe
// list. Each shows the print options first, then lays the pages out with the
// core's engine on the printer (chosen in the system's print dialog, which
// also offers a PDF file) or writes recipe.txt.
#include <QPrinter>
#include <functional>
#include <vector>

#include "printing/nutrition_figures.hpp"
#include "search/main_list.hpp"
#include "shell/prompter.hpp"
#include "shell/session.hpp"

class QWidget;

namespace sap {

class RecipeSelectionWindow;

// The printer every print path shares, so a choice made once (a printer, a
// PDF file, the paper) holds for the session.
QPrinter& shared_printer();

// Asks where the pages go: the system's print dialog. Replaceable in tests.
// False when the user cancelled.
using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
PrinterChooser& printer_chooser();
// The system's printer setup dialog behind "&Setup".
PrinterChooser& printer_setup();

// The nutrition calculation the printed nutrition blocks are fed from; the
// program sets it for its lifetime. Until it is set, the nutrition layouts
// cannot be chosen.
NutritionSource& print_nutrition_source();

// Print > Selected Recipe: record `record` read into the working copy,
// the print options, the printer.
void print_selected_recipe(Session& session, Prompter& prompter, int record, bool from_main, QWidget* parent);

// The recipe view's Print: the working copy as it is shown.
void print_shown_recipe(Session& session, Prompter& prompter, QWidget* parent);

// The selection window's Print: false when the options were cancelled (the
// window stays open).
bool print_multiple_recipes(Session& session, Prompter& prompter, RecipeSelectionWindow& selector,
                            const std::vector<int>& records);

// Print > Multiple Recipes: the selection window in print mode.
void print_multiple_from_main(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent);

// The toolbar's "Print Recipes": the print choice window.
void open_print_choice(Session& session, Prompter& prompter, const MainList& main_list, int selected_record,
                       QWidget* parent);

// Print > Recipe List.
void open_recipe_list(Session& session, Prompter& prompter, const MainList& main_list, QWidget* parent);

} // namespace sap
