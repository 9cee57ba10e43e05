// Any bytes through the Recipe Box 5.5 parser: no crash, and every recipe fits a cookbook.
#include "exchange/recipebox_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::parse_bytes(data, size, sap::parse_recipe_box);
    return 0;
}
