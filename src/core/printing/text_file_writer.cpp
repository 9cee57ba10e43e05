/*
 * Writes plain-text files column by column into path + ".tmp". column_ tracks the current
 * position, and close() renames the finished file into place. If the writer is destroyed without
 * close(), the temporary file is deleted and any previous file is left untouched.
 */
#include "printing/text_file_writer.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "printing/number_format.hpp"

namespace sap {

TextFileWriter::TextFileWriter(std::string path) : path_(std::move(path)) {
    out_.open(path_ + ".tmp", std::ios::binary | std::ios::trunc);
    if (!out_) throw std::runtime_error("Cannot create " + path_);
}

TextFileWriter::~TextFileWriter() {
    if (!closed_) {
        out_.close();
        std::error_code ec;
        std::filesystem::remove(path_ + ".tmp", ec);
    }
}

void TextFileWriter::tab_to(int column) {
    if (column < 1) column = 1;
    // Moving backwards is not possible, so a column already passed starts a new line. For example,
    // tab_to(42) at column 50 ends the line and then pads to 42.
    if (column_ > column) end_line();
    if (column_ < column) {
        // From column 1 to column 5 this writes four spaces.
        out_ << std::string(static_cast<std::size_t>(column - column_), ' ');
        column_ = column;
    }
}

void TextFileWriter::write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    // The column advances by bytes, so a tab or other control character in the text counts as one
    // column.
    column_ += static_cast<int>(text.size());
}

void TextFileWriter::write_number(double value) { write(numeric_item(value)); }

void TextFileWriter::end_line() {
    out_ << "\r\n";
    column_ = 1;
}

void TextFileWriter::close() {
    if (closed_) return;
    // An unfinished last line is ended, so the file always ends with CR LF.
    if (column_ > 1) end_line();
    out_.close();
    closed_ = true;
    // Checking the stream after close() catches write errors that were still buffered. The partial
    // temporary file is removed before throwing.
    if (!out_) {
        std::remove((path_ + ".tmp").c_str());
        throw std::runtime_error("Cannot write " + path_);
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing regular file, which puts the new list over the
    // previous one.
    std::filesystem::rename(path_ + ".tmp", path_, ec);
    if (ec) throw std::runtime_error("Cannot write " + path_ + ": " + ec.message());
}

} // namespace sap
