// Any bytes through both Meal-Master parsers: no crash, and every recipe fits a cookbook.
#include "exchange/mealmaster_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool v8 : {false, true})
        fuzz::parse_bytes(data, size, [v8](auto& in, auto& recipe, auto& sink) { sap::parse_meal_master(in, recipe, sink, v8); });
    return 0;
}
