#pragma once
// Shopping list files (.shl): one list row per line, each written as a
// double-quoted string followed by CR LF, TABs included, nothing escaped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sap {

inline constexpr const char* kShoppingListExtension = ".shl";

// The file's bytes for the rows. A line end inside a row would split it in
// two on reading, so it is written as a space.
std::string write_shopping_rows(const std::vector<std::string>& rows);

struct ShoppingFileRead {
    std::vector<std::string> rows;
    std::string error; // empty when the bytes are a shopping list
};

// Every non-empty line must be a quoted row; the row is what stands between
// its first and its last quote, so a row holding a quote reads back intact.
// Anything else (a damaged or foreign file) gives an error naming the line
// and no rows.
ShoppingFileRead read_shopping_rows(std::string_view bytes);

// Reads a file from disk; an unreadable file gives an error.
ShoppingFileRead read_shopping_file(const std::string& path);
// Writes through a temporary file and a rename; throws on failure.
void save_shopping_file(const std::string& path, const std::vector<std::string>& rows);

// The .shl files of a folder, names only, sorted.
std::vector<std::string> shopping_files_in(const std::string& dir);

} // namespace sap
