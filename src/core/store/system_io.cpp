#include "store/system_io.hpp"

#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define SAPORIA_POSIX_IO 1
#endif

namespace sap::system_io {

std::int64_t copy_range(std::FILE* from, std::int64_t from_at, std::FILE* to, std::int64_t to_at, std::int64_t n) {
    std::int64_t done = 0;
#if defined(__linux__)
    const int in = fileno(from), out = fileno(to);
    if (in < 0 || out < 0) return 0;
    while (done < n) {
        off_t a = static_cast<off_t>(from_at + done), b = static_cast<off_t>(to_at + done);
        const ssize_t k = copy_file_range(in, &a, out, &b, static_cast<std::size_t>(n - done), 0);
        if (k <= 0) break; // not possible here, or an error the caller's own copy reports
        done += k;
    }
#else
    (void)from;
    (void)from_at;
    (void)to;
    (void)to_at;
    (void)n;
#endif
    return done;
}

FileView::FileView(std::FILE* file, std::int64_t size) {
#if defined(SAPORIA_POSIX_IO)
    if (!file || size <= 0) return;
    const int fd = fileno(file);
    if (fd < 0) return;
    void* p = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return;
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = size;
#else
    (void)file;
    (void)size;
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
