#include <benchmark/benchmark.h>

#include <filesystem>

#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

std::string temp_dir(const char* name) {
    std::string d = (fs::temp_directory_path() / name).string() + "/";
    fs::remove_all(d);
    create_new_cookbook(d);
    return d;
}

// The largest cookbook, built once and shared by the read benchmarks.
const std::string& largest_cookbook() {
    static const std::string dir = [] {
        std::string d = temp_dir("saporia-bench-largest");
        Cookbook book(d);
        book.load_index();
        bench::fill_cookbook(book, kMaxIndexRecords);
        return d;
    }();
    return dir;
}

void BM_LoadIndexAndSortedList(benchmark::State& state) {
    const std::string& dir = largest_cookbook();
    for (auto _ : state) {
        Cookbook book(dir);
        book.load_index();
        auto rows = book.sorted_live_records();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_LoadIndexAndSortedList)->Unit(benchmark::kMillisecond);

void BM_ReadEveryRecipe(benchmark::State& state) {
    const std::string& dir = largest_cookbook();
    Cookbook book(dir);
    book.load_index();
    for (auto _ : state) {
        Cookbook::Hold hold(book);
        RecipeStore store(book);
        for (int r = 1; r <= book.record_count(); ++r) store.read_recipe(r);
        benchmark::DoNotOptimize(store.current.directions.data());
    }
}
BENCHMARK(BM_ReadEveryRecipe)->Unit(benchmark::kMillisecond);

// Each read opening and closing the files, as a single user action does.
void BM_ReadOneRecipeOpeningTheFiles(benchmark::State& state) {
    const std::string& dir = largest_cookbook();
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    int r = 1;
    for (auto _ : state) {
        store.read_recipe(r);
        r = r % book.record_count() + 1;
    }
}
BENCHMARK(BM_ReadOneRecipeOpeningTheFiles)->Unit(benchmark::kMicrosecond);

void BM_AddTenThousandInBulk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = temp_dir("saporia-bench-add");
        Cookbook book(dir);
        book.load_index();
        state.ResumeTiming();
        bench::fill_cookbook(book, 10000, 7);
    }
}
BENCHMARK(BM_AddTenThousandInBulk)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
