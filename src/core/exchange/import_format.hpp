#pragma once
// Which of the six import formats a file is, told by its name and first lines.
#include <cstddef>
#include <string>
#include <string_view>

namespace sap {

enum class ImportFormat {
    Unknown,        // none of the formats
    ForeignWebPage, // a name ending in HTML without the program's creation comment
    OwnExport,
    OwnWebPage, // a page, a combined page or the backup page
    RecipeBox,
    MasterCook,
    MealMaster,
    MealMasterV8,
    JsonLdPage, // a saved web page with a schema.org Recipe in a JSON-LD block
};

// Names for people: "own export file", "Meal-Master V8", ...
const char* import_format_name(ImportFormat format);
// The import window's status line while the format is read, e.g.
// "Importing Recipes, MM Format V8..."; empty for the two failures.
const char* import_status_text(ImportFormat format);

// The detection rules, given the path and the first three lines as
// read_import_line returns them.
ImportFormat detect_import_format(std::string_view path, std::string_view line1, std::string_view line2,
                                  std::string_view line3);

// Detection on a whole text (already Windows-1252). Files from other
// programs often begin with blank lines; when the rules find nothing on the
// first lines of such a file they are tried again from its first line with
// text. `skip` receives the number of lines the parser is to pass over first.
ImportFormat detect_import_format_in_text(std::string_view path, const std::string& text, int* skip = nullptr);
// That detection reads no line past this many into the text, and a lone CR
// ends a line too: the text up to its this-many-th LF detects as the whole.
inline constexpr std::size_t kDetectionLines = 104;

} // namespace sap
