#include "store/system_io.hpp"

#include <algorithm>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <climits>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>
#define SAPORIA_POSIX_IO 1
#endif

namespace sap::system_io {

bool write_pieces(std::FILE* file, const std::string_view* pieces, std::size_t n) {
#if defined(SAPORIA_POSIX_IO)
    const int fd = fileno(file);
    if (fd >= 0 && std::fflush(file) == 0) {
        constexpr std::size_t kMost = IOV_MAX < 1024 ? IOV_MAX : 1024;
        iovec batch[kMost];
        std::size_t next = 0;      // the first piece not yet in a batch
        std::size_t skip = 0;      // bytes of it already written
        while (next < n) {
            std::size_t k = 0, bytes = 0;
            for (std::size_t i = next; i < n && k < kMost; ++i, ++k) {
                const std::size_t from = i == next ? skip : 0;
                // writev only reads the pieces; its signature asks for non-const.
                batch[k].iov_base = const_cast<char*>(pieces[i].data() + from);
                batch[k].iov_len = pieces[i].size() - from;
                bytes += batch[k].iov_len;
            }
            ssize_t done = bytes == 0 ? 0 : writev(fd, batch, static_cast<int>(k));
            if (done < 0 && errno == EINTR) continue;
            // A write that makes no progress would never end.
            if (done < 0 || (done == 0 && bytes != 0)) return false;
            // Steps past what was written, which may end inside a piece.
            auto left = static_cast<std::size_t>(done);
            while (next < n && left >= pieces[next].size() - skip) {
                left -= pieces[next].size() - skip;
                skip = 0;
                ++next;
            }
            skip += left;
        }
        return true;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        if (std::fwrite(pieces[i].data(), 1, pieces[i].size(), file) != pieces[i].size()) return false;
    return true;
}

FileView::FileView(std::FILE* file, std::int64_t size) {
#if defined(SAPORIA_POSIX_IO)
    if (!file || size <= 0) return;
    const int fd = fileno(file);
    if (fd < 0) return;
    // Mapped page by page as it is read: a few records of a big file cost
    // no more than those pages.
    void* p = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return;
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = size;
#else
    (void)file;
    (void)size;
#endif
}

void FileView::populate(std::int64_t offset, std::int64_t n) const {
#if defined(__linux__) && defined(MADV_POPULATE_READ)
    if (!data_ || n <= 0) return;
    const auto page = static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
    const std::int64_t from = page > 0 ? offset / page * page : offset;
    const std::int64_t to = std::min(size_, offset + n);
    if (from < 0 || from >= to) return;
    // Older systems refuse the advice; the pages are then mapped as they are read.
    madvise(const_cast<std::uint8_t*>(data_) + from, static_cast<std::size_t>(to - from), MADV_POPULATE_READ);
#else
    (void)offset;
    (void)n;
#endif
}

FileView::~FileView() { release(); }

FileView::FileView(FileView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileView& FileView::operator=(FileView&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void FileView::release() {
#if defined(SAPORIA_POSIX_IO)
    // The view never writes: the cast only matches munmap's signature.
    if (data_) munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
#endif
    data_ = nullptr;
    size_ = 0;
}

} // namespace sap::system_io
