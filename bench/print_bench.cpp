/*
 * Times laying out every recipe of a full cookbook on a layout surface with a printer in
 * cookbook-run mode, and reports the pages used. The cookbook, with its slot files and
 * kMaxIndexRecords recipes, is built once per process by a function static. Each iteration builds
 * a new store, surface and printer, so page numbering starts fresh each time.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "printing/layout_surface.hpp"
#include "printing/print_engine.hpp"
#include "synthetic.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

class NoQuestions : public Prompter {
public:
    Answer ask(const Message&) override { return Answer::Ok; }
};

const std::string& full_cookbook() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / "saporia-bench-print").string() + "/";
        fs::remove_all(d);
        create_new_cookbook(d);
        Cookbook book(d);
        book.load_index();
        book.ensure_slot_files();
        bench::fill_cookbook(book, kMaxIndexRecords);
        return d;
    }();
    return dir;
}

// Every recipe of a full cookbook read and laid out on the layout surface, as
// a cookbook run numbers the pages it does not print.
void BM_LayOutEveryRecipe(benchmark::State& state) {
    Cookbook book(full_cookbook());
    book.load_index();
    Settings settings = make_default_settings(book.dir());
    apply_settings_corrections(settings);
    // Set after the corrections are applied, so they cannot change this value.
    settings.nutrition_print_option = 0;
    NoQuestions prompter;
    int pages = 0;
    for (auto _ : state) {
        Cookbook::Hold hold(book);
        RecipeStore store(book);
        LayoutSurface surface;
        RecipePrinter printer(settings, prompter, book.dir());
        printer.book = &book;
        printer.state.cookbook_print = true;
        // Numbering starts at 1 on every pass; the page count is then page_number - 1 once all
        // recipes are laid out.
        printer.state.page_number = 1;
        for (int r = 1; r <= book.record_count(); ++r) {
            store.read_recipe(r);
            printer.print_recipe(&surface, store.current);
        }
        pages = printer.state.page_number - 1;
    }
    // Reports the pages of the last iteration only.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LayOutEveryRecipe)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
