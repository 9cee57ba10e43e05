/*
 * Times loading a full food file, and the nutrition calculation for every recipe of a full
 * cookbook against that file. Function statics build both inputs once per process in the temporary
 * directory. The food names come from the recipe generator's words, so ingredient lines can match
 * them, and the cookbook is filled to kMaxIndexRecords. The per-recipe case reads each recipe into
 * the store, computes into one reused table and counts the matched rows.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "nutrition/nutrition.hpp"
#include "store/text.hpp"
#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

struct Quiet : Prompter {
    Answer ask(const Message&) override { return Answer::Ok; }
};

// 32,000 foods: every word and pair of words the synthetic recipes use (so
// lines match exactly, by containment, or not at all), the rest filler.
const std::string& full_food_file() {
    // An immediately invoked lambda held in a static, so the file is written on the first call and
    // later calls only return the path.
    static const std::string path = [] {
        static const char* words[] = {"Apple", "Baked", "Chicken", "Spicy", "Garden", "Lemon", "Honey", "Roast",
                                      "Creamy", "Tomato", "Garlic", "Beef", "Pasta", "Salad", "Soup", "Bread",
                                      "Chocolate", "Cake", "Pie", "Stew", "Rice", "Curry", "Fresh", "Grilled"};
        std::vector<QuickIngredientRecord> foods;
        // For each of the 24 words, every third word is added alone and the word is paired with
        // each even-indexed word. That gives 8 single foods and 24 × 12 = 288 pairs, 296 in all
        // before the filler.
        for (int i = 0; i < 24; ++i) {
            if (i % 3 == 0) foods.push_back({upper_case_cp1252(words[i]), {50, 1, 2, 3, 1, 5, 1, -1, -1, 0.1F}});
            for (int j = 0; j < 24; j += 2)
                foods.push_back({upper_case_cp1252(std::string(words[i]) + " " + words[j]),
                                 {80, 2, 0, 10, 2, 8, 1, -1, -1, 0.2F}});
        }
        // Filler names from PANTRY ITEM 100000 upward pad the list until it holds
        // kMaxQuickIngredients foods.
        for (int n = 0; foods.size() < kMaxQuickIngredients; ++n)
            foods.push_back({"PANTRY ITEM " + std::to_string(100000 + n), {10, 0, 0, 1, 0, 2, 0, -1, -1, 0.01F}});
        // Sorts by name so the file is written in name order.
        std::sort(foods.begin(), foods.end(),
                  [](const QuickIngredientRecord& a, const QuickIngredientRecord& b) { return a.name < b.name; });
        const std::string dir = (fs::temp_directory_path() / "saporia-bench-foods").string() + "/";
        fs::create_directories(dir);
        write_quick_records(dir + "quicking.ntr", dir + "q.ntr", foods);
        return dir + "quicking.ntr";
    }();
    return path;
}

const std::string& full_cookbook() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / "saporia-bench-nutrition").string() + "/";
        // Removes anything left from an earlier run so the cookbook starts empty.
        fs::remove_all(d);
        create_new_cookbook(d);
        Cookbook book(d);
        book.load_index();
        bench::fill_cookbook(book, kMaxIndexRecords);
        return d;
    }();
    return dir;
}

void BM_LoadFullFoodFile(benchmark::State& state) {
    const std::string& path = full_food_file();
    for (auto _ : state) {
        FoodFile foods = FoodFile::load(path);
        benchmark::DoNotOptimize(foods.records().data());
    }
}
BENCHMARK(BM_LoadFullFoodFile)->Unit(benchmark::kMillisecond);

// The report's calculation for every recipe of the largest cookbook against
// the largest food file, each recipe read as the recipe view reads it.
void BM_NutritionForEveryRecipe(benchmark::State& state) {
    const FoodFile foods = FoodFile::load(full_food_file());
    Cookbook book(full_cookbook());
    book.load_index();
    Quiet quiet;
    NutritionTable table;
    std::int64_t matched = 0;
    for (auto _ : state) {
        Cookbook::Hold hold(book);
        RecipeStore store(book);
        for (int r = 1; r <= book.record_count(); ++r) {
            store.read_recipe(r);
            compute_recipe_nutrition(store, foods, false, quiet, table);
            // Counts only the first table.count rows, those filled for the current recipe.
            for (int i = 0; i < table.count; ++i) matched += table.rows[static_cast<std::size_t>(i)].matched ? 1 : 0;
        }
        benchmark::DoNotOptimize(table.totals.data());
    }
    state.counters["recipes"] = book.record_count();
    // matched is summed over every iteration, so dividing by the iteration count gives the matched
    // lines of one full pass.
    state.counters["matched_lines"] = static_cast<double>(matched) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NutritionForEveryRecipe)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
