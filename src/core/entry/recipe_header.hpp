#pragma once
// The recipe header window's decisions: the duplicate-name test, the category
// fields, the source line, and Save and Cancel over the working copy. The
// window only shows fields and passes their texts here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/prompter.hpp"
#include "shell/settings.hpp"
#include "store/recipe.hpp"

namespace sap {

inline constexpr std::size_t kRecipeNameLength = 40;
inline constexpr std::size_t kSourceLength = 50;
inline constexpr int kServingsDigits = 3;
inline constexpr int kMaxServings = 999;
// The help topic behind the quick ingredient search question.
inline constexpr int kQuickSearchHelpTopic = 19;

// --- lines of the working copy ----------------------------------------------

// A line of nothing but spaces is no line at all.
bool is_blank_line(std::string_view line);
// The working copy's non-blank lines in order, without their padding.
std::vector<std::string> recipe_lines(const CurrentRecipe& recipe);
// Lines 1 to n from the list, the other lines of the 48 blank, count n. At
// most 48 lines are taken.
void set_recipe_lines(CurrentRecipe& recipe, const std::vector<std::string>& lines);

// --- the source line ----------------------------------------------------------

// The description of a source line (after the second TAB, at most 50
// characters, trimmed); nothing when the line holds no "SOURCE".
std::optional<std::string> source_of_line(std::string_view line);
// blank amount (one space for a new recipe, three otherwise), "SOURCE", text.
std::string make_source_line(std::string_view source, bool new_recipe);

enum class SourcePut { Unchanged, Replaced, Inserted, Full };
// Makes `source` the first line: replaces a first line holding "SOURCE"
// (left alone when it already says the same), otherwise inserts one before
// it, which a list of 48 lines has no room for.
SourcePut put_source_line(std::vector<std::string>& lines, std::string_view source, bool new_recipe);

// --- fields --------------------------------------------------------------------

// Upper case, trimmed, every space a dash: the form the category list holds.
std::string normalise_category_field(std::string_view text);

enum class CategoryLeave {
    Kept,    // empty, known, or the list is full
    Added,   // the user agreed: it is now the last entry of `categories`
    Cleared, // the user declined: the field is emptied and wants the focus
};
// Leaving a category or sub-category field: `field` is normalised in place and
// a new value is offered for the master list.
CategoryLeave leave_category_field(std::vector<std::string>& categories, std::string& field, Prompter& prompter);

// True when a recipe that is not deleted has this name (both right-trimmed,
// exact case).
bool recipe_name_defined(const Cookbook& book, std::string_view name);
// The test made when the name field of a new recipe is left: false, after
// telling the user, when the name is taken.
bool check_new_recipe_name(const Cookbook& book, std::string_view name, Prompter& prompter);

// What a servings field counts as: an empty one is 0.
int servings_value(std::string_view field);
// The spinner beside the servings: up adds one (at most 999), down takes one
// away but never below 1.
std::string step_servings(std::string_view field, bool up);

// --- the whole visit ---------------------------------------------------------------

struct HeaderFields {
    std::string name;
    std::string category;
    std::string subcategory;
    std::string serves;
    std::string source;
};

class RecipeEntry {
public:
    enum class Kind { Add, Edit };
    // Add empties the working copy; Edit works on the recipe already read
    // into it. Either way the copy as it was is kept for Cancel.
    RecipeEntry(RecipeStore& store, Kind kind);

    Kind kind() const { return kind_; }
    // 0 editing a stored recipe; 1 a new recipe before its ingredient editor
    // was opened; 2 after.
    int editor_mode() const { return editor_mode_; }
    const std::string& name_before_edit() const { return name_before_edit_; }
    bool name_changed() const { return name_changed_; }
    bool quicking_search_on() const { return quicking_search_on_; }
    bool saved_as_new() const { return saved_as_new_; }
    bool is_new_recipe() const { return editor_mode_ != 0; }

    // The fields the window opens with.
    HeaderFields initial_fields(const Cookbook& book) const;

    // The Ingredients button before the editor opens: the quick ingredient
    // search question, the source line, the first-opening rules. Returns the
    // lines the ingredient editor starts with.
    std::vector<std::string> open_ingredients(std::string_view source, Settings& settings, bool no_quicking_file,
                                              Prompter& prompter);
    // The editor's Done: its list becomes the working copy's lines.
    void ingredients_done(const std::vector<std::string>& lines);
    // The source the header shows after an editor closed: the first line's
    // source text, or nothing to leave the field as the user typed it.
    std::optional<std::string> source_shown() const;

    enum class SaveResult { Saved, Stopped, FocusName, FocusCategory, Failed };
    SaveResult save(HeaderFields fields, const Cookbook& book, Prompter& prompter);

    // Cancel: asks first when delete_confirmation is on; false when the user
    // chose to stay. Otherwise the working copy is put back as it was.
    bool cancel(const Settings& settings, Prompter& prompter);

private:
    RecipeStore& store_;
    Kind kind_;
    CurrentRecipe before_;
    int editor_mode_ = 0;
    std::string name_before_edit_;
    bool name_changed_ = false;
    bool quicking_search_on_ = false;
    bool saved_as_new_ = false;
};

} // namespace sap
