// The guide reader on arbitrary bytes: whatever it makes of them must write
// out and read back as the same document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewing/rich_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto doc = sap::rtf::read(bytes);
    if (!doc) return 0;
    (void)sap::rtf::plain_text(*doc);
    auto again = sap::rtf::read(sap::rtf::write(*doc));
    if (!again || !(*again == *doc)) std::abort();
    return 0;
}
