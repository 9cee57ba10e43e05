// Any bytes through the saved web page reader: no crash, and every recipe fits a cookbook.
#include <string_view>

#include "exchange/jsonld_page_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckingSink sink;
    sap::ImportedRecipe recipe;
    sap::parse_json_ld_page(std::string_view(reinterpret_cast<const char*>(data), size), recipe, sink);
    return 0;
}
