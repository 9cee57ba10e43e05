#pragma once
// Meal-Master files, the older variant ("-----" lines, fields from column 13)
// and V8 ("MMMMM" lines, fields from column 14).
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace sap {

void parse_meal_master(ImportLineReader& in, ImportedRecipe& recipe, ImportSink& sink, bool v8);

// The line that ends a recipe: "MMMMM" or "-----" alone.
bool is_meal_master_end(std::string_view line);
// The line that begins one ("MMMMM----- Recipe via Meal-Master (tm) v8.05").
bool is_meal_master_header(std::string_view line);

// Where each recipe of a Meal-Master file begins: the offsets of its first
// lines in the file's bytes (the lines are plain ASCII in any code page).
std::vector<std::size_t> meal_master_recipe_starts(std::string_view bytes);

// Where a Meal-Master text may be cut in two parts that, each read on its
// own from its start, give together the recipes that reading it whole gives:
// the start of a recipe's first line that only blank lines part from the
// last line of the recipe before, which follows two lines of text (the
// first part reads its end where the whole text reads that first line).
// Looked for in `bytes`, a stretch of the text that may begin within a
// line: the offset in it of the first such place, or npos when it holds
// none. Every line looked at is plain printable ASCII; nothing else is
// taken on trust.
std::size_t meal_master_split(std::string_view bytes);

// The categories of a V8 recipe from its upper-cased categories line: the
// first up to a comma, colon or two spaces, the second after it.
CategoryPair meal_master_v8_categories(std::string_view upper_line);

// The ingredient lines one line of the ingredient list gives (one or two columns).
void meal_master_ingredients(std::string_view line, bool v8, ImportedRecipe& recipe);

} // namespace sap
