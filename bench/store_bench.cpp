/*
 * Times the core store paths on the largest cookbook. These are loading the index with its sorted
 * live list, reading every recipe in one pass, reading one recipe per iteration, and adding 10,000
 * recipes in bulk to a fresh cookbook. The read cases load the index once outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "synthetic.hpp"

namespace {

using namespace sap;

void BM_LoadIndexAndSortedList(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    for (auto _ : state) {
        Cookbook book(dir);
        book.load_index();
        auto rows = book.sorted_live_records();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_LoadIndexAndSortedList)->Unit(benchmark::kMillisecond);

void BM_ReadEveryRecipe(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    Cookbook book(dir);
    book.load_index();
    for (auto _ : state) {
        // The whole pass runs under one Hold, unlike the one-recipe case below, which reads
        // without one.
        Cookbook::Hold hold(book);
        RecipeStore store(book);
        for (int r = 1; r <= book.record_count(); ++r) store.read_recipe(r);
        benchmark::DoNotOptimize(store.current.directions.data());
    }
}
BENCHMARK(BM_ReadEveryRecipe)->Unit(benchmark::kMillisecond);

// Each read opening and closing the files, as a single user action does.
void BM_ReadOneRecipeOpeningTheFiles(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    int r = 1;
    for (auto _ : state) {
        store.read_recipe(r);
        // Cycles r through 1 to record_count and back to 1; with 3 records it goes 1, 2, 3, 1.
        r = r % book.record_count() + 1;
    }
}
BENCHMARK(BM_ReadOneRecipeOpeningTheFiles)->Unit(benchmark::kMicrosecond);

void BM_AddTenThousandInBulk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The fresh empty cookbook is made untimed; seed 7 makes each iteration add the same
        // recipes.
        std::string dir = bench::fresh_cookbook("saporia-bench-add");
        Cookbook book(dir);
        book.load_index();
        state.ResumeTiming();
        bench::fill_cookbook(book, 10000, 7);
    }
}
BENCHMARK(BM_AddTenThousandInBulk)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
