// Opening the food-value maintenance window on a full file of 32,000 foods:
// reading the file, filling the grid's model, sorting and showing it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <filesystem>

#include "exchange/file_chooser.hpp"
#include "nutrition/quick_grid_model.hpp"
#include "nutrition/quick_windows.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

// Answers every prompt Ok, so a message raised while the window opens returns at once instead of
// waiting for a user.
struct Quiet : Prompter {
    Answer ask(const Message&) override { return Answer::Ok; }
};

// Returns an empty path for every open and save request, so no file dialog appears and no file is
// chosen.
struct NoFiles : FileChooser {
    QString open_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString save_file(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// Writes kMaxQuickIngredients foods to a temporary directory and returns it with a trailing slash.
// Names run FOOD 100000 + (i*7919) % 32000, so i=1 gives FOOD 107919 and i=2 gives FOOD 115838.
// Because 7919 shares no factor with 32000, each i below 32,000 gives a different name, in
// scattered order.
std::string full_program_dir() {
    const std::string dir = (fs::temp_directory_path() / "saporia-bench-grid").string() + "/";
    fs::create_directories(dir);
    std::vector<QuickIngredientRecord> foods;
    for (int i = 0; i < static_cast<int>(kMaxQuickIngredients); ++i)
        foods.push_back({"FOOD " + std::to_string(100000 + (i * 7919) % 32000), {1, 2, 3, 4, 5, 6, 7, -1, -1, 0.5F}});
    write_quick_records(dir + "quicking.ntr", dir + "q.ntr", foods);
    return dir;
}

void BM_OpenMaintenanceWindowOnFullFile(benchmark::State& state) {
    // Static, so the file is written only on the first run of this function in the process, before
    // any timing.
    static const std::string dir = full_program_dir();
    Session session(dir);
    session.start_settings();
    Quiet quiet;
    NoFiles files;
    for (auto _ : state) {
        QuickMaintenanceWindow window(session, quiet, files);
        window.show();
        // Lets the pending show and layout events run inside the timed iteration.
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.model()->rowCount());
        window.hide();
    }
}
BENCHMARK(BM_OpenMaintenanceWindowOnFullFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is built so that no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
