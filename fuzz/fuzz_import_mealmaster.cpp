// Any bytes through both Meal-Master parsers: no crash, every recipe fits a
// cookbook, and a reader given the bytes a few at a time reads the same.
#include "exchange/mealmaster_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t piece = size > 0 ? 1 + data[0] % 16 : 1;
    for (bool v8 : {false, true}) {
        auto parse = [v8](auto& in, auto& recipe, auto& sink) { sap::parse_meal_master(in, recipe, sink, v8); };
        if (fuzz::parse_bytes(data, size, parse) != fuzz::parse_pieces(data, size, piece, parse)) __builtin_trap();
    }
    return 0;
}
