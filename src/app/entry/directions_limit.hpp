#pragma once
// The limit every directions box keeps: what the recipe can store, a line end
// taking two characters (CR LF). What is typed or pasted past it is cut from
// the end of what came in, and the user is told: nothing goes unnoticed.
#include <QString>

#include "shell/prompter.hpp"

class QPlainTextEdit;

namespace sap {

// How many characters the box's text takes in the recipe.
int stored_directions_size(const QString& shown);

struct DirectionsFit {
    int stored_length = 0; // after any cut
    bool cut = false;      // part of what came in did not fit
};
// Call after `added` characters came in at `position` (the document's
// contentsChange); the caller guards against the change this makes itself.
DirectionsFit keep_directions_within_limit(QPlainTextEdit* box, int position, int added);

// "Sorry - Directions page is full."
void tell_directions_full(Prompter& prompter);

} // namespace sap
