#pragma once
// One random-access file of fixed-length records, 1-based. A record read past
// the end is reported as absent; a write past the end extends the file.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace sap {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RecordFile {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // ReadWrite creates the file when it is absent. ReadOnly treats a missing
    // file as empty and never creates or changes anything.
    RecordFile(std::string path, std::size_t record_length, Mode mode = Mode::ReadWrite);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::string& path() const { return path_; }
    std::size_t record_length() const { return length_; }
    std::int64_t byte_length() const { return bytes_; }
    // Whole records in the file; a partial record at the end is not counted.
    std::int64_t count() const { return bytes_ / static_cast<std::int64_t>(length_); }
    std::int64_t trailing_bytes() const { return bytes_ % static_cast<std::int64_t>(length_); }

    // Reads `n` consecutive records starting at record `first` into out
    // (n * record_length bytes). Returns false, touching nothing, when any of
    // them lies past the end.
    bool read(std::int64_t first, std::uint8_t* out, std::int64_t n = 1);
    // Writes `n` consecutive records starting at record `first`.
    void write(std::int64_t first, const std::uint8_t* data, std::int64_t n = 1);
    // Hands what was written to the operating system.
    void flush();

private:
    void seek(std::int64_t offset);

    std::string path_;
    std::size_t length_;
    std::FILE* file_ = nullptr;
    bool writable_ = false;
    std::int64_t bytes_ = 0;
};

// Reads the given records, joining runs of consecutive numbers into one read.
// Numbers outside 1..count read as `blank`; their positions are returned in
// `missing` (0-based indexes into `numbers`) when it is given.
std::vector<std::string> read_records(RecordFile& file, const std::vector<std::int32_t>& numbers,
                                      const std::string& blank, std::vector<std::size_t>* missing = nullptr);

// Reads a whole file; an absent file reads as empty.
std::string read_whole_file(const std::string& path);
// Replaces a file through a temporary file and a rename, so that a failure
// leaves the old contents in place.
void replace_file(const std::string& path, const std::string& contents);

} // namespace sap
