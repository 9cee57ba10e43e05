#pragma once
// One random-access file of fixed-length records, 1-based. A record read past
// the end is reported as absent; a write past the end extends the file.
//
// Bulk work has two helpers here, so that no command needs a copy of its own:
// kept blocks (the file is read in large blocks that stay in memory, so a run
// over many records in any order costs about one pass over the file, and
// runs are looked at where they lie) and
// gathered writes (writes wait in memory, joined where they meet, until
// flush()). Reads always see what was written, gathered or not.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/grow_buffer.hpp"

namespace sap {

namespace system_io {
class LargeMemory;
}

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileAppender;
class RecordFile;

// Gathered writes of several files on their way to them on another thread,
// while the program gathers the next ones: the pieces are written in the
// order they were handed over, and the first failure stops the rest.
class WriteBatch {
public:
    bool empty() const { return parts_.empty(); }
    // Writes every piece, on whichever thread it is called.
    void write();
    // Waits until write() has finished; what stopped it, if anything did.
    std::exception_ptr wait();
    // Ends the batch without writing (more) of it: whoever waits for it
    // learns `why` (nothing, when all of it was written).
    void give_up(std::exception_ptr why);

private:
    friend class RecordFile;
    struct Part {
        RecordFile* file;
        std::int64_t offset;
        const std::uint8_t* data;
        std::size_t size;
    };
    std::vector<Part> parts_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::exception_ptr failure_;
};

class RecordFile {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // ReadWrite creates the file when it is absent. ReadOnly treats a missing
    // file as empty and never creates or changes anything.
    RecordFile(std::string path, std::size_t record_length, Mode mode = Mode::ReadWrite);
    // Gathered writes that were never flushed are dropped: whoever gathers
    // them decides in which order the files receive them.
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::string& path() const { return path_; }
    std::size_t record_length() const { return length_; }
    // The length the file has with every write made so far, gathered ones included.
    std::int64_t byte_length() const { return bytes_; }
    // Whole records in the file; a partial record at the end is not counted.
    std::int64_t count() const { return bytes_ / static_cast<std::int64_t>(length_); }
    std::int64_t trailing_bytes() const { return bytes_ % static_cast<std::int64_t>(length_); }

    // Reads `n` consecutive records starting at record `first` into out
    // (n * record_length bytes). Returns false, touching nothing, when any of
    // them lies past the end.
    bool read(std::int64_t first, std::uint8_t* out, std::int64_t n = 1);
    // The bytes of `n` consecutive records from record `first` where they can
    // be looked at without a copy: among the kept blocks, when they are kept
    // and nothing gathered lies over them. nullptr otherwise. Valid until the
    // next write or until keep_blocks(false).
    const std::uint8_t* seen(std::int64_t first, std::int64_t n);
    // Reads the given records into out, one after another, joining runs of
    // consecutive numbers into one read. A number outside the file reads as a
    // record of `blank` bytes; its position (0-based) goes to `missing` when given.
    void read_many(const std::int32_t* numbers, std::size_t n, std::uint8_t* out, std::uint8_t blank,
                   std::vector<std::size_t>* missing = nullptr);
    // Appends the given records to out, as read_many would read them. Runs
    // the file holds are read a block at a time (among the kept blocks when
    // they are kept) and go from there to out without another copy, many to
    // a write.
    void copy_many(const std::int32_t* numbers, std::size_t n, FileAppender& out, std::uint8_t blank);
    // Writes `n` consecutive records starting at record `first`.
    void write(std::int64_t first, const std::uint8_t* data, std::int64_t n = 1);
    // Room for `n` consecutive records from record `first` among the gathered
    // writes, for the caller to fill at once instead of handing over a copy:
    // a write of whatever the caller then puts there. nullptr when writes are
    // not gathered. Valid until the next write, gather_room or flush.
    std::uint8_t* gather_room(std::int64_t first, std::int64_t n);
    // Writes what was gathered, in the order it was written, and hands
    // everything to the operating system. After a failure the file counts
    // what really reached it, and nothing stays gathered. Inline: a pass
    // that only reads ends an operation per recipe, with nothing to flush.
    void flush() {
        if (!pending_.empty() || unflushed_) flush_now();
    }
    // Hands what was gathered to `batch` instead, to be written by whoever
    // runs it; the file counts it as written. The file waits for the batch
    // before it next reads or writes the file itself, and reclaims the
    // storage then (see settle).
    void hand_over(const std::shared_ptr<WriteBatch>& batch);
    // Waits for the batch the file handed its writes to, if any. After a
    // failure the file counts what really reached it; reporting the failure
    // is left to whoever ran the batch.
    void settle() {
        if (handed_) settle_now();
    }

    // Keep the blocks read in memory for as long as the file is open. Once
    // a pass over a large file has begun, a thread of its own reads the
    // blocks after the last one needed, a few ahead, while the program works
    // on those it has: the next run is then mostly there when it is needed.
    void keep_blocks(bool on);
    // Gather writes in memory until flush(). Turning it off writes nothing:
    // flush first. `expected`: about how many bytes are gathered between
    // flushes, set aside at once rather than grown to a piece at a time.
    void gather_writes(bool on, std::size_t expected = 0);
    // Forgets the gathered writes, as if they had never been made.
    void drop_gathered();
    std::size_t gathered_bytes() const { return gathered_; }

private:
    // A run of gathered bytes.
    using Bytes = GrowBuffer<std::uint8_t>;
    struct Piece {
        std::int64_t offset;
        Bytes bytes;
    };

    void seek(std::int64_t offset);
    void flush_now();
    void fetch(std::int64_t offset, std::uint8_t* out, std::size_t n);
    // The n bytes at `offset` among the kept blocks, read as needed; nullptr
    // when they are not all in the file itself.
    const std::uint8_t* kept(std::int64_t offset, std::size_t n);
    void forget_kept();
    // The state of a read of a block: the bytes read (0: none), kBeingRead
    // while it runs, or kQueued while it waits for the thread reading ahead.
    using ReadState = std::atomic<std::int64_t>;
    static constexpr std::int64_t kBeingRead = -1, kQueued = -2;
    // Waits for the reading ahead to stop, when it runs.
    void stop_read_ahead();
    // Hands the thread reading ahead a read of `n` bytes at `offset` into `into`.
    void read_ahead(std::int64_t offset, std::size_t n, std::uint8_t* into, ReadState& state);
    // Sees to it that those `n` bytes are there: waits for the read under
    // way, or reads them here when none is.
    void await_read(std::int64_t offset, std::size_t n, std::uint8_t* into, ReadState& state);
    void put(std::int64_t offset, const std::uint8_t* data, std::size_t n);
    // Where record `first` starts; throws when the file cannot be written.
    std::int64_t writable_offset(std::int64_t first) const {
        if (!file_ || !writable_ || first < 1) refuse_write(first);
        return (first - 1) * static_cast<std::int64_t>(length_);
    }
    [[noreturn]] void refuse_write(std::int64_t first) const;
    // A new gathered piece at `offset`, in the storage of an earlier batch.
    Bytes& new_piece(std::int64_t offset);
    void forget_blocks(std::int64_t offset, std::size_t n);
    void settle_now();
    // After a failed write the file counts what really reached it, and
    // nothing stays gathered.
    void measure_after_failure();
    // What the file itself holds, asked of the system.
    void measure_on_disk();
    // A piece of a batch, written on the batch's thread.
    friend class WriteBatch;
    void write_handed(std::int64_t offset, const std::uint8_t* data, std::size_t n);

    std::string path_;
    std::size_t length_;
    std::FILE* file_ = nullptr;
    bool writable_ = false;
    bool unflushed_ = false; // written to since the last flush()
    std::int64_t bytes_ = 0;   // with the gathered writes
    std::int64_t on_disk_ = 0; // what the file itself holds
    bool keep_blocks_ = false;
    // The kept blocks, each at its own offset in one piece of memory, so that
    // a run across blocks lies in one piece; room for the whole file is set
    // aside, and a block is read when it is first needed.
    std::unique_ptr<system_io::LargeMemory> kept_;
    std::unique_ptr<ReadState[]> kept_bytes_; // of each block
    std::size_t kept_count_ = 0;
    std::size_t kept_queued_ = 0; // the blocks before it went to the reading ahead
    std::size_t kept_reads_ = 0;  // blocks that were not there when needed
    struct ReadAhead;
    std::unique_ptr<ReadAhead> read_ahead_;
    bool gather_ = false;
    std::size_t expected_ = 0; // bytes gathered between flushes, about
    std::vector<Piece> pending_;
    std::shared_ptr<WriteBatch> handed_; // the batch the pieces below went to
    std::vector<Piece> handed_pieces_;
    Bytes spare_;
    std::size_t gathered_ = 0;
    std::vector<std::uint8_t> scratch_; // copy_many's runs that are read
    std::vector<std::string_view> pieces_; // copy_many's runs that are written from where they were read
    Bytes ahead_;                          // copy_many's block read ahead, when blocks are not kept
    std::int64_t ahead_at_ = 0;            // its offset in the file
};

// A new file written from start to end through a large buffer (an existing
// file of the name is replaced): the copies a compaction makes.
class FileAppender {
public:
    explicit FileAppender(std::string path);
    ~FileAppender();
    FileAppender(const FileAppender&) = delete;
    FileAppender& operator=(const FileAppender&) = delete;

    void add(const void* data, std::size_t n);
    // Appends the pieces one after another, handing them to the system as
    // they lie rather than joining them first.
    void add_pieces(const std::string_view* pieces, std::size_t n);
    // Writes what is buffered and closes the file; throws StoreError when
    // anything did not reach it.
    void close();
    std::int64_t size() const { return written_ + static_cast<std::int64_t>(buf_.size()); }
    // The system starts writing what reaches the file to the disk every few
    // megabytes, on the background thread, while more is being written,
    // and the rest once the file is closed.
    void write_back_as_it_goes() { written_back_ = written_; }

private:
    void drain();
    void put(const std::uint8_t* data, std::size_t n);
    void wrote(std::int64_t n);

    std::string path_;
    std::FILE* file_ = nullptr;
    GrowBuffer<std::uint8_t> buf_;
    std::int64_t written_ = 0;
    std::int64_t written_back_ = -1; // where the next write-back starts; -1: none
};

// Reads a whole file; an absent file reads as empty.
std::string read_whole_file(const std::string& path);
// Replaces a file through a temporary file and a rename, so that a failure
// leaves the old contents in place.
void replace_file(const std::string& path, const std::string& contents);

// Stands in for the process being killed while it writes, so that tests can
// stop an operation at any byte of what it writes. Once armed with a budget,
// the record layer writes that many more bytes to its files, cutting short
// the write that crosses the budget, and from then on writes nothing: every
// write throws a StoreError, as if the program were gone, until disarmed.
class WriteFault {
public:
    static void arm(std::int64_t budget);
    static void disarm();
    // Whether the budget ran out since the last arm().
    static bool struck();
    // The byte count written since arm() at the end of each whole write, in
    // order: the boundaries at which a kill can stop the work.
    static const std::vector<std::int64_t>& boundaries();

private:
    friend class RecordFile;
    // How much of a write of `n` bytes the budget lets through; throws, as
    // the kill, when that is nothing.
    static std::size_t allow(const std::string& path, std::size_t n);
    // Counts what was written; throws when it was cut short.
    static void wrote(const std::string& path, std::size_t allowed, std::size_t n);
};

} // namespace sap
