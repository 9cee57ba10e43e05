#pragma once
// The wildcard search of recipe names: a prefix, or with an asterisk a text
// anywhere in the name.
#include <string>
#include <string_view>

#include "search/main_list.hpp"
#include "shell/prompter.hpp"

namespace sap {

inline constexpr const char* kWildcardCaption = "Enter Wildcard";

struct WildcardPattern {
    std::string upper;      // P: the box text in upper case
    bool substring = false; // P holds "*": its first character is dropped
    // What must begin the name (prefix) or occur in it (substring).
    std::string wanted() const { return substring ? upper.substr(1) : upper; }
};

WildcardPattern parse_wildcard(std::string_view box);
// Names (or row texts) are compared in upper case.
bool wildcard_matches(const WildcardPattern& pattern, std::string_view name);

// What a typed text becomes in the box: upper case unless lower case is
// allowed in the main list.
std::string wildcard_box_text(std::string_view typed, bool allow_lower_case);

enum class WildcardOutcome {
    Ignored,  // the box is blank: nothing happens
    Close,    // the window closes
    KeepOpen, // no listed row matched: focus back to the box, list unchanged
};

// "&Ok" of the wildcard window. All recipes: the list becomes the live
// recipes whose 40-character names match and the caption shows P; with none
// the user is told and all recipes are listed. Listed rows: the row texts
// (marks included) are tested and the others removed; the caption stays.
WildcardOutcome wildcard_search(Cookbook& book, MainList& list, std::string_view box, SearchScope scope,
                                Prompter& prompter);

} // namespace sap
