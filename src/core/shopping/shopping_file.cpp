/*
 * Converts shopping-list rows to and from .shl bytes and moves them between disk and memory.
 * read_shopping_rows splits the bytes on LF and drops a trailing CR. It skips blank lines and 0x1A
 * lines, and takes each row from between the outermost quotes. The whole read is rejected at the
 * first line that is not quoted. The file functions add disk access through read_whole_file and
 * replace_file, and shopping_files_in lists a folder's list files.
 */
#include "shopping/shopping_file.hpp"

#include "store/record_file.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace sap {

namespace fs = std::filesystem;

std::string write_shopping_rows(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) {
        std::string r = row;
        std::replace(r.begin(), r.end(), '\r', ' ');
        std::replace(r.begin(), r.end(), '\n', ' ');
        out += '"' + r + "\"\r\n";
    }
    return out;
}

ShoppingFileRead read_shopping_rows(std::string_view bytes) {
    ShoppingFileRead result;
    std::size_t pos = 0;
    int line_number = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        // A final line with no LF is still read, because pos then jumps to the end.
        std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? bytes.size() : end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // An old editor's end-of-file mark, and blank lines, hold no row.
        if (line == "\x1A" || line.find_first_not_of(' ') == std::string_view::npos) continue;
        std::size_t first = line.find_first_not_of(' ');
        std::size_t last = line.find_last_not_of(' ');
        // The check last == first rejects a lone quote, while "" passes as an empty row. Only the
        // line's final CR was stripped, so any CR found here was inside the line.
        if (line[first] != '"' || line[last] != '"' || last == first ||
            line.find('\0') != std::string_view::npos || line.find('\r') != std::string_view::npos) {
            // The rows are cleared so that an error never comes with a partial list.
            result.rows.clear();
            result.error = "This file is not a shopping list: line " + std::to_string(line_number) +
                           " is not a quoted row.";
            return result;
        }
        result.rows.emplace_back(line.substr(first + 1, last - first - 1));
    }
    return result;
}

ShoppingFileRead read_shopping_file(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a missing path or an access failure as false instead of
    // throwing. A folder is rejected here as well.
    if (!fs::is_regular_file(path, ec)) {
        ShoppingFileRead result;
        result.error = "The file " + path + " cannot be read.";
        return result;
    }
    return read_shopping_rows(read_whole_file(path));
}

void save_shopping_file(const std::string& path, const std::vector<std::string>& rows) {
    replace_file(path, write_shopping_rows(rows));
}

std::vector<std::string> shopping_files_in(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // An unreadable or missing folder ends the loop quietly, giving the names gathered so far, or
    // none.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string ext = p.extension().string();
        // The extension is lower-cased so that ".SHL" also matches.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext == kShoppingListExtension && it->is_regular_file(ec)) names.push_back(p.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sap
