/*
 * Keeps the spelling dictionary as 1-based, fixed 16-byte records in a RecordFile, sorted as
 * unsigned bytes so that find, insertion_point and find_prefix can binary-search the file through
 * compare_record. add and remove keep that order by shifting the records after the change with one
 * block read and one block write. remove leaves a marker record in the freed last place, so the
 * file keeps its length. compact_dictionary later drops the markers by writing a copy and renaming
 * it over the file, and write_dictionary builds a whole sorted file from a word list.
 */
#include "entry/dictionary.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kLen = static_cast<std::int64_t>(kDictionaryRecordLength);

// Compares exactly 16 bytes as unsigned values, so b must hold at least 16 characters; callers
// pass padded records.
int compare_bytes(const std::uint8_t* a, std::string_view b) {
    for (std::size_t i = 0; i < kDictionaryRecordLength; ++i) {
        auto y = static_cast<unsigned char>(b[i]);
        if (a[i] != y) return a[i] < y ? -1 : 1;
    }
    return 0;
}

} // namespace

const std::vector<std::string>& dictionary_seed_words() {
    // These words are already in ascending byte order, which seed relies on to leave a searchable
    // file.
    static const std::vector<std::string> words{"add", "apple", "book", "cake", "pan", "pie"};
    return words;
}

bool ends_word(char c) {
    // Space, tab, CR and LF are in the set; the apostrophe is not.
    static constexpr std::string_view set = ".-+, ?!:/\\|;()*_#[]<>{}$@%^&~`=\n\r\"\t";
    return set.find(c) != std::string_view::npos;
}

std::string dictionary_form(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = fold_case_cp1252(c);
    return out;
}

std::string dictionary_record(std::string_view word) { return pad_to(word, kDictionaryRecordLength); }

std::string deleted_marker(int number) {
    return dictionary_record(std::string(kDeletedMarker) + std::to_string(number));
}

Dictionary::Dictionary(const std::string& path) : file_(path, kDictionaryRecordLength) {}

// The six records go out in one write starting at record 1, replacing whatever records 1 to 6
// held.
void Dictionary::seed() {
    std::string block;
    for (const std::string& w : dictionary_seed_words()) block += dictionary_record(w);
    file_.write(1, reinterpret_cast<const std::uint8_t*>(block.data()),
                static_cast<std::int64_t>(dictionary_seed_words().size()));
    file_.flush();
}

std::string Dictionary::word(std::int64_t r) {
    std::uint8_t rec[kDictionaryRecordLength];
    if (!file_.read(r, rec)) return {};
    return trim_trailing_spaces(std::string_view(reinterpret_cast<const char*>(rec), kDictionaryRecordLength));
}

std::vector<std::string> Dictionary::words(std::int64_t first, std::int64_t last) {
    first = std::max<std::int64_t>(first, 1);
    // An empty file, or a range wholly past the end, gives an empty list.
    last = std::min<std::int64_t>(last, count());
    std::vector<std::string> out;
    if (last < first) return out;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>((last - first + 1) * kLen));
    file_.read(first, buf.data(), last - first + 1);
    out.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::size_t i = 0; i < buf.size(); i += kDictionaryRecordLength)
        out.push_back(
            trim_trailing_spaces(std::string_view(reinterpret_cast<const char*>(buf.data() + i), kDictionaryRecordLength)));
    return out;
}

int Dictionary::compare_record(std::int64_t r, std::string_view padded) {
    std::uint8_t rec[kDictionaryRecordLength];
    // A record that cannot be read counts as greater, which sends every search towards lower
    // records.
    if (!file_.read(r, rec)) return 1;
    return compare_bytes(rec, padded);
}

std::int64_t Dictionary::insertion_point(std::string_view word) {
    // Padding is part of the comparison, which orders records as their words.
    const std::string padded = dictionary_record(word);
    // Searches for the first record greater than the word: with add, apple, book, both "apple" and
    // "b" give 3.
    std::int64_t lo = 1, hi = count() + 1;
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (compare_record(mid, padded) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // A word longer than a record would compare equal to its first 16 bytes.
    return lo;
}

std::optional<std::int64_t> Dictionary::find(std::string_view word) {
    if (word.empty() || word.size() > kMaxDictionaryWord) return std::nullopt;
    const std::string padded = dictionary_record(word);
    std::int64_t lo = 1, hi = count();
    while (lo <= hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        int c = compare_record(mid, padded);
        if (c == 0) return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Dictionary::find_prefix(std::string_view prefix) {
    if (prefix.empty() || prefix.size() > kMaxDictionaryWord) return std::nullopt;
    // The first record not below the bare prefix is the first one that could
    // begin with it.
    std::string low(prefix);
    // NUL is the smallest byte, so "ap" padded with NULs sorts no later than any record beginning
    // "ap". With add, apple, book the search stops at 2, and the first two bytes of apple match.
    low.resize(kDictionaryRecordLength, '\0');
    std::int64_t lo = 1, hi = count() + 1;
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (compare_record(mid, low) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > count()) return std::nullopt;
    std::uint8_t rec[kDictionaryRecordLength];
    file_.read(lo, rec);
    if (std::memcmp(rec, prefix.data(), prefix.size()) != 0) return std::nullopt;
    return lo;
}

Dictionary::AddResult Dictionary::add(std::string_view word, std::int64_t* at) {
    if (word.size() > kMaxDictionaryWord) return AddResult::TooLong;
    // A word already present is not added twice; `at` still receives its record.
    if (auto r = find(word)) {
        if (at) *at = *r;
        return AddResult::AlreadyThere;
    }
    const std::int64_t n = count();
    const std::int64_t p = insertion_point(word);
    // The records from p on move up by one in one block, then the word goes
    // into the freed record.
    if (p <= n) {
        std::vector<std::uint8_t> tail(static_cast<std::size_t>((n - p + 1) * kLen));
        file_.read(p, tail.data(), n - p + 1);
        file_.write(p + 1, tail.data(), n - p + 1);
    }
    const std::string rec = dictionary_record(word);
    file_.write(p, reinterpret_cast<const std::uint8_t*>(rec.data()));
    file_.flush();
    if (at) *at = p;
    return AddResult::Added;
}

std::optional<std::int64_t> Dictionary::locate(std::string_view word) {
    if (word.size() > kMaxDictionaryWord) return std::nullopt;
    const std::string padded = dictionary_record(word);
    // Each read takes 4096 records of 16 bytes, 64 KiB; the last run may be shorter.
    constexpr std::int64_t kBlock = 4096;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(kBlock * kLen));
    const std::int64_t n = count();
    for (std::int64_t first = 1; first <= n; first += kBlock) {
        const std::int64_t run = std::min(kBlock, n - first + 1);
        file_.read(first, buf.data(), run);
        for (std::int64_t i = 0; i < run; ++i)
            if (compare_bytes(buf.data() + i * kLen, padded) == 0) return first + i;
    }
    return std::nullopt;
}

bool Dictionary::remove(std::int64_t r, int marker_number) {
    const std::int64_t n = count();
    if (r < 1 || r > n) return false;
    // With 4 records, removing record 2 copies records 3 and 4 to 2 and 3, and the marker then
    // overwrites record 4.
    if (r < n) {
        std::vector<std::uint8_t> tail(static_cast<std::size_t>((n - r) * kLen));
        file_.read(r + 1, tail.data(), n - r);
        file_.write(r, tail.data(), n - r);
    }
    const std::string marker = deleted_marker(marker_number);
    file_.write(n, reinterpret_cast<const std::uint8_t*>(marker.data()));
    file_.flush();
    return true;
}

void compact_dictionary(const std::string& program_dir) {
    const std::string path = program_dir + kDictionaryFile;
    const std::string tmp = program_dir + kDictionaryTempFile;
    if (!fs::exists(path)) return;
    std::string kept;
    {
        // The read-only file is closed at the end of this block, before the temporary copy is
        // written.
        RecordFile in(path, kDictionaryRecordLength, RecordFile::Mode::ReadOnly);
        std::vector<std::uint8_t> all(static_cast<std::size_t>(in.count() * kLen));
        if (in.count() > 0) in.read(1, all.data(), in.count());
        kept.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); i += kDictionaryRecordLength) {
            std::string_view rec(reinterpret_cast<const char*>(all.data() + i), kDictionaryRecordLength);
            // Any record beginning "zzzzd" is dropped, whatever follows.
            if (rec.substr(0, kDeletedMarkerStart.size()) != kDeletedMarkerStart) kept.append(rec);
        }
    }
    std::error_code ec;
    // A leftover dict.tmp is removed first; a failure here is ignored.
    fs::remove(tmp, ec);
    {
        // The copy is flushed and closed at the end of this block, before the rename. When every
        // record was a marker, no records are written.
        RecordFile out(tmp, kDictionaryRecordLength);
        if (!kept.empty())
            out.write(1, reinterpret_cast<const std::uint8_t*>(kept.data()),
                      static_cast<std::int64_t>(kept.size() / kDictionaryRecordLength));
        out.flush();
    }
    // The rename replaces dict.dct in one step: a failure before it leaves the
    // old dictionary whole.
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw StoreError("Cannot replace " + path + ": " + ec.message());
    }
}

std::size_t write_dictionary(const std::string& path, const std::vector<std::string>& words) {
    // The set drops words that pad to the same record.
    std::set<std::string> records;
    for (const std::string& w : words) {
        std::string form = dictionary_form(trim_spaces(w));
        if (form.empty() || form.size() > kMaxDictionaryWord) continue;
        // Words holding a control character, or any character that ends_word accepts, are skipped.
        if (std::any_of(form.begin(), form.end(), [](char c) { return ends_word(c) || static_cast<unsigned char>(c) < 0x20; }))
            continue;
        if (form.front() == '\'' || form.back() == '\'') continue; // the checker never asks for these
        records.insert(dictionary_record(form));
    }
    // std::set of std::string orders by char, which is signed here: sort the
    // records again as unsigned bytes, the order the look-up relies on.
    std::vector<std::string> sorted(records.begin(), records.end());
    // With a signed char, 0xE9 (é in Windows-1252) counts as negative and sorts before "a"; memcmp
    // puts it after, as compare_bytes does.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return std::memcmp(a.data(), b.data(), kDictionaryRecordLength) < 0;
    });
    std::string contents;
    contents.reserve(sorted.size() * kDictionaryRecordLength);
    for (const std::string& r : sorted) contents += r;
    replace_file(path, contents);
    // The count left after duplicates and skipped words are removed.
    return sorted.size();
}

} // namespace sap
