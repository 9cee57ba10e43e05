#pragma once
// The working copies of a recipe and the one way in and out of the files for
// a whole recipe: read_recipe, read_second_recipe and write_recipe.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/amount.hpp"
#include "store/cookbook.hpp"

namespace sap {

struct CurrentRecipe {
    int current_record = 0;
    std::string name;
    std::string category;    // dashes shown as spaces after read_recipe
    std::string subcategory; // likewise
    std::string serves;      // as typed; stored as the number it starts with
    std::array<std::string, kMaxIngredientLines> ingredients;
    int ingredient_count = 0;
    std::string directions;
    PointerRecord pointers;

    CurrentRecipe() { clear(); }
    // A fresh working copy: 48 lines of 65 spaces, no directions.
    void clear();
};

struct SecondRecipe {
    int second_record = 0;
    std::string name;
    int serves = 0;
    std::array<std::string, kMaxIngredientLines> ingredients;
    int ingredient_count = 0;
    std::string directions;
    PointerRecord pointers;

    SecondRecipe() { clear(); }
    void clear();
};

// The number of servings stored for a typed text: the number it starts with
// (spaces skipped, digits and one decimal point), halves to even, at most 32767.
std::int16_t stored_servings(std::string_view typed);

// A recipe as read_recipe shows it, for passes over many recipes that only
// look at them: views into the store's own buffers, valid until its next read.
struct RecipeGlance {
    const IndexRecord* index = nullptr; // name, categories (dashes as stored), servings
    int ingredient_count = 0;
    std::string_view directions;
    // Ingredient line i (below ingredient_count) in the display form.
    std::string_view line(int i) const { return shown[static_cast<std::size_t>(i)]; }

    // Where each line is: as stored, or in `lines` when its display form differs.
    std::array<std::string_view, kMaxIngredientLines> shown;
    std::array<std::string, kMaxIngredientLines> lines;
};

// A recipe as write_recipe stores it, wherever it is held: the working copy,
// or a recipe an import has just read.
struct RecipeParts {
    std::string_view name; // as stored: cut or padded to the field
    std::string_view category;
    std::string_view subcategory;
    std::string_view serves;
    const std::string* lines = nullptr; // the ingredient lines, `line_count` of them
    int line_count = 0;
    std::string_view directions;
    // Instead of `lines`, when given: the lines laid down already as they
    // are stored, one record after another (cut or padded, in the long form).
    const char* records = nullptr;
};

class RecipeStore {
public:
    explicit RecipeStore(Cookbook& book) : book_(book) {}

    CurrentRecipe current;
    SecondRecipe second;
    // 0: the next write adds a recipe; 1: it replaces record current.current_record.
    int replace_mode = 0;
    // 1: the recipe written is marked.
    int mark_new = 0;
    // 1: many recipes are written in a row; the active category lists are then
    // not rebuilt per recipe (the caller rebuilds them once at the end).
    int bulk_mode = 0;
    // How stored lines are shown in the working copies.
    AmountOptions display;

    // Fill the working copies from record `record`. Damage in the files (counts
    // out of range, records that are not there) is reported in `problems` and
    // read around; nothing is changed on disk.
    void read_recipe(int record, Problems* problems = nullptr);
    // The same with the ingredient lines exactly as stored, whatever the
    // display options (a backup must give back what was there).
    void read_recipe_as_stored(int record, Problems* problems = nullptr);
    void read_second_recipe(int record, Problems* problems = nullptr);
    // Reads a recipe as read_recipe does, without touching the working copies.
    const RecipeGlance& glance_recipe(int record, Problems* problems = nullptr);
    // The ingredient lines of record `record` as they are stored (long form,
    // amounts as typed), for calculations that must not see a display form.
    std::vector<std::string> stored_lines(int record, Problems* problems = nullptr);

    // Stores the current recipe, adding or replacing as replace_mode says, and
    // returns the record number written. Leaves replace_mode at 0.
    int write_recipe();
    // Adds a recipe from its parts as write_recipe adds the working copy, and
    // returns its record number; `pointers` gets its pointer record. The
    // working copy is left as it is: an import of many recipes fills it once,
    // from the last one, rather than for each.
    int add_recipe(const RecipeParts& parts, PointerRecord& pointers);

    Cookbook& book() { return book_; }

private:
    // The records of the recipe read last, kept between reads so that a run
    // over many recipes allocates nothing per recipe.
    struct Loaded {
        PointerRecord pointers;
        std::vector<std::uint8_t> lines;  // ingredient_count records, when copied
        std::vector<std::uint8_t> chunks; // direction_count records, when copied
        // Where the records are: in the buffers above or where the file shows them.
        const std::uint8_t* line_bytes = nullptr;
        std::string_view directions;
    };
    void load(int record, Problems* problems);
    std::string_view loaded_line(int i) const;
    void fill_current(int record, Problems* problems, bool as_stored);
    // Writes the parts as record `record`, or as a new recipe when it is 0,
    // its items where `pointers` has them (none when adding); `pointers`
    // ends as the recipe's pointer record.
    int store(const RecipeParts& parts, int record, PointerRecord& pointers);

    Loaded loaded_;
    RecipeGlance glance_;
    // A category as stored, kept with the text it was made from: recipes
    // written one after another under the same categories make it once.
    struct StoredCategory {
        std::string shown;
        FixedText<IndexRecord::kCategoryLength> field;
        bool made = false;
    };
    std::array<StoredCategory, 2> categories_; // the category, the sub-category
    std::string scratch_;
    std::vector<std::int64_t> where_; // the records a list is written to
    Cookbook& book_;
};

} // namespace sap
