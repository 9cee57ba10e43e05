#include "exchange/import_ahead.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "exchange/mealmaster_parser.hpp"

namespace sap {

namespace {

// The part needs converting: it is given up.
struct NotPlain {};

// Step storage is set aside in blocks of large pages: touched a small page
// at a time, fresh memory costs the system a fault per page, which in a
// long archive adds up to more than the reading.
constexpr std::size_t kBlock = 4 << 20;

// The blocks of the last reading ahead, kept for the next: an import after
// another (in the program, or a batch of files) finds its storage laid out
// already. No more than a long archive's worth is kept.
class SpareBlocks {
public:
    static SpareBlocks& get() {
        static SpareBlocks spare;
        return spare;
    }
    // Only blocks of the usual size are kept; a larger one is set aside anew.
    std::unique_ptr<system_io::LargeMemory> take(std::size_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (n > kBlock || blocks_.empty()) return nullptr;
        auto block = std::move(blocks_.back());
        blocks_.pop_back();
        return block;
    }
    void give(std::vector<std::unique_ptr<system_io::LargeMemory>>& blocks) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& block : blocks)
            if (block->size() == kBlock && blocks_.size() < kKept) blocks_.push_back(std::move(block));
        blocks.clear();
    }

private:
    static constexpr std::size_t kKept = 4;
    std::mutex mutex_;
    std::vector<std::unique_ptr<system_io::LargeMemory>> blocks_;
};

} // namespace

ReadAhead::ReadAhead(std::string path, std::size_t from, std::size_t to, const TextFacts& facts, bool v8)
    : path_(std::move(path)), from_(from), to_(to), facts_(facts), v8_(v8) {
    thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    SpareBlocks::get().give(blocks_);
}

bool ReadAhead::wait() {
    if (thread_.joinable()) thread_.join();
    return whole_;
}

void ReadAhead::run() {
    try {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path_.c_str(), "rb"), std::fclose);
        if (!f || std::fseek(f.get(), static_cast<long>(from_), SEEK_SET) != 0) return;
        std::setvbuf(f.get(), nullptr, _IONBF, 0);
        std::size_t left = to_ - from_;
        ImportLineReader in(
            [&](char* into, std::size_t most) {
                const std::size_t got = std::fread(into, 1, std::min(most, left), f.get());
                left -= got;
                return got;
            },
            to_ - from_, facts_, 0, [](std::string_view) -> std::string { throw NotPlain{}; });
        recipe_.source = &in;
        parse_meal_master(in, recipe_, *this, v8_);
        recipe_.source = nullptr;
        // A read that failed part-way ends the text there, as it would have
        // ended it for the import.
        whole_ = !stop_;
    } catch (...) {
        // Given up: the import reads the part itself, and meets what stopped
        // this reading, should it happen again, where it can tell of it.
        recipe_.source = nullptr;
    }
}

char* ReadAhead::room(std::size_t n) {
    if (n > left_) {
        const std::size_t size = std::max(n, kBlock);
        auto block = SpareBlocks::get().take(size);
        blocks_.push_back(block ? std::move(block) : std::make_unique<system_io::LargeMemory>(size));
        free_ = reinterpret_cast<char*>(blocks_.back()->data());
        left_ = size;
    }
    char* at = free_;
    free_ += n;
    left_ -= n;
    return at;
}

void ReadAhead::categories_read(const std::string& category, const std::string& subcategory) {
    Step& s = steps_.emplace_back();
    s.categories = true;
    s.head[0] = category.size();
    s.head[1] = subcategory.size();
    char* at = room(category.size() + subcategory.size());
    s.texts = at;
    std::memcpy(at, category.data(), category.size());
    std::memcpy(at + category.size(), subcategory.data(), subcategory.size());
}

bool ReadAhead::finish(ImportedRecipe& r) {
    if (stop_) return false;
    // Done here rather than by the import, which does it again at no cost:
    // the directions' end is looked at while it is at hand.
    trim_directions_end(r.directions);
    Step& s = steps_.emplace_back();
    const std::string* head[4] = {&r.name, &r.category, &r.subcategory, &r.serves};
    std::size_t n = 0;
    for (int k = 0; k < 4; ++k) n += s.head[k] = head[k]->size();
    s.lines = r.ingredients.size();
    for (std::size_t i = 0; i < s.lines; ++i)
        if (r.ingredients[i].size() > ImportedLines::kRecord) s.long_text += r.ingredients[i].size();
    s.directions = r.directions.size();
    const std::size_t records = s.lines * ImportedLines::kRecord;
    n += records + s.lines * sizeof(std::size_t) + s.long_text + s.directions;
    char* at = room(n);
    s.texts = at;
    for (const std::string* text : head) at = std::copy(text->begin(), text->end(), at);
    if (records > 0) std::memcpy(at, r.ingredients.records(), records);
    at += records;
    for (std::size_t i = 0; i < s.lines; ++i) {
        const std::size_t length = r.ingredients[i].size();
        std::memcpy(at, &length, sizeof length);
        at += sizeof length;
    }
    for (std::size_t i = 0; i < s.lines; ++i)
        if (const std::string_view line = r.ingredients[i]; line.size() > ImportedLines::kRecord)
            at = std::copy(line.begin(), line.end(), at);
    if (s.directions > 0) std::memcpy(at, r.directions.data(), s.directions);
    s.directions_length = r.directions_length;
    s.truncated = r.truncated;
    s.lines_dropped = r.lines_dropped;
    s.compare_upper_case = r.compare_upper_case;
    s.read = r.source ? r.source->position() : 0;
    return true;
}

namespace {

const char* long_texts(const ReadAhead::Step& s) {
    return ReadAhead::records(s) + s.lines * (ImportedLines::kRecord + sizeof(std::size_t));
}

} // namespace

std::string_view ReadAhead::directions(const Step& s) { return {long_texts(s) + s.long_text, s.directions}; }

void ReadAhead::lay_head(const Step& s, ImportedRecipe& r) {
    const char* at = s.texts;
    std::string* head[4] = {&r.name, &r.category, &r.subcategory, &r.serves};
    for (int k = 0; k < 4; ++k) {
        head[k]->assign(at, s.head[k]);
        at += s.head[k];
    }
    r.directions_length = s.directions_length;
    r.truncated = s.truncated;
    r.lines_dropped = s.lines_dropped;
    r.compare_upper_case = s.compare_upper_case;
}

void ReadAhead::lay(const Step& s, ImportedRecipe& r) {
    lay_head(s, r);
    const char* lengths = records(s) + s.lines * ImportedLines::kRecord;
    r.ingredients.assign(records(s), lengths, s.lines, long_texts(s));
    const std::string_view d = directions(s);
    r.directions.clear();
    r.directions.append(d.data(), d.size());
}

void ReadAhead::not_delimited(const std::string&) { throw NotPlain{}; }

void ReadAhead::attachments(const Attachments&) { throw NotPlain{}; }

} // namespace sap
