#pragma once
// The spelling dictionary dict.dct: one lower-case word per 16-byte record,
// padded with spaces, in ascending byte order. Words are looked up by binary
// search straight in the file, so a dictionary of any size opens at once.
// Deleted words leave marker records at the end that compaction removes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_file.hpp"

namespace sap {

inline constexpr const char* kDictionaryFile = "dict.dct";
inline constexpr const char* kDictionaryTempFile = "dict.tmp";
inline constexpr std::size_t kDictionaryRecordLength = 16;
inline constexpr std::size_t kMaxDictionaryWord = 16;
inline constexpr std::string_view kDeletedMarker = "zzzzdeleted";
// What compaction recognises as a marker: the first five characters.
inline constexpr std::string_view kDeletedMarkerStart = "zzzzd";

// The six words a new dictionary starts with.
const std::vector<std::string>& dictionary_seed_words();

// A word as the dictionary holds it: lower case (Windows-1252 letters too).
std::string dictionary_form(std::string_view word);

// The record of a word: the word padded with spaces to 16 bytes.
std::string dictionary_record(std::string_view word);

// "zzzzdeleted" followed by the number, as a record.
std::string deleted_marker(int number);

class Dictionary {
public:
    // Opens (creating when absent) the file; it stays open until destroyed.
    explicit Dictionary(const std::string& path);

    const std::string& path() const { return file_.path(); }
    // Records in the file, markers included.
    std::int64_t count() const { return file_.count(); }
    bool empty() const { return count() == 0; }
    // Writes the six seed words as records 1 to 6 (for an empty file).
    void seed();

    // The word of record r (1-based), padding removed; "" past the end.
    std::string word(std::int64_t r);
    // Records first..last (clamped to the file) as words, in one read.
    std::vector<std::string> words(std::int64_t first, std::int64_t last);

    // The record holding exactly this word (as given: callers pass the
    // dictionary form), or nothing.
    std::optional<std::int64_t> find(std::string_view word);
    // The first record that sorts after the word: where it would be inserted
    // (count() + 1 when every record sorts before it).
    std::int64_t insertion_point(std::string_view word);
    // The first record beginning with the prefix, or nothing.
    std::optional<std::int64_t> find_prefix(std::string_view prefix);

    enum class AddResult { Added, AlreadyThere, TooLong };
    // Puts the word (dictionary form) in its sorted place: the records after
    // it move up by one. `at` receives the record it went to.
    AddResult add(std::string_view word, std::int64_t* at = nullptr);
    // Takes record r out: the records after it move down by one and the last
    // record becomes deleted_marker(marker_number). The file keeps its length.
    bool remove(std::int64_t r, int marker_number);
    // The record holding the word, searched from record 1 record by record,
    // so that a file out of order still finds it.
    std::optional<std::int64_t> locate(std::string_view word);

private:
    // The record's 16 bytes compared with the word padded to 16: <0, 0, >0.
    int compare_record(std::int64_t r, std::string_view padded);
    RecordFile file_;
};

// The end of a run after a deletion: every record that is not a marker is
// copied into dict.tmp and dict.tmp replaces dict.dct. A dictionary that is
// absent is left absent. Throws StoreError when the copy cannot be written
// (dict.dct is then left as it was).
void compact_dictionary(const std::string& program_dir);

// Writes a whole dictionary from a list of words in any order and case:
// words are put in dictionary form, words longer than 16 characters or
// holding a character that ends a word when checking are left out, duplicates
// are dropped. Returns the number of words written. The file is replaced
// through a temporary file.
std::size_t write_dictionary(const std::string& path, const std::vector<std::string>& words);

// Whether a character ends a word when text is checked (the apostrophe does
// not: it belongs to words such as don't).
bool ends_word(char c);

} // namespace sap
