#include "store/recipe.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

#include "store/text.hpp"

namespace sap {

namespace {

const std::string kBlankLine(kIngredientLineLength, ' ');
const std::string kBlankChunk(kDirectionChunkLength, ' ');

template <typename T> void clear_lines(T& r) {
    // Most lines are blank already: looking costs less than writing them again.
    for (std::string& line : r.ingredients)
        if (line != kBlankLine) line = kBlankLine;
    r.ingredient_count = 0;
    r.directions.clear();
    r.pointers = PointerRecord{};
}

int clamp_count(std::int32_t n, int limit, const char* what, int record, Problems* problems) {
    if (n >= 0 && n <= limit) return n;
    if (problems)
        problems->push_back("pointers.kbx record " + std::to_string(record) + " gives " + std::to_string(n) + " " +
                            what + "; " + (n < 0 ? "none are" : std::to_string(limit) + " are") + " read");
    return n < 0 ? 0 : limit;
}

// Reads the records a recipe names into buf, blanking the ones that are not
// in the file and dropping, from the working pointers, every entry that a
// later write must not reuse (outside the file, or a second claim on the same
// record).
//
// Returns where the records' bytes are: in buf, or where the file shows them
// without a copy when the recipe's records follow each other, as a recipe
// written in one go has them.
template <std::size_t N>
const std::uint8_t* read_owned(RecordFile& f, std::array<std::int32_t, N>& refs, int count,
                               std::vector<std::uint8_t>& buf, const char* what, int record, Problems* problems) {
    const auto n = static_cast<std::size_t>(count);
    if (count > 0 && std::adjacent_find(refs.begin(), refs.begin() + count, [](std::int32_t a, std::int32_t b) {
                         return static_cast<std::int64_t>(b) != static_cast<std::int64_t>(a) + 1;
                     }) == refs.begin() + count)
        if (const std::uint8_t* seen = f.seen(refs[0], count)) return seen;
    buf.resize(n * f.record_length());
    std::vector<std::size_t> missing;
    f.read_many(refs.data(), n, buf.data(), ' ', &missing);
    for (std::size_t k : missing) {
        if (problems)
            problems->push_back("recipe " + std::to_string(record) + ": " + what + " " + std::to_string(k + 1) +
                                " names record " + std::to_string(refs[k]) + ", which " + f.path() +
                                " does not hold; it reads as blank");
        refs[k] = 0;
    }
    // Records in rising order, as a recipe written in one go has them, cannot repeat.
    if (std::adjacent_find(refs.begin(), refs.begin() + count, std::greater_equal<std::int32_t>()) ==
        refs.begin() + count)
        return buf.data();
    std::array<std::int32_t, N> sorted = refs;
    std::sort(sorted.begin(), sorted.begin() + count);
    if (std::adjacent_find(sorted.begin(), sorted.begin() + count,
                           [](std::int32_t a, std::int32_t b) { return a == b && a != 0; }) == sorted.begin() + count)
        return buf.data();
    for (std::size_t k = 1; k < n; ++k) {
        if (refs[k] == 0 || std::find(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(k), refs[k]) ==
                                refs.begin() + static_cast<std::ptrdiff_t>(k))
            continue;
        if (problems)
            problems->push_back("recipe " + std::to_string(record) + ": " + what + " " + std::to_string(k + 1) +
                                " shares record " + std::to_string(refs[k]) + " with an earlier one");
        refs[k] = 0;
    }
    return buf.data();
}

// Where each item goes: its own record when it still has a sound one, else
// the next free record at the end of the file.
template <std::size_t N>
const std::vector<std::int64_t>& allocate(std::array<std::int32_t, N>& refs, int keep, int count,
                                          std::int64_t file_count, std::vector<std::int64_t>& where) {
    std::int64_t next = file_count + 1;
    if (keep == 0) {
        // A new recipe's items, as an import adds them: the next records in turn.
        where.resize(static_cast<std::size_t>(count));
        for (std::size_t k = 0; k < where.size(); ++k) refs[k] = static_cast<std::int32_t>(where[k] = next++);
        return where;
    }
    where.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        auto k = static_cast<std::size_t>(i);
        std::int64_t r = i < keep ? refs[k] : 0;
        if (r < 1 || r > file_count || std::find(where.begin(), where.begin() + i, r) != where.begin() + i) r = next++;
        where[k] = r;
        refs[k] = static_cast<std::int32_t>(r);
    }
    return where;
}

// Writes records of the file's record length from one buffer, joining
// consecutive runs.
void write_runs(RecordFile& f, const std::vector<std::int64_t>& where, const std::string& bytes) {
    const std::size_t len = f.record_length();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t i = 0;
    while (i < where.size()) {
        std::size_t j = i + 1;
        while (j < where.size() && where[j] == where[j - 1] + 1) ++j;
        f.write(where[i], data + i * len, static_cast<std::int64_t>(j - i));
        i = j;
    }
}

// Fills the records `where` names, in that order, through `fill`, which lays
// them all down one after another: straight among the file's gathered writes
// when they follow each other there, as a new recipe's do, and otherwise in
// `scratch`, written run by run.
template <typename Fill>
void fill_records(RecordFile& f, const std::vector<std::int64_t>& where, std::string& scratch, Fill fill) {
    if (where.empty()) return;
    if (std::adjacent_find(where.begin(), where.end(), [](std::int64_t a, std::int64_t b) { return b != a + 1; }) ==
        where.end())
        if (std::uint8_t* room = f.gather_room(where.front(), static_cast<std::int64_t>(where.size())))
            return fill(room);
    scratch.resize(where.size() * f.record_length());
    fill(reinterpret_cast<std::uint8_t*>(scratch.data()));
    write_runs(f, where, scratch);
}

// `count` records of a file for a recipe's items, `keep` of them where
// `refs` has them, laid down through `fill`. The items of a new recipe, as an
// import adds them, are the next records in turn: laid straight among the
// file's gathered writes when it gathers them, with no list of where each goes.
template <std::size_t N, typename Fill>
void place_records(RecordFile& f, std::array<std::int32_t, N>& refs, int keep, int count,
                   std::vector<std::int64_t>& where, std::string& scratch, Fill fill) {
    if (keep == 0 && count > 0) {
        const std::int64_t first = f.count() + 1;
        if (std::uint8_t* room = f.gather_room(first, count)) {
            for (int k = 0; k < count; ++k) refs[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(first + k);
            return fill(room);
        }
    }
    fill_records(f, allocate(refs, keep, count, f.count(), where), scratch, fill);
}

// One record of `N` bytes laid down through `encode`: a new last record
// straight among the file's gathered writes, when it gathers them.
template <std::size_t N, typename Encode> void put_record(RecordFile& f, std::int64_t record, Encode encode) {
    if (record > 0 && (record - 1) * static_cast<std::int64_t>(f.record_length()) == f.byte_length())
        if (std::uint8_t* room = f.gather_room(record, 1)) return encode(room);
    std::uint8_t bytes[N];
    encode(bytes);
    f.write(record, bytes);
}

// A field as stored: cut or padded with spaces to its whole width.
template <std::size_t N> void put_padded(FixedText<N>& field, std::string_view text) {
    char bytes[N];
    std::memset(bytes, ' ', N);
    if (!text.empty()) std::memcpy(bytes, text.data(), std::min(text.size(), N));
    field.assign(bytes, N);
}

// A category as stored: trimmed, inner spaces as dashes.
template <std::size_t N> void put_category(FixedText<N>& field, std::string_view shown) {
    char bytes[N];
    std::memset(bytes, ' ', N);
    const std::string_view trimmed = spaces_trimmed(shown).substr(0, N);
    if (!trimmed.empty()) std::memcpy(bytes, trimmed.data(), trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        if (bytes[i] == ' ') bytes[i] = '-';
    field.assign(bytes, N);
}

// Ends a file operation even when it fails half-way.
class Operation {
public:
    explicit Operation(Cookbook& book) : book_(book) {}
    ~Operation() {
        if (!done_) {
            try {
                book_.end_operation();
            } catch (...) {
                // The error that brought us here is the one to report.
            }
        }
    }
    void finish() {
        done_ = true;
        book_.end_operation();
    }

private:
    Cookbook& book_;
    bool done_ = false;
};

} // namespace

void CurrentRecipe::clear() {
    name.clear();
    category.clear();
    subcategory.clear();
    serves.clear();
    clear_lines(*this);
}

void SecondRecipe::clear() {
    name.clear();
    serves = 0;
    clear_lines(*this);
}

std::int16_t stored_servings(std::string_view typed) {
    double v = round_half_even(leading_number(typed));
    return static_cast<std::int16_t>(std::min(v, 32767.0));
}

void RecipeStore::load(int record, Problems* problems) {
    if (!book_.has_record(record)) throw StoreError("There is no recipe with record number " + std::to_string(record));
    Operation op(book_);
    RecordFile& pf = book_.file(Cookbook::FileId::Pointers);
    std::uint8_t buf[PointerRecord::kLength];
    PointerRecord& p = loaded_.pointers;
    // Decoded where it lies when it can be looked at there.
    if (const std::uint8_t* at = pf.seen(record, 1)) {
        p.decode_into(at);
    } else if (pf.read(record, buf)) {
        p.decode_into(buf);
    } else {
        p = PointerRecord{};
        if (problems)
            problems->push_back("pointers.kbx holds no record " + std::to_string(record) +
                                "; the recipe has no ingredients or directions");
    }
    p.ingredient_count = clamp_count(p.ingredient_count, kMaxIngredientLines, "ingredient lines", record, problems);
    p.direction_count = clamp_count(p.direction_count, kMaxDirectionChunks, "direction chunks", record, problems);
    loaded_.line_bytes = read_owned(book_.file(Cookbook::FileId::Ingredients), p.ingredient_records,
                                    p.ingredient_count, loaded_.lines, "ingredient line", record, problems);
    const std::uint8_t* chunks = read_owned(book_.file(Cookbook::FileId::Directions), p.direction_records,
                                            p.direction_count, loaded_.chunks, "direction chunk", record, problems);
    loaded_.directions = {reinterpret_cast<const char*>(chunks),
                          static_cast<std::size_t>(p.direction_count) * kDirectionChunkLength};
    op.finish();
}

std::string_view RecipeStore::loaded_line(int i) const {
    return {reinterpret_cast<const char*>(loaded_.line_bytes) + static_cast<std::size_t>(i) * kIngredientLineLength,
            kIngredientLineLength};
}

void RecipeStore::read_recipe(int record, Problems* problems) { fill_current(record, problems, false); }

void RecipeStore::read_recipe_as_stored(int record, Problems* problems) { fill_current(record, problems, true); }

void RecipeStore::fill_current(int record, Problems* problems, bool as_stored) {
    load(record, problems);
    const IndexRecord& rec = book_.record(record);
    current.current_record = record;
    current.name = rec.name;
    // Into the working copy's own storage: a run over many recipes allocates nothing.
    current.category.assign(rec.category);
    std::replace(current.category.begin(), current.category.end(), '-', ' ');
    current.subcategory.assign(rec.subcategory);
    std::replace(current.subcategory.begin(), current.subcategory.end(), '-', ' ');
    current.serves = std::to_string(rec.serves);
    const int lines = loaded_.pointers.ingredient_count;
    for (int i = 0; i < kMaxIngredientLines; ++i) {
        std::string& line = current.ingredients[static_cast<std::size_t>(i)];
        if (i >= lines) line.assign(kIngredientLineLength, ' ');
        else if (as_stored) line.assign(loaded_line(i));
        else prepare_line_for_display(loaded_line(i), display, line);
    }
    current.ingredient_count = lines;
    current.directions.assign(loaded_.directions);
    current.pointers = loaded_.pointers;
}

const RecipeGlance& RecipeStore::glance_recipe(int record, Problems* problems) {
    load(record, problems);
    glance_.index = &book_.record(record);
    const int count = glance_.ingredient_count = loaded_.pointers.ingredient_count;
    const bool as_stored = lines_shown_as_stored(
        {reinterpret_cast<const char*>(loaded_.line_bytes), static_cast<std::size_t>(count) * kIngredientLineLength},
        display);
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (as_stored) {
            glance_.shown[k] = loaded_line(i);
        } else {
            prepare_line_for_display(loaded_line(i), display, glance_.lines[k]);
            glance_.shown[k] = glance_.lines[k];
        }
    }
    glance_.directions = loaded_.directions;
    return glance_;
}

std::vector<std::string> RecipeStore::stored_lines(int record, Problems* problems) {
    load(record, problems);
    std::vector<std::string> out;
    for (int i = 0; i < loaded_.pointers.ingredient_count; ++i) out.emplace_back(loaded_line(i));
    return out;
}

void RecipeStore::read_second_recipe(int record, Problems* problems) {
    load(record, problems);
    const IndexRecord& rec = book_.record(record);
    second.second_record = record;
    second.name = rec.name;
    second.serves = rec.serves;
    const int lines = loaded_.pointers.ingredient_count;
    for (int i = 0; i < kMaxIngredientLines; ++i) {
        std::string& line = second.ingredients[static_cast<std::size_t>(i)];
        if (i >= lines) {
            line.assign(kIngredientLineLength, ' ');
            continue;
        }
        line.assign(loaded_line(i));
        if (display.short_form) make_short_form(line);
        else make_long_form(line);
    }
    second.ingredient_count = lines;
    second.directions.assign(loaded_.directions);
    second.pointers = loaded_.pointers;
}

int RecipeStore::write_recipe() {
    const bool adding = replace_mode == 0;
    replace_mode = 0;
    const RecipeParts parts{current.name,    current.category,           current.subcategory,
                            current.serves,  current.ingredients.data(), current.ingredient_count,
                            current.directions};
    // The working copy keeps its pointers until the recipe is written whole.
    PointerRecord p = adding ? PointerRecord{} : current.pointers;
    const int a = store(parts, adding ? 0 : current.current_record, p);
    current.pointers = p;
    current.current_record = a;
    return a;
}

int RecipeStore::add_recipe(const RecipeParts& parts, PointerRecord& pointers) {
    pointers = PointerRecord{};
    return store(parts, 0, pointers);
}

int RecipeStore::store(const RecipeParts& parts, int record, PointerRecord& p) {
    const bool adding = record == 0;
    Operation op(book_);
    RecordFile& ix = book_.file(Cookbook::FileId::Index);

    int a;
    IndexRecord rec;
    if (adding) {
        std::int64_t next = ix.count() + 1;
        if (next > kMaxIndexRecords)
            throw StoreError("The cookbook is full: it holds " + std::to_string(kMaxIndexRecords) +
                             " recipes, deleted ones included. Remove the deleted recipes to make room.");
        if (next != book_.record_count() + 1)
            throw StoreError("index.kbx in " + book_.dir() + " no longer matches the recipes loaded from it; "
                             "open the cookbook again before adding recipes");
        a = static_cast<int>(next);
    } else {
        a = record;
        if (!book_.has_record(a)) throw StoreError("There is no recipe with record number " + std::to_string(a));
        rec = book_.record(a);
    }
    const bool was_marked = !adding && rec.marked == 1;
    const bool was_deleted = !adding && rec.deleted == 1;
    put_padded(rec.name, parts.name);
    rec.record_number = static_cast<std::int16_t>(a);
    auto category = [](StoredCategory& kept, std::string_view shown) -> const FixedText<IndexRecord::kCategoryLength>& {
        if (!kept.made || shown != kept.shown) {
            put_category(kept.field, shown);
            kept.shown.assign(shown);
            kept.made = true;
        }
        return kept.field;
    };
    rec.category = category(categories_[0], parts.category);
    rec.subcategory = category(categories_[1], parts.subcategory);
    rec.deleted = 0;
    rec.serves = stored_servings(parts.serves);
    if (adding) rec.marked = 0;
    if (mark_new == 1) rec.marked = 1;

    RecordFile& ing = book_.file(Cookbook::FileId::Ingredients);
    const int lines = std::clamp(parts.line_count, 0, kMaxIngredientLines);
    const int old_lines = adding ? 0 : std::clamp(p.ingredient_count, 0, kMaxIngredientLines);
    std::string line;
    place_records(ing, p.ingredient_records, old_lines, lines, where_, scratch_, [&](std::uint8_t* out) {
        const std::size_t all = static_cast<std::size_t>(lines) * kIngredientLineLength;
        if (parts.records) {
            std::memcpy(out, parts.records, all);
            return;
        }
        std::memset(out, ' ', all);
        auto put = [&](int i, std::string_view text) {
            text = text.substr(0, kIngredientLineLength);
            std::memcpy(out + static_cast<std::size_t>(i) * kIngredientLineLength, text.data(), text.size());
        };
        for (int i = 0; i < lines; ++i) put(i, parts.lines[i]);
        // Only a line with a fraction character in what is stored of it
        // changes in the long form (the characters only ever grow in place,
        // never moving what stands before them): one look over every line
        // stored tells whether any does.
        if (!holds_fraction_character(std::string_view(reinterpret_cast<const char*>(out), all))) return;
        for (int i = 0; i < lines; ++i) {
            const auto* stored = reinterpret_cast<const char*>(out) + static_cast<std::size_t>(i) * kIngredientLineLength;
            if (!holds_fraction_character(std::string_view(stored, kIngredientLineLength))) continue;
            line.assign(parts.lines[i]);
            make_long_form(line);
            std::memset(out + static_cast<std::size_t>(i) * kIngredientLineLength, ' ', kIngredientLineLength);
            put(i, line);
        }
    });
    p.ingredient_count = lines;

    RecordFile& dir = book_.file(Cookbook::FileId::Directions);
    const std::size_t stored = std::min<std::size_t>(parts.directions.size(), kMaxDirectionChunks * kDirectionChunkLength);
    const int chunks = std::min(static_cast<int>(parts.directions.size() / kDirectionChunkLength) + 1, kMaxDirectionChunks);
    const int old_chunks = adding ? 0 : std::clamp(p.direction_count, 0, kMaxDirectionChunks);
    place_records(dir, p.direction_records, old_chunks, chunks, where_, scratch_, [&](std::uint8_t* out) {
        if (stored > 0) std::memcpy(out, parts.directions.data(), stored);
        std::memset(out + stored, ' ', static_cast<std::size_t>(chunks) * kDirectionChunkLength - stored);
    });
    p.direction_count = chunks;

    // The index record goes last: until it is written the new records are
    // merely unused, so a failure half-way never leaves a recipe that points
    // at records that were not written.
    put_record<PointerRecord::kLength>(book_.file(Cookbook::FileId::Pointers), a, [&](std::uint8_t* out) { p.encode(out); });
    put_record<IndexRecord::kLength>(ix, a, [&](std::uint8_t* out) { rec.encode(out); });
    op.finish();

    if (adding) {
        book_.append_record(rec);
        ++book_.total_recipes;
        if (rec.marked == 1) ++book_.marked_count;
    } else {
        book_.record(a) = rec;
        if (was_deleted) {
            --book_.deleted_count;
            ++book_.total_recipes;
        }
        if (rec.marked == 1 && (!was_marked || was_deleted)) ++book_.marked_count;
    }
    if (bulk_mode == 0) book_.collect_active_categories();
    return a;
}

} // namespace sap
