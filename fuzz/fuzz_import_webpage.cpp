// Any bytes through the own web page parser: no crash, and every recipe fits a cookbook.
#include "exchange/own_webpage_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::parse_bytes(data, size, sap::parse_own_web_page);
    return 0;
}
