// guides.kbx on arbitrary bytes: the entries read must write out and read
// back the same, and every file name made from them stays in its folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewing/guides.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    auto entries = sap::read_guide_list(bytes);
    for (const std::string& e : entries) {
        for (auto name : {sap::guide_file_for_entry(e), sap::new_guide_file_name(e)})
            if (name && (name->find('/') != std::string::npos || *name == ".." || *name == ".")) std::abort();
        (void)sap::media_link_at(e, e.size() / 2);
    }
    if (sap::read_guide_list(sap::write_guide_list(entries)) != entries) std::abort();
    return 0;
}
