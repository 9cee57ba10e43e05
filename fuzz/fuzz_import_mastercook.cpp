// Any bytes through the MasterCook parser: no crash, and every recipe fits a cookbook.
#include "exchange/mastercook_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::parse_bytes(data, size, sap::parse_mastercook);
    return 0;
}
