#include "exchange/import_lines.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sap {

ImportLineReader::ImportLineReader(std::string text, const TextFacts* known) : owned_(std::move(text)), text_(owned_) {
    note_facts(known);
}

ImportLineReader::ImportLineReader(const std::string* text) : text_(*text) { note_facts(nullptr); }

ImportLineReader::ImportLineReader(Pull pull, std::size_t expected, const TextFacts& facts, std::size_t known,
                                   Convert convert)
    : pull_(std::move(pull)), expected_(expected), known_(known), convert_(std::move(convert)), drained_(false) {
    has_cr_ = facts.cr;
    has_dc4_ = facts.dc4;
    has_controls_ = facts.controls;
}

void ImportLineReader::note_facts(const TextFacts* known) {
    has_cr_ = known ? known->cr : std::memchr(text_.data(), '\r', text_.size()) != nullptr;
    has_dc4_ = known ? known->dc4 : std::memchr(text_.data(), '\x14', text_.size()) != nullptr;
    has_controls_ = known ? known->controls : true;
    // Most files hold none: then the lines are views of the text as it is.
    // Otherwise the reader turns them in a text of its own.
    if (has_dc4_ && owned_.data() != text_.data()) {
        owned_.assign(text_);
        text_ = owned_;
        forget_lfs();
    }
    writable_ = owned_.data();
}

void ImportLineReader::find_lfs(std::size_t from) const {
    forget_lfs();
    // About a few hundred lines at a time.
    constexpr std::size_t kStretch = 16 << 10;
    const char* text = text_.data();
    const std::size_t end = std::min(text_.size(), from + kStretch);
    std::size_t at = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    auto mask16 = [&](std::size_t i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))));
    };
    for (; at + 64 <= end; at += 64) {
        std::uint64_t m = mask16(at) | mask16(at + 16) << 16 | mask16(at + 32) << 32 | mask16(at + 48) << 48;
        for (; m != 0; m &= m - 1) lfs_.push_back(at + static_cast<std::size_t>(__builtin_ctzll(m)));
    }
#endif
    for (; at < end; ++at)
        if (text[at] == '\n') lfs_.push_back(at);
    // A stretch without a line end: the search goes on to the next one, or to the end.
    if (lfs_.empty() && end < text_.size()) {
        if (const void* next = std::memchr(text + end, '\n', text_.size() - end))
            lfs_.push_back(static_cast<std::size_t>(static_cast<const char*>(next) - text));
    }
}

void ImportLineReader::pull_more(std::size_t keep) const {
    constexpr std::size_t kPiece = 128 << 10;
    // The window keeps its storage: only the line being split moves to its front.
    const std::size_t had = text_.size() - (keep - base_);
    if (had > 0) std::memmove(window_.data(), text_.data() + (keep - base_), had);
    base_ = keep;
    if (window_.size() < had + kPiece) window_.resize(had + kPiece);
    const std::size_t n = pull_(window_.data() + had, kPiece);
    drained_ = n == 0;
    text_ = std::string_view(window_.data(), had + n);
    writable_ = window_.data();
    found_from_ = std::string_view::npos;
    forget_lfs();
    if (note_piece(n)) convert_rest();
}

bool ImportLineReader::note_piece(std::size_t n) const {
    const std::size_t end = base_ + text_.size();
    if (known_ == std::string::npos || end <= known_) return false;
    const std::size_t from = std::max(end - n, known_);
    TextFacts piece;
    piece.add(text_.substr(from - base_));
    known_ = end;
    has_cr_ = has_cr_ || piece.cr;
    has_dc4_ = has_dc4_ || piece.dc4;
    has_controls_ = has_controls_ || piece.controls;
    return piece.high && convert_;
}

void ImportLineReader::convert_rest() const {
    // Every line handed out so far lies before the bytes that need it, in
    // text that converts to itself, so every place counted so far stays
    // where it is. The rest starts at a line's start: behind a line end,
    // which converts to itself as well and is taken off again.
    std::string rest;
    const bool behind = base_ > 0;
    if (behind) rest += '\n';
    rest += text_;
    for (std::size_t n = 1; n > 0;) {
        const std::size_t at = rest.size();
        rest.resize(at + window_.size());
        n = pull_(rest.data() + at, window_.size());
        rest.resize(at + n);
    }
    owned_ = convert_(rest);
    if (behind && !owned_.empty() && owned_[0] == '\n') owned_.erase(0, 1);
    std::vector<char>().swap(window_);
    text_ = owned_;
    writable_ = owned_.data();
    forget_lfs();
    drained_ = true;
    pull_ = nullptr;
    known_ = std::string::npos;
    found_from_ = std::string_view::npos;
    TextFacts converted;
    converted.add(owned_);
    has_cr_ = has_cr_ || converted.cr;
    has_dc4_ = has_dc4_ || converted.dc4;
    has_controls_ = has_controls_ || converted.controls;
}

std::string_view ImportLineReader::line_at(std::size_t from, std::size_t& next) const {
    if (from == found_from_) {
        next = found_next_;
        return found_;
    }
    for (;;) {
        // The next LF, then the first CR before it, if any.
        const std::size_t at = from - base_;
        const char* begin = text_.data() + at;
        const std::size_t left = text_.size() - at;
        // An empty window may have no storage at all: nothing to search.
        const auto* lf = left == 0 ? nullptr : static_cast<const char*>(std::memchr(begin, '\n', left));
        // Read a piece at a time, the window holds the whole line and a byte
        // after it (or the end of the text), so that where the next line
        // starts, and whether one does, is known.
        if (!drained_ && (!lf || lf + 1 >= text_.data() + text_.size())) {
            // A look ahead keeps the lines from the reader's place on.
            pull_more(std::min(from, pos_));
            continue;
        }
        std::size_t end = lf ? static_cast<std::size_t>(lf - text_.data()) : text_.size();
        // A file with LF alone at its line ends is searched once, not twice.
        if (const void* cr = has_cr_ ? std::memchr(begin, '\r', end - at) : nullptr)
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - text_.data());
        std::size_t after = end;
        if (after < text_.size()) {
            if (text_[after] == '\r' && after + 1 < text_.size() && text_[after + 1] == '\n') after += 2;
            else after += 1;
        }
        next = base_ + after;
        if (has_dc4_ && from >= blanked_to_) {
            // Every line loses its first character 20, once.
            const void* dc4 = std::memchr(begin, '\x14', end - at);
            if (dc4) writable_[static_cast<const char*>(dc4) - text_.data()] = ' ';
            blanked_to_ = next;
        }
        found_from_ = from;
        found_next_ = next;
        found_ = std::string_view(text_.data() + at, end - at);
        return found_;
    }
}

std::string_view ImportLineReader::take(std::size_t& pos, bool& end) const {
    end = is_end(pos);
    if (end) return kImportEof;
    std::size_t next;
    std::string_view line = line_at(pos, next);
    pos = next;
    // The last line of the text is never handed out.
    end = is_end(pos);
    return end ? kImportEof : line;
}

std::string_view ImportLineReader::read_past() {
    if (ended_) return kImportEof;
    if (between_ && !between_()) {
        stopped_ = ended_ = true;
        pos_ = size();
        return kImportEof;
    }
    return take(pos_, ended_);
}

std::string_view ImportLineReader::peek() const {
    if (ended_) return kImportEof;
    std::size_t pos = pos_;
    bool end;
    return take(pos, end);
}

bool ImportLineReader::next_is_end() const {
    if (ended_) return true;
    std::size_t pos = pos_;
    bool end;
    take(pos, end);
    return end;
}

std::string_view ImportLineReader::peek_past_blank() const {
    if (ended_) return kImportEof;
    std::size_t pos = pos_;
    for (;;) {
        bool end;
        std::string_view line = take(pos, end);
        if (end || line.find_first_not_of(" \t") != std::string_view::npos) return line;
    }
}

} // namespace sap
