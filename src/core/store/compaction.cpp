#include "store/compaction.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "store/system_io.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

struct FilePair {
    const char* copy;
    const char* file;
};

// Every file a compaction replaces, with the name of its copy.
constexpr FilePair kPairs[] = {{"index.tmp", kIndexFile},        {"pointers.tmp", kPointersFile},
                               {"ingred.tmp", kIngredientsFile}, {"direct.tmp", kDirectionsFile},
                               {"pictfile.tmp", kPictureFile},   {"media.tmp", kMediaFile}};

std::int64_t length_of(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(n);
}

void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

struct MarkerEntry {
    std::string copy;
    std::string file;
    std::int64_t size = 0;
};

std::string marker_text(const std::vector<MarkerEntry>& entries) {
    std::string out;
    for (const auto& e : entries) out += e.copy + "\t" + e.file + "\t" + std::to_string(e.size) + "\r\n";
    return out;
}

// Only the names a compaction writes are accepted: a damaged marker must not
// move arbitrary files around.
std::optional<std::vector<MarkerEntry>> parse_marker(const std::string& text) {
    std::vector<MarkerEntry> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        MarkerEntry e;
        std::istringstream fields(line);
        std::string size;
        if (!std::getline(fields, e.copy, '\t') || !std::getline(fields, e.file, '\t') || !std::getline(fields, size))
            return std::nullopt;
        bool known = std::any_of(std::begin(kPairs), std::end(kPairs),
                                 [&](const FilePair& p) { return e.copy == p.copy && e.file == p.file; });
        if (!known || size.empty() || size.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        e.size = std::stoll(size);
        out.push_back(e);
    }
    return out;
}

void rename_over(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw StoreError("Cannot rename " + from + " to " + to + ": " + ec.message());
}

// The picture and media slots follow the recipes: slot k of the new files is
// the slot of the recipe that becomes record k. Slots beyond the recipes are
// kept in order unless marked deleted; both files keep their length.
class SlotCopier {
public:
    SlotCopier(const Cookbook& book, const std::string& picture_bytes) : book_(book), pict_(picture_bytes) {}

    bool keep(std::int64_t j) const {
        if (j <= book_.record_count()) return book_.record(static_cast<int>(j)).deleted != 1;
        return !(j <= picture_count() && picture_name(j) == kDeletedPictureMark);
    }

    // The new file for the old bytes of one slot file, written to `out` slot by slot.
    void copy(const std::string& old, std::size_t length, const std::uint8_t* blank_slot, bool pictures,
              FileAppender& out) const {
        const std::int64_t m = static_cast<std::int64_t>(old.size() / length);
        std::int64_t kept = 0;
        std::uint8_t slot[std::max(PictureRecord::kLength, MediaRecord::kLength)];
        for (std::int64_t j = 1; j <= m; ++j) {
            if (!keep(j)) continue;
            std::memcpy(slot, old.data() + static_cast<std::size_t>(j - 1) * length, length);
            // A live recipe whose slot still carries the deletion mark (its
            // deletion was never saved) comes back without a picture, as an
            // undeleted one does.
            if (pictures && get_text(slot, 12) == kDeletedPictureMark) {
                PictureRecord rec = PictureRecord::decode(slot);
                rec.picture_file = std::string(12, ' ');
                rec.picture_flags = 0;
                rec.encode(slot);
            }
            out.add(slot, length);
            ++kept;
        }
        for (; kept < m; ++kept) out.add(blank_slot, length);
        // Bytes that do not make a whole slot stay at the end, as they were.
        const std::size_t rest = static_cast<std::size_t>(m) * length;
        out.add(old.data() + rest, old.size() - rest);
    }

private:
    std::int64_t picture_count() const { return static_cast<std::int64_t>(pict_.size() / PictureRecord::kLength); }
    std::string picture_name(std::int64_t j) const {
        return get_text(reinterpret_cast<const std::uint8_t*>(pict_.data()) + (j - 1) * PictureRecord::kLength, 12);
    }

    const Cookbook& book_;
    const std::string& pict_;
};

// Copies the recipes of one block of old record numbers: their ingredient
// lines and direction chunks go to the ends of the copies, their pointer and
// index records get the next new numbers.
struct RecipeCopier {
    Cookbook& book;
    FileAppender& index;
    FileAppender& pointers;
    FileAppender& ingredients;
    FileAppender& directions;
    std::int32_t next_record = 1;
    std::int32_t next_line = 1;
    std::int32_t next_chunk = 1;

    // Kept from block to block: fresh memory costs more to touch than to fill.
    std::vector<std::uint8_t> pbuf = {};
    std::vector<std::uint8_t> ibuf = {};
    std::vector<std::int32_t> lines = {}, chunks = {};

    // The count of a list held to its limit and written back so: counts out
    // of range are read as read_recipe reads them.
    static int held_count(std::uint8_t* rec, std::size_t count_at, int limit) {
        const int count = std::clamp(get_i32(rec + count_at), 0, limit);
        put_i32(rec + count_at, count);
        return count;
    }

    // Gives the `count` numbers at `numbers_at` the next new numbers,
    // collecting the old ones at `old`.
    static std::int32_t* renumber(std::uint8_t* rec, std::size_t numbers_at, int count, std::int32_t* old,
                                  std::int32_t& next) {
        std::uint8_t* field = rec + numbers_at;
        for (int k = 0; k < count; ++k, field += 4) {
            *old++ = get_i32(field);
            put_i32(field, next++);
        }
        return old;
    }

    void copy(const std::vector<std::int32_t>& live) {
        const std::size_t n = live.size();
        pbuf.resize(n * PointerRecord::kLength);
        book.read_many(Cookbook::FileId::Pointers, live.data(), n, pbuf.data(), 0);
        // The pointer records are renumbered where they lie: nothing else in
        // them changes. The counts first, so that the lists of old numbers
        // are sized once.
        std::size_t line_count = 0, chunk_count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t* rec = pbuf.data() + i * PointerRecord::kLength;
            line_count += static_cast<std::size_t>(
                held_count(rec, PointerRecord::kIngredientCountAt, kMaxIngredientLines));
            chunk_count += static_cast<std::size_t>(
                held_count(rec, PointerRecord::kDirectionCountAt, kMaxDirectionChunks));
        }
        lines.resize(line_count);
        chunks.resize(chunk_count);
        std::int32_t* old_line = lines.data();
        std::int32_t* old_chunk = chunks.data();
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t* rec = pbuf.data() + i * PointerRecord::kLength;
            old_line = renumber(rec, PointerRecord::kIngredientRecordsAt,
                                get_i32(rec + PointerRecord::kIngredientCountAt), old_line, next_line);
            old_chunk = renumber(rec, PointerRecord::kDirectionRecordsAt,
                                 get_i32(rec + PointerRecord::kDirectionCountAt), old_chunk, next_chunk);
        }
        copy_records(Cookbook::FileId::Ingredients, lines, ingredients);
        copy_records(Cookbook::FileId::Directions, chunks, directions);
        pointers.add(pbuf.data(), pbuf.size());
        ibuf.resize(n * IndexRecord::kLength);
        for (std::size_t i = 0; i < n; ++i) {
            // The record as saved, with its new number over the old one
            // (after the 40-character name).
            std::uint8_t* rec = ibuf.data() + i * IndexRecord::kLength;
            book.record(live[i]).encode(rec);
            put_i16(rec + 40, static_cast<std::int16_t>(next_record++));
        }
        index.add(ibuf.data(), ibuf.size());
    }

    void copy_records(Cookbook::FileId id, const std::vector<std::int32_t>& numbers, FileAppender& out) {
        // A record the file does not hold was read as blank; it stays blank.
        book.file(id).copy_many(numbers.data(), numbers.size(), out, ' ');
    }
};

} // namespace

std::string format_thousands(std::int64_t value) {
    if (value == 0) return "";
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::array<RecoveredRow, 5> recovered_rows(const CompactionReport& r) {
    return {RecoveredRow{"Index.kbx:", format_thousands(r.index)},
            RecoveredRow{"Pointer.kbx:", format_thousands(r.pointers)},
            RecoveredRow{"Ingred.kbx:", format_thousands(r.ingredients)},
            RecoveredRow{"Direct.kbx:", format_thousands(r.directions)},
            RecoveredRow{"Total:", format_thousands(r.total())}};
}

bool finish_interrupted_compaction(const std::string& dir_in, Problems* problems) {
    const std::string dir = as_cookbook_dir(dir_in);
    const std::string marker = dir + kCompactionMarker;
    if (!fs::exists(marker)) {
        bool removed = false;
        // The marker itself is written through a temporary file of its own.
        std::vector<std::string> leftovers = {marker + ".tmp"};
        for (const auto& p : kPairs) leftovers.push_back(dir + p.copy);
        for (const auto& path : leftovers) {
            if (!fs::exists(path)) continue;
            remove_quietly(path);
            removed = true;
        }
        if (removed && problems)
            problems->push_back("An interrupted removal of deleted recipes left incomplete copies; they were "
                                "discarded and the cookbook is as it was before");
        return removed;
    }
    auto entries = parse_marker(read_whole_file(marker));
    if (!entries) {
        if (problems)
            problems->push_back(std::string(kCompactionMarker) + " cannot be read; the interrupted removal of "
                                                                 "deleted recipes was left as it is");
        return true;
    }
    for (const auto& e : *entries) {
        const std::string copy = dir + e.copy;
        if (!fs::exists(copy)) continue; // moved into place before the interruption
        if (length_of(copy) != e.size) {
            if (problems)
                problems->push_back(e.copy + " is not the length the interrupted removal of deleted recipes "
                                             "wrote; it was left as it is");
            return true;
        }
        rename_over(copy, dir + e.file);
    }
    std::error_code ec;
    fs::remove(marker, ec);
    if (ec) throw StoreError("Cannot remove " + marker + ": " + ec.message());
    if (problems)
        problems->push_back("An interrupted removal of deleted recipes had finished its copies; it has now been "
                            "completed");
    return true;
}

CompactionReport compact_cookbook(Cookbook& book, const Progress& progress, const CompactionCheckpoint& checkpoint) {
    const std::string dir = book.dir();
    if (fs::exists(dir + kCompactionMarker))
        throw StoreError("An earlier removal of deleted recipes in " + dir +
                         " is unfinished; open the cookbook again to complete it");
    auto at = [&](const std::string& stage) {
        if (checkpoint) checkpoint(stage);
    };

    book.save_index();
    const int n = book.record_count();
    CompactionReport report;
    std::vector<MarkerEntry> entries;
    std::vector<system_io::HeldFile> replaced;
    {
        Cookbook::Hold hold(book);
        const std::int64_t on_disk = book.file(Cookbook::FileId::Index).count();
        if (on_disk > n)
            throw StoreError("index.kbx holds " + std::to_string(on_disk) + " records, more than the " +
                             std::to_string(n) + " that were read; removing deleted recipes would lose the others");
        const std::int64_t old_index = book.file(Cookbook::FileId::Index).byte_length();
        const std::int64_t old_pointers = book.file(Cookbook::FileId::Pointers).byte_length();
        const std::int64_t old_ingredients = book.file(Cookbook::FileId::Ingredients).byte_length();
        const std::int64_t old_directions = book.file(Cookbook::FileId::Directions).byte_length();

        auto discard = [&] { finish_interrupted_compaction(dir); };
        try {
            FileAppender index(dir + kPairs[0].copy), pointers(dir + kPairs[1].copy), ingredients(dir + kPairs[2].copy),
                directions(dir + kPairs[3].copy);
            for (FileAppender* out : {&index, &pointers, &ingredients, &directions}) out->write_back_as_it_goes();
            RecipeCopier copier{book, index, pointers, ingredients, directions};
            constexpr int kBlock = 1024;
            for (int first = 1; first <= n && !report.cancelled; first += kBlock) {
                const int last = std::min(n, first + kBlock - 1);
                std::vector<std::int32_t> live;
                for (int r = first; r <= last; ++r)
                    if (book.record(r).deleted != 1) live.push_back(r);
                copier.copy(live);
                for (int r = first; r <= last && !report.cancelled; ++r)
                    if (progress && !progress(r, n + 1)) report.cancelled = true;
            }
            if (report.cancelled) {
                discard();
                return report;
            }
            FileAppender* outs[] = {&index, &pointers, &ingredients, &directions};
            for (std::size_t i = 0; i < 4; ++i) {
                outs[i]->close();
                entries.push_back({kPairs[i].copy, kPairs[i].file, outs[i]->size()});
            }
            report.index = old_index - entries[0].size;
            report.pointers = old_pointers - entries[1].size;
            report.ingredients = old_ingredients - entries[2].size;
            report.directions = old_directions - entries[3].size;

            const std::string pict = read_whole_file(dir + kPictureFile);
            SlotCopier slots(book, pict);
            std::uint8_t default_picture[PictureRecord::kLength];
            PictureRecord::defaults().encode(default_picture);
            std::uint8_t blank_media[MediaRecord::kLength];
            MediaRecord{}.encode(blank_media);
            struct Slot {
                const FilePair& pair;
                std::size_t length;
                const std::uint8_t* blank;
                bool pictures;
            };
            for (const Slot& s : {Slot{kPairs[4], PictureRecord::kLength, default_picture, true},
                                  Slot{kPairs[5], MediaRecord::kLength, blank_media, false}}) {
                // A slot file that is not there stays away; start-up creates it.
                if (!fs::exists(dir + s.pair.file)) continue;
                const std::string old = s.pictures ? pict : read_whole_file(dir + s.pair.file);
                FileAppender out(dir + s.pair.copy);
                out.write_back_as_it_goes();
                slots.copy(old, s.length, s.blank, s.pictures, out);
                out.close();
                entries.push_back({s.pair.copy, s.pair.file, out.size()});
            }
            if (progress) progress(n + 1, n + 1);
            at("copied");
            // The commit point: once the marker is complete, the copies replace
            // the files, now or at the next load.
            replace_file(dir + kCompactionMarker, marker_text(entries));
        } catch (...) {
            discard();
            throw;
        }
        // The old files stay open through their replacement: the system
        // frees what it cached of them when they are let go, on the
        // background thread, instead of in the renames.
        for (const auto& e : entries) replaced.emplace_back(dir + e.file);
        book.release_files();
    }

    try {
        at("committed");
        for (const auto& e : entries) {
            rename_over(dir + e.copy, dir + e.file);
            at("renamed " + e.file);
        }
        std::error_code ec;
        fs::remove(dir + kCompactionMarker, ec);
        if (ec) throw StoreError("Cannot remove " + dir + kCompactionMarker + ": " + ec.message());
        at("finished");
        for (auto& f : replaced) f.close_later();
    } catch (...) {
        // The copies are complete and committed: finishing the moves is all
        // that is left. When that fails too, the next load finishes them; the
        // reload below then fails and leaves the RecipeIndex empty, so that
        // nothing of the old numbering can be written over the new files.
        try {
            finish_interrupted_compaction(dir);
        } catch (...) {
            try {
                book.load_index();
            } catch (...) {
                // The first error is the one to report.
            }
            throw;
        }
    }
    book.drop_deleted_records();
    return report;
}

} // namespace sap
