#pragma once
// Building a shopping list from recipes: the ingredient lines of every chosen
// recipe are merged into at most 500 entries, one per ingredient (and, when
// like measures are totalled, one per ingredient and measure).
//
// Totals are kept exact while the list is built and rounded only when an
// entry is shown, so four lines of 1/2 cup sugar make 2 cups, not 4.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/recipe.hpp"

namespace sap {

inline constexpr int kMaxShoppingEntries = 500;
// Width of the description column of a totalled row, and of a hand-typed
// description without totalling.
inline constexpr std::size_t kTotalledDescriptionWidth = 30;
inline constexpr std::size_t kPlainDescriptionWidth = 50;

// "tablespoon", "tsp.", "cups", "qts", "pt", "oz.", "lbs", "grams", "ea",
// "pk." become "TBL", "TSP", "CUP", "QT", "PT", "OZ", "LB", "GM", "EACH",
// "PACK". A measure counts only when it is the start of one whole spelling
// of a unit (a trailing "." ignored): "pt" is a pint, never part of "TSPTSP".
// Empty stays empty; anything else is returned as it was.
std::string normalise_measure(std::string_view measure);

struct ShoppingEntry {
    std::string description;
    std::string measure; // normalised; used only when totalling
    double total = 0;    // exact sum of the amounts merged in
    bool decimal = false; // some amount was written with a decimal point

    // The total as shown: the shortest decimal text of its single-precision
    // value when a decimal amount took part, else rounded to a whole number,
    // halves up; a total that comes out as 0 shows as "1" (a pinch is still
    // something to buy).
    std::string amount_text() const;
};

struct ShoppingList {
    bool totalling = false; // "Total Like Measures in Shopping List"
    std::vector<ShoppingEntry> entries;
    // Set when a line needed a 501st entry; that line and every later recipe
    // are left out.
    bool full = false;

    int entry_count() const { return static_cast<int>(entries.size()); }
    // The list box rows, sorted ignoring case: in totalling mode the
    // description cut or padded to 30, TAB, amount, TAB, measure; otherwise
    // the description alone.
    std::vector<std::string> rows() const;
};

// Adds one recipe's stored (long-form) ingredient lines to the list. Lines
// without a TAB, the source line, header lines and lines without a
// description are not ingredients and add nothing. Does nothing once the list
// is full.
void process_recipe(ShoppingList& list, const std::vector<std::string>& lines);

// Called before each recipe with the number processed so far, the number to
// process and the entries so far; false stops the build.
using ShoppingProgress = std::function<bool(int done, int total, int entries)>;

// An empty list filled from the recipes in the given order, stopping when the
// list is full. Records that cannot be read are reported in `problems` and
// read around.
ShoppingList build_shopping_list(RecipeStore& store, const std::vector<int>& records, bool totalling,
                                 const ShoppingProgress& progress = {}, Problems* problems = nullptr);

// "Processing recipe n of N.  Ingredients: e"
std::string shopping_progress_text(int n, int total, int entries);

// A row typed by hand: the ingredient cut or padded to 30 + TAB + amount +
// TAB + measure in totalling mode, else cut or padded to 50.
std::string hand_row(std::string_view ingredient, std::string_view amount, std::string_view measure,
                     bool totalling);

struct RowParts {
    std::string ingredient, amount, measure; // trimmed
};
// A row split at its TABs for editing (totalling mode); without totalling the
// whole row, trimmed, is the ingredient.
RowParts split_row(std::string_view row, bool totalling);

// A row read from a file as it fits the current mode: in totalling mode a row
// without a TAB gets two appended; otherwise it is cut before its first TAB.
std::string adapt_row(std::string_view row, bool totalling);

// Adds loaded rows (adapted) to `rows` until it holds 500; true when some
// were left out because the list was full.
bool append_rows(std::vector<std::string>& rows, const std::vector<std::string>& loaded, bool totalling);

// Sorts rows as the list box shows them: ignoring case.
void sort_rows(std::vector<std::string>& rows);

// The clipboard text: a title, a heading line (with Amount and Measure in
// totalling mode), a rule and one 79-column line per row, CR LF after each.
std::string clipboard_text(const std::vector<std::string>& rows, bool totalling);

inline constexpr const char* kShoppingFullTitle = "The Shopping List is Full";
inline constexpr const char* kShoppingFullText = "You have reached the maximum of 500 Ingredients.";
inline constexpr const char* kHandFullTitle = "SORRY";
inline constexpr const char* kHandFullText = "The Shopping List is Full (500 items)!";
inline constexpr const char* kLoadFullTitle = "Information";
inline constexpr const char* kLoadFullText = "The Shopping List is FULL (500 Items) !";
inline constexpr const char* kClipboardDoneTitle = "Information";
inline constexpr const char* kClipboardDoneText =
    "The shopping list has been sent to the Windows clipboard.  It can now be pasted into other applications "
    "such as a word processor or text editor.";

} // namespace sap
