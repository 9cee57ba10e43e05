#include "exchange/mealmaster_parser.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/text.hpp"

namespace sap {

namespace {

// Looked for in every marker line: compared in place, without upper-cased copies.
bool contains_ignoring_case(std::string_view line, std::string_view word) {
    if (word.empty()) return true;
    for (std::size_t at = 0; at + word.size() <= line.size(); ++at) {
        std::size_t k = 0;
        while (k < word.size() && upper_case_cp1252(line[at + k]) == upper_case_cp1252(word[k])) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// Some programs indent the marker lines (a recipe's first and last line, the
// section headings) by one space.
std::string_view marker_text(std::string_view line) {
    if (line.starts_with(" MMMMM") || line.starts_with(" -----")) line.remove_prefix(1);
    return line;
}

// Whether the line may be a marker line at all: nearly every line is told by
// its first two characters, without a call.
inline bool may_be_marker(std::string_view line) {
    if (line.empty()) return false;
    const char c = line[0] == ' ' && line.size() > 1 ? line[1] : line[0];
    return c == 'M' || c == '-';
}

bool starts_marker(std::string_view line) {
    line = marker_text(line);
    return line.starts_with("MMMMM") || line.starts_with("-----");
}

// A field of the recipe's head ("Title:", "Categories:", "Yield:") moved so
// that its value starts at column `col`, wherever the writing program put
// the label; a line without the label, or with text before it, is left as it is.
// The line itself when nothing moves, as in nearly every file; otherwise
// written into `out`, whose storage serves recipe after recipe.
std::string_view align_field(std::string_view line, std::string_view label, std::size_t col, std::string& out) {
    if (col < label.size() + 2) return line;
    const std::size_t aligned = col - label.size() - 2;
    if (aligned < line.size() && line.substr(aligned).starts_with(label) && line.find_first_not_of(' ') == aligned)
        return line;
    std::size_t at = line.find(label);
    if (at == std::string_view::npos || line.find_first_not_of(' ') != at) return line;
    out.assign(aligned, ' ');
    out += line.substr(at);
    return out;
}
std::string_view align_field(std::string_view line, std::initializer_list<std::string_view> labels, std::size_t col,
                             std::string& out) {
    for (std::string_view label : labels)
        if (line.find(label) != std::string_view::npos) return align_field(line, label, col, out);
    return line;
}

// A section heading inside the ingredients ("-----FOR THE SAUCE-----", in V8
// also "MMMMM-----SAUCE-----"), never a recipe's first or last line.
bool is_marker_heading(std::string_view line, bool v8) {
    line = marker_text(line);
    if (line.empty() || !(line[0] == '-' || (v8 && line[0] == 'M'))) return false;
    return !is_meal_master_end(line) && !is_meal_master_header(line);
}
inline bool is_heading(std::string_view line, bool v8) { return may_be_marker(line) && is_marker_heading(line, v8); }

// Asked of nearly every line: most are told without a call.
inline bool ends_recipe(std::string_view line) {
    return may_be_marker(line) && (is_meal_master_end(line) || is_meal_master_header(line));
}

// The text of a section heading. Only the marks around it go: the M's and
// dashes before it and the dashes after it, so "MONA" keeps its M and
// "STIR-FRY" its dash.
std::string heading_text(std::string_view line, bool v8) {
    line = marker_text(line);
    std::size_t from = v8 ? line.find_first_not_of('M') : 0;
    from = from == std::string_view::npos ? line.size() : line.find_first_not_of('-', from);
    std::string_view text = from == std::string_view::npos ? std::string_view() : line.substr(from);
    text = text.substr(0, v8 ? 30 : (from < 70 ? 70 - from : 0));
    std::size_t end = text.find_last_not_of("- ");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    return trim_spaces(text).substr(0, v8 ? 50 : 30);
}

// Seven characters 255 (the blank of some DOS programs, a no-break space once
// converted) count as blanks. The field is copied to `buf` only to change one.
std::string_view amount_field(std::string_view line, std::size_t p, std::array<char, 7>& buf) {
    std::string_view a = line_chars(line, p, p + 6);
    if constexpr (std::endian::native == std::endian::little) {
        // A whole field of plain characters, as nearly every one is, trimmed
        // in one word: its bytes that are not spaces are the ones left.
        if (a.size() == 7) {
            // Two loads that overlap by a byte, joined in a register: seven
            // bytes copied to memory and read back as a word would wait for
            // the copy to land.
            std::uint32_t lo, hi;
            std::memcpy(&lo, a.data(), 4);
            std::memcpy(&hi, a.data() + 3, 4);
            const std::uint64_t x = lo | static_cast<std::uint64_t>(hi) << 24;
            if ((x & 0x0080808080808080ULL) == 0) {
                const std::uint64_t kept = x ^ 0x0020202020202020ULL;
                if (kept == 0) return {};
                const auto first = static_cast<std::size_t>(std::countr_zero(kept) / 8);
                const auto last = static_cast<std::size_t>((63 - std::countl_zero(kept)) / 8);
                return a.substr(first, last - first + 1);
            }
        }
    }
    // Both characters lie at A0 hex or above: one comparison a character for nearly every field.
    bool odd = false;
    for (char c : a) odd |= static_cast<unsigned char>(c) >= 0xA0;
    if (odd) {
        for (std::size_t i = 0; i < a.size(); ++i) buf[i] = a[i] == '\xFF' || a[i] == '\xA0' ? ' ' : a[i];
        a = std::string_view(buf.data(), a.size());
    }
    return spaces_trimmed(a);
}

#if defined(__SSE2__)
// The usual ingredient line, laid straight into its record: one column, of
// plain text, looked at sixty-four bytes at a time. Where the amount and the
// description start and end comes from one mask of the line's blanks, and
// each part is moved in whole words, the next part and the blanks at the
// end laid over what a move brought along. False, and nothing laid, for any
// other line (or one too near the end of the text read so far), which the
// general way takes.
bool lay_plain_line(std::string_view line, MeasureStyle style, ImportedRecipe& r) {
    // A line of two columns reaches column 42; the description ends by column 41 then.
    constexpr std::size_t kLook = 64, kRead = 128;
    if (line.size() >= 42 || !r.source || !r.source->holds(line, kRead) ||
        r.ingredients.size() >= static_cast<std::size_t>(kMaxIngredientLines))
        return false;
    const char* p = line.data();
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                  v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                  v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)),
                  v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    auto mask = [](__m128i found, int at) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(found))) << at;
    };
    const std::uint64_t blanks = mask(_mm_cmpeq_epi8(v0, space), 0) | mask(_mm_cmpeq_epi8(v1, space), 16) |
                                 mask(_mm_cmpeq_epi8(v2, space), 32) | mask(_mm_cmpeq_epi8(v3, space), 48);
    // Compared as signed bytes: control characters and those at 80 hex and above.
    const std::uint64_t odd = mask(_mm_cmplt_epi8(v0, space), 0) | mask(_mm_cmplt_epi8(v1, space), 16) |
                              mask(_mm_cmplt_epi8(v2, space), 32) | mask(_mm_cmplt_epi8(v3, space), 48);
    const std::uint64_t in_line = (std::uint64_t{1} << line.size()) - 1;
    if ((odd & in_line) != 0) return false;
    const std::uint64_t text = ~blanks & in_line;
    // Columns 1 to 7, and 12 on.
    const std::uint64_t amount = text & 0x7F, description = text & ~std::uint64_t{0x7FF};
    auto span = [](std::uint64_t bits, std::size_t& first) -> std::size_t {
        if (bits == 0) return 0;
        first = static_cast<std::size_t>(std::countr_zero(bits));
        return static_cast<std::size_t>(64 - std::countl_zero(bits)) - first;
    };
    std::size_t amount_at = 0, description_at = 0;
    const std::size_t amount_length = span(amount, amount_at);
    const std::size_t description_length = span(description, description_at);
    const std::string_view measure = foreign_measure_view(line_chars(line, 9, 10), style, false);
    const std::size_t n = amount_length + measure.size() + description_length + 2;
    char* at = r.ingredients.add_over(n);
    std::memcpy(at, p + amount_at, 8);
    at += amount_length;
    *at++ = '\t';
    // A line that ends before the measure has none, and no storage for it.
    std::memcpy(at, measure.empty() ? p : measure.data(), 8);
    at += measure.size();
    *at++ = '\t';
    std::memcpy(at, p + description_at, kLook);
    at += description_length;
    std::memset(at, ' ', kLook);
    return true;
}
#endif

// A second column stands right of a blank column 41 and starts with an amount.
bool amount_like(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '.' || c == '-' || c == '\xFF' || c == '\xA0'))
            return false;
    return true;
}

} // namespace

bool is_meal_master_end(std::string_view line) {
    line = marker_text(line);
    // Nearly every line is told by its first character.
    if (line.empty() || (line[0] != 'M' && line[0] != '-')) return false;
    line = line.substr(0, visible_length(line));
    // Other programs end a recipe with a row of 45 or 77 dashes.
    const bool dashes = line.find_first_not_of('-') == std::string_view::npos;
    return line == "MMMMM" || (dashes && (line.size() == 5 || line.size() == 45 || line.size() == 77));
}

bool is_meal_master_header(std::string_view line) {
    line = marker_text(line);
    if (!line.starts_with("MMMMM") && !line.starts_with("-----")) return false;
    return contains_ignoring_case(line, "Meal-Master") || contains_ignoring_case(line, "Recipe via") ||
           contains_ignoring_case(line, "Recipe Extracted");
}

std::vector<std::size_t> meal_master_recipe_starts(std::string_view bytes) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        if (is_meal_master_header(bytes.substr(at, end - at))) starts.push_back(at);
        at = end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
    }
    return starts;
}

std::size_t meal_master_split(std::string_view bytes) {
    // A line and its start; `plain` when it holds only printable ASCII (a CR
    // before its LF aside), which every reading of the text splits and reads
    // alike.
    struct Line {
        std::size_t at;
        std::string_view text;
        bool plain;
    };
    auto plain = [](std::string_view s) {
        for (char c : s)
            if (c < 0x20 || c > 0x7E) return false;
        return true;
    };
    std::vector<Line> lines;
    // The stretch may begin within a line: from the first whole one on.
    std::size_t at = bytes.find('\n');
    if (at == std::string_view::npos) return std::string_view::npos;
    ++at;
    for (std::size_t lf; (lf = bytes.find('\n', at)) != std::string_view::npos; at = lf + 1) {
        std::string_view text = bytes.substr(at, lf - at);
        if (text.ends_with('\r')) text.remove_suffix(1);
        lines.push_back({at, text, plain(text)});
    }
    // Before the first line of a recipe: blank lines, the last line of the
    // one before, maybe blank lines, a line of text that begins no marker,
    // maybe blank lines, and another line of text. Then that first line can
    // only be read where a text that ended instead would end the recipe
    // before as well, and reading on from it reads the next recipe as
    // reading from the text's start would: the end line cannot be taken for
    // a title, as no recipe starts from the line of text before it, which is
    // no text's first.
    auto past_blanks = [&](std::size_t k) {
        while (k > 0 && lines[k - 1].plain && is_blank(lines[k - 1].text)) --k;
        return k;
    };
    auto text_at = [&](std::size_t k) { return k > 0 && lines[k - 1].plain && !is_blank(lines[k - 1].text); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].plain || !is_meal_master_header(lines[i].text)) continue;
        const std::size_t end = past_blanks(i);
        if (end == i || !text_at(end) || !is_meal_master_end(lines[end - 1].text)) continue;
        const std::size_t text = past_blanks(end - 1);
        if (!text_at(text) || starts_marker(lines[text - 1].text) || !text_at(past_blanks(text - 1))) continue;
        return lines[i].at;
    }
    return std::string_view::npos;
}

CategoryPair meal_master_v8_categories(std::string_view line) {
    std::string_view rest = line_chars(line, 14, 79);
    auto stop = [&](std::size_t i, bool colon) {
        char c = rest[i];
        return c == ',' || (colon && c == ':') || (c == ' ' && i + 1 < rest.size() && rest[i + 1] == ' ');
    };
    std::size_t i = 0;
    while (i < rest.size() && !stop(i, true)) ++i;
    CategoryPair out;
    out.category.assign(spaces_trimmed(rest.substr(0, i)));
    i += 2;
    if (i < rest.size()) {
        std::size_t j = i;
        while (j < rest.size() && !stop(j, false)) ++j;
        out.subcategory.assign(spaces_trimmed(rest.substr(i, j - i)));
    }
    return out;
}

void meal_master_ingredients(std::string_view line, bool v8, ImportedRecipe& r) {
    const MeasureStyle style = v8 ? MeasureStyle::MealMasterV8 : MeasureStyle::MealMaster;
#if defined(__SSE2__)
    if (lay_plain_line(line, style, r)) return;
#endif
    std::array<char, 7> buf1, buf2;
    // A line that ends before column 42 has no second column.
    std::string_view amount2, description2;
    bool second = false;
    if (line.size() >= 42) {
        amount2 = amount_field(line, 42, buf2);
        description2 = spaces_trimmed(line_chars(line, 53, 102).substr(0, 30));
        second = v8 ? !amount2.empty() : !description2.empty();
        second = second && line_chars(line, 41, 41) == " " && amount_like(line_chars(line, 42, 48));
    }
    // With a second column the first one's description ends where it begins.
    const std::string_view description1 = spaces_trimmed(second ? line_chars(line, 12, 41) : line_chars(line, 12, 61));
    // Every part is of the line or a measure word: one look at the line does for all.
    const bool controls = r.controls_possible() && has_byte_below(line, 0x20);
    r.add_ingredient(amount_field(line, 1, buf1), foreign_measure_view(line_chars(line, 9, 10), style, false),
                     description1, controls);
    if (second)
        r.add_ingredient(amount2, foreign_measure_view(line_chars(line, 50, 51), style, false), description2, controls);
}

void parse_meal_master(ImportLineReader& in, ImportedRecipe& r, ImportSink& sink, bool v8) {
    const std::size_t col = v8 ? 14 : 13;
    std::string_view line = in.read();
    std::string read, aligned; // the head's lines, in storage kept from recipe to recipe
    // The categories line of the recipe before, and the categories it gave:
    // archives file recipe after recipe under the same line.
    std::string last_line, last_category, last_subcategory;
    bool have_last = false;
    while (!in.at_end()) {
        // The head: the title line after the recipe's first line (some
        // programs leave out the blank line between), the categories and the
        // yield, each read from its label on.
        r.clear();
        r.compare_upper_case = true;
        line = in.read();
        while (!in.at_end() && is_blank(line)) line = in.read();
        if (in.at_end()) return;
        r.take(r.name, line_chars(align_field(line, "Title:", col, aligned), col, col + 39));
        if (const std::string_view categories = in.read(); !have_last || categories != last_line) {
            last_line.assign(categories);
            read.assign(categories);
            upper_case_cp1252_in_place(read);
            if (const std::string_view moved = align_field(read, "CATEGORIES:", col, aligned); moved.data() != aligned.data())
                aligned.assign(moved);
            aligned += v8 ? "    " : " ";
            CategoryPair pair = v8 ? meal_master_v8_categories(aligned) : split_category_line(aligned, col);
            r.take(last_category, pair.category);
            r.take(last_subcategory, pair.subcategory);
            have_last = true;
        }
        r.category.assign(last_category);
        r.subcategory.assign(last_subcategory);
        sink.categories_read(r.category, r.subcategory);
        r.serves = serves_digits(line_chars(align_field(in.read(), {"Yield:", "Servings:"}, col, aligned), col, col + 2));
        // The blank line under the head; a program that leaves it out puts
        // the first ingredient there.
        line = in.read();
        const bool head_blank = is_blank(line);

        // The ingredients; the recipe's last line or the next recipe's first
        // line ends them (and the recipe) wherever it comes.
        if (head_blank) line = in.read();
        bool over = false;            // no directions follow
        while (!in.at_end() && visible_length(line) > 3) {
            if (ends_recipe(line)) {
                over = true;
                break;
            }
            if (is_heading(line, v8)) {
                do {
                    std::string text = heading_text(line, v8);
                    if (!text.empty()) r.add_ingredient(header_line(text));
                    line = in.read();
                } while (is_heading(line, v8));
                if (ends_recipe(line)) {
                    over = true;
                    break;
                }
            }
            if (visible_length(line) > 3) {
                meal_master_ingredients(line, v8, r);
                line = in.read();
            }
            // A short line ends the list unless another section follows it.
            if (v8 && visible_length(line) < 3) {
                std::string_view next = in.read();
                line = next;
                if (!is_heading(next, v8)) break; // the first line of the directions
            }
        }

        if (!over) {
            // The older variant's directions begin after the line that ended
            // the list; V8's with it.
            if (!v8) line = in.read();
            // The directions run to the recipe's last line; other lines that
            // begin with "M" or "-" ("Makes 4 servings") are part of them.
            while (!in.at_end() && !ends_recipe(line)) {
                r.add_directions_line(spaces_trimmed(line), " ");
                line = in.read();
            }
        }
        if (!sink.finish(r)) return;
        // On to the next recipe's first line, past its last line, blank lines
        // and anything else between recipes.
        while (!in.at_end() && (is_meal_master_end(line) || !starts_marker(line))) line = in.read();
    }
}

} // namespace sap
