#pragma once
// Sequential text files of one value per line (kbx.ini, cat.kbx, and later
// the shopping list, meal plan and guide lists): text between double quotes,
// numbers in decimal with "." as the decimal point, lines ended by CR LF.
#include <optional>
#include <string>
#include <string_view>

namespace sap {

class SeqReader {
public:
    explicit SeqReader(std::string content) : data_(std::move(content)) {}

    // True when nothing but line ends remain.
    bool at_end() const;

    // Reads the next comma-separated value, without its quotes. A quoted value
    // that runs to the end of its line is taken whole, so quotes and commas
    // inside it survive (the files are written one value per line and nothing
    // inside a value is escaped). Empty at the end of the file.
    std::optional<std::string> read_text();

    // Reads the next comma-separated value, without its quotes, where a
    // quoted value ends at its closing quote, so that one line may hold
    // several values (cat.kbx). Lines holding no value are passed over.
    // Empty at the end of the file.
    std::optional<std::string> read_value();

    // Reads the next value and requires it to be a number (optional sign,
    // digits, optional decimal point and digits). Empty at the end of the file
    // or when the value is not a number.
    std::optional<double> read_number();

    // Reads the rest of the current line, whatever it holds.
    std::optional<std::string> read_line();

private:
    std::optional<std::string> read_field(bool whole_quoted_line);
    void skip_line_end();
    bool at_line_end() const;

    std::string data_;
    std::size_t pos_ = 0;
};

class SeqWriter {
public:
    // Line ends become spaces: a value may never spill onto the next line.
    void text(std::string_view s);
    void integer(long long v);
    // Shortest decimal form that reads back as the same single-precision value.
    void single(float v);
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

} // namespace sap
