// Any bytes read as dbname.kbx: whole records are taken, a torn end is left
// out, and the records written again give back the bytes they came from.
#include "shell/cookbook_list.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto list = sap::parse_cookbook_list(bytes);
    if (list.size() != size / sap::CookbookRecord::kLength) std::abort();
    const std::string again = sap::serialize_cookbook_list(list);
    if (again != bytes.substr(0, list.size() * sap::CookbookRecord::kLength)) std::abort();
    for (const auto& r : list) {
        if (r.title().size() > sap::CookbookRecord::kTitleWidth || r.path().size() > sap::CookbookRecord::kPathWidth)
            std::abort();
        (void)sap::find_cookbook_record(list, r.path());
    }
    return 0;
}
