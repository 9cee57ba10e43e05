#pragma once
// The few things the operating system does faster than a program can through
// the standard library: writing many pieces of memory with one call, and
// showing a whole file in memory. The
// record layer is their only user; each answers "cannot" where the system
// offers no such thing, and the record layer then does the work itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace sap::system_io {

// Writes the pieces one after another at the file's position, handing the
// system as many at a time as it takes instead of joining them first.
// Returns false when they could not all be written (errno tells why).
bool write_pieces(std::FILE* file, const std::string_view* pieces, std::size_t n);

// A read-only view of the first `size` bytes of an open file, or nothing
// (data() == nullptr) where the system cannot show files so. The file must
// not shrink while the view lives.
class FileView {
public:
    FileView() = default;
    FileView(std::FILE* file, std::int64_t size);
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    FileView(FileView&& other) noexcept;
    FileView& operator=(FileView&& other) noexcept;

    const std::uint8_t* data() const { return data_; }
    std::int64_t size() const { return size_; }
    // Maps the n bytes at `offset` now rather than page by page as they are
    // read, where the system can; a hint only.
    void populate(std::int64_t offset, std::int64_t n) const;

private:
    void release();
    const std::uint8_t* data_ = nullptr;
    std::int64_t size_ = 0;
};

} // namespace sap::system_io
