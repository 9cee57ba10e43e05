#include "viewing/rich_text.hpp"

#include "store/text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace sap::rtf {

namespace {

// Deeper groups than this are still counted, so that braces stay balanced,
// but share the state of the deepest one kept: no real guide comes near it.
constexpr std::size_t kMaxDepth = 256;
// Cap on numeric parameters. read_number stops adding digits once a value reaches it, so every
// later clamp works on a bounded number.
constexpr long kNumberLimit = 1'000'000'000;
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTabStop = 31680; // 22 inches
// More stops than a line could ever use are dropped; each paragraph copies them.
constexpr std::size_t kMaxTabStops = 64;

// Where the current group's text goes. In skip, text and most control words are dropped; the words
// checked before the skip test in control_word still act.
enum class Dest { text, font_table, colour_table, skip };

// Pushed as a copy of its parent on '{' and popped on '}', so a style change made inside a group
// ends with that group.
struct GroupState {
    CharStyle style;
    Dest dest = Dest::text;
    int unicode_skip = 1; // \ucN: fallback characters after each \uN
};

// Groups whose contents are never text of the document.
constexpr std::array<std::string_view, 28> kSkippedDestinations{
    "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
    "footerl", "footerr", "footerf", "footnote", "fldinst", "object", "listtable",
    "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
    "latentstyles", "datastore", "filetbl", "revtbl", "pgdsctbl", "annotation", "nonshppict"};

// The Windows-1252 byte of a Unicode character, or nothing for a control character.
std::string byte_of_code_point(long cp) {
    if (cp < 0) cp += 65536;
    // Control characters give an empty string, but the caller still sets the fallback skip.
    if (cp < 0x20 && cp != '\t') return {};
    if (cp < 0x80) return std::string(1, static_cast<char>(cp));
    if (cp > 0xFFFF) return "?";
    std::string utf8;
    auto u = static_cast<unsigned long>(cp);
    // Builds two or three UTF-8 bytes by hand for utf8_to_cp1252; for example U+00E9 becomes 0xC3
    // 0xA9.
    if (u < 0x800) {
        utf8 += static_cast<char>(0xC0 | (u >> 6));
    } else {
        // A lone surrogate has no character of its own.
        if (u >= 0xD800 && u < 0xE000) return "?";
        utf8 += static_cast<char>(0xE0 | (u >> 12));
        utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
    return utf8_to_cp1252(utf8);
}

// Returns -1 for a non-hex character; the \' handler uses that to drop the escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// run() moves doc_ out, so each Reader serves one call, as read() uses it.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    // Reading stops at the end of input or once the outermost group closes. Bare CR and LF are
    // line breaks of the file, not text, and other bytes below 0x20 are dropped.
    Document run() {
        while (pos_ < in_.size() && !finished_) {
            char c = in_[pos_++];
            if (c == '{') open_group();
            else if (c == '}') close_group();
            else if (c == '\\') control();
            else if (c == '\r' || c == '\n') continue;
            else if (c == '\t') emit("\t");
            else if (static_cast<unsigned char>(c) >= 0x20) emit(std::string_view(&c, 1));
        }
        // A last paragraph without a closing \par is kept only if it has runs, so the empty
        // paragraph left after a final \par is not added.
        if (!para_.runs.empty()) doc_.paragraphs.push_back(std::move(para_));
        return std::move(doc_);
    }

private:
    // Never empty: close_group pops only while more than the base state remains.
    GroupState& state() { return stack_.back(); }

    void open_group() {
        // Past the limit a '{' is only counted. state() keeps returning the deepest kept group,
        // which is how deeper groups share it.
        if (stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        // group_start_ lets \* know it is the first control of the new group.
        stack_.push_back(stack_.back());
        group_start_ = true;
    }

    // A '}' with no group open also ends reading, because the finished check below runs even when
    // nothing was popped.
    void close_group() {
        group_start_ = false;
        // Counted groups close first, so each '}' matches the '{' that was counted and the kept
        // stack stays aligned.
        if (overflow_ > 0) {
            --overflow_;
        } else if (stack_.size() > 1) {
            // The pending font number and name live in Reader rather than GroupState, so an entry
            // without a trailing ';' is finished when its group closes.
            if (state().dest == Dest::font_table && font_number_ >= 0) finish_font();
            stack_.pop_back();
        }
        // The document ends with the group that opened it.
        if (overflow_ == 0 && stack_.size() == 1) finished_ = true;
    }

    // For example "-12" gives -12 with has set. A bare "-" gives 0 with has false, and the '-' is
    // consumed. Digits keep being consumed after the value reaches the limit, but they are no
    // longer added, and the result is capped at 1e9 before the sign is applied.
    long read_number(bool& has) {
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        long v = 0;
        has = false;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            has = true;
            if (v < kNumberLimit) v = v * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        v = std::min(v, kNumberLimit);
        return negative ? -v : v;
    }

    // Handles what follows a backslash. A backslash at the very end of the input is ignored, and
    // group_start_ is cleared here, so only the first control of a group counts as the group's
    // first.
    void control() {
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        bool first_in_group = group_start_;
        group_start_ = false;
        if (!is_letter(c)) {
            ++pos_;
            control_symbol(c, first_in_group);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && is_letter(in_[pos_])) {
            // Words are lower-cased, so \PAR acts as \par. Letters past 32 are consumed but not
            // kept, so an over-long word matches nothing.
            if (word.size() < 32) word += static_cast<char>(std::tolower(static_cast<unsigned char>(in_[pos_])));
            ++pos_;
        }
        bool has = false;
        long n = read_number(has);
        // One space after the word or number is its delimiter and is dropped; a second space is
        // text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        control_word(word, has, n);
    }

    static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    void control_symbol(char c, bool first_in_group) {
        switch (c) {
        case '\\': case '{': case '}': emit(std::string_view(&c, 1)); break;
        case '~': emit("\xA0"); break;
        case '_': emit("-"); break;
        // \* marks the group as skipped only when it opens the group, as in "{\*\foo ...}".
        case '*': if (first_in_group) state().dest = Dest::skip; break;
        case '\'': {
            // If either hex digit is bad, the escape is dropped and the following characters are
            // read as ordinary input.
            int hi = pos_ < in_.size() ? hex_value(in_[pos_]) : -1;
            int lo = pos_ + 1 < in_.size() ? hex_value(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) break;
            pos_ += 2;
            if (pending_skip_ > 0) {
                --pending_skip_;
                break;
            }
            char b = static_cast<char>(hi * 16 + lo);
            // Bytes below 0x20 other than tab are dropped.
            if (static_cast<unsigned char>(b) >= 0x20 || b == '\t') emit_raw(std::string_view(&b, 1));
            break;
        }
        case '\r': case '\n': end_paragraph(); break; // "\" before a line end is \par
        default: break;
        }
    }

    // Destination words, \bin, \fonttbl and \colortbl are checked before the skip test, so they
    // act inside skipped groups too.
    void control_word(const std::string& w, bool has, long n) {
        if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), w) != kSkippedDestinations.end()) {
            state().dest = Dest::skip;
            return;
        }
        if (w == "bin") {
            // \binN jumps N bytes of binary data, capped at what is left of the input, so those
            // bytes are never parsed as RTF.
            if (has && n > 0) pos_ += std::min(static_cast<std::size_t>(n), in_.size() - pos_);
            return;
        }
        if (w == "fonttbl") { state().dest = Dest::font_table; font_number_ = -1; return; }
        if (w == "colortbl") { state().dest = Dest::colour_table; colour_ = {}; return; }
        if (state().dest == Dest::skip) return;
        if (state().dest == Dest::font_table) {
            // Inside the font table only \fN matters; a new number first finishes an earlier entry
            // that had no ';'.
            if (w == "f" && has) {
                if (font_number_ >= 0) finish_font();
                font_number_ = n;
                font_name_.clear();
            }
            return;
        }
        if (state().dest == Dest::colour_table) {
            // Each part is clamped, so \red300 gives 255. Other words in the colour table are
            // ignored.
            auto part = static_cast<std::uint8_t>(std::clamp(n, 0L, 255L));
            if (w == "red") colour_.red = part;
            else if (w == "green") colour_.green = part;
            else if (w == "blue") colour_.blue = part;
            return;
        }
        CharStyle& s = state().style;
        // A word without a number turns a flag on, as does any nonzero number: \b and \b1 turn
        // bold on, \b0 turns it off.
        bool on = !has || n != 0;
        if (w == "par" || w == "line" || w == "page" || w == "sect") end_paragraph();
        else if (w == "row") {
            // Each \cell leaves a trailing tab. \row removes the last one, so "a\cell b\cell\row"
            // gives "a\tb"; a run emptied by this is removed too.
            if (!para_.runs.empty() && !para_.runs.back().text.empty() && para_.runs.back().text.back() == '\t') {
                para_.runs.back().text.pop_back();
                if (para_.runs.back().text.empty()) para_.runs.pop_back();
            }
            end_paragraph();
        }
        else if (w == "tab" || w == "cell") emit("\t");
        else if (w == "pard") {
            // Resets paragraph formatting only; character style stays as it was.
            para_.align = Align::left;
            para_.tab_stops.clear();
            para_.left_indent = para_.first_indent = 0;
        }
        else if (w == "li" && has) para_.left_indent = static_cast<int>(std::clamp(n, 0L, long{kMaxTabStop}));
        else if (w == "fi" && has) para_.first_indent = static_cast<int>(std::clamp(n, -long{kMaxTabStop}, long{kMaxTabStop}));
        else if (w == "ql") para_.align = Align::left;
        else if (w == "qc") para_.align = Align::centre;
        else if (w == "qr") para_.align = Align::right;
        else if (w == "qj") para_.align = Align::justify;
        else if (w == "tx" && has && para_.tab_stops.size() < kMaxTabStops) para_.tab_stops.push_back(static_cast<int>(std::clamp(n, 0L, long{kMaxTabStop})));
        else if (w == "plain") s = CharStyle{.font = default_font()};
        else if (w == "b") s.bold = on;
        else if (w == "i") s.italic = on;
        else if (w == "ul") s.underline = on;
        else if (w == "ulnone") s.underline = false;
        else if (w == "fs" && has) s.half_points = static_cast<int>(std::clamp(n, 1L, long{kMaxHalfPoints}));
        else if (w == "f" && has) s.font = font_for(n);
        else if (w == "deff" && has) default_font_number_ = n;
        else if (w == "cf" && has) s.colour = n > 0 && n < static_cast<long>(doc_.colours.size()) ? static_cast<int>(n) : 0;
        else if (w == "uc" && has) state().unicode_skip = static_cast<int>(std::clamp(n, 0L, 8L));
        else if (w == "u" && has) {
            // After clamping, byte_of_code_point may give an empty string for a control character,
            // and emit_raw then adds nothing.
            emit_raw(byte_of_code_point(std::clamp(n, -32768L, 1114111L)));
            pending_skip_ = state().unicode_skip;
        }
        else if (w == "emdash") emit("\x97");
        else if (w == "endash") emit("\x96");
        else if (w == "bullet") emit("\x95");
        else if (w == "lquote") emit("\x91");
        else if (w == "rquote") emit("\x92");
        else if (w == "ldblquote") emit("\x93");
        else if (w == "rdblquote") emit("\x94");
    }

    // A font number never defined in the table maps to index 0.
    int font_for(long number) const {
        auto it = font_numbers_.find(number);
        return it == font_numbers_.end() ? 0 : it->second;
    }
    int default_font() const { return font_for(default_font_number_); }

    // Trims spaces from both ends of the name. The first definition of a font number wins, and two
    // numbers with the same name get two entries.
    void finish_font() {
        std::string name = font_name_;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (!font_numbers_.contains(font_number_)) {
            font_numbers_[font_number_] = static_cast<int>(doc_.fonts.size());
            doc_.fonts.push_back(name);
        }
        font_number_ = -1;
        font_name_.clear();
    }

    // Text as it stands in the file: a pending Unicode fallback eats it.
    void emit(std::string_view text) {
        if (pending_skip_ > 0) {
            --pending_skip_;
            return;
        }
        emit_raw(text);
    }

    void emit_raw(std::string_view text) {
        if (text.empty()) return;
        switch (state().dest) {
        case Dest::skip: return;
        case Dest::font_table:
            for (char c : text) {
                // A ';' closes the current entry. Text before any \fN is dropped, and names stop
                // growing at 200 bytes.
                if (c == ';') {
                    if (font_number_ >= 0) finish_font();
                } else if (font_number_ >= 0 && font_name_.size() < 200) {
                    font_name_ += c;
                }
            }
            return;
        case Dest::colour_table:
            for (char c : text)
                if (c == ';') {
                    // Every ';' adds an entry, so the usual bare leading ';' gives entry 0 with
                    // all parts zero.
                    doc_.colours.push_back(colour_);
                    colour_ = {};
                }
            return;
        case Dest::text: append(para_, text, state().style); return;
        }
    }

    void end_paragraph() {
        // Paragraph marks inside the font table, the colour table or a skipped group are ignored.
        if (state().dest != Dest::text) return;
        // The new paragraph inherits alignment, tab stops and indents. Empty paragraphs are still
        // pushed, so blank lines survive.
        Paragraph next;
        next.align = para_.align;
        next.tab_stops = para_.tab_stops;
        next.left_indent = para_.left_indent;
        next.first_indent = para_.first_indent;
        doc_.paragraphs.push_back(std::move(para_));
        para_ = std::move(next);
    }

    // A view only: the input bytes must outlive the Reader.
    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_{GroupState{}};
    // Number of '{' beyond kMaxDepth still waiting for their '}'.
    std::size_t overflow_ = 0;
    bool group_start_ = false;
    bool finished_ = false;
    int pending_skip_ = 0;
    // -1 while no font-table entry is in progress.
    long font_number_ = -1;
    long default_font_number_ = 0;
    std::string font_name_;
    // Font number in the file mapped to its index in doc_.fonts.
    std::map<long, int> font_numbers_;
    Colour colour_;
    Document doc_;
    Paragraph para_;
};

// Bytes of 0x80 and above are written as hex, for example 0xE9 becomes \'e9. In font names a tab
// and ';' are hex-escaped as well, rather than written as \tab or literally.
void write_escaped(std::string& out, std::string_view text, bool in_name) {
    static const char* hex = "0123456789abcdef";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\t' && !in_name) {
            out += "\\tab ";
        } else if (u < 0x20 || u >= 0x80 || (in_name && c == ';')) {
            out += "\\'";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
}

} // namespace

std::optional<Document> read(std::string_view bytes) {
    // The prefix check is case-sensitive, so "{\RTF" is rejected.
    if (!bytes.starts_with("{\\rtf")) return std::nullopt;
    return Reader(bytes).run();
}

std::string write(const Document& doc) {
    // \deff0 makes fonts[0] the default font.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0";
    if (!doc.fonts.empty()) {
        out += "{\\fonttbl";
        for (std::size_t i = 0; i < doc.fonts.size(); ++i) {
            // A font's number is its index, which Reader maps back to the same index.
            out += "{\\f" + std::to_string(i) + ' ';
            write_escaped(out, doc.fonts[i], true);
            out += ";}";
        }
        out += '}';
    }
    if (!doc.colours.empty()) {
        out += "{\\colortbl";
        // Written in order, entry 0 included, so every \cfN still points at the same colour when
        // read back.
        for (const Colour& c : doc.colours)
            out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
                   std::to_string(c.blue) + ';';
        out += '}';
    }
    // Reader ignores bare CR LF, so line ends only make the file readable.
    out += "\r\n";
    for (const Paragraph& p : doc.paragraphs) {
        // Each paragraph starts with \pard, so nothing carries over from the one before; left
        // alignment needs no word.
        out += "\\pard";
        switch (p.align) {
        case Align::left: break;
        case Align::centre: out += "\\qc"; break;
        case Align::right: out += "\\qr"; break;
        case Align::justify: out += "\\qj"; break;
        }
        if (p.left_indent != 0) out += "\\li" + std::to_string(p.left_indent);
        if (p.first_indent != 0) out += "\\fi" + std::to_string(p.first_indent);
        for (int t : p.tab_stops) out += "\\tx" + std::to_string(t);
        for (const Run& r : p.runs) {
            const CharStyle& s = r.style;
            // Each run starts from \plain and writes its full style, so runs do not depend on one
            // another; \f and \fs are always written.
            out += "\\plain\\f" + std::to_string(s.font) + "\\fs" + std::to_string(s.half_points);
            if (s.bold) out += "\\b";
            if (s.italic) out += "\\i";
            if (s.underline) out += "\\ul";
            if (s.colour != 0) out += "\\cf" + std::to_string(s.colour);
            // The space ends the last control word, so run text that starts with a letter or digit
            // is not read as part of it.
            out += ' ';
            write_escaped(out, r.text, false);
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

// No newline follows the last paragraph, and tabs stay in the text.
std::string plain_text(const Document& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const Run& r : doc.paragraphs[i].runs) out += r.text;
    }
    return out;
}

// Names are compared byte for byte, so names that differ only in case get separate entries.
int font_index(Document& doc, std::string_view name) {
    auto it = std::find(doc.fonts.begin(), doc.fonts.end(), name);
    if (it != doc.fonts.end()) return static_cast<int>(it - doc.fonts.begin());
    doc.fonts.emplace_back(name);
    return static_cast<int>(doc.fonts.size() - 1);
}

// The search starts at 1, so black {0,0,0} added to an empty table gets index 1, even though entry
// 0 also holds zeros.
int colour_index(Document& doc, Colour c) {
    if (doc.colours.empty()) doc.colours.push_back({});
    auto it = std::find(doc.colours.begin() + 1, doc.colours.end(), c);
    if (it != doc.colours.end()) return static_cast<int>(it - doc.colours.begin());
    doc.colours.push_back(c);
    return static_cast<int>(doc.colours.size() - 1);
}

// Joining runs of one style keeps runs as few as read() produces them.
void append(Paragraph& p, std::string_view text, const CharStyle& style) {
    if (text.empty()) return;
    if (!p.runs.empty() && p.runs.back().style == style) p.runs.back().text += text;
    else p.runs.push_back({std::string(text), style});
}

} // namespace sap::rtf
