// The sequential text reader behind cat.kbx and kbx.ini, on arbitrary bytes.
#include <cstdint>
#include <string>

#include "store/seqfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    sap::SeqReader in(bytes);
    unsigned step = 0;
    // The step cap ends the loop even if a read fails to move past its input.
    while (!in.at_end() && step < 10000) {
        // Rotating through the four reads starts each kind at many different positions in the
        // bytes.
        switch (step++ % 4) {
        case 0: (void)in.read_text(); break;
        case 1: (void)in.read_number(); break;
        case 2: (void)in.read_value(); break;
        default: (void)in.read_line(); break;
        }
    }
    sap::SeqReader again(bytes);
    sap::SeqWriter out;
    while (auto v = again.read_text()) out.text(*v);
    return 0;
}
