#include "exchange/import_lines.hpp"

#include <cstring>

namespace sap {

ImportLineReader::ImportLineReader(std::string text, const TextFacts* known) : owned_(std::move(text)), text_(owned_) {
    blank_first_dc4(known);
}

ImportLineReader::ImportLineReader(const std::string* text) : text_(*text) { blank_first_dc4(); }

void ImportLineReader::blank_first_dc4(const TextFacts* known) {
    has_cr_ = known ? known->cr : std::memchr(text_.data(), '\r', text_.size()) != nullptr;
    // Most files hold none: then the lines are views of the text as it is.
    if (!(known ? known->dc4 : std::memchr(text_.data(), '\x14', text_.size()) != nullptr)) return;
    if (owned_.data() != text_.data()) {
        owned_.assign(text_);
        text_ = owned_;
    }
    // Line by line as read() splits them, so every line loses its first one.
    std::size_t pos = 0;
    while (pos < owned_.size()) {
        std::size_t next;
        std::string_view line = line_at(pos, next);
        std::size_t dc4 = line.find('\x14');
        if (dc4 != std::string_view::npos) owned_[pos + dc4] = ' ';
        pos = next;
    }
}

std::string_view ImportLineReader::line_at(std::size_t from, std::size_t& next) const {
    if (from == found_from_) {
        next = found_next_;
        return found_;
    }
    // The next LF, then the first CR before it, if any.
    const char* begin = text_.data() + from;
    std::size_t left = text_.size() - from;
    const void* lf = std::memchr(begin, '\n', left);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) : text_.size();
    // A file with LF alone at its line ends is searched once, not twice.
    if (const void* cr = has_cr_ ? std::memchr(begin, '\r', end - from) : nullptr)
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - text_.data());
    next = end;
    if (next < text_.size()) {
        if (text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n') next += 2;
        else next += 1;
    }
    found_from_ = from;
    found_next_ = next;
    found_ = text_.substr(from, end - from);
    return found_;
}

std::string_view ImportLineReader::take(std::size_t& pos) const {
    if (pos >= text_.size()) return kImportEof;
    std::size_t next;
    std::string_view line = line_at(pos, next);
    pos = next;
    // The last line of the text is never handed out.
    if (pos >= text_.size()) return kImportEof;
    return line;
}

std::string_view ImportLineReader::read() {
    if (ended_) return kImportEof;
    if (between_ && !between_()) {
        stopped_ = ended_ = true;
        pos_ = text_.size();
        return kImportEof;
    }
    std::string_view line = take(pos_);
    if (pos_ >= text_.size()) {
        ended_ = true;
        return kImportEof;
    }
    return line;
}

std::string_view ImportLineReader::peek() const {
    if (ended_) return kImportEof;
    std::size_t pos = pos_;
    return take(pos);
}

bool ImportLineReader::next_is_end() const {
    if (ended_) return true;
    std::size_t pos = pos_;
    take(pos);
    return pos >= text_.size();
}

std::string_view ImportLineReader::peek_past_blank() const {
    if (ended_) return kImportEof;
    std::size_t pos = pos_;
    for (;;) {
        std::string_view line = take(pos);
        if (pos >= text_.size() || line.find_first_not_of(" \t") != std::string_view::npos) return line;
    }
}

} // namespace sap
