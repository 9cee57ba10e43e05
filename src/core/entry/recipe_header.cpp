/*
 * Turns the recipe header window's fields into changes to the store's working copy,
 * store_.current. A RecipeEntry snapshots that copy when made, so cancel() can put it back.
 * open_ingredients and ingredients_done move the ingredient lines between the copy and the editor,
 * and save() checks the fields, puts in the source line, fills the copy and asks the store to
 * write it. editor_mode_ and store_.replace_mode together tell a new recipe from an edited one,
 * and save() restores both if writing fails.
 */
#include "entry/recipe_header.hpp"

#include <algorithm>
#include <exception>

#include "store/text.hpp"

namespace sap {

namespace {

const std::string kSourceMeasure = "SOURCE";

std::string source_full_text() {
    return "The source line cannot be added: this recipe already holds " + std::to_string(kMaxIngredientLines) +
           " ingredient lines.  Delete a line to make room for it.";
}

} // namespace

// An empty line counts as blank too.
bool is_blank_line(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

std::vector<std::string> recipe_lines(const CurrentRecipe& recipe) {
    std::vector<std::string> out;
    for (const std::string& line : recipe.ingredients)
        if (!is_blank_line(line)) out.push_back(trim_trailing_spaces(line));
    return out;
}

// Positions past n are refilled with padded blank lines, so a shorter list clears what a longer
// one left.
void set_recipe_lines(CurrentRecipe& recipe, const std::vector<std::string>& lines) {
    const std::size_t n = std::min<std::size_t>(lines.size(), kMaxIngredientLines);
    for (std::size_t i = 0; i < recipe.ingredients.size(); ++i)
        recipe.ingredients[i] = i < n ? lines[i] : std::string(kIngredientLineLength, ' ');
    recipe.ingredient_count = static_cast<int>(n);
}

// "SOURCE" may stand anywhere in the line; a line holding it but fewer than two TABs still counts,
// with an empty source.
std::optional<std::string> source_of_line(std::string_view line) {
    if (line.find(kSourceMeasure) == std::string_view::npos) return std::nullopt;
    std::size_t first = line.find('\t');
    std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) return std::string();
    return trim_spaces(line.substr(second + 1, kSourceLength));
}

std::string make_source_line(std::string_view source, bool new_recipe) {
    return join_ingredient_line(new_recipe ? " " : "   ", kSourceMeasure, source);
}

// Only the first line is looked at, so a source line further down is neither replaced nor counted.
// Replacing needs no room: a list of 48 lines can change its source but not gain one.
SourcePut put_source_line(std::vector<std::string>& lines, std::string_view source, bool new_recipe) {
    if (!lines.empty()) {
        if (auto old = source_of_line(lines.front())) {
            if (*old == source) return SourcePut::Unchanged;
            lines.front() = make_source_line(source, new_recipe);
            return SourcePut::Replaced;
        }
    }
    if (lines.size() >= kMaxIngredientLines) return SourcePut::Full;
    lines.insert(lines.begin(), make_source_line(source, new_recipe));
    return SourcePut::Inserted;
}

// E.g. " main dish " becomes "MAIN-DISH".
std::string normalise_category_field(std::string_view text) {
    return replace_char(upper_case_cp1252(trim_spaces(text)), ' ', '-');
}

CategoryLeave leave_category_field(std::vector<std::string>& categories, std::string& field, Prompter& prompter) {
    field = normalise_category_field(field);
    if (field.empty()) return CategoryLeave::Kept;
    for (const std::string& c : categories)
        if (trim_spaces(c) == field) return CategoryLeave::Kept;
    // A full master list keeps the new value without asking.
    if (categories.size() >= static_cast<std::size_t>(kCategoryCapacity)) return CategoryLeave::Kept;
    if (!prompter.yes("New Category Found", "Do you want to add this category to the master category list?")) {
        field.clear();
        return CategoryLeave::Cleared;
    }
    categories.push_back(field);
    return CategoryLeave::Added;
}

bool recipe_name_defined(const Cookbook& book, std::string_view name) {
    const std::string wanted = trim_trailing_spaces(name);
    // Records are numbered from 1; any with deleted equal to 1 are skipped.
    for (int r = 1; r <= book.record_count(); ++r) {
        const IndexRecord& rec = book.record(r);
        if (rec.deleted != 1 && trim_trailing_spaces(rec.name) == wanted) return true;
    }
    return false;
}

bool check_new_recipe_name(const Cookbook& book, std::string_view name, Prompter& prompter) {
    if (!recipe_name_defined(book, name)) return true;
    Message m{"INFORMATION", "The Recipe \"" + trim_trailing_spaces(name) + "\" is Already Defined.", Icon::Information,
              Buttons::Ok};
    m.beep = true;
    prompter.ask(m);
    return false;
}

int servings_value(std::string_view field) {
    // Capped before the cast so a huge number still fits an int.
    return static_cast<int>(std::min(leading_number(field), 99999.0));
}

std::string step_servings(std::string_view field, bool up) {
    int n = servings_value(field);
    // E.g. "999" up stays 999, and an empty field down gives max(-1, 1) = 1.
    n = up ? std::min(n + 1, kMaxServings) : std::max(n - 1, 1);
    return std::to_string(n);
}

// --- RecipeEntry ---------------------------------------------------------------

RecipeEntry::RecipeEntry(RecipeStore& store, Kind kind) : store_(store), kind_(kind), before_(store.current) {
    // before_ was copied in the initialiser list, ahead of this clearing, so Cancel on an Add
    // brings back what the copy held before.
    if (kind == Kind::Add) {
        store_.current.clear();
        store_.replace_mode = 0;
        editor_mode_ = 1;
    } else {
        // Edit: the trimmed name is kept so Save can notice a rename.
        store_.replace_mode = 1;
        editor_mode_ = 0;
        name_before_edit_ = trim_trailing_spaces(store_.current.name);
    }
}

HeaderFields RecipeEntry::initial_fields(const Cookbook& book) const {
    HeaderFields f;
    // Add opens with nothing but a category; Edit shows the copy's categories with dashes, the
    // form the master list holds.
    if (kind_ == Kind::Add) {
        // The category box opens on the first entry of its sorted list.
        auto first = std::min_element(book.categories.begin(), book.categories.end(),
                                      [](const std::string& a, const std::string& b) {
                                          return compare_ignoring_case(a, b) < 0;
                                      });
        if (first != book.categories.end()) f.category = trim_spaces(*first);
        return f;
    }
    const CurrentRecipe& c = store_.current;
    f.name = trim_trailing_spaces(c.name);
    f.category = normalise_category_field(c.category);
    f.subcategory = normalise_category_field(c.subcategory);
    f.serves = trim_spaces(c.serves);
    if (auto s = source_shown()) f.source = *s;
    return f;
}

std::vector<std::string> RecipeEntry::open_ingredients(std::string_view source_field, Settings& settings,
                                                       bool no_quicking_file, Prompter& prompter) {
    quicking_search_on_ = false;
    // Without a quicking file the setting itself is switched off, not only this question.
    if (no_quicking_file) settings.prompt_quicking_search = 0;
    if (settings.prompt_quicking_search != 0) {
        Message m{"Question", "Search Quicking File For Ingredients ?", Icon::Question, Buttons::YesNo,
                  kQuickSearchHelpTopic};
        quicking_search_on_ = prompter.ask(m) == Answer::Yes;
    }
    const std::string source = trim_spaces(source_field);
    std::vector<std::string> lines = recipe_lines(store_.current);
    // The source line is taken into the copy only when replace_mode is 1, as the constructor sets
    // it for Edit and as the first opening below sets it for a new recipe. A full list only gets
    // the message, and the editor still opens.
    if (store_.replace_mode == 1 && !source.empty()) {
        if (put_source_line(lines, source, false) == SourcePut::Full) prompter.inform("SORRY", source_full_text());
        set_recipe_lines(store_.current, lines);
    }
    if (editor_mode_ == 1) {
        // The first opening for a new recipe starts the list afresh; from now
        // on the editor works on the lines kept in the working copy.
        editor_mode_ = 2;
        store_.replace_mode = 1;
        // The lines just read are dropped; a new recipe's list starts with only its source line,
        // with a one-space amount.
        lines.clear();
        if (!source.empty()) lines.push_back(make_source_line(source, true));
        set_recipe_lines(store_.current, lines);
    }
    return lines;
}

void RecipeEntry::ingredients_done(const std::vector<std::string>& lines) { set_recipe_lines(store_.current, lines); }

// Reads the copy's first ingredient line, so the result follows what ingredients_done last stored.
std::optional<std::string> RecipeEntry::source_shown() const {
    return source_of_line(store_.current.ingredients.front());
}

RecipeEntry::SaveResult RecipeEntry::save(HeaderFields fields, const Cookbook& book, Prompter& prompter) {
    // Checks run in order and stop at the first failure: name, a taken name for a new recipe,
    // category, then serves; each stops before the copy is touched.
    if (trim_spaces(fields.name).empty()) return SaveResult::FocusName;
    // Save may come straight from the name field (F10), which was then never
    // left: a new recipe is refused a name already in use all the same.
    if (is_new_recipe() && !check_new_recipe_name(book, fields.name, prompter)) return SaveResult::FocusName;
    if (trim_spaces(fields.category).empty()) {
        prompter.inform("Recipe Missing Category", "You must select or type in a Category!", Icon::Error);
        return SaveResult::FocusCategory;
    }
    if (trim_spaces(fields.serves).empty() || leading_number(fields.serves) < 1) {
        if (!prompter.yes("Warning - No Serving Size Defined",
                          "You have not entered a serving size. Recipe sizing will be disabled for this recipe until "
                          "a serving size is entered.\r\n\r\nSave this recipe without serving size?",
                          Icon::Information))
            return SaveResult::Stopped;
        // A recipe saved without servings is stored with "0".
        fields.serves = "0";
    }

    // A source typed but never taken into the list (the ingredient editor
    // not opened, or the field changed afterwards) still reaches the recipe.
    std::vector<std::string> lines = recipe_lines(store_.current);
    const std::string source = trim_spaces(fields.source);
    if (!source.empty() && put_source_line(lines, source, is_new_recipe()) == SourcePut::Full) {
        prompter.inform("SORRY", source_full_text());
        return SaveResult::Stopped;
    }

    const int old_mode = editor_mode_;
    const int old_replace = store_.replace_mode;
    const bool old_changed = name_changed_;
    // A new recipe whose editor was opened goes back to mode 1 with replace_mode 0, the state the
    // Add constructor set.
    if (editor_mode_ == 2) {
        editor_mode_ = 1;
        store_.replace_mode = 0;
    }
    // Only with replace_mode 1 is a rename noticed, comparing right-trimmed names; once set,
    // name_changed_ stays set for later saves.
    if (store_.replace_mode == 1 && trim_trailing_spaces(fields.name) != name_before_edit_) name_changed_ = true;
    bool as_new = false;
    if (name_changed_) {
        Message m{"Create New Recipe?", "The recipe name has changed.  Do you want to create a new recipe?",
                  Icon::Question, Buttons::YesNo};
        m.beep = true;
        // Yes stores it with replace_mode 0, as a new recipe; No leaves replace_mode as it was.
        if (prompter.ask(m) == Answer::Yes) {
            store_.replace_mode = 0;
            as_new = true;
        }
    }

    CurrentRecipe& c = store_.current;
    // A copy of the whole working copy, put back if write_recipe throws.
    const CurrentRecipe kept = c;
    c.name = trim_trailing_spaces(fields.name);
    // Held the way read_recipe gives it, so whoever shows the copy next sees
    // spaces; write_recipe turns them into dashes for the files.
    c.category = replace_char(fields.category, '-', ' ');
    c.subcategory = replace_char(fields.subcategory, '-', ' ');
    c.serves = fields.serves;
    // The source line placed above goes in here, together with the list's other lines.
    set_recipe_lines(c, lines);
    try {
        store_.write_recipe();
    } catch (const std::exception& e) {
        // Nothing was stored: the visit goes on exactly as before Save.
        c = kept;
        editor_mode_ = old_mode;
        store_.replace_mode = old_replace;
        name_changed_ = old_changed;
        prompter.inform("Error", std::string("The recipe could not be saved: ") + e.what(), Icon::Error);
        return SaveResult::Failed;
    }
    saved_as_new_ = as_new;
    return SaveResult::Saved;
}

bool RecipeEntry::cancel(const Settings& settings, Prompter& prompter) {
    if (settings.delete_confirmation == 1) {
        Message m{"CONFIRMATION", "All Changes to Recipe Will be LOST!\r\nAre you Sure ?", Icon::Warning,
                  Buttons::YesNo};
        m.beep = true;
        if (prompter.ask(m) != Answer::Yes) return false;
    }
    // The ingredient and directions editors changed the working copy as they
    // went; nothing of that may outlive a cancelled visit.
    store_.current = before_;
    // editor_mode_ is left as it is; only replace_mode goes back to 0.
    store_.replace_mode = 0;
    return true;
}

} // namespace sap
