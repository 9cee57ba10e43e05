/*
 * Reads and writes the sequential value files: a SeqReader holds the whole file and a position
 * that each read moves past the value it returns and past the comma or line end after it.
 * read_text, read_value and read_number all go through read_field, which differ only in how a
 * quoted value ends. A SeqWriter appends one value per line to a growing string, which str() hands
 * back.
 */
#include "store/seqfile.hpp"

#include <charconv>

namespace sap {

namespace {
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Requires at least one digit, so "", "-" and "." are rejected, and a second point such as "1.5."
// fails too.
bool is_number_text(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}
} // namespace

bool SeqReader::at_line_end() const { return pos_ >= data_.size() || is_line_end(data_[pos_]); }

void SeqReader::skip_line_end() {
    if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

// Bytes of 0x1A count as trailing filler, like line ends.
bool SeqReader::at_end() const {
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (!is_line_end(data_[i]) && data_[i] != 0x1A) return false;
    return true;
}

std::optional<std::string> SeqReader::read_field(bool whole_quoted_line) {
    if (pos_ >= data_.size()) return std::nullopt;
    while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
    std::size_t line_end = pos_;
    while (line_end < data_.size() && !is_line_end(data_[line_end])) ++line_end;

    std::string value;
    if (pos_ < line_end && data_[pos_] == '"') {
        std::size_t last = line_end;
        while (last > pos_ + 1 && (data_[last - 1] == ' ' || data_[last - 1] == '\t')) --last;
        // The last quote is the one before trailing blanks, so `"a, "b""` yields `a, "b"`; needing
        // two bytes keeps a lone `"` from being both quotes.
        if (whole_quoted_line && last >= pos_ + 2 && data_[last - 1] == '"') {
            value = data_.substr(pos_ + 1, last - pos_ - 2);
            pos_ = line_end;
            skip_line_end();
            return value;
        }
        std::size_t close = data_.find('"', pos_ + 1);
        // An unclosed quote runs to the end of its line.
        if (close == std::string::npos || close > line_end) close = line_end;
        value = data_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close < line_end ? close + 1 : line_end;
        while (pos_ < line_end && data_[pos_] != ',') ++pos_;
    } else {
        std::size_t end = pos_;
        while (end < line_end && data_[end] != ',') ++end;
        value = data_.substr(pos_, end - pos_);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        pos_ = end;
    }
    // After a comma the next read stays on this line; otherwise the line end is consumed.
    if (pos_ < line_end && data_[pos_] == ',') {
        ++pos_;
    } else {
        skip_line_end();
    }
    return value;
}

std::optional<std::string> SeqReader::read_text() {
    if (at_end()) return std::nullopt;
    return read_field(true);
}

std::optional<std::string> SeqReader::read_value() {
    while (pos_ < data_.size() && (is_line_end(data_[pos_]) || data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
    if (at_end()) return std::nullopt;
    return read_field(false);
}

std::optional<double> SeqReader::read_number() {
    if (at_end()) return std::nullopt;
    auto f = read_field(false);
    if (!f || !is_number_text(*f)) return std::nullopt;
    // from_chars ignores the process locale, which the windowing toolkit may change.
    const char* b = f->data();
    const char* e = b + f->size();
    // from_chars rejects a leading '+'; b holds at least one digit here, so dereferencing it is
    // fine.
    if (*b == '+') ++b;
    double v = 0;
    if (std::from_chars(b, e, v).ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<std::string> SeqReader::read_line() {
    if (pos_ >= data_.size()) return std::nullopt;
    std::size_t end = pos_;
    while (end < data_.size() && !is_line_end(data_[end])) ++end;
    std::string line = data_.substr(pos_, end - pos_);
    pos_ = end;
    skip_line_end();
    return line;
}

void SeqWriter::text(std::string_view s) {
    out_ += '"';
    // Quotes inside s are written as they are, which read_text's whole-line rule relies on.
    for (char c : s) out_ += is_line_end(c) ? ' ' : c;
    out_ += "\"\r\n";
}

void SeqWriter::integer(long long v) {
    out_ += std::to_string(v);
    out_ += "\r\n";
}

void SeqWriter::single(float v) {
    char buf[64];
    // Fixed format with no precision gives the shortest round-trip text, so 0.1f is written as
    // "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    out_.append(buf, r.ptr);
    out_ += "\r\n";
}

} // namespace sap
