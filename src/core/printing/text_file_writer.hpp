#pragma once
// Plain-text print files (recipe.txt, alphabet.txt, category.txt): Windows-1252
// text, lines ended by CR LF, columns counted from 1. The file is written
// under a temporary name and put in place by close(), so a failed run never
// leaves half a file over the previous one.
#include <fstream>
#include <string>
#include <string_view>

namespace sap {

class TextFileWriter {
public:
    // Creates path + ".tmp"; throws std::runtime_error when it cannot.
    explicit TextFileWriter(std::string path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Moves to column n by writing spaces; past it, ends the line first.
    void tab_to(int column);
    void write(std::string_view text);
    // A number as a numeric print item.
    void write_number(double value);
    void end_line();
    // A whole line: column 2 (one space) and the text.
    void line_at(int column, std::string_view text) {
        tab_to(column);
        write(text);
        end_line();
    }
    int column() const { return column_; }
    // Ends an open line, writes the file and renames it into place; throws
    // std::runtime_error when writing failed.
    void close();

private:
    std::string path_;
    std::ofstream out_;
    int column_ = 1;
    bool closed_ = false;
};

} // namespace sap
