#include "store/record_file.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "store/system_io.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

std::string why() { return std::strerror(errno); }

// Large enough that a pass over a file costs about what reading it whole
// does, small enough that a few records of a big file do not read all of it.
constexpr std::int64_t kBlock = 1 << 20;

struct FaultState {
    bool armed = false;
    bool struck = false;
    std::int64_t budget = 0;
    std::int64_t written = 0;
    std::vector<std::int64_t> ends;
};

FaultState& fault() {
    static FaultState state;
    return state;
}

StoreError stopped(const std::string& path) {
    return StoreError("Cannot write " + path + ": the program was stopped while writing");
}

} // namespace

void WriteFault::arm(std::int64_t budget) { fault() = {true, false, budget, 0, {}}; }
void WriteFault::disarm() { fault() = {}; }
bool WriteFault::struck() { return fault().struck; }
const std::vector<std::int64_t>& WriteFault::boundaries() { return fault().ends; }

std::size_t WriteFault::allow(const std::string& path, std::size_t n) {
    FaultState& f = fault();
    if (!f.armed) return n;
    std::int64_t left = f.budget - f.written;
    if (f.struck || (left <= 0 && n > 0)) {
        f.struck = true;
        throw stopped(path);
    }
    return static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(n)));
}

void WriteFault::wrote(const std::string& path, std::size_t allowed, std::size_t n) {
    FaultState& f = fault();
    if (!f.armed) return;
    f.written += static_cast<std::int64_t>(allowed);
    if (allowed < n) {
        f.struck = true;
        throw stopped(path);
    }
    f.ends.push_back(f.written);
}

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
    // Records are read and written in whole runs, and gathered here when many
    // are written; the library's buffer would only copy them twice.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (std::fseek(file_, 0, SEEK_END) != 0) throw StoreError("Cannot read " + path_ + ": " + why());
    bytes_ = on_disk_ = std::ftell(file_);
    if (bytes_ < 0) throw StoreError("Cannot read " + path_ + ": " + why());
}

RecordFile::~RecordFile() {
    // The batch writes from this file's storage: it must be done first.
    if (handed_) handed_->wait();
    stop_read_ahead();
    if (file_) std::fclose(file_);
}

void RecordFile::seek(std::int64_t offset) {
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        throw StoreError("Cannot position in " + path_ + ": " + why());
}

void RecordFile::keep_blocks(bool on) {
    keep_blocks_ = on;
    if (!on) forget_kept();
}

// Reads handed over by the program, done on a thread of their own in the
// order they came, while the program works on what it has. Each read is
// followed through one number (see `ReadState`): whoever needs the bytes
// first reads them, so a read the thread has not begun never holds anyone up.
struct RecordFile::ReadAhead {
    struct Job {
        std::int64_t offset;
        std::size_t size;
        std::uint8_t* into;
        ReadState* state;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stop = false;
    std::thread thread;

    explicit ReadAhead(std::FILE* file) {
        thread = std::thread([this, file] {
            for (;;) {
                Job job;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] { return stop || !jobs.empty(); });
                    if (stop) return;
                    job = jobs.front();
                    jobs.pop_front();
                }
                // Read meanwhile by whoever needed it first.
                std::int64_t queued = kQueued;
                if (!job.state->compare_exchange_strong(queued, kBeingRead, std::memory_order_acquire)) continue;
                // A read that fails here is left to whoever needs the bytes,
                // who reads them again and reports why.
                const bool read = system_io::read_at(file, job.offset, job.into, job.size);
                job.state->store(read ? static_cast<std::int64_t>(job.size) : 0, std::memory_order_release);
                job.state->notify_all();
            }
        });
    }
    void add(const Job& job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(job);
        }
        wake.notify_one();
    }
    void finish() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }
};

void RecordFile::stop_read_ahead() {
    if (!read_ahead_) return;
    read_ahead_->finish();
    read_ahead_.reset();
}

void RecordFile::read_ahead(std::int64_t offset, std::size_t n, std::uint8_t* into, ReadState& state) {
    if (!system_io::can_read_at()) return;
    if (!read_ahead_) read_ahead_ = std::make_unique<ReadAhead>(file_);
    state.store(kQueued, std::memory_order_relaxed);
    read_ahead_->add({offset, n, into, &state});
}

void RecordFile::await_read(std::int64_t offset, std::size_t n, std::uint8_t* into, ReadState& state) {
    for (;;) {
        std::int64_t had = state.load(std::memory_order_acquire);
        if (had >= static_cast<std::int64_t>(n)) return;
        // The thread reading ahead is at it: it is nearly done.
        if (had == kBeingRead) {
            state.wait(kBeingRead, std::memory_order_acquire);
            continue;
        }
        // Not read yet, read while the file was shorter, or not begun by the thread.
        if (!state.compare_exchange_weak(had, kBeingRead, std::memory_order_acquire)) continue;
        try {
            seek(offset);
            if (std::fread(into, 1, n, file_) != n) throw StoreError("Cannot read " + path_ + ": " + why());
        } catch (...) {
            state.store(0, std::memory_order_release);
            state.notify_all();
            throw;
        }
        state.store(static_cast<std::int64_t>(n), std::memory_order_release);
        state.notify_all();
        return;
    }
}

void RecordFile::forget_kept() {
    stop_read_ahead();
    kept_.reset();
    kept_bytes_.reset();
    kept_count_ = kept_queued_ = kept_reads_ = 0;
    ahead_.clear();
}

const std::uint8_t* RecordFile::kept(std::int64_t offset, std::size_t n) {
    settle();
    const std::int64_t end = offset + static_cast<std::int64_t>(n);
    if (!file_ || offset < 0 || end > on_disk_) return nullptr;
    if (!kept_ || static_cast<std::int64_t>(kept_->size()) < end) {
        // The file grew past the room set aside: room for all of it now, and
        // every block read again as needed.
        forget_kept();
        kept_ = std::make_unique<system_io::LargeMemory>(static_cast<std::size_t>(on_disk_));
        kept_count_ = static_cast<std::size_t>((on_disk_ + kBlock - 1) / kBlock);
        kept_bytes_ = std::make_unique<ReadState[]>(kept_count_);
        for (std::size_t b = 0; b < kept_count_; ++b) kept_bytes_[b].store(0, std::memory_order_relaxed);
    }
    auto block_size = [&](std::size_t b) {
        return static_cast<std::size_t>(std::min(kBlock, on_disk_ - static_cast<std::int64_t>(b) * kBlock));
    };
    const auto last = static_cast<std::size_t>((end - 1) / kBlock);
    // A few blocks past the last one needed go to the reading ahead once a
    // pass is under way, half of them at a time: a look at a few records
    // reads only what it needs.
    constexpr std::size_t kAhead = 8;
    if (kept_reads_ >= 2 && last + 1 + kAhead / 2 > kept_queued_ && kept_queued_ < kept_count_) {
        for (std::size_t b = std::max(kept_queued_, last + 1); b < std::min(last + 1 + kAhead, kept_count_); ++b)
            if (kept_bytes_[b].load(std::memory_order_relaxed) == 0)
                read_ahead(static_cast<std::int64_t>(b) * kBlock, block_size(b), kept_->data() + b * kBlock, kept_bytes_[b]);
        kept_queued_ = std::max(kept_queued_, std::min(last + 1 + kAhead, kept_count_));
    }
    for (auto b = static_cast<std::size_t>(offset / kBlock); b <= last; ++b) {
        const std::int64_t start = static_cast<std::int64_t>(b) * kBlock;
        // Only as much of a block as the file held when it was last read may be there.
        const auto need = static_cast<std::size_t>(std::min(end, start + kBlock) - start);
        if (kept_bytes_[b].load(std::memory_order_acquire) < static_cast<std::int64_t>(need)) {
            await_read(start, block_size(b), kept_->data() + start, kept_bytes_[b]);
            ++kept_reads_;
        }
    }
    return kept_->data() + offset;
}

const std::uint8_t* RecordFile::seen(std::int64_t first, std::int64_t n) {
    if (!file_ || !keep_blocks_ || !pending_.empty() || first < 1 || n < 1 || first + n - 1 > count()) return nullptr;
    return kept((first - 1) * static_cast<std::int64_t>(length_), static_cast<std::size_t>(n) * length_);
}

void RecordFile::gather_writes(bool on, std::size_t expected) {
    gather_ = on;
    expected_ = expected;
}

void RecordFile::drop_gathered() {
    settle();
    pending_.clear();
    gathered_ = 0;
    bytes_ = on_disk_;
}

void RecordFile::fetch(std::int64_t offset, std::uint8_t* out, std::size_t n) {
    settle();
    const auto stored = static_cast<std::size_t>(std::clamp<std::int64_t>(on_disk_ - offset, 0, static_cast<std::int64_t>(n)));
    if (stored > 0) {
        if (keep_blocks_) {
            std::memcpy(out, kept(offset, stored), stored);
        } else {
            seek(offset);
            if (std::fread(out, 1, stored, file_) != stored) throw StoreError("Cannot read " + path_ + ": " + why());
        }
    }
    // Past the end of the file only gathered writes can lie; a gap before
    // them reads as the file system fills it, with zeros.
    if (stored < n) std::memset(out + stored, 0, n - stored);
    const std::int64_t end = offset + static_cast<std::int64_t>(n);
    for (const Piece& p : pending_) {
        const std::int64_t from = std::max(offset, p.offset);
        const std::int64_t to = std::min(end, p.offset + static_cast<std::int64_t>(p.bytes.size()));
        if (from < to)
            std::memcpy(out + (from - offset), p.bytes.data() + (from - p.offset), static_cast<std::size_t>(to - from));
    }
}

bool RecordFile::read(std::int64_t first, std::uint8_t* out, std::int64_t n) {
    if (first < 1 || n < 1 || first + n - 1 > count()) return false;
    fetch((first - 1) * static_cast<std::int64_t>(length_), out, static_cast<std::size_t>(n) * length_);
    return true;
}

void RecordFile::read_many(const std::int32_t* numbers, std::size_t n, std::uint8_t* out, std::uint8_t blank,
                           std::vector<std::size_t>* missing) {
    const std::size_t len = length_;
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && static_cast<std::int64_t>(numbers[j]) == static_cast<std::int64_t>(numbers[j - 1]) + 1) ++j;
        if (!read(numbers[i], out + i * len, static_cast<std::int64_t>(j - i))) {
            // Part of the run lies outside the file: one record at a time.
            for (std::size_t k = i; k < j; ++k) {
                if (read(numbers[k], out + k * len, 1)) continue;
                std::memset(out + k * len, blank, len);
                if (missing) missing->push_back(k);
            }
        }
        i = j;
    }
}

void RecordFile::copy_many(const std::int32_t* numbers, std::size_t n, FileAppender& out, std::uint8_t blank) {
    settle();
    const auto len = static_cast<std::int64_t>(length_);
    // Runs the file holds are read a block at a time and written straight
    // from there, many to a write; the rest are read through the program.
    std::vector<std::string_view>& pieces = pieces_;
    pieces.clear();
    std::int64_t gathered = 0;
    auto write_pieces = [&] {
        if (pieces.empty()) return;
        out.add_pieces(pieces.data(), pieces.size());
        pieces.clear();
        gathered = 0;
    };
    // Unless blocks are kept anyway, one block ahead is read into the same
    // memory over and over: it stays in the processor's cache, and no fresh
    // memory is touched for a pass over the whole file.
    auto held = [&](std::int64_t offset, std::int64_t bytes) -> const std::uint8_t* {
        if (keep_blocks_) return kept(offset, static_cast<std::size_t>(bytes));
        if (offset >= ahead_at_ && offset + bytes <= ahead_at_ + static_cast<std::int64_t>(ahead_.size()))
            return ahead_.data() + (offset - ahead_at_);
        // The pieces waiting lie in the block about to be read over.
        write_pieces();
        const auto size = static_cast<std::size_t>(std::min(on_disk_ - offset, std::max(bytes, kBlock)));
        ahead_.clear();
        // Room for two blocks: enough to be set aside in large pages.
        ahead_.reserve(static_cast<std::size_t>(2 * kBlock));
        std::uint8_t* room = ahead_.extend(size);
        seek(offset);
        if (std::fread(room, 1, size, file_) != size) {
            ahead_.clear();
            throw StoreError("Cannot read " + path_ + ": " + why());
        }
        ahead_at_ = offset;
        return room;
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && static_cast<std::int64_t>(numbers[j]) == static_cast<std::int64_t>(numbers[j - 1]) + 1) ++j;
        const auto run = static_cast<std::int64_t>(j - i);
        const std::int64_t offset = (static_cast<std::int64_t>(numbers[i]) - 1) * len;
        // Only bytes the file itself holds: gathered writes are not in it yet.
        const std::uint8_t* at =
            numbers[i] >= 1 && offset + run * len <= on_disk_ && pending_.empty() ? held(offset, run * len) : nullptr;
        if (at) {
            pieces.emplace_back(reinterpret_cast<const char*>(at), static_cast<std::size_t>(run * len));
            gathered += run * len;
            if (gathered >= kBlock) write_pieces();
        } else {
            write_pieces();
            scratch_.resize(static_cast<std::size_t>(run) * length_);
            read_many(numbers + i, static_cast<std::size_t>(run), scratch_.data(), blank);
            out.add(scratch_.data(), scratch_.size());
        }
        i = j;
    }
    write_pieces();
}

void RecordFile::forget_blocks(std::int64_t offset, std::size_t n) {
    ahead_.clear();
    if (!kept_bytes_ || n == 0) return;
    const auto first = static_cast<std::size_t>(offset / kBlock);
    const auto last = static_cast<std::size_t>((offset + static_cast<std::int64_t>(n) - 1) / kBlock);
    for (std::size_t b = first; b <= last && b < kept_count_; ++b) kept_bytes_[b].store(0, std::memory_order_relaxed);
}

void RecordFile::measure_on_disk() {
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        long end = std::ftell(file_);
        if (end >= 0) on_disk_ = end;
    }
}

void RecordFile::measure_after_failure() {
    settle();
    pending_.clear();
    gathered_ = 0;
    forget_kept();
    measure_on_disk();
    bytes_ = on_disk_;
}

void RecordFile::hand_over(const std::shared_ptr<WriteBatch>& batch) {
    if (pending_.empty()) return;
    settle();
    // What was read ahead may no longer be what the file holds.
    stop_read_ahead();
    // Room first: past it nothing can fail half-way.
    batch->parts_.reserve(batch->parts_.size() + pending_.size());
    handed_pieces_.clear();
    handed_pieces_.swap(pending_);
    gathered_ = 0;
    for (const Piece& p : handed_pieces_) {
        batch->parts_.push_back({this, p.offset, p.bytes.data(), p.bytes.size()});
        on_disk_ = std::max(on_disk_, p.offset + static_cast<std::int64_t>(p.bytes.size()));
        forget_blocks(p.offset, p.bytes.size());
    }
    handed_ = batch;
}

void RecordFile::settle_now() {
    const bool failed = handed_->wait() != nullptr;
    handed_.reset();
    // The storage is used again for the next batch.
    if (!spare_.data()) {
        spare_ = std::move(handed_pieces_.front().bytes);
        spare_.clear();
    }
    handed_pieces_.clear();
    if (failed) {
        forget_kept();
        measure_on_disk();
    }
}

void RecordFile::write_handed(std::int64_t offset, const std::uint8_t* data, std::size_t n) {
    const std::size_t allowed = WriteFault::allow(path_, n);
    if (!system_io::write_at(file_, offset, data, allowed)) throw StoreError("Cannot write " + path_ + ": " + why());
    WriteFault::wrote(path_, allowed, n);
}

void WriteBatch::write() {
    std::exception_ptr failure;
    try {
        for (const Part& p : parts_) p.file->write_handed(p.offset, p.data, p.size);
    } catch (...) {
        failure = std::current_exception();
    }
    give_up(failure);
}

void WriteBatch::give_up(std::exception_ptr why) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = why;
        done_ = true;
    }
    finished_.notify_all();
}

std::exception_ptr WriteBatch::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_; });
    return failure_;
}

void RecordFile::put(std::int64_t offset, const std::uint8_t* data, std::size_t n) {
    settle();
    // What was read ahead may no longer be what the file holds.
    stop_read_ahead();
    try {
        const std::size_t allowed = WriteFault::allow(path_, n);
        seek(offset);
        unflushed_ = true;
        if (std::fwrite(data, 1, allowed, file_) != allowed) throw StoreError("Cannot write " + path_ + ": " + why());
        WriteFault::wrote(path_, allowed, n);
    } catch (...) {
        // Whatever was gathered is lost with the error; the file counts what
        // it really holds, so that nothing is read from or added after bytes
        // that are not there.
        measure_after_failure();
        throw;
    }
    on_disk_ = std::max(on_disk_, offset + static_cast<std::int64_t>(n));
    forget_blocks(offset, n);
}

void RecordFile::refuse_write(std::int64_t first) const {
    if (!file_ || !writable_) throw StoreError("Cannot write " + path_ + ": the file is read-only");
    throw StoreError("Cannot write record " + std::to_string(first) + " of " + path_);
}

RecordFile::Bytes& RecordFile::new_piece(std::int64_t offset) {
    // The storage of the last batch is used again: fresh memory costs more
    // to touch than to fill.
    pending_.push_back({offset, std::move(spare_)});
    spare_ = {};
    Bytes& bytes = pending_.back().bytes;
    bytes.clear();
    // The first piece of a batch, the one that takes the storage used again:
    // grown a bit at a time, it would be copied over and over while the first
    // batch fills it. A later piece, of writes elsewhere in the file, is
    // seldom as large, and grows as it needs.
    if (pending_.size() == 1) bytes.reserve(expected_);
    return bytes;
}

void RecordFile::write(std::int64_t first, const std::uint8_t* data, std::int64_t n) {
    const std::int64_t offset = writable_offset(first);
    const std::size_t size = static_cast<std::size_t>(n) * length_;
    if (!gather_) {
        put(offset, data, size);
    } else {
        Piece* last = pending_.empty() ? nullptr : &pending_.back();
        const std::int64_t last_end = last ? last->offset + static_cast<std::int64_t>(last->bytes.size()) : -1;
        if (last && offset >= last->offset && offset + static_cast<std::int64_t>(size) <= last_end) {
            std::memcpy(last->bytes.data() + (offset - last->offset), data, size);
            gathered_ += size;
        } else if (std::uint8_t* room = gather_room(first, n)) {
            std::memcpy(room, data, size);
        }
    }
    bytes_ = std::max(bytes_, offset + static_cast<std::int64_t>(size));
}

std::uint8_t* RecordFile::gather_room(std::int64_t first, std::int64_t n) {
    if (!gather_ || n < 1) return nullptr;
    const std::int64_t offset = writable_offset(first);
    const std::size_t size = static_cast<std::size_t>(n) * length_;
    Piece* last = pending_.empty() ? nullptr : &pending_.back();
    Bytes& bytes =
        last && offset == last->offset + static_cast<std::int64_t>(last->bytes.size()) ? last->bytes : new_piece(offset);
    std::uint8_t* room = bytes.extend(size);
    // The next rooms follow this one, and what was gathered there last went
    // to the writing thread since: the lines are fetched for writing now,
    // about as far as the next two rooms like this one reach, so that
    // filling them does not wait for each in turn. A prefetch never faults,
    // wherever it points: past the room is fine.
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(room) + size;
    for (std::size_t ahead = 0; ahead < std::min<std::size_t>(2 * size, 4096); ahead += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(end + ahead), 1, 3);
    gathered_ += size;
    bytes_ = std::max(bytes_, offset + static_cast<std::int64_t>(size));
    return room;
}

void RecordFile::flush_now() {
    settle();
    if (!pending_.empty()) {
        std::vector<Piece> pieces;
        pieces.swap(pending_);
        gathered_ = 0;
        for (const Piece& p : pieces) put(p.offset, p.bytes.data(), p.bytes.size());
        spare_ = std::move(pieces.front().bytes);
        spare_.clear();
    }
    // Nothing written since the last time: nothing to hand over.
    if (!unflushed_) return;
    unflushed_ = false;
    if (std::fflush(file_) != 0) throw StoreError("Cannot write " + path_ + ": " + why());
}

FileAppender::FileAppender(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) throw StoreError("Cannot create " + path_ + ": " + why());
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // Twice the block it fills: enough to be set aside in large pages.
    buf_.reserve(static_cast<std::size_t>(2 * kBlock));
}

FileAppender::~FileAppender() {
    if (file_) std::fclose(file_);
}

void FileAppender::add(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // Large pieces are written from where they lie, after what waits; the
    // buffer never grows past its block, so it is never moved.
    constexpr std::size_t kLarge = 64 << 10;
    if (n >= kLarge) {
        drain();
        put(p, n);
        return;
    }
    if (buf_.size() + n > static_cast<std::size_t>(kBlock)) drain();
    buf_.append(p, n);
}

void FileAppender::put(const std::uint8_t* data, std::size_t n) {
    // A copy in the kernel writes at its own offset and leaves the file's as it was.
    if (std::fseek(file_, static_cast<long>(written_), SEEK_SET) != 0 || std::fwrite(data, 1, n, file_) != n)
        throw StoreError("Cannot write " + path_ + ": " + why());
    wrote(static_cast<std::int64_t>(n));
}

void FileAppender::wrote(std::int64_t n) {
    written_ += n;
    constexpr std::int64_t kWriteBackStep = 4 << 20;
    if (written_back_ < 0 || written_ - written_back_ < kWriteBackStep) return;
    system_io::HeldFile::of(file_).write_back_later(written_back_, written_ - written_back_);
    written_back_ = written_;
}

void FileAppender::drain() {
    if (buf_.empty()) return;
    put(buf_.data(), buf_.size());
    buf_.clear();
}

void FileAppender::add_pieces(const std::string_view* pieces, std::size_t n) {
    drain();
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<std::int64_t>(pieces[i].size());
    if (std::fseek(file_, static_cast<long>(written_), SEEK_SET) != 0 || !system_io::write_pieces(file_, pieces, n))
        throw StoreError("Cannot write " + path_ + ": " + why());
    wrote(bytes);
}

void FileAppender::close() {
    drain();
    if (written_back_ >= 0) system_io::HeldFile::of(file_).write_back_later(written_back_);
    const int shut = std::fclose(file_);
    file_ = nullptr;
    if (shut != 0) throw StoreError("Cannot write " + path_ + ": " + why());
    std::error_code ec;
    if (static_cast<std::int64_t>(fs::file_size(path_, ec)) > written_ && !ec) {
        fs::resize_file(path_, static_cast<std::uintmax_t>(written_), ec);
        if (ec) throw StoreError("Cannot write " + path_ + ": " + ec.message());
    }
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size < 0) return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.seekg(0);
    std::string out(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), size);
    out.resize(static_cast<std::size_t>(in.gcount()));
    // Whatever was added since its length was taken.
    out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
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
