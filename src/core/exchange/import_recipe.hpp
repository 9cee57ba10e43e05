#pragma once
// What every import parser shares: the working values of the recipe being
// read, the sink that receives each finished recipe, and the small text
// rules the formats have in common. The parsers never touch the cookbook or
// a window; the import engine (import_engine.hpp) is their sink.
#include "store/grow_buffer.hpp"
#include "store/text.hpp"
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/import_lines.hpp"
#include "store/records.hpp"

namespace sap {

// The directions a stored recipe can hold.
inline constexpr std::size_t kImportDirectionsLimit = 6000;

// The ingredient lines of a recipe being read, laid down as the cookbook
// stores them: each in a record of its own, padded with spaces, one after
// another, so that a recipe's lines reach the file in one move. A line
// longer than a record keeps its whole text beside it. The storage stays
// from recipe to recipe: a long import allocates nothing per line.
class ImportedLines {
public:
    static constexpr std::size_t kRecord = kIngredientLineLength;

    std::size_t size() const { return lengths_.size(); }
    bool empty() const { return lengths_.empty(); }
    // The line's whole text.
    std::string_view operator[](std::size_t i) const {
        const std::size_t n = lengths_.data()[i];
        return n <= kRecord ? std::string_view(records_.data() + i * kRecord, n) : std::string_view(long_[i]);
    }
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        Iterator(const ImportedLines* lines, std::size_t at) : lines_(lines), at_(at) {}
        std::string_view operator*() const { return (*lines_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(lines_, at_++); }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        const ImportedLines* lines_;
        std::size_t at_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }
    // The lines as records, size() of them, one after another.
    const char* records() const { return records_.data(); }

    // A new last line of `n` characters: its record, all spaces, for the
    // caller to lay the line in. A line longer than a record is laid in
    // long_text() instead, and its record takes what fits of it.
    char* add(std::size_t n) {
        char* record = records_.extend(kRecord);
        std::memset(record, ' ', kRecord);
        *lengths_.extend(1) = n;
        return record;
    }
    // The storage for the whole text of the last line added.
    std::string& long_text() {
        if (long_.size() < size()) long_.resize(size());
        return long_[size() - 1];
    }
    // The same with the record as it stands, and room for kOver bytes
    // after it that the caller may write over: for one that lays a line down
    // in whole words, then blanks what follows it.
    static constexpr std::size_t kOver = 64;
    char* add_over(std::size_t n) {
        *lengths_.extend(1) = n;
        return records_.extend(kRecord, kOver);
    }
    void push_back(std::string_view line) {
        char* record = add(line.size());
        std::memcpy(record, line.data(), std::min(line.size(), kRecord));
        if (line.size() > kRecord) long_text().assign(line);
    }
    void clear() {
        records_.clear();
        lengths_.clear();
    }
    // `n` lines as they were laid down elsewhere: their records, their
    // lengths (as bytes, one std::size_t after another) and, one after
    // another, the whole texts of those longer than a record.
    void assign(const char* records, const char* lengths, std::size_t n, const char* long_texts) {
        clear();
        records_.append(records, n * kRecord);
        std::memcpy(lengths_.extend(n), lengths, n * sizeof(std::size_t));
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t length = lengths_.data()[i];
            if (length <= kRecord) continue;
            if (long_.size() < n) long_.resize(n);
            long_[i].assign(long_texts, length);
            long_texts += length;
        }
    }
    void swap(ImportedLines& o) noexcept {
        records_.swap(o.records_);
        lengths_.swap(o.lengths_);
        long_.swap(o.long_);
    }

private:
    GrowBuffer<char> records_;
    GrowBuffer<std::size_t> lengths_;
    std::vector<std::string> long_; // by line; only those of long lines count
};

// Lays the ingredient line amount TAB measure TAB description down at `at`,
// which has room for it, its parts as they are. Inline: an archive adds
// most of its lines here.
inline void lay_ingredient_line(char* at, std::string_view amount, std::string_view measure,
                                std::string_view description) {
    // The parts are short: copied in a few fixed-size moves that overlap
    // where they must, without a call. An empty part may have no storage at all.
    auto put = [&](std::string_view part) {
        const char* from = part.data();
        const std::size_t n = part.size();
        if (n > 32) {
            std::memcpy(at, from, n);
        } else if (n >= 16) {
            std::memcpy(at, from, 16);
            std::memcpy(at + n - 16, from + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(at, from, 8);
            std::memcpy(at + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(at, from, 4);
            std::memcpy(at + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            at[0] = from[0];
            at[n / 2] = from[n / 2];
            at[n - 1] = from[n - 1];
        }
        at += n;
    };
    put(amount);
    *at++ = '\t';
    put(measure);
    *at++ = '\t';
    put(description);
}
// Control characters in each part of the `n` characters of a line
// lay_ingredient_line made (of an amount and a measure of these lengths)
// become spaces; the TABs between the parts stay.
void blank_ingredient_controls(char* line, std::size_t n, std::size_t amount, std::size_t measure);

// The directions of a recipe being read: a text that grows in place, its
// storage kept from recipe to recipe. A line is added in a few moves of its
// own, without a call into the string library for every part of it.
class ImportedText : public GrowBuffer<char> {
public:
    std::string_view view() const { return empty() ? std::string_view() : std::string_view(data(), size()); }
    operator std::string_view() const { return view(); }
    using GrowBuffer<char>::append;
    void append(std::string_view s) { append(s.data(), s.size()); }
};

struct ImportedRecipe {
    std::string name; // as read; the sink upper-cases it
    std::string category;
    std::string subcategory;
    std::string serves;
    ImportedLines ingredients; // IngredientLines, at most 48
    ImportedText directions;
    // The characters of the direction lines taken, without line breaks.
    std::size_t directions_length = 0;
    // A limit cut something off.
    bool truncated = false;
    // Lines past the 48th were dropped (the import report tells which limit cut).
    bool lines_dropped = false;
    // MasterCook and Meal-Master look for duplicates by the upper-cased name,
    // the other formats by the name as read.
    bool compare_upper_case = false;
    // The reader the recipe is read through, when it tells whether its text
    // holds control characters: the lines of a text that holds none but the
    // line ends are not looked through for one. Kept by clear().
    const ImportLineReader* source = nullptr;
    bool controls_possible() const { return !source || source->may_hold_controls(); }

    void clear();
    // Trades everything but the reader with `o`, storage and all.
    void swap(ImportedRecipe& o) noexcept {
        name.swap(o.name);
        category.swap(o.category);
        subcategory.swap(o.subcategory);
        serves.swap(o.serves);
        ingredients.swap(o.ingredients);
        directions.swap(o.directions);
        std::swap(directions_length, o.directions_length);
        std::swap(truncated, o.truncated);
        std::swap(lines_dropped, o.lines_dropped);
        std::swap(compare_upper_case, o.compare_upper_case);
    }
    // Sets a field of the head (name, categories) to the text with its
    // control characters as spaces, as far as the text may hold any.
    void take(std::string& field, std::string_view text) const;
    // Holds the line while fewer than 48 are held; drops it and marks the
    // recipe truncated otherwise.
    void add_ingredient(std::string_view line);
    // The same for the line ingredient_line makes of the parts, laid
    // straight into its record. A caller that has seen that no part holds a
    // control character passes false and spares the look.
    void add_ingredient(std::string_view amount, std::string_view measure, std::string_view description,
                        bool parts_may_hold_controls = true) {
        if (ingredients.size() >= static_cast<std::size_t>(kMaxIngredientLines)) {
            truncated = lines_dropped = true;
            return;
        }
        const std::size_t n = amount.size() + measure.size() + description.size() + 2;
        char* record = ingredients.add(n);
        const bool blank = parts_may_hold_controls && controls_possible();
        if (n <= ImportedLines::kRecord) {
            lay_ingredient_line(record, amount, measure, description);
            if (blank) blank_ingredient_controls(record, n, amount.size(), measure.size());
            return;
        }
        std::string& line = ingredients.long_text();
        line.resize(n);
        lay_ingredient_line(line.data(), amount, measure, description);
        if (blank) blank_ingredient_controls(line.data(), n, amount.size(), measure.size());
        std::memcpy(record, line.data(), ImportedLines::kRecord);
    }
    // Appends the text and a line break while the directions hold at most
    // 6000 characters; later lines are dropped (the parser keeps reading to
    // the end of the recipe). Control characters other than TAB and the line
    // ends become spaces. `then` follows the text as if it were part of it.
    // Inline: an archive adds most of its lines here.
    void add_directions_line(std::string_view text, std::string_view then = {}) {
        if (directions_length > kImportDirectionsLimit) return;
        // Taken together, as one text: the limit never falls between them.
        // Room for all of it at once, then each part laid into it.
        const std::size_t at = directions.size(), n = text.size() + then.size() + 2;
        char* room;
        // A line of the text being read, which the reader holds well past
        // the line's end, as it does nearly every one: moved in whole words,
        // without a call, the rest laid over what came along.
        constexpr std::size_t kMoved = 128;
        if (text.size() <= kMoved && source && source->holds(text, kMoved)) {
            room = directions.extend(n, kMoved);
            std::memcpy(room, text.data(), kMoved / 2);
            std::memcpy(room + kMoved / 2, text.data() + kMoved / 2, kMoved / 2);
        } else {
            room = directions.extend(n);
            if (!text.empty()) std::memcpy(room, text.data(), text.size());
        }
        room += text.size();
        for (char c : then) *room++ = c;
        room[0] = '\r';
        room[1] = '\n';
        if (controls_possible()) blank_direction_controls(at);
        directions_length += text.size() + then.size();
    }
    // The same without the line break (formats whose directions are one paragraph).
    void add_directions_text(std::string_view text);
    // Control characters of the directions from `at` on become spaces, but
    // for TAB and the line ends.
    void blank_direction_controls(std::size_t at);
};

// Clears the working values for the next recipe and reads the two lines that
// end with its name line (all formats but the web page put it there). False
// when the text ends first: there is no recipe.
bool begin_recipe(ImportLineReader& in, ImportedRecipe& recipe, bool compare_upper_case, std::string& name_line);

// Where a parser hands what it read.
class ImportSink {
public:
    virtual ~ImportSink() = default;
    // The categories of the recipe just read (update_category_list).
    virtual void categories_read(const std::string& category, const std::string& subcategory) = 0;
    // The recipe is complete (finish_imported_recipe). False stops the import.
    virtual bool finish(ImportedRecipe& recipe) = 0;
    // An ingredient line of the own export format that is neither TAB- nor
    // comma-delimited; the import stops after this.
    virtual void not_delimited(const std::string& line) = 0;
    // The picture and media a web page names after the recipe just finished;
    // they belong to it only when it was added.
    struct Attachments {
        int position = 0; // the recipe's place in the page, counted from 1
        std::string picture;
        std::string media;
    };
    virtual void attachments(const Attachments& found) { (void)found; }
    // A backup is being restored: every recipe comes back as it was written.
    virtual bool restoring() const { return false; }
};

// --- text rules shared by the parsers ---------------------------------------

// Characters p to q (1-based, inclusive) of a line; shorter when the line is.
// Inline: the column parsers take several fields of every line.
inline std::string_view line_chars(std::string_view line, std::size_t p, std::size_t q) {
    if (p < 1 || q < p || p > line.size()) return {};
    return std::string_view(line.data() + (p - 1), (q < line.size() ? q : line.size()) - (p - 1));
}
// Characters from p (1-based) to the end.
std::string_view line_from(std::string_view line, std::size_t p);

// Characters below the space become spaces (names, categories and the pieces
// of an ingredient line must not carry TABs or line ends of their own, and no
// text may carry a terminal's escape sequences), except those in `kept`.
std::string blank_controls(std::string_view s, std::string_view kept = {});
// The same into `out`, in the storage it has.
void assign_blanking_controls(std::string& out, std::string_view s, std::string_view kept = {});
// Each character above "9" becomes a space: "8 Servings" -> "8  ".
std::string serves_digits(std::string_view s);
// Spaces, CR and LF off the end of the directions.
void trim_directions_end(std::string& directions);
void trim_directions_end(ImportedText& directions);
// Spaces off both ends and the text; false when nothing is left.
bool is_blank(std::string_view s);
// The length of a line without its trailing spaces. Inline: the parsers
// ask it of nearly every line.
inline std::size_t visible_length(std::string_view s) { return trailing_spaces_trimmed(s).size(); }

// The category line split in two at its first space: the rule of the own
// export format and the older Meal-Master variant, given the upper-cased
// line. Each part runs to the next space or to position 79.
struct CategoryPair {
    std::string category;
    std::string subcategory;
};
CategoryPair split_category_line(std::string_view upper_line, std::size_t from);

// The measure words the other programs' abbreviations stand for. `field` is
// the MasterCook measure (trimmed) or the Meal-Master two-character field;
// `amount_empty` matters only to MasterCook (an empty measure with an amount
// is "Each").
enum class MeasureStyle { MasterCook, MealMaster, MealMasterV8 };
std::string foreign_measure(std::string_view field, MeasureStyle style, bool amount_empty);
// The same as a view: of the word, or of the field itself. A Meal-Master
// word's view may be read eight bytes from its start.
std::string_view foreign_measure_view(std::string_view field, MeasureStyle style, bool amount_empty);

// amount TAB measure TAB description, each piece cleared of control characters.
std::string ingredient_line(std::string_view amount, std::string_view measure, std::string_view description);
// A header line: empty amount, the measure "******", the text.
std::string header_line(std::string_view text);

} // namespace sap
