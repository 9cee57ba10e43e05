#include "store/cookbook.hpp"

#include "store/system_io.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "store/compaction.hpp"
#include "store/grow_buffer.hpp"
#include "store/seqfile.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

const std::vector<std::string>& default_categories() {
    static const std::vector<std::string> list = {"BREAKFAST", "DESSERT", "MAIN DISH", "APPETIZER",
                                                  "SALAD",     "SOUP",    "LUNCH",     "LOWCAL"};
    return list;
}

std::string as_cookbook_dir(std::string dir) {
    if (dir.empty()) dir = ".";
    if (dir.back() != '/') dir += '/';
    return dir;
}

Cookbook::Cookbook(std::string dir) : dir_(as_cookbook_dir(std::move(dir))) {}

Cookbook::~Cookbook() = default;

RecordFile& Cookbook::open_file(FileId id) {
    static constexpr const char* names[] = {kIndexFile, kPointersFile, kIngredientsFile, kDirectionsFile};
    static constexpr std::size_t lengths[] = {IndexRecord::kLength, PointerRecord::kLength, kIngredientLineLength,
                                              kDirectionChunkLength};
    auto i = static_cast<std::size_t>(id);
    if (!files_[i]) {
        files_[i] = std::make_unique<RecordFile>(path(names[i]), lengths[i]);
        files_[i]->keep_blocks(holds_ > 0 && keep_blocks_);
        files_[i]->gather_writes(batches_ > 0, batch_bytes);
    }
    return *files_[i];
}

void Cookbook::settle_writes() {
    if (!writing_) return;
    const std::shared_ptr<WriteBatch> batch = std::move(writing_);
    const std::exception_ptr failure = batch->wait();
    for (auto& f : files_)
        if (f) f->settle();
    if (failure) std::rethrow_exception(failure);
}

void Cookbook::write_gathered(bool go_on) {
    // The records a recipe is made of before the records that name them.
    static constexpr FileId order[] = {FileId::Ingredients, FileId::Directions, FileId::Pointers, FileId::Index};
    try {
        // One batch at a time: the next is handed over only once the last
        // has reached the files, in order, whole.
        settle_writes();
        if (go_on && system_io::can_write_at()) {
            auto batch = std::make_shared<WriteBatch>();
            try {
                for (FileId id : order)
                    if (auto& f = files_[static_cast<std::size_t>(id)]) f->hand_over(batch);
                if (!batch->empty()) system_io::run_in_background([batch] { batch->write(); });
            } catch (...) {
                // Never to be written: the files that handed their pieces
                // over must not wait for it, and none of it is on disk.
                batch->give_up(std::current_exception());
                throw;
            }
            if (!batch->empty()) writing_ = batch;
        } else {
            for (FileId id : order)
                if (auto& f = files_[static_cast<std::size_t>(id)]) f->flush();
        }
    } catch (...) {
        // The rest of the batch is lost with the error (written later it
        // could name records that never arrived); the RecipeIndex keeps only
        // the records that reached index.kbx.
        for (auto& f : files_)
            if (f) f->drop_gathered();
        std::int64_t stored = files_[0] ? files_[0]->count() : 0;
        if (static_cast<std::int64_t>(index_.size()) > stored) {
            index_.resize(static_cast<std::size_t>(stored));
            count_records();
        }
        throw;
    }
}

void Cookbook::close_files() {
    try {
        write_gathered();
    } catch (...) {
        // Reported by the operation that failed, or by Batch::finish.
    }
    for (auto& f : files_) f.reset();
}

void Cookbook::release_files() {
    write_gathered();
    close_files();
}

void Cookbook::read_many(FileId id, const std::int32_t* numbers, std::size_t n, std::uint8_t* out, std::uint8_t blank) {
    file(id).read_many(numbers, n, out, blank);
}

void Cookbook::end_operation() {
    if (batches_ > 0) {
        std::size_t gathered = 0;
        for (auto& f : files_)
            if (f) gathered += f->gathered_bytes();
        if (gathered >= batch_bytes) write_gathered(true);
        return;
    }
    write_gathered();
    if (holds_ == 0) close_files();
}

Cookbook::Batch::Batch(Cookbook& book) : book_(&book), hold_(book) {
    if (book_->batches_++ == 0)
        for (auto& f : book_->files_)
            if (f) f->gather_writes(true, book_->batch_bytes);
}

Cookbook::Batch::~Batch() {
    if (--book_->batches_ > 0) return;
    try {
        book_->write_gathered();
    } catch (...) {
        // The error that ended the work is the one reported.
    }
    for (auto& f : book_->files_)
        if (f) f->gather_writes(false);
}

void Cookbook::Batch::finish() { book_->write_gathered(); }

void Cookbook::count_records() {
    total_recipes = marked_count = deleted_count = 0;
    for (const IndexRecord& rec : index_) {
        if (rec.deleted == 1) {
            ++deleted_count;
        } else {
            ++total_recipes;
            if (rec.marked == 1) ++marked_count;
        }
    }
}

namespace {

// A partial record at the end of a file would be overwritten by the next
// record appended; keep the file as it was found so that nothing is lost.
void keep_partial_record(const std::string& dir, const char* name, std::size_t length, Problems* problems) {
    std::error_code ec;
    std::string p = dir + name;
    auto size = fs::file_size(p, ec);
    if (ec || size % length == 0) return;
    std::string copy = p + ".damaged";
    auto copy_size = fs::file_size(copy, ec);
    bool kept = !ec && copy_size == size;
    if (!kept) {
        fs::copy_file(p, copy, fs::copy_options::overwrite_existing, ec);
        kept = !ec;
    }
    if (problems) {
        std::string msg = std::string(name) + " ends with " + std::to_string(size % length) +
                          " bytes that do not make a whole record";
        msg += kept ? "; the file as found is kept as " + std::string(name) + ".damaged" : "";
        problems->push_back(msg);
    }
}

} // namespace

void Cookbook::load_index(const Progress& progress, Problems* problems) {
    index_.clear();
    count_records();
    if (!fs::is_directory(dir_)) throw StoreError("The cookbook directory " + dir_ + " does not exist");
    // Before anything is read: a compaction cut short is completed or undone,
    // so the files read below belong together.
    release_files();
    finish_interrupted_compaction(dir_, problems);
    keep_partial_record(dir_, kIndexFile, IndexRecord::kLength, problems);
    keep_partial_record(dir_, kPointersFile, PointerRecord::kLength, problems);
    keep_partial_record(dir_, kIngredientsFile, kIngredientLineLength, problems);
    keep_partial_record(dir_, kDirectionsFile, kDirectionChunkLength, problems);

    RecordFile& f = file(FileId::Index);
    std::int64_t n = f.count();
    if (n > kMaxIndexRecords) {
        if (problems)
            problems->push_back("index.kbx holds " + std::to_string(n) + " records; only the first " +
                                std::to_string(kMaxIndexRecords) + " can be used, the others are left untouched");
        n = kMaxIndexRecords;
    }
    index_.reserve(static_cast<std::size_t>(n));
    // Blocks small enough to stay in the cache between the read and the decoding.
    constexpr std::int64_t kBlock = 1024;
    std::vector<std::uint8_t> buf;
    for (std::int64_t first = 1; first <= n; first += kBlock) {
        std::int64_t k = std::min(kBlock, n - first + 1);
        buf.resize(static_cast<std::size_t>(k) * IndexRecord::kLength);
        f.read(first, buf.data(), k);
        for (std::int64_t j = 0; j < k; ++j) {
            IndexRecord& rec = index_.emplace_back();
            rec.decode_into(buf.data() + j * static_cast<std::int64_t>(IndexRecord::kLength));
            auto r = static_cast<std::int16_t>(first + j);
            if (rec.record_number != r) {
                if (problems)
                    problems->push_back("index.kbx record " + std::to_string(r) + " carries the number " +
                                        std::to_string(rec.record_number) + "; it is renumbered " +
                                        std::to_string(r));
                rec.record_number = r;
            }
        }
        if (progress) progress(first + k - 1, n);
    }
    count_records();
    end_operation();
}

void Cookbook::save_index() {
    RecordFile& f = file(FileId::Index);
    const auto n = static_cast<std::int64_t>(index_.size());
    // A block at a time, in two buffers that stay in the cache; a block the
    // file already holds (as before a compaction, mostly all of them) is not
    // written again: looking costs less than writing.
    constexpr std::int64_t kBlock = 1024;
    const auto block = static_cast<std::size_t>(std::min(kBlock, n)) * IndexRecord::kLength;
    std::vector<std::uint8_t> encoded(block), on_disk(block);
    for (std::int64_t first = 1; first <= n; first += kBlock) {
        const std::int64_t k = std::min(kBlock, n - first + 1);
        const auto size = static_cast<std::size_t>(k) * IndexRecord::kLength;
        for (std::int64_t i = 0; i < k; ++i)
            index_[static_cast<std::size_t>(first - 1 + i)].encode(encoded.data() + i * IndexRecord::kLength);
        if (!f.read(first, on_disk.data(), k) || std::memcmp(on_disk.data(), encoded.data(), size) != 0)
            f.write(first, encoded.data(), k);
    }
    end_operation();
}

void Cookbook::drop_deleted_records() {
    // One pass: the live records close up, take their new numbers and are counted.
    std::size_t kept = 0;
    int marked = 0;
    for (std::size_t i = 0; i < index_.size(); ++i) {
        if (index_[i].deleted == 1) continue;
        if (kept != i) index_[kept] = index_[i];
        index_[kept].record_number = static_cast<std::int16_t>(kept + 1);
        if (index_[kept].marked == 1) ++marked;
        ++kept;
    }
    index_.resize(kept);
    total_recipes = static_cast<int>(kept);
    marked_count = marked;
    deleted_count = 0;
}

void Cookbook::append_record(const IndexRecord& rec) {
    // Room for the most records a cookbook can hold, once: a long import
    // then never moves the list, and only the pages it fills are touched.
    if (index_.size() == index_.capacity())
        index_.reserve(std::max(index_.size() + 1, static_cast<std::size_t>(kMaxIndexRecords)));
    index_.push_back(rec);
}

std::vector<int> Cookbook::sorted_live_records() const {
    std::vector<int> live;
    live.reserve(index_.size());
    for (std::size_t i = 0; i < index_.size(); ++i)
        if (index_[i].deleted != 1) live.push_back(static_cast<int>(i + 1));
    return in_list_order(std::move(live));
}

namespace {

// A name as the list compares it: its bytes with case folded, padded with
// spaces to the longest a name can be.
constexpr std::size_t kKeyLength = IndexRecord::kNameLength;

// Bytes [from, from + n) of the folded key of `name` into out.
void fold_key(std::string_view name, std::size_t from, std::size_t n, unsigned char* out) {
    static const auto fold = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(fold_case_cp1252(static_cast<char>(c)));
        return t;
    }();
    std::size_t j = 0;
    // Eight plain ASCII bytes at a time: only A-Z change, by 0x20.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = kOnes * 0x80;
    for (std::uint64_t x; j + 8 <= n && from + j + 8 <= name.size(); j += 8) {
        std::memcpy(&x, name.data() + from + j, 8);
        if (x & kHighs) break;
        const std::uint64_t upper = (x + kOnes * (0x80 - 'A')) & ~(x + kOnes * (0x80 - 'Z' - 1)) & kHighs;
        x |= upper >> 2;
        std::memcpy(out + j, &x, 8);
    }
    for (; j < n; ++j) out[j] = from + j < name.size() ? fold[static_cast<unsigned char>(name[from + j])] : ' ';
}

// Eight bytes of a folded key as one number that orders as the bytes do.
std::uint64_t key_prefix(const unsigned char* k) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | k[i];
    return v;
}

// A recipe in the list: the first sixteen bytes of its folded name, where
// nearly every comparison is settled, and its record.
struct ListItem {
    std::uint64_t head, next;
    int record;
};

unsigned key_byte(const ListItem& it, std::size_t d) {
    return static_cast<unsigned>((d < 8 ? it.head >> (56 - 8 * d) : it.next >> (120 - 8 * d)) & 0xFF);
}

// Sorts n items by their folded names, equal names by record, from byte `d`
// on (the bytes before it are the same in all). A byte at a time over the
// sixteen the items carry: comparing names one pair at a time mostly
// guesses wrong which way it goes, which costs more than the passes do.
// Small runs, and what is left after the sixteen bytes, are compared whole.
void sort_by_key(ListItem* items, ListItem* spare, std::size_t n, std::size_t d,
                 const std::vector<IndexRecord>& index) {
    constexpr std::size_t kFew = 64;
    std::array<std::size_t, 257> at;
    for (;; ++d) {
        if (n <= kFew || d == 16) {
            std::sort(items, items + n, [&](const ListItem& a, const ListItem& b) {
                if (a.head != b.head) return a.head < b.head;
                if (a.next != b.next) return a.next < b.next;
                unsigned char ka[kKeyLength - 16], kb[kKeyLength - 16];
                fold_key(index[static_cast<std::size_t>(a.record - 1)].name, 16, sizeof ka, ka);
                fold_key(index[static_cast<std::size_t>(b.record - 1)].name, 16, sizeof kb, kb);
                if (int c = std::memcmp(ka, kb, sizeof ka); c != 0) return c < 0;
                return a.record < b.record;
            });
            return;
        }
        // Bytes the items all share, as names with a common start do, are
        // passed over at once: the sixteen bytes are two numbers, and where
        // the least and the greatest first differ, all of them may.
        const std::size_t word = d / 8 * 8;
        auto number = [&](const ListItem& it) { return d < 8 ? it.head : it.next; };
        std::uint64_t least = number(items[0]), most = least;
        for (std::size_t i = 1; i < n; ++i) {
            least = std::min(least, number(items[i]));
            most = std::max(most, number(items[i]));
        }
        if (least == most) {
            d = word + 7;
            continue;
        }
        d = std::max(d, word + static_cast<std::size_t>(std::countl_zero(least ^ most)) / 8);
        break;
    }
    at.fill(0);
    for (std::size_t i = 0; i < n; ++i) ++at[key_byte(items[i], d) + 1];
    for (std::size_t b = 1; b < at.size(); ++b) at[b] += at[b - 1];
    const std::array<std::size_t, 257> start = at;
    for (std::size_t i = 0; i < n; ++i) spare[at[key_byte(items[i], d)]++] = items[i];
    std::copy(spare, spare + n, items);
    for (std::size_t b = 0; b < 256; ++b) {
        const std::size_t run = start[b + 1] - start[b];
        if (run > 1) sort_by_key(items + start[b], spare + start[b], run, d + 1, index);
    }
}

} // namespace

std::vector<int> Cookbook::in_list_order(std::vector<int> records) const {
    // The items, and after them the room the sort moves them through, in
    // one piece. Numbers without a record go last, among themselves by number.
    GrowBuffer<ListItem> items;
    items.reserve(2 * records.size());
    std::vector<int> recordless;
    for (const int r : records) {
        if (!has_record(r)) {
            recordless.push_back(r);
            continue;
        }
        unsigned char k[16];
        fold_key(index_[static_cast<std::size_t>(r - 1)].name, 0, sizeof k, k);
        items.push_back({key_prefix(k), key_prefix(k + 8), r});
    }
    const std::size_t n = items.size();
    sort_by_key(items.data(), items.data() + n, n, 0, index_);
    std::sort(recordless.begin(), recordless.end());
    for (std::size_t i = 0; i < n; ++i) records[i] = items.data()[i].record;
    std::copy(recordless.begin(), recordless.end(), records.begin() + static_cast<std::ptrdiff_t>(n));
    return records;
}

std::string list_row_text(std::string_view name, bool marked) {
    std::string row;
    row.reserve(42);
    row.append(name.substr(0, 40));
    row.resize(40, ' ');
    row += marked ? " *" : "  ";
    return row;
}

std::string Cookbook::list_row(int r) const {
    const IndexRecord& rec = record(r);
    return list_row_text(rec.name, rec.marked == 1);
}

void Cookbook::load_categories() {
    std::string p = path(kCategoryFile);
    if (!fs::is_regular_file(p)) throw StoreError("Cannot find " + p);
    SeqReader in(read_whole_file(p));
    categories.clear();
    // Every quoted value is a category, an empty one too, however many share
    // a line; the list holds at most 500, and values past them are not read.
    while (static_cast<int>(categories.size()) < kCategoryCapacity) {
        auto v = in.read_value();
        if (!v) break;
        categories.push_back(replace_char(trim_spaces(*v), ' ', '-'));
    }
}

void Cookbook::save_categories(const std::vector<std::string>& list) {
    SeqWriter out;
    for (const auto& c : list) out.text(c);
    replace_file(path(kCategoryFile), out.str());
    categories = list;
}

void Cookbook::collect_active_categories() {
    auto collect = [this](FixedText<IndexRecord::kCategoryLength> IndexRecord::*field, std::vector<std::string>& list) {
        // A counter that stops at the last slot: once 499 values are stored,
        // each new value overwrites slot 500, which is never counted.
        std::vector<std::string> slots(kActiveCategorySlots + 1);
        std::unordered_set<std::string> seen;
        int next = 1;
        // Recipes come in runs of one category: a value just taken, or
        // passed over, is passed over again at one comparison.
        std::string_view last;
        bool any = false;
        for (const IndexRecord& rec : index_) {
            if (rec.deleted != 0) continue;
            const std::string_view raw = rec.*field;
            if (any && raw == last) continue;
            last = raw;
            any = true;
            std::string v = replace_char(trim_trailing_spaces(raw), ' ', '-');
            if (v.empty() || seen.count(v)) continue;
            if (next == kActiveCategorySlots) seen.erase(slots[static_cast<std::size_t>(next)]);
            seen.insert(v);
            slots[static_cast<std::size_t>(next)] = std::move(v);
            if (next < kActiveCategorySlots) ++next;
        }
        list.assign(slots.begin() + 1, slots.begin() + next);
    };
    collect(&IndexRecord::category, active_categories);
    collect(&IndexRecord::subcategory, active_subcategories);
}

void Cookbook::ensure_slot_files() {
    auto fill = [this](const char* name, std::size_t len, const std::uint8_t* one) {
        RecordFile f(path(name), len);
        if (f.byte_length() != 0) return;
        std::vector<std::uint8_t> buf(len * kSlotCount);
        for (int i = 0; i < kSlotCount; ++i) std::memcpy(buf.data() + static_cast<std::size_t>(i) * len, one, len);
        f.write(1, buf.data(), kSlotCount);
        f.flush();
    };
    std::uint8_t pic[PictureRecord::kLength];
    PictureRecord::defaults().encode(pic);
    fill(kPictureFile, PictureRecord::kLength, pic);
    std::uint8_t media[MediaRecord::kLength];
    MediaRecord{}.encode(media);
    fill(kMediaFile, MediaRecord::kLength, media);
}

namespace {
template <typename Rec> Rec read_slot(const std::string& p, int r) {
    RecordFile f(p, Rec::kLength, RecordFile::Mode::ReadOnly);
    std::uint8_t buf[Rec::kLength];
    return f.read(r, buf) ? Rec::decode(buf) : Rec{};
}

template <typename Rec> void write_slot(const std::string& p, int r, const Rec& rec) {
    RecordFile f(p, Rec::kLength);
    std::uint8_t buf[Rec::kLength];
    rec.encode(buf);
    f.write(r, buf);
    f.flush();
}
} // namespace

PictureRecord Cookbook::read_picture(int r) const { return read_slot<PictureRecord>(path(kPictureFile), r); }
MediaRecord Cookbook::read_media(int r) const { return read_slot<MediaRecord>(path(kMediaFile), r); }
// A slot belongs to its recipe only once the recipe is in the files: written
// before, a kill would leave it to whichever recipe takes that number next.
void Cookbook::write_picture(int r, const PictureRecord& rec) {
    write_gathered();
    write_slot(path(kPictureFile), r, rec);
}
void Cookbook::write_media(int r, const MediaRecord& rec) {
    write_gathered();
    write_slot(path(kMediaFile), r, rec);
}

void create_new_cookbook(const std::string& dir_in) {
    std::string dir = as_cookbook_dir(dir_in);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) throw StoreError("Cannot create the directory " + dir);
    if (!fs::exists(dir + kCategoryFile)) {
        SeqWriter out;
        for (const auto& c : default_categories()) out.text(c);
        replace_file(dir + kCategoryFile, out.str());
    }
    RecordFile index(dir + kIndexFile, IndexRecord::kLength);
}

void upgrade_picture_file(const std::string& dir_in, std::int64_t length) {
    std::string dir = as_cookbook_dir(dir_in);
    bool layout_b;
    int count;
    if (length == 180000 || length == 179982) {
        layout_b = true;
        count = 6000;
    } else if (length == 15000) {
        layout_b = true;
        count = 500;
    } else if (length == 45000) {
        // 1500 records of the 30-byte layout: read as the 12-byte layout it
        // would turn into garbage names.
        layout_b = true;
        count = 1500;
    } else if (length == 6000) {
        layout_b = false;
        count = 500;
    } else {
        layout_b = false;
        count = 1500;
    }
    // The old file is read whole: it becomes pictfile.old byte for byte.
    const std::string old_path = dir + kPictureFile;
    const std::string old = read_whole_file(old_path);
    const std::size_t old_len = layout_b ? 30 : 12;
    std::string out(static_cast<std::size_t>(count) * PictureRecord::kLength, '\0');
    for (int i = 1; i <= count; ++i) {
        PictureRecord rec = PictureRecord::defaults();
        const std::size_t at = static_cast<std::size_t>(i - 1) * old_len;
        if (at + old_len <= old.size()) {
            const auto* buf = reinterpret_cast<const std::uint8_t*>(old.data()) + at;
            rec.picture_file = get_text(buf, 12);
            if (layout_b) {
                rec.window_top = get_f32(buf + 12);
                rec.window_left = get_f32(buf + 16);
                rec.window_height = get_f32(buf + 20);
                rec.window_width = get_f32(buf + 24);
                rec.picture_flags = get_i16(buf + 28);
            }
        }
        rec.encode(reinterpret_cast<std::uint8_t*>(out.data()) + static_cast<std::size_t>(i - 1) * PictureRecord::kLength);
    }
    // pictfile.kbx is never missing on the way: the copy kept as pictfile.old
    // is written first, and the new file then takes the old one's place in a
    // single rename. Whatever fails, pictfile.kbx still holds the links.
    const std::string fresh = dir + "pictfile.new";
    replace_file(fresh, out);
    try {
        replace_file(dir + "pictfile.old", old);
    } catch (const StoreError&) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        throw;
    }
    std::error_code ec;
    fs::rename(fresh, old_path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        throw StoreError("Cannot replace " + old_path + ": " + ec.message());
    }
}

} // namespace sap
