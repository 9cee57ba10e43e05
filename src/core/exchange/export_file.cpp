#include "exchange/export_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <algorithm>
#include <array>
#include <memory>

#include "exchange/export_block.hpp"
#include "store/record_file.hpp"
#include "store/system_io.hpp"

namespace sap {

std::string export_progress_label(int k, int count) {
    return "Exporting recipe  " + std::to_string(k) + " of  " + std::to_string(count);
}

int export_gauge_percent(int index, int count) {
    int span = count - 1 > 0 ? count - 1 : 1;
    return index * 100 / span;
}

namespace {

// The places [0, n) in the order of the record numbers at them, equal numbers
// in the order of their places: a stable sort eleven bits at a time, which
// costs a few passes where comparing pairs would cost a guess each, mostly wrong.
void places_by_record(const int* records, std::size_t n, std::vector<std::uint32_t>& order,
                      std::vector<std::uint32_t>& spare) {
    order.resize(n);
    spare.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    constexpr unsigned kBits = 11;
    auto key = [&](std::uint32_t place) { return static_cast<std::uint32_t>(records[place]); };
    for (unsigned shift = 0; shift < 32; shift += kBits) {
        std::array<std::size_t, (1u << kBits) + 1> at{};
        auto digit = [&](std::uint32_t place) { return key(place) >> shift & ((1u << kBits) - 1); };
        for (std::size_t i = 0; i < n; ++i) ++at[digit(order[i]) + 1];
        // Numbers alike in these bits keep their order as they are.
        if (std::find(at.begin() + 1, at.end(), n) != at.end()) continue;
        for (std::size_t b = 1; b < at.size(); ++b) at[b] += at[b - 1];
        for (std::size_t i = 0; i < n; ++i) spare[at[digit(order[i])]++] = order[i];
        order.swap(spare);
    }
}

} // namespace

int export_recipes(RecipeStore& store, const std::vector<int>& records, const std::string& path,
                   const Progress& progress) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw StoreError("Cannot create " + path + ": " + std::strerror(errno));
    // Written a window of blocks at a time, straight from where they were made.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    // The recipes lie all over the files in list order. They are read a
    // window of the list at a time in the files' order, which passes over
    // the files front to back, and written in the list's order. A window
    // holds a whole cookbook: then the pass is one steady run through each
    // file, which the processor reads ahead of; the window only bounds the
    // memory the blocks wait in for longer lists.
    constexpr std::size_t kWindow = 32768;
    Cookbook::Hold hold(store.book(), true);
    const auto total = static_cast<std::int64_t>(records.size());
    int written = 0;
    GrowBuffer<char> blocks;
    // Room for a window of blocks of common length from the start: grown
    // step by step, the memory would be copied and first touched over again.
    blocks.reserve(std::min(kWindow, records.size()) * 2048);
    std::vector<std::uint32_t> order, spare;
    std::vector<std::size_t> start, end;
    std::vector<std::exception_ptr> failed;
    std::vector<std::string_view> pieces;
    for (std::size_t first = 0; first < records.size(); first += kWindow) {
        const std::size_t n = std::min(kWindow, records.size() - first);
        places_by_record(records.data() + first, n, order, spare);
        blocks.clear();
        start.assign(n, 0);
        end.assign(n, 0);
        failed.assign(n, nullptr);
        for (const std::uint32_t i : order) {
            start[i] = blocks.size();
            try {
                append_export_block(store.glance_recipe(records[first + i]), blocks);
            } catch (...) {
                // Reported when the list reaches it, after the blocks before it.
                failed[i] = std::current_exception();
            }
            end[i] = blocks.size();
        }
        // The window's blocks in the list's order, handed to the file together.
        pieces.clear();
        std::exception_ptr stop;
        bool cancelled = false;
        for (std::size_t i = 0; i < n; ++i) {
            cancelled = progress && !progress(written + 1, total);
            if (failed[i]) {
                stop = failed[i];
                break;
            }
            pieces.emplace_back(blocks.data() + start[i], end[i] - start[i]);
            ++written;
            if (cancelled) break;
        }
        if (!system_io::write_pieces(file.get(), pieces.data(), pieces.size()))
            throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
        if (stop) std::rethrow_exception(stop);
        if (cancelled) {
            // The working copy holds the last recipe exported, as it would
            // have read in the list's order.
            store.read_recipe(records[static_cast<std::size_t>(written) - 1]);
            break;
        }
    }
    if (written > 0 && written == total) store.read_recipe(records.back());
    if (std::fflush(file.get()) != 0) throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
    return written;
}

} // namespace sap
