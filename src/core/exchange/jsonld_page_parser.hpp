#pragma once
// Recipes from web pages saved in a browser: recipe sites describe each
// recipe for search engines as a schema.org Recipe in a JSON-LD script block
// (alone, in a list, or inside an "@graph"). The page's text has already been
// converted to Windows-1252 by the import; each value taken from it is
// decoded (HTML character references, markup) and split with the program's
// own rules into name, categories, servings, ingredient lines, directions and
// source.
#include <string>
#include <string_view>

#include "exchange/import_recipe.hpp"

namespace sap {

inline constexpr std::string_view kNoRecipeTitle = "File Format Error";
inline constexpr std::string_view kNoRecipeText =
    "This web page holds no recipe the program can read (no schema.org Recipe was found in it).  "
    "Import operation is canceled.";

// Whether the page carries a JSON-LD script block at all (detection).
bool has_json_ld_block(std::string_view page);

// Hands every Recipe of the page's JSON-LD blocks to the sink, in page
// order. Returns how many were found (0: the page holds no recipe).
int parse_json_ld_page(std::string_view page, ImportedRecipe& recipe, ImportSink& sink);

// One ingredient text as the page gives it ("1 1/2 cups flour, sifted",
// "1½ tbsp butter") as stored ingredient lines: amount, the program's measure
// word, description; a description past 50 characters goes on in further
// lines without amount and measure, so nothing of it is lost.
std::vector<std::string> web_ingredient_lines(std::string_view text);

// A value's text: character references decoded, markup dropped, runs of
// blanks and line ends made one space, trimmed.
std::string web_plain_text(std::string_view cp1252);

} // namespace sap
