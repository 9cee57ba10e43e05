// The bulk operations on the largest cookbook, each timed beside its physical
// floor in the same run: the least work any program must do for the same
// result (read and write the same bytes, sort the same names, copy the same
// files). Every case reports both times, as process CPU and as wall time, and
// their ratio; the ratios are of the best of the iterations, since on a busy
// machine noise only ever adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "exchange/export_file.hpp"
#include "exchange/import_engine.hpp"
#include "search/main_list.hpp"
#include "store/compaction.hpp"
#include "store/deletion.hpp"
#include "store/system_io.hpp"
#include "store/text.hpp"
#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

struct Cost {
    double cpu = 0;  // seconds of process CPU (user and system)
    double wall = 0; // seconds
};

Cost now() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9,
            std::chrono::duration<double>(wall).count()};
}

template <typename F> Cost measure(F&& f) {
    Cost a = now();
    f();
    Cost b = now();
    return {b.cpu - a.cpu, b.wall - a.wall};
}

// The best floor and workload times of a case, reported as counters.
class Pairing {
public:
    void floor(Cost c) { keep(floor_, c); }
    void work(benchmark::State& state, Cost c) {
        keep(work_, c);
        state.SetIterationTime(c.wall);
    }
    void report(benchmark::State& state, double goal) const {
        state.counters["floor_cpu_ms"] = floor_.cpu * 1e3;
        state.counters["work_cpu_ms"] = work_.cpu * 1e3;
        state.counters["ratio_cpu"] = work_.cpu / floor_.cpu;
        state.counters["floor_wall_ms"] = floor_.wall * 1e3;
        state.counters["work_wall_ms"] = work_.wall * 1e3;
        state.counters["ratio_wall"] = work_.wall / floor_.wall;
        state.counters["goal"] = goal;
    }

private:
    static void keep(Cost& best, Cost c) {
        if (best.wall == 0 || c.wall < best.wall) best.wall = c.wall;
        if (best.cpu == 0 || c.cpu < best.cpu) best.cpu = c.cpu;
    }
    Cost floor_, work_;
};

constexpr std::size_t kChunk = 1 << 20;

// cat: every byte of the file read in large blocks.
std::size_t read_through(const std::string& path) {
    static std::vector<char> buf(kChunk);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::size_t total = 0, n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
    std::fclose(f);
    return total;
}

std::string read_all(const std::string& path) {
    std::string out(fs::file_size(path), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::size_t n = std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    out.resize(n);
    return out;
}

// Writes the bytes to a new file in large blocks.
void write_out(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
        std::fwrite(bytes.data() + at, 1, std::min(kChunk, bytes.size() - at), f);
    std::fclose(f);
}

const std::array<const char*, 4> kRecipeFiles = {kIndexFile, kPointersFile, kIngredientsFile, kDirectionsFile};

// Export of every recipe in list order, as kbxtool export does it: open the
// cookbook, list it, write the file. Floor: read the four recipe files and
// write a file of the export's size.
void BM_BulkExportVersusReadAndWrite(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    const std::string out = bench::temp_path("saporia-bulk-export.exp");
    const std::string floor_out = bench::temp_path("saporia-bulk-export.floor");
    auto work = [&] {
        Cookbook book(dir);
        book.load_index();
        RecipeStore store(book);
        if (export_recipes(store, book.sorted_live_records(), out) != kMaxIndexRecords)
            state.SkipWithError("not every recipe was exported");
    };
    work();
    const std::string exported(fs::file_size(out), 'x');
    Pairing p;
    for (auto _ : state) {
        // Both write a new file: what freeing the last one costs belongs to neither.
        fs::remove(out);
        fs::remove(floor_out);
        p.floor(measure([&] {
            for (const char* name : kRecipeFiles) benchmark::DoNotOptimize(read_through(dir + name));
            write_out(floor_out, exported);
        }));
        p.work(state, measure(work));
    }
    p.report(state, 3);
    state.counters["bytes"] = static_cast<double>(exported.size());
}
BENCHMARK(BM_BulkExportVersusReadAndWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Import of 10,000 Meal-Master recipes into an empty cookbook with kbxtool's
// options. Floor: read the file and write the finished cookbook's files.
void BM_BulkImportVersusReadAndWrite(benchmark::State& state) {
    const std::string& file = bench::ten_thousand_meal_master();
    auto import_into = [&](const char* name) {
        std::string dir = bench::fresh_cookbook(name);
        Cookbook book(dir);
        book.load_index();
        book.load_categories();
        RecipeStore store(book);
        bench::Silent prompter;
        Cost c = measure([&] {
            if (import_recipe_file(store, file, ImportOptions{}, prompter).imported != 10000)
                state.SkipWithError("not every recipe was imported");
        });
        return std::pair(dir, c);
    };
    const std::string finished = import_into("saporia-bulk-import-done").first;
    std::vector<std::string> bytes;
    for (const char* name : kRecipeFiles) bytes.push_back(read_all(finished + name));
    const std::string floor_dir = bench::temp_path("saporia-bulk-import-floor") + "/";
    fs::create_directories(floor_dir);
    Pairing p;
    for (auto _ : state) {
        // The import writes new files: so does the floor. Writing over the
        // files of the iteration before would add the cost of freeing them,
        // and the wait for their writeback, to the floor alone.
        for (const char* name : kRecipeFiles) fs::remove(floor_dir + name);
        p.floor(measure([&] {
            benchmark::DoNotOptimize(read_through(file));
            for (std::size_t i = 0; i < bytes.size(); ++i) write_out(floor_dir + kRecipeFiles[i], bytes[i]);
        }));
        p.work(state, import_into("saporia-bulk-import").second);
    }
    p.report(state, 3);
}
BENCHMARK(BM_BulkImportVersusReadAndWrite)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The main list of the largest cookbook, as kbxtool list makes it: read the
// index, list every live recipe in list order, write the rows. Floor: sort -f
// of the same names: read them, sort them ignoring case, write them.
void BM_BulkListVersusSortIgnoringCase(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    const std::string names_file = bench::temp_path("saporia-bulk-names.txt");
    const std::string out = bench::temp_path("saporia-bulk-list.txt");
    {
        Cookbook book(dir);
        book.load_index();
        std::string names;
        for (int r = 1; r <= book.record_count(); ++r) names += trim_trailing_spaces(book.record(r).name) + "\n";
        write_out(names_file, names);
    }
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c) fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    auto sort_floor = [&] {
        const std::string text = read_all(names_file);
        std::vector<std::string_view> lines;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            lines.emplace_back(text.data() + at, end - at);
            at = end + 1;
        }
        std::sort(lines.begin(), lines.end(), [&](std::string_view a, std::string_view b) {
            std::size_t n = std::min(a.size(), b.size());
            for (std::size_t i = 0; i < n; ++i) {
                unsigned char x = fold[static_cast<unsigned char>(a[i])], y = fold[static_cast<unsigned char>(b[i])];
                if (x != y) return x < y;
            }
            return a.size() < b.size();
        });
        std::string sorted;
        sorted.reserve(text.size());
        for (auto l : lines) (sorted += l) += '\n';
        write_out(out + ".floor", sorted);
    };
    auto work = [&] {
        Cookbook book(dir);
        book.load_index();
        MainList list;
        list_all(book, list);
        std::string text;
        text.reserve(list.rows.size() * 43);
        for (const ListRow& row : list.rows) (text += row.text) += '\n';
        write_out(out, text);
        if (list.matching() != kMaxIndexRecords) state.SkipWithError("not every recipe was listed");
    };
    Pairing p;
    for (auto _ : state) {
        p.floor(measure(sort_floor));
        p.work(state, measure(work));
    }
    p.report(state, 1.5);
}
BENCHMARK(BM_BulkListVersusSortIgnoringCase)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Compaction of the largest cookbook with 500 recipes deleted, as kbxtool
// compact does it: open the cookbook and compact it. Floor: copy its files
// (the copy is the one the compaction then works on).
void BM_BulkCompactionVersusCopy(benchmark::State& state) {
    const std::string source = bench::temp_path("saporia-bulk-compact-source") + "/";
    const std::string work_dir = bench::temp_path("saporia-bulk-compact") + "/";
    fs::remove_all(source);
    fs::copy(bench::largest_cookbook(), source);
    {
        Cookbook book(source);
        book.load_index();
        const int step = book.record_count() / 500;
        for (int k = 0; k < 500; ++k) delete_record(book, 1 + k * step, false);
        book.save_index();
    }
    Pairing p;
    for (auto _ : state) {
        // Freeing the replaced files, left by the last compaction to a thread
        // of its own, is done before anything is timed: it must not slow the floor.
        system_io::settle_background();
        fs::remove_all(work_dir);
        fs::create_directories(work_dir);
        p.floor(measure([&] {
            for (const auto& e : fs::directory_iterator(source))
                fs::copy_file(e.path(), work_dir + e.path().filename().string());
        }));
        p.work(state, measure([&] {
            Cookbook book(work_dir);
            book.load_index();
            compact_cookbook(book);
            if (book.total_recipes != kMaxIndexRecords - 500 || book.deleted_count != 0)
                state.SkipWithError("the compaction left the wrong recipes");
        }));
    }
    p.report(state, 2);
}
BENCHMARK(BM_BulkCompactionVersusCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
