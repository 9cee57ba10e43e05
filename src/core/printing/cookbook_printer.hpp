#pragma once
// Printing a whole cookbook: the chosen recipes with running page numbers,
// then a table of contents, an index by category and a cover sheet whose page
// numbers match the pages the recipes start on.
//
// On a printer the recipes are one job and contents, index and cover a second
// one. Into a file (a PDF) both would land in one document anyway, so there the
// run can keep book order instead: cover, contents, recipes, index, in a single
// job (the recipes are laid out once first to learn their page numbers).
//
// The cover window checks the choices with the pure functions below before it
// starts the run, and shows the messages they return.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_engine.hpp"
#include "printing/print_surface.hpp"
#include "shell/prompter.hpp"
#include "shell/settings.hpp"

namespace sap {

class Cookbook;
class RecipeStore;

// One recipe chosen in the recipe selector, in the selector's order: the row
// text as the list shows it (its trimmed form is what contents and index
// print) and the recipe's record number.
struct CookbookEntry {
    std::string list_text;
    int record = 0;
};

// The cover window's run options. The window keeps toc_only and recipes_only
// exclusive and clears the range while toc_only is checked.
struct CookbookRun {
    bool toc_only = false;     // "Print TOC, Index, Cover only": recipes are only laid out
    bool recipes_only = false; // "Print Recipes Only": no contents, index or cover
    bool range = false;        // "Page Range:": only recipes starting on from..to print
    int from = 0;
    int to = 0;
    // One job in book order (cover, contents, recipes, index), for a PDF file.
    // A file has no sheets to feed, so single-sheet paper runs as continuous.
    bool book_order = false;
};

struct CookbookResult {
    int recipe_pages = 0; // page numbers used by the recipes (printed or laid out)
    int toc_pages = 0;
    int index_pages = 0;
    // Stopped by the cancel check: the recipes printed so far went out as
    // one job (end_document); nothing else was printed.
    bool cancelled = false;
    // The page each entry starts on, in entry order (start_page[n] of entry n).
    std::vector<int> start_pages;
};

// What the run reports while it goes: "Printing recipe  3 of  12. ",
// "Formatting recipe  3 of  12. ", "Printing Table of Contents",
// "Printing Index", "Printing Cover", "Cookbook Printing Complete".
struct CookbookHooks {
    std::function<void(const std::string& status)> status;
    // Asked before each recipe (the window lets pending events run here);
    // true stops the run.
    std::function<bool()> cancelled;
};

// A range problem found before anything is printed, and which box gets the focus.
struct CookbookRangeProblem {
    enum class Focus { From, To } focus = Focus::From;
    Message message;
};

// The checks of the OK button: with the range checked, an empty From box gives
// "You must enter values for FROM and TO."; a From greater than To (both read
// as numbers, an empty To as 0) gives the "Invalid Range" message. Empty when
// the run may go on.
std::optional<CookbookRangeProblem> check_cookbook_range(bool range, std::string_view from_text,
                                                         std::string_view to_text);

// The confirmation asked before the run: the parts that apply to the options,
// then "Do you want to keep these options?" (Yes/No, question icon, title
// "Confirmation"). from_text and to_text are the boxes as typed.
Message cookbook_confirmation(const CookbookRun& run, std::string_view from_text, std::string_view to_text);

// The message after the run: the page counts of recipes, contents and index
// (title "Cookbook Pages Printed", information icon).
Message cookbook_pages_message(const CookbookResult& result);

// "Printing recipe  3 of  12. " on the printer, "Formatting recipe  3 of  12. "
// when the recipe is only laid out.
std::string cookbook_recipe_status(bool printing, int n, int count);

// The cover page from the cover settings (its five lines, the picture when
// cover_picture_on and the file cover_picture_path + cover_picture_name can be
// loaded; a picture that cannot be loaded is left out). Does not end the job:
// the caller calls end_document (the cover window's "Print Cover" does).
void print_cover(PrintSurface& surface, const Settings& settings);

// The table of contents of the entries with their start pages, in the
// ingredient print font. A list of one page has no page number; a longer one
// has "Page N" at the foot of every page, N counted from its own first page.
// Returns the number of pages it took. Leaves the last page open: the caller
// starts the next part with new_page.
int print_contents(RecipePrinter& printer, PrintSurface& surface, const std::vector<CookbookEntry>& entries,
                   const std::vector<int>& start_pages);

// The index by category: for each category of book.categories in order, the
// entries whose category or sub-category (from the book's index records) is
// that category, with their start pages. Returns the number of pages it took.
int print_index(RecipePrinter& printer, PrintSurface& surface, const Cookbook& book,
                const std::vector<CookbookEntry>& entries, const std::vector<int>& start_pages);

// The whole run after the confirmation and the print options: each entry read
// into the store's working copy and printed with page numbers on `printer`, or
// laid out on `layout` (which must measure exactly like `printer`) when it is
// outside the range or the run is toc_only; then contents, index and cover
// unless recipes_only; each part's status goes to hooks.status. The printer's
// state is set for a cookbook run (copies 1, no file output) and put back
// afterwards, also when a read fails and the exception passes through.
CookbookResult print_cookbook(RecipePrinter& printer, RecipeStore& store, const std::vector<CookbookEntry>& entries,
                              const CookbookRun& run, PrintSurface& printer_surface, PrintSurface& layout,
                              const CookbookHooks& hooks = {});

} // namespace sap
