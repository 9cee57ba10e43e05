#include "store/record_file.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sap {

namespace fs = std::filesystem;

namespace {
std::string why() { return std::strerror(errno); }
} // namespace

RecordFile::RecordFile(std::string path, std::size_t record_length, Mode mode)
    : path_(std::move(path)), length_(record_length) {
    if (mode == Mode::ReadWrite) {
        file_ = std::fopen(path_.c_str(), "r+b");
        writable_ = file_ != nullptr;
        if (!file_ && errno == ENOENT) {
            file_ = std::fopen(path_.c_str(), "w+b");
            writable_ = file_ != nullptr;
        }
    }
    if (!file_) file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) {
        if (mode == Mode::ReadOnly && errno == ENOENT) return;
        throw StoreError("Cannot open " + path_ + ": " + why());
    }
    // Records are read and written whole; the library's buffer would only copy them twice.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (std::fseek(file_, 0, SEEK_END) != 0) throw StoreError("Cannot read " + path_ + ": " + why());
    bytes_ = std::ftell(file_);
    if (bytes_ < 0) throw StoreError("Cannot read " + path_ + ": " + why());
}

RecordFile::~RecordFile() {
    if (file_) std::fclose(file_);
}

void RecordFile::seek(std::int64_t offset) {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        throw StoreError("Cannot position in " + path_ + ": " + why());
}

bool RecordFile::read(std::int64_t first, std::uint8_t* out, std::int64_t n) {
    if (first < 1 || n < 1 || first + n - 1 > count()) return false;
    seek((first - 1) * static_cast<std::int64_t>(length_));
    std::size_t want = static_cast<std::size_t>(n) * length_;
    if (std::fread(out, 1, want, file_) != want) throw StoreError("Cannot read " + path_ + ": " + why());
    return true;
}

void RecordFile::write(std::int64_t first, const std::uint8_t* data, std::int64_t n) {
    if (!file_ || !writable_) throw StoreError("Cannot write " + path_ + ": the file is read-only");
    if (first < 1) throw StoreError("Cannot write record " + std::to_string(first) + " of " + path_);
    std::int64_t offset = (first - 1) * static_cast<std::int64_t>(length_);
    seek(offset);
    std::size_t want = static_cast<std::size_t>(n) * length_;
    if (std::fwrite(data, 1, want, file_) != want) throw StoreError("Cannot write " + path_ + ": " + why());
    std::int64_t end = offset + static_cast<std::int64_t>(want);
    if (end > bytes_) bytes_ = end;
}

void RecordFile::flush() {
    if (file_ && writable_ && std::fflush(file_) != 0) throw StoreError("Cannot write " + path_ + ": " + why());
}

std::vector<std::string> read_records(RecordFile& file, const std::vector<std::int32_t>& numbers,
                                      const std::string& blank, std::vector<std::size_t>* missing) {
    std::vector<std::string> out(numbers.size());
    const std::size_t len = file.record_length();
    std::vector<std::uint8_t> buf;
    std::size_t i = 0;
    while (i < numbers.size()) {
        std::size_t j = i + 1;
        while (j < numbers.size() && static_cast<std::int64_t>(numbers[j]) == static_cast<std::int64_t>(numbers[j - 1]) + 1)
            ++j;
        auto run = static_cast<std::int64_t>(j - i);
        buf.resize(static_cast<std::size_t>(run) * len);
        if (file.read(numbers[i], buf.data(), run)) {
            for (std::size_t k = i; k < j; ++k)
                out[k].assign(reinterpret_cast<const char*>(buf.data() + (k - i) * len), len);
        } else {
            // Part of the run lies outside the file: fall back to one record at a time.
            for (std::size_t k = i; k < j; ++k) {
                if (file.read(numbers[k], buf.data(), 1)) {
                    out[k].assign(reinterpret_cast<const char*>(buf.data()), len);
                } else {
                    out[k] = blank;
                    if (missing) missing->push_back(k);
                }
            }
        }
        i = j;
    }
    return out;
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void replace_file(const std::string& path, const std::string& contents) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw StoreError("Cannot create " + tmp + ": " + why());
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw StoreError("Cannot write " + tmp + ": " + why());
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw StoreError("Cannot replace " + path + ": " + ec.message());
    }
}

} // namespace sap
