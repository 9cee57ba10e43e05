#pragma once
// Text operations of the recipe view: the clipboard copy, the case commands,
// stripping paragraph ends, stepping through the list.
#include "store/recipe.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sap {

// The text the Clip Recipe entry puts on the clipboard, CR LF line ends:
// name, category, servings, a blank line, the ingredient lines, a blank line,
// then the directions as the window shows them. No sub-category.
std::string clipboard_text(const CurrentRecipe& r, const std::string& directions_shown);

// Every CR and the character after it (normally its LF) become two spaces, so
// the length stays the same.
std::string strip_crlf(std::string_view directions);

// Upper-cases the first letter of the text and of every sentence (after a
// full stop), lower-cases all other letters.
std::string first_letter_capitals_directions(std::string_view text);
// The same over ingredient lines in order, the capital flag carried from line
// to line; a TAB also starts a capital, so measure and description each begin
// with one. Lines holding "SOURCE" or "******" are unchanged.
std::vector<std::string> first_letter_capitals_lines(const std::vector<std::string>& lines);

// Upper case with the accented Windows-1252 letters too.
std::string all_capitals(std::string_view text);

// The next (or previous) position in a list of `count`, wrapping around.
// An empty list gives 0.
int step_index(int index, int count, bool forward);

// "Delete the ingredient: " CR LF CR LF line CR LF.
std::string quick_edit_delete_question(const std::string& line);

} // namespace sap
