#pragma once
// The cooking guides: the twelve that ship, the user's own listed in
// guides.kbx, and how a listed name becomes a file in the ProgramDir.
#include "viewing/rich_text.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sap {

struct BuiltinGuide {
    const char* window_menu; // entry in the guide window's Guides menu
    const char* main_menu;   // entry in the main window's Cooking Guides menu
    const char* title;       // the guide window's caption
    const char* file;        // in the ProgramDir
};

inline constexpr std::array<BuiltinGuide, 12> kBuiltinGuides{{
    {"&Baking Secrets Guide", "Baking Secrets Guide", "Baking Secrets Guide", "baking.rtf"},
    {"&Baking Secrets Guide II", "Baking Secrets Guide II", "Baking Secrets Guide II", "baking2.rtf"},
    {"&Cheese Guide", "Cheese Guide", "Cheese Guide", "cheese.rtf"},
    {"&Cooking Terms Guide", "Cooking Terms Guide", "Cooking Terms Guide", "cookterm.rtf"},
    {"Con&version Guide", "Conversion Guide", "Conversion Guide", "conv.rtf"},
    {"&Meat Cooking Guide", "Meat Guide", "Meat Guide", "Meat_tips.rtf"},
    {"&Pastry Secrets", "Pastry Secrets", "Pastry Guide", "pastry_secrets.rtf"},
    {"&Poultry Guides", "Poultry Guide", "Poultry Guide", "poultry.rtf"},
    {"&Spice Guide", "Spice Guide", "Spice Guide", "spice.rtf"},
    {"&Substitution Guide", "Substitution Guide", "Substitution Guide", "subst.rtf"},
    {"&Time/Temp Baking Guide", "Time/Temp Baking Guide", "Time/Temp Baking Guide", "timetemp.rtf"},
    {"&Vegetable Cooking Guide", "Vegetable Cooking Guide", "Vegetable Cooking Guide", "veg.rtf"},
}};

inline constexpr const char* kGuideListFile = "guides.kbx";
// A new custom guide: an empty rich-text document.
inline constexpr std::string_view kEmptyGuide = "{\\rtf1}\r\n";

// The entries of guides.kbx: successive comma-separated fields, quotes
// removed, blank ones passed over. Empty content means no custom guides.
std::vector<std::string> read_guide_list(std::string_view content);
// One entry a line, between double quotes, CR LF after each.
std::string write_guide_list(const std::vector<std::string>& entries);
// Sorts entries as the dialogs' lists show them: ascending, letter case ignored.
void sort_guide_entries(std::vector<std::string>& entries);

// The file a listed entry opens: lower case, ".rtf" added unless it already
// ends in "rtf", spaces made "_". Empty when the result would not be a plain
// file name in the ProgramDir (a "/" in it, "." or ".."): a hand-edited list
// must never lead outside that folder.
std::optional<std::string> guide_file_for_entry(std::string_view entry);

// The file New Guide creates from the typed name: trimmed, spaces made "_",
// ".rtf" added unless the name already ends in ".rtf". Empty when the
// trimmed name is blank or is not a plain file name.
std::optional<std::string> new_guide_file_name(std::string_view typed);
// The typed name trimmed of leading and trailing spaces: the listed entry.
std::string trimmed_guide_name(std::string_view typed);

// The entry an imported guide file is listed under: its name less the last
// four characters, every "_" made a space.
std::string entry_for_imported_file(std::string_view file_name);
// True when an imported file is a guide (ends in "rtf", letter case ignored)
// rather than a media clip.
bool is_guide_file_name(std::string_view file_name);

// The file in `dir` (ending with '/') whose name equals `name` ignoring letter
// case, preferring the exact name; the exact path when none matches.
std::string find_guide_path(const std::string& dir, const std::string& name);

// The media name a double-click at caret position `caret` (characters before
// the caret) picks out of the guide text: the name between the "<" before the
// caret and the next ">". Empty when the caret is at the start, just after a
// space or after an earlier name's ">", or no closing ">" follows, and when what lies between is no plain
// file name in one line (a "/", "<" or line end in it).
std::optional<std::string> media_link_at(std::string_view text, std::size_t caret);

// Files in the ProgramDir (`dir` ends with '/'). Writes go through a
// temporary file and a rename and throw std::exception on failure.

// The guide `name` (matched ignoring case) as a document; empty when the
// file is missing or is not rich text.
std::optional<rtf::Document> load_guide(const std::string& dir, const std::string& name);
void save_guide(const std::string& dir, const std::string& name, const rtf::Document& doc);
// guides.kbx, created empty when it is missing.
std::vector<std::string> load_guide_list(const std::string& dir);
void save_guide_list(const std::string& dir, const std::vector<std::string>& entries);
// A new, empty guide file, replacing any of that name.
void create_guide_file(const std::string& dir, const std::string& name);
// Copies a file into the folder under the same name.
void copy_into(const std::string& source_path, const std::string& dir, const std::string& name);

} // namespace sap
