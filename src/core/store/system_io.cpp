#include "store/system_io.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <fcntl.h>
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

bool can_read_at() {
#if defined(SAPORIA_POSIX_IO)
    return true;
#else
    return false;
#endif
}

namespace {

// Moves n bytes at `offset` of the file through `move(fd, bytes done, bytes
// left, offset)` (a pread or a pwrite) until all are moved.
template <typename Move> bool all_at(std::FILE* file, std::int64_t offset, std::size_t n, Move move) {
#if defined(SAPORIA_POSIX_IO)
    const int fd = fileno(file);
    std::size_t done = 0;
    while (done < n && fd >= 0) {
        const ssize_t moved = move(fd, done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) return false;
        done += static_cast<std::size_t>(moved);
    }
    return done == n;
#else
    (void)file;
    (void)offset;
    (void)move;
    return n == 0;
#endif
}

} // namespace

bool read_at(std::FILE* file, std::int64_t offset, std::uint8_t* out, std::size_t n) {
    return all_at(file, offset, n, [out](int fd, std::size_t done, std::size_t left, auto at) {
#if defined(SAPORIA_POSIX_IO)
        return pread(fd, out + done, left, at);
#else
        (void)fd, (void)done, (void)left, (void)at;
        return 0;
#endif
    });
}

LargeMemory::LargeMemory(std::size_t size) : size_(size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Aligned to the large page, so that even the first and last are large.
    constexpr std::size_t kLargePage = 2 << 20;
    if (size >= kLargePage) {
        const std::size_t rounded = (size + kLargePage - 1) / kLargePage * kLargePage;
        void* p = mmap(nullptr, rounded + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            mapped_ = p;
            mapped_size_ = rounded + kLargePage;
            const auto at = (reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) & ~(kLargePage - 1);
            data_ = reinterpret_cast<std::uint8_t*>(at);
            // Advice only: without it the memory still works, in small pages.
            madvise(data_, rounded, MADV_HUGEPAGE);
            return;
        }
    }
#endif
    data_ = new std::uint8_t[size == 0 ? 1 : size];
}

LargeMemory::~LargeMemory() {
#if defined(SAPORIA_POSIX_IO)
    if (mapped_) {
        munmap(mapped_, mapped_size_);
        return;
    }
#endif
    delete[] data_;
}

namespace {

// One thread for all the work handed to it, done in the order it came. It
// starts with the first piece of work and runs until the program ends.
class Background {
public:
    static Background& get() {
        static Background instance;
        return instance;
    }

    void add(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            jobs_.push_back(std::move(job));
            ++handed_;
        }
        wake_.notify_all();
    }

    void settle() {
        std::unique_lock<std::mutex> lock(mutex_);
        const std::uint64_t wanted = handed_;
        idle_.wait(lock, [&] { return done_ >= wanted; });
    }

    ~Background() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            // What is left at the end is still done: every file handed over is closed.
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
            ++done_;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t handed_ = 0, done_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// Starts the system's writes of the file's changed bytes to the disk, when
// asked to, and closes it.
void let_go(int fd, bool write_back, std::int64_t offset, std::int64_t length) {
#if defined(SAPORIA_POSIX_IO)
#if defined(__linux__)
    // Only a start: the writes go on without anyone waiting for them.
    if (write_back) sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)write_back;
    (void)offset;
    (void)length;
#endif
    ::close(fd);
#else
    (void)fd;
    (void)write_back;
    (void)offset;
    (void)length;
#endif
}

} // namespace

HeldFile::HeldFile(const std::string& path) {
#if defined(SAPORIA_POSIX_IO)
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#else
    (void)path;
#endif
}

HeldFile HeldFile::of(std::FILE* file) {
    HeldFile held;
#if defined(SAPORIA_POSIX_IO)
    const int fd = file ? fileno(file) : -1;
    if (fd >= 0) held.fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
#else
    (void)file;
#endif
    return held;
}

HeldFile::~HeldFile() {
#if defined(SAPORIA_POSIX_IO)
    if (fd_ >= 0) ::close(fd_);
#endif
}

HeldFile::HeldFile(HeldFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }

HeldFile& HeldFile::operator=(HeldFile&& o) noexcept {
    if (this != &o) {
        HeldFile gone(std::move(*this));
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

void HeldFile::close_later() {
    if (fd_ < 0) return;
    Background::get().add([fd = fd_] { let_go(fd, false, 0, 0); });
    fd_ = -1;
}

void HeldFile::write_back_later(std::int64_t offset, std::int64_t length) {
    if (fd_ < 0) return;
    Background::get().add([fd = fd_, offset, length] { let_go(fd, true, offset, length); });
    fd_ = -1;
}

void run_in_background(std::function<void()> job) { Background::get().add(std::move(job)); }

void settle_background() { Background::get().settle(); }

bool can_write_at() {
#if defined(SAPORIA_POSIX_IO)
    return true;
#else
    return false;
#endif
}

bool write_at(std::FILE* file, std::int64_t offset, const std::uint8_t* data, std::size_t n) {
    return all_at(file, offset, n, [data](int fd, std::size_t done, std::size_t left, auto at) {
#if defined(SAPORIA_POSIX_IO)
        return pwrite(fd, data + done, left, at);
#else
        (void)fd, (void)done, (void)left, (void)at;
        return 0;
#endif
    });
}

} // namespace sap::system_io
