// Any bytes read as a food file without crashing; every whole record written
// back gives its bytes again; the grid's cells and the calculation with its
// report cope with whatever the records hold (NaN, infinities, huge values),
// taking the same bytes as ingredient lines.
#include "nutrition/quick_file.hpp"
#include "nutrition/report.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Silent : sap::Prompter {
    sap::Answer ask(const sap::Message&) override { return sap::Answer::Ok; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto records = sap::decode_quick_records(bytes);
    if (records.size() != std::min<std::size_t>(size / 84, sap::kMaxQuickIngredients)) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::uint8_t out[84];
        records[i].encode(out);
        if (std::memcmp(out, data + i * 84, 84) != 0) std::abort();
        const sap::QuickRow row = sap::quick_row(records[i]);
        for (const std::string& cell : row.cells)
            if (cell.size() < 6) std::abort();
        (void)sap::quick_record_from_row(row);
    }

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < 48) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) nl = bytes.size();
        lines.emplace_back(bytes.substr(start, nl - start));
        start = nl + 1;
    }
    Silent prompter;
    sap::NutritionTable table;
    for (bool print_run : {false, true}) {
        if (sap::compute_nutrition(lines, 1.0F, sap::FoodFile(records), print_run, prompter, table) ==
            sap::NutritionOutcome::Done)
            (void)sap::nutrition_report(table, 3, sap::ReportOptions{});
    }
    return 0;
}
