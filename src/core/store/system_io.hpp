#pragma once
// The few things the operating system does faster than a program can through
// the standard library: writing many pieces of memory with one call, handing
// out large buffers in large pages, and leaving to a thread of its own the
// system's work on replaced files that nobody waits for. Where the system
// offers no such thing, each falls back on the standard library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace sap::system_io {

// Writes the pieces one after another at the file's position, handing the
// system as many at a time as it takes instead of joining them first.
// Returns false when they could not all be written (errno tells why).
bool write_pieces(std::FILE* file, const std::string_view* pieces, std::size_t n);

// Reads n bytes at `offset` without moving the file's position, so that
// another thread may read the same file meanwhile. False when they could not
// all be read, or when the system offers no such read (see can_read_at).
bool read_at(std::FILE* file, std::int64_t offset, std::uint8_t* out, std::size_t n);
bool can_read_at();

// A file kept open by the program while it is replaced: once the last name
// of the old file is gone, letting go of it makes the system free what it
// cached of it, which for a large file takes a while. Closed when the holder
// goes, or later on the background thread (see close_later).
class HeldFile {
public:
    HeldFile() = default;
    // Opened for reading; holds nothing when the file cannot be opened.
    explicit HeldFile(const std::string& path);
    // The open file itself, held on its own: it stays open when the caller closes it.
    static HeldFile of(std::FILE* file);
    ~HeldFile();
    HeldFile(HeldFile&& o) noexcept;
    HeldFile& operator=(HeldFile&& o) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Closed on the background thread, after what was handed to it before.
    void close_later();
    // The system starts writing the file's changed bytes to the disk, on the
    // background thread, and the file is closed there. Renaming a file over
    // another makes the system start those writes itself, in the rename,
    // before the old file is replaced: started earlier, they are mostly done
    // by then. Only the `length` bytes at `offset`, when a length is given.
    void write_back_later(std::int64_t offset = 0, std::int64_t length = 0);

private:
    int fd_ = -1;
};

// Hands the background thread a piece of work, done after what it was
// handed before.
void run_in_background(std::function<void()> job);
// Waits until the background thread has done everything handed to it so far.
void settle_background();

// Writes n bytes at `offset` without moving the file's position, so that
// another thread may write the file while this one works on other things.
// False when they could not all be written (errno tells why), or when the
// system offers no such write (see can_write_at).
bool write_at(std::FILE* file, std::int64_t offset, const std::uint8_t* data, std::size_t n);
bool can_write_at();

// Memory for large buffers that are filled once and read many times, laid
// out in large pages where the system has them: touching fresh memory page by
// small page can cost more than filling it. Left as it is, not zeroed; never
// moves.
class LargeMemory {
public:
    explicit LargeMemory(std::size_t size);
    ~LargeMemory();
    LargeMemory(const LargeMemory&) = delete;
    LargeMemory& operator=(const LargeMemory&) = delete;

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapped_ = nullptr; // what the system handed out, when it did
    std::size_t mapped_size_ = 0;
};

} // namespace sap::system_io
