/*
 * Supplies nutrition figures for printed recipes from the quick ingredient file in the program
 * folder, and prints plain text lines on the shared printer. The figures source is a callable that
 * keeps the parsed file between calls, so a run over many recipes parses it only once while the
 * file stays the same.
 */
#include "nutrition/print_source.hpp"

#include <filesystem>
#include <memory>

#include "printing/calculated_figures.hpp"
#include "printing/plain_lines.hpp"
#include "printing/print_paths.hpp"
#include "printing/qt_surfaces.hpp"

namespace sap {

NutritionSource program_nutrition_source(Session& session) {
    // A run over many recipes reads the file once.
    struct Loaded {
        std::filesystem::file_time_type stamp;
        std::uintmax_t size = 0;
        std::optional<FoodFile> foods;
    };
    auto loaded = std::make_shared<Loaded>();
    // The session is captured by reference, so it must outlive the returned source; `loaded` is
    // shared by every copy of the callable.
    return [&session, loaded](const CurrentRecipe& recipe) -> std::optional<NutritionFigures> {
        if (session.no_quicking_file) return std::nullopt;
        const std::string path = session.program_dir() + kQuickIngredientFile;
        std::error_code ec;
        const auto stamp = std::filesystem::last_write_time(path, ec);
        const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
        // A missing or unreadable file gives no figures rather than an error.
        if (ec) return std::nullopt;
        try {
            // The file is parsed again only when nothing is held yet or its write time or size
            // differs from the last parse.
            if (!loaded->foods || loaded->stamp != stamp || loaded->size != size) {
                loaded->foods = FoodFile::load(path);
                loaded->stamp = stamp;
                loaded->size = size;
            }
        } catch (const std::exception&) {
            // Dropping the cache after a failed parse makes the next call try again instead of
            // using stale foods.
            loaded->foods.reset();
            return std::nullopt;
        }
        return print_run_figures(session.store(), recipe, *loaded->foods);
    };
}

bool print_text_lines(const std::vector<std::string>& lines, bool landscape, QWidget* parent) {
    QPrinter& printer = shared_printer();
    // The orientation is restored afterwards, so each job's choice does not carry over to later
    // jobs.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    bool printed = false;
    if (printer_chooser()(printer, parent)) {
        PrinterSurface surface(printer);
        surface.set_font(PrintFont{"courier new", 10, false, false, false});
        // The page's printable height in inches times 1440 gives the height in twips.
        print_plain_lines(surface, lines, printer.pageLayout().paintRect(QPageLayout::Inch).height() * 1440);
        printed = surface.finish();
    }
    printer.setPageOrientation(before);
    return printed;
}

} // namespace sap
