#include <benchmark/benchmark.h>

#include <filesystem>

#include "exchange/export_file.hpp"
#include "exchange/import_engine.hpp"
#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

std::string fresh_cookbook(const char* name) {
    std::string d = (fs::temp_directory_path() / name).string() + "/";
    fs::remove_all(d);
    create_new_cookbook(d);
    return d;
}

class Silent : public Prompter {
public:
    Answer ask(const Message&) override { return Answer::Yes; }
};

// One synthetic recipe in the Meal-Master V8 layout, directions wrapped at 70.
std::string meal_master_recipe(const CurrentRecipe& c) {
    std::string out = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: " + c.name +
                      "\n Categories: Main dish, Dinner\n      Yield: " + c.serves + " Servings\n \n";
    for (int i = 0; i < c.ingredient_count; ++i) {
        IngredientParts p = split_ingredient_line(c.ingredients[static_cast<std::size_t>(i)]);
        std::string amount = p.amount.substr(0, 7);
        out += std::string(7 - amount.size(), ' ') + amount + " " + (p.measure + "  ").substr(0, 2) + " " + p.description + "\n";
    }
    out += " \n";
    for (std::size_t at = 0; at < c.directions.size(); at += 70) out += "  " + c.directions.substr(at, 70) + "\n";
    return out + " \nMMMMM\n \n";
}

const std::string& ten_thousand_meal_master() {
    static const std::string path = [] {
        std::string p = (fs::temp_directory_path() / "saporia-bench-10000.mmf").string();
        std::mt19937 rng(11);
        CurrentRecipe c;
        std::string text;
        for (int i = 0; i < 10000; ++i) {
            bench::make_recipe(c, rng, i);
            text += meal_master_recipe(c);
        }
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

void BM_ImportTenThousandMealMasterExpress(benchmark::State& state) {
    const std::string& file = ten_thousand_meal_master();
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = fresh_cookbook("saporia-bench-import");
        Cookbook book(dir);
        book.load_index();
        book.load_categories();
        RecipeStore store(book);
        Silent prompter;
        ImportOptions options;
        options.express = true;
        state.ResumeTiming();
        ImportSummary s = import_recipe_file(store, file, options, prompter, [](std::int64_t, std::int64_t) { return true; });
        if (s.imported != 10000) state.SkipWithError("not every recipe was imported");
    }
}
BENCHMARK(BM_ImportTenThousandMealMasterExpress)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportFullCookbook(benchmark::State& state) {
    static const std::string dir = [] {
        std::string d = fresh_cookbook("saporia-bench-export");
        Cookbook book(d);
        book.load_index();
        bench::fill_cookbook(book, kMaxIndexRecords, 5);
        return d;
    }();
    Cookbook book(dir);
    book.load_index();
    RecipeStore store(book);
    const std::vector<int> records = book.sorted_live_records();
    const std::string out = (fs::temp_directory_path() / "saporia-bench-export.exp").string();
    for (auto _ : state) {
        int n = export_recipes(store, records, out, [](std::int64_t, std::int64_t) { return true; });
        if (n != kMaxIndexRecords) state.SkipWithError("not every recipe was exported");
    }
}
BENCHMARK(BM_ExportFullCookbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
