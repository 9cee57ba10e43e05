// Any bytes through both Meal-Master parsers: no crash, every recipe fits a
// cookbook, and a reader given the bytes a few at a time reads the same,
// also when it learns only part-way that the text needs converting. Where
// the text may be cut in two, its two parts read on their own read as the
// whole does.
#include <string_view>

#include "exchange/mealmaster_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t piece = size > 0 ? 1 + data[0] % 16 : 1;
    // Facts known for a beginning that holds no byte with its high bit set.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t known = size > 1 ? data[1] % 64 : 0;
    for (std::size_t i = 0; i < known && i < size; ++i)
        if (data[i] >= 0x80) known = i;
    const std::string converted = fuzz::widened(bytes);
    for (bool v8 : {false, true}) {
        auto parse = [v8](auto& in, auto& recipe, auto& sink) { sap::parse_meal_master(in, recipe, sink, v8); };
        if (fuzz::parse_bytes(data, size, parse) != fuzz::parse_pieces(data, size, piece, parse)) __builtin_trap();
        if (fuzz::parse_bytes(reinterpret_cast<const std::uint8_t*>(converted.data()), converted.size(), parse) !=
            fuzz::parse_pieces(data, size, piece, parse, known))
            __builtin_trap();
        const std::size_t split = sap::meal_master_split(bytes);
        if (split != std::string_view::npos) {
            const std::size_t first_end = bytes.find('\n', split) + 1;
            const auto* at = data;
            if (fuzz::parse_bytes(at, size, parse) !=
                fuzz::parse_bytes(at, first_end, parse) + fuzz::parse_bytes(at + split, size - split, parse))
                __builtin_trap();
        }
    }
    return 0;
}
