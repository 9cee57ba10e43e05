/*
 * Times ingredient search over every live recipe of the largest cookbook under two sets of terms,
 * and compaction of a copy with every fifth record deleted. Both search cases go through
 * ingredient_search_with. It loads the index and the live list once, then times only the search
 * and reports how many recipes the last search found.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "search/ingredient_search.hpp"
#include "store/compaction.hpp"
#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

// Keeps every record whose deleted flag is not 1, in record order.
std::vector<int> all_live(const Cookbook& book) {
    std::vector<int> live;
    for (int r = 1; r <= book.record_count(); ++r)
        if (book.record(r).deleted != 1) live.push_back(r);
    return live;
}

void ingredient_search_with(benchmark::State& state, IngredientTerms terms, AmountOptions display) {
    Cookbook book(bench::largest_cookbook());
    book.load_index();
    const std::vector<int> live = all_live(book);
    std::size_t found = 0;
    for (auto _ : state) found = find_by_ingredients(book, terms, display, live).size();
    state.counters["found"] = static_cast<double>(found);
}

// Two terms with And, one excluded, whole word: every recipe is read.
void BM_IngredientSearchAllRecipes(benchmark::State& state) {
    IngredientTerms t;
    t.text = {"garlic ", "honey ", "", ""};
    // Only the second term, honey, is excluded.
    t.exclude = {false, true, false, false};
    t.whole_word = true;
    ingredient_search_with(state, t, AmountOptions{});
}
BENCHMARK(BM_IngredientSearchAllRecipes)->Unit(benchmark::kMillisecond);

// Four terms with Or under decimal amounts in short form: the display form of
// every line is worked out.
void BM_IngredientSearchDecimalDisplay(benchmark::State& state) {
    IngredientTerms t;
    t.text = {"1.50", "chocolate", "lemon", "zzz"};
    t.use_or = true;
    ingredient_search_with(state, t, AmountOptions{true, DecimalFormat::ZeroPointZeroZero, false});
}
BENCHMARK(BM_IngredientSearchDecimalDisplay)->Unit(benchmark::kMillisecond);

// Every fifth recipe deleted, and compacted.
void BM_CompactLargestCookbook(benchmark::State& state) {
    const std::string copy = (fs::temp_directory_path() / "saporia-bench-compact").string() + "/";
    for (auto _ : state) {
        // The copy is remade untimed on each iteration, since compaction rewrites the files it
        // works on.
        state.PauseTiming();
        fs::remove_all(copy);
        fs::copy(bench::largest_cookbook(), copy);
        Cookbook book(copy);
        book.load_index();
        // Marks records 1, 6, 11, … as deleted directly and adjusts total_recipes and
        // deleted_count by hand, so the counts agree with the flags when compaction starts.
        for (int r = 1; r <= book.record_count(); r += 5) {
            book.record(r).deleted = 1;
            --book.total_recipes;
            ++book.deleted_count;
        }
        state.ResumeTiming();
        CompactionReport report = compact_cookbook(book);
        benchmark::DoNotOptimize(report.total());
    }
    // Removes the working copy once all iterations are done.
    fs::remove_all(copy);
}
BENCHMARK(BM_CompactLargestCookbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
