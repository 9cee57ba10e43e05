#pragma once
// The line reader every import parser reads through. It works on the whole
// file held in memory, already converted to Windows-1252, and hands out views
// of its lines: a line stays valid as long as the reader, so a parser keeps
// one without a copy.
//
// A file of plain ASCII needs no conversion and can instead be read a piece at
// a time through a window that is used again and again: nothing of the size
// of the file is held, and each line is split while its piece is still in the
// cache. Then a line stays valid only until the next call on the reader, so
// only a parser that keeps no line past that reads this way. Should the file
// turn out not to be plain ASCII after all, the reader reads the rest of it
// converted, and only that rest is held.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/encoding.hpp"

namespace sap {

// What read_import_line returns for the last line of a file and after it.
inline constexpr std::string_view kImportEof = "EOF";

class ImportLineReader {
public:
    // `known`, when given, holds the text's facts (found as it was read),
    // which spares a look through the whole text.
    explicit ImportLineReader(std::string text, const TextFacts* known = nullptr);
    // Reads the caller's text without a copy; it must outlive the reader.
    explicit ImportLineReader(const std::string* text);
    // Fills `into` with at most `most` next bytes of the text; 0 at its end.
    using Pull = std::function<std::size_t(char* into, std::size_t most)>;
    // Given the rest of the text, from a line end on (or from the text's
    // start), gives it back in Windows-1252.
    using Convert = std::function<std::string(std::string_view rest)>;
    // Reads the text a piece at a time from `pull` (see above). `expected` is
    // its length for size(); `facts` are those of its first `known` bytes,
    // gathered beforehand (of all of it, by default). The reader gathers the
    // facts of the rest as it comes; should a byte with its high bit set turn
    // up there, the text needs converting after all: the rest of it goes to
    // `convert`, and the reader reads what that gives back.
    ImportLineReader(Pull pull, std::size_t expected, const TextFacts& facts,
                     std::size_t known = std::string::npos, Convert convert = {});
    ImportLineReader(const ImportLineReader&) = delete;
    ImportLineReader& operator=(const ImportLineReader&) = delete;

    // The next line without its line end (CR LF, LF or CR), with the first
    // character 20 in it turned into a space. The last line of the text is
    // never handed out: "EOF" comes in its place, and again at every later
    // call, so every format ends with a line its parser does not need.
    std::string_view read() {
        // Nearly every line is a line of the text as it stands (no character
        // 20 to blank, no lone CR) that ends before the text read so far does:
        // found here with one search. Every other case takes the long way.
        if (!ended_ && !has_dc4_ && !between_) {
            const std::size_t at = pos_ - base_;
            const char* begin = text_.data() + at;
            const char* stop = text_.data() + text_.size();
            // The next LF from the ones found ahead (a line taken the long
            // way may have passed some).
            while (next_lf_ < lfs_.size() && lfs_[next_lf_] < at) ++next_lf_;
            if (next_lf_ == lfs_.size()) find_lfs(at);
            const char* lf = next_lf_ < lfs_.size() ? text_.data() + lfs_[next_lf_] : nullptr;
            // A byte after the LF: the line is not the text's last.
            if (lf && lf + 1 < stop) {
                const char* end = lf;
                if (has_cr_) {
                    const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(lf - begin));
                    if (cr && cr != lf - 1) return read_past();
                    if (cr) end = lf - 1;
                }
                pos_ += static_cast<std::size_t>(lf + 1 - begin);
                ++next_lf_;
                return std::string_view(begin, static_cast<std::size_t>(end - begin));
            }
        }
        return read_past();
    }
    // Whether the `n` bytes from the start of `line`, as read() gave it, lie
    // in the text the reader holds: a parser may look at them all at once,
    // the text after the line included.
    bool holds(std::string_view line, std::size_t n) const {
        const auto at = reinterpret_cast<std::uintptr_t>(line.data());
        const auto from = reinterpret_cast<std::uintptr_t>(text_.data());
        return at >= from && at - from + n <= text_.size();
    }
    // What read() would return next, without moving on.
    std::string_view peek() const;
    // Whether the next read() gives the end of the text rather than a line
    // (a line that merely reads "EOF" is a line).
    bool next_is_end() const;
    // What read() would return at the next line holding more than spaces and
    // TABs, without moving on: "EOF" when only blank lines are left.
    std::string_view peek_past_blank() const;
    // True once "EOF" has been handed out (a line that merely reads "EOF" in
    // the middle of a file does not count).
    bool at_end() const { return ended_; }
    // False when the text is known to hold no control character but the
    // line ends: then its lines need no look for one.
    bool may_hold_controls() const { return has_controls_; }

    // Called before each line is read; returning false stops the reading
    // there, and the text reads as ended from then on (Cancel).
    void set_between_lines(std::function<bool()> hook) { between_ = std::move(hook); }
    bool stopped() const { return stopped_; }

    // Bytes consumed so far, and in all, for a progress bar.
    std::size_t position() const { return pos_; }
    std::size_t size() const { return pull_ ? expected_ : base_ + text_.size(); }

private:
    // read() the long way.
    std::string_view read_past();
    // Finds the LFs of the next stretch of the text from `from` on, all of
    // them in one look, rather than one search a line: lines are short, and
    // a search that ends at a different length each time is mispredicted
    // each time.
    void find_lfs(std::size_t from) const;
    // text_ has changed: the LFs found in it no longer count.
    void forget_lfs() const {
        lfs_.clear();
        next_lf_ = 0;
    }
    // The line starting at `from`: its text and where the next one starts.
    std::string_view line_at(std::size_t from, std::size_t& next) const;
    // The line at `pos`, moving `pos` past it; `end` tells that the text
    // ended instead (and "EOF" is returned).
    std::string_view take(std::size_t& pos, bool& end) const;
    // Whether `pos` is the end of the text.
    bool is_end(std::size_t pos) const { return pos - base_ >= text_.size() && drained_; }
    // Read a piece at a time: drops what lies before `keep` and appends the
    // next piece to the window.
    void pull_more(std::size_t keep) const;
    // Notes what the `n` bytes just pulled to the window's end hold; true
    // when they need converting.
    bool note_piece(std::size_t n) const;
    // Reads the rest of the text, from the window's start on, converted.
    void convert_rest() const;
    // Notes whether the whole text holds a CR or a character 20 at all
    // (looking when `known` does not tell); the first character 20 of every
    // line becomes a space as the line is found, in a copy of the text when
    // it is the caller's.
    void note_facts(const TextFacts* known);

    // The whole text when it is the reader's own (or the converted rest of a
    // text read a piece at a time), and what is read of it: all of it, or
    // the window of a text read a piece at a time.
    mutable std::string owned_;
    mutable std::string_view text_;
    std::size_t pos_ = 0; // counted from the start of the text
    // Read a piece at a time: the window's storage, used again and again,
    // and where the window starts in the text. The lines before blanked_to_
    // have lost their first character 20.
    mutable std::vector<char> window_;
    // The storage text_ views, when it is the reader's own.
    mutable char* writable_ = nullptr;
    mutable Pull pull_;
    std::size_t expected_ = 0;
    // Read a piece at a time: the bytes whose facts are known.
    mutable std::size_t known_ = std::string::npos;
    Convert convert_;
    mutable std::size_t base_ = 0;
    mutable bool drained_ = true; // nothing more to come than what is in text_
    mutable bool has_dc4_ = false;
    mutable std::size_t blanked_to_ = 0;
    // The line found last: parsers look at the next line before they read
    // it, and it is found once for both.
    mutable std::size_t found_from_ = std::string_view::npos, found_next_ = 0;
    mutable std::string_view found_;
    // Where the LFs ahead lie in text_, and the first not yet passed.
    mutable std::vector<std::size_t> lfs_;
    mutable std::size_t next_lf_ = 0;
    mutable bool has_cr_ = true; // whether the text holds a CR anywhere
    mutable bool has_controls_ = true;
    bool ended_ = false;
    bool stopped_ = false;
    std::function<bool()> between_;
};

// read_import_line as the parsers call it.
inline std::string_view read_import_line(ImportLineReader& reader) { return reader.read(); }

} // namespace sap
