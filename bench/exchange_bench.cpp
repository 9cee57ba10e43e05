/*
 * Times two bulk conversions. One imports the 10,000-recipe Meal-Master file into a fresh empty
 * cookbook with express on. The other exports every live recipe of the largest cookbook in list
 * order. Both pass a progress callback that returns true on every call. Each run is marked as
 * failed when the count returned differs from the number expected.
 */
#include <benchmark/benchmark.h>

#include "exchange/export_file.hpp"
#include "exchange/import_engine.hpp"
#include "synthetic.hpp"

namespace {

using namespace sap;

void BM_ImportTenThousandMealMasterExpress(benchmark::State& state) {
    const std::string& file = bench::ten_thousand_meal_master();
    for (auto _ : state) {
        // Creating and opening the empty cookbook is untimed, so only the import itself is
        // measured.
        state.PauseTiming();
        std::string dir = bench::fresh_cookbook("saporia-bench-import");
        Cookbook book(dir);
        book.load_index();
        book.load_categories();
        RecipeStore store(book);
        bench::Silent prompter;
        ImportOptions options;
        options.express = true;
        state.ResumeTiming();
        ImportSummary s = import_recipe_file(store, file, options, prompter, [](std::int64_t, std::int64_t) { return true; });
        if (s.imported != 10000) state.SkipWithError("not every recipe was imported");
    }
}
BENCHMARK(BM_ImportTenThousandMealMasterExpress)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportFullCookbook(benchmark::State& state) {
    const std::string& dir = bench::largest_cookbook();
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    const std::vector<int> records = book.sorted_live_records();
    const std::string out = bench::temp_path("saporia-bench-export.exp");
    // The store and the sorted record list are built once outside the loop, and every iteration
    // exports to the same path.
    for (auto _ : state) {
        int n = export_recipes(store, records, out, [](std::int64_t, std::int64_t) { return true; });
        if (n != kMaxIndexRecords) state.SkipWithError("not every recipe was exported");
    }
}
BENCHMARK(BM_ExportFullCookbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
