#include "exchange/import_recipe.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "store/text.hpp"

namespace sap {

namespace {

// Every control character not in `kept` among the `n` characters at `p` becomes a space.
void blank_controls_in(char* p, std::size_t n, std::string_view kept) {
    // Most lines hold no control character at all.
    if (n == 0 || !has_byte_below(std::string_view(p, n), 0x20)) return;
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) < 0x20 && kept.find(p[i]) == std::string_view::npos) p[i] = ' ';
}

// Appends the text with every control character not in `kept` as a space;
// recipes are read a line at a time, so no copy of the line is made first.
void append_blanking_controls(std::string& out, std::string_view s, std::string_view kept = {}) {
    const std::size_t at = out.size();
    out.append(s);
    blank_controls_in(out.data() + at, s.size(), kept);
}

} // namespace

void ImportedRecipe::clear() {
    name.clear();
    category.clear();
    subcategory.clear();
    serves.clear();
    ingredients.clear();
    directions.clear();
    directions_length = 0;
    truncated = false;
    lines_dropped = false;
}

void ImportedRecipe::take(std::string& field, std::string_view text) const {
    if (controls_possible()) assign_blanking_controls(field, text);
    else field.assign(text);
}

void ImportedRecipe::add_ingredient(std::string_view line) {
    if (ingredients.size() < static_cast<std::size_t>(kMaxIngredientLines)) ingredients.push_back(line);
    else truncated = lines_dropped = true;
}

void blank_ingredient_controls(char* line, std::size_t n, std::size_t amount, std::size_t measure) {
    // Each part on its own: the TABs between them stay.
    const std::size_t measure_at = amount + 1, description_at = measure_at + measure + 1;
    blank_controls_in(line, amount, {});
    blank_controls_in(line + measure_at, measure, {});
    blank_controls_in(line + description_at, n - description_at, {});
}

void ImportedRecipe::add_directions_text(std::string_view text) {
    if (directions_length > kImportDirectionsLimit) return;
    const std::size_t at = directions.size();
    directions.append(text);
    if (controls_possible()) blank_direction_controls(at);
    directions_length += text.size();
}

void ImportedRecipe::blank_direction_controls(std::size_t at) {
    blank_controls_in(directions.data() + at, directions.size() - at, "\t\r\n");
}

bool begin_recipe(ImportLineReader& in, ImportedRecipe& r, bool compare_upper_case, std::string& name_line) {
    r.clear();
    r.compare_upper_case = compare_upper_case;
    in.read();
    name_line = in.read();
    return !in.at_end();
}

std::string_view line_from(std::string_view line, std::size_t p) {
    if (p < 1 || p > line.size()) return {};
    return line.substr(p - 1);
}

std::string blank_controls(std::string_view s, std::string_view kept) {
    std::string out;
    append_blanking_controls(out, s, kept);
    return out;
}

void assign_blanking_controls(std::string& out, std::string_view s, std::string_view kept) {
    out.clear();
    append_blanking_controls(out, s, kept);
}

std::string serves_digits(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) > '9') c = ' ';
    return out;
}

namespace {

// The length of the directions without spaces, CR and LF at their end.
std::size_t directions_end(std::string_view d) {
    std::size_t end = d.size();
    while (end > 0 && (d[end - 1] == ' ' || d[end - 1] == '\r' || d[end - 1] == '\n')) --end;
    return end;
}

} // namespace

void trim_directions_end(std::string& d) { d.resize(directions_end(d)); }

void trim_directions_end(ImportedText& d) { d.cut(directions_end(d)); }

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

CategoryPair split_category_line(std::string_view line, std::size_t from) {
    // Every space counts as the separator: the line is upper case, and a
    // sub-category that begins with an accented letter must not run into the
    // category.
    std::string_view rest = line_from(line, from);
    std::size_t cut = std::min<std::size_t>(rest.size(), from <= 79 ? 79 - from + 1 : 0);
    rest = rest.substr(0, cut);
    std::size_t space = rest.find(' ');
    CategoryPair out;
    out.category = trim_spaces(rest.substr(0, space));
    if (space != std::string_view::npos) {
        std::string_view sub = rest.substr(space + 1);
        out.subcategory = trim_spaces(sub.substr(0, sub.find(' ')));
    }
    return out;
}

std::string foreign_measure(std::string_view field, MeasureStyle style, bool amount_empty) {
    return std::string(foreign_measure_view(field, style, amount_empty));
}

std::string_view foreign_measure_view(std::string_view field, MeasureStyle style, bool amount_empty) {
    struct Word {
        std::string_view abbreviation; // as Meal-Master writes it: two characters
        std::string_view word;
    };
    // The last one only in V8, where a blank measure is "Each".
    static constexpr Word kWords[] = {
        {"T ", "tbsp"},  {"t ", "tsp"},    {"c ", "Cup"},   {"lb", "Pound"},  {"qt", "Quart"},  {"pt", "Pint"},
        {"g ", "Gram"},  {"pk", "Pack"},   {"oz", "Ounces"}, {"ea", "each"},  {"x ", "as req"}, {"cn", "can"},
        {"LG", "Large"}, {"MD", "Medium"}, {"SM", "Small"}, {"WH", "Whole"},  {"CL", "Cloves"}, {"SO", "SOURCE"},
        {"**", "******"}, {"  ", "Each"},
    };
    constexpr std::size_t kShared = std::size(kWords) - 1;
    if (style == MeasureStyle::MasterCook) {
        if (field.empty()) return amount_empty ? "" : "Each";
        if (field == "C") return "Cup";
        for (std::size_t i = 0; i < kShared; ++i)
            if (trailing_spaces_trimmed(kWords[i].abbreviation) == field) return kWords[i].word;
        return field;
    }
    // Every abbreviation has two characters, taken as one number: found in a
    // small table by its hash, as nearly every ingredient line asks.
    auto key = [](std::string_view two) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(two[0]) << 8 | static_cast<unsigned char>(two[1]));
    };
    constexpr std::size_t kSlots = 64; // a power of two, well over the words' count
    struct Slot {
        std::uint16_t key = 0; // 0: empty (no abbreviation is two NULs)
        std::uint8_t word = 0;
    };
    // A multiplier that gives every abbreviation a slot of its own, found
    // when the program is built: one look finds a word or tells it is none.
    static constexpr std::uint32_t kMultiplier = [&] {
        for (std::uint32_t m = 1;; m += 2) {
            std::array<bool, kSlots> taken{};
            bool apart = true;
            for (const Word& w : kWords) {
                const std::size_t at = (key(w.abbreviation) * m >> 10) & (kSlots - 1);
                apart = apart && !taken[at];
                taken[at] = true;
            }
            if (apart) return m;
        }
    }();
    auto slot_of = [](std::uint16_t k) { return (static_cast<std::size_t>(k) * kMultiplier >> 10) & (kSlots - 1); };
    // One table for each variant: V8's also knows the blank measure.
    struct Tables {
        std::array<Slot, kSlots> older{}, v8{};
    };
    static constexpr Tables kTables = [&] {
        Tables t;
        for (std::size_t i = 0; i < std::size(kWords); ++i) {
            const Slot slot{key(kWords[i].abbreviation), static_cast<std::uint8_t>(i)};
            t.v8[slot_of(slot.key)] = slot;
            if (i < kShared) t.older[slot_of(slot.key)] = slot;
        }
        return t;
    }();
    // Each word in eight bytes of its own, for callers that copy eight at once.
    static constexpr auto kPadded = [&] {
        std::array<std::array<char, 8>, std::size(kWords)> padded{};
        for (std::size_t i = 0; i < std::size(kWords); ++i)
            for (std::size_t k = 0; k < kWords[i].word.size(); ++k) padded[i][k] = kWords[i].word[k];
        return padded;
    }();
    if (field.size() == 2) {
        // The word, or the field without its trailing spaces, chosen without
        // a branch: measures come in no order that a processor could guess.
        const std::uint16_t wanted = key(field);
        const Slot found = (style == MeasureStyle::MealMasterV8 ? kTables.v8 : kTables.older)[slot_of(wanted)];
        const bool hit = found.key == wanted;
        const auto first = static_cast<std::size_t>(field[0] != ' '), second = static_cast<std::size_t>(field[1] != ' ');
        const std::size_t own = (first | second) + second; // 2 when the second is not a space
        // Picked by masks in registers: a conditional move is not what the
        // compiler makes of it, and a pair in memory read back by index waits
        // for the pair to land.
        const char* word = kPadded[found.word].data();
        const std::size_t length = kWords[found.word].word.size();
        const std::uintptr_t pick = 0 - static_cast<std::uintptr_t>(hit);
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(word) & pick) |
                                  (reinterpret_cast<std::uintptr_t>(field.data()) & ~pick);
        return {reinterpret_cast<const char*>(at), (length & pick) | (own & ~pick)};
    }
    return trailing_spaces_trimmed(field);
}

std::string ingredient_line(std::string_view amount, std::string_view measure, std::string_view description) {
    std::string out(amount.size() + measure.size() + description.size() + 2, ' ');
    lay_ingredient_line(out.data(), amount, measure, description);
    blank_ingredient_controls(out.data(), out.size(), amount.size(), measure.size());
    return out;
}

std::string header_line(std::string_view text) { return ingredient_line("", "******", text); }

} // namespace sap
