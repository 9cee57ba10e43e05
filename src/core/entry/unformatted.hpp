#pragma once
// Unformatted import: a recipe assembled from free text, one highlighted part
// at a time (name, category, sub-category, servings, ingredient lines,
// directions), and written to the cookbook. The window passes the highlighted
// text here with its line ends as CR LF.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/amount.hpp"
#include "entry/recipe_header.hpp"
#include "shell/prompter.hpp"
#include "shell/settings.hpp"
#include "store/recipe.hpp"

namespace sap {

// The largest file the window loads; larger ones are refused.
inline constexpr std::size_t kMaxUnformattedFile = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxUnformattedAmount = 7;

inline constexpr const char* kUnformattedCaption = "Unformatted Import";
inline constexpr const char* kCannotLoadTitle = "Cannot Load File";
inline constexpr const char* kCannotLoadText =
    "File is too large to load.  Please edit the file into smaller parts and try again.";
inline constexpr const char* kInvalidAmountTitle = "Invalid Syntax for Amount";
inline constexpr const char* kInvalidAmountText =
    "Amount Syntax is not valid. Please be sure that only whole numbers, or a whole number and a fraction are used "
    "for the amount.  Dashes ( - ) are not allowed for the amount.";
inline constexpr const char* kInvalidAmountNext =
    "  Please correct the amount on the Confirm Ingredient Window, which will open next.";

// Blanks off both ends, every LF, CR and TAB a space, blanks off again.
std::string clean_selection(std::string_view selection);

// The lines of an ingredient block: the selection trimmed and cut at its line
// ends (CR LF, CR or LF), each line after the first trimmed of leading
// blanks; an empty line ends the block.
std::vector<std::string> ingredient_block_lines(std::string_view selection);

struct SplitLine {
    std::string amount;      // as typed; "1 1/2" stays together
    std::string measure;     // the word after the amount
    std::string description; // the rest, trimmed (not yet cut to 50)
    bool amount_ok = true;   // the amount passes the amount grammar
};
// One line of the block: cleaned, commas and TABs made spaces; a line that
// starts with a digit gives amount, measure and description, any other line
// is all description.
SplitLine split_unformatted_line(std::string_view line, bool decimals);

// amount (first 7), TAB, measure (first 6), TAB, description (first 50),
// each trimmed.
std::string unformatted_ingredient_line(std::string_view amount, std::string_view measure,
                                        std::string_view description);

struct LoadedText {
    enum class Result { Loaded, TooLarge, Unreadable } result = Result::Loaded;
    std::string text; // Windows-1252, each line ended by CR LF
};
// Reads a text file for the window: its encoding found and converted, its
// lines ended by CR LF.
LoadedText load_unformatted_file(const std::string& path, std::size_t limit = kMaxUnformattedFile);

class UnformattedRecipe {
public:
    std::string name;
    std::string category;    // as the category list holds it (dashes)
    std::string subcategory;
    std::string serves;
    std::string source;
    std::vector<std::string> lines;
    std::string directions;

    void take_name(std::string_view selection);
    void take_serves(std::string_view selection);
    // The selection upper-cased becomes the field, then the category rule of
    // the header window (a new one is offered for the master list).
    CategoryLeave take_category(std::string& field, std::string_view selection, std::vector<std::string>& categories,
                                Prompter& prompter);

    // The Confirm Ingredient dialog: given the split pieces, the line the
    // user confirmed, or nothing for Cancel.
    using Confirm = std::function<std::optional<std::string>(const IngredientParts& parts)>;
    // Parses the selection into lines and appends them; returns how many were
    // added. Invalid amounts, and every line when `confirm_all`, go through
    // `confirm`.
    int take_ingredients(std::string_view selection, bool confirm_all, bool decimals, Prompter& prompter,
                         const Confirm& confirm);
    // The selection trimmed; more than 6000 characters are cut with a warning.
    void take_directions(std::string_view selection, Prompter& prompter);

    // Leaving the source field: a non-empty source becomes the first line
    // unless the list already starts with a source line. True when added.
    bool put_source(std::string_view text);

    bool can_write() const { return !name.empty() && !category.empty(); }
    // Any of name, category, sub-category, lines or directions filled.
    bool started() const;

    // Write Recipe: the questions for a recipe without directions or lines,
    // then the recipe added to the cookbook. Returns the record written, or
    // nothing when the user stopped.
    std::optional<int> write(RecipeStore& store, const Settings& settings, bool mark, Prompter& prompter);

    // Everything but the loaded text.
    void clear();
};

} // namespace sap
