// Any text imports without crashing; what it gives exports and imports back
// to the same rows, and a line out of format leaves no rows at all.
#include "nutrition/quick_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sap::QuickImport first = sap::import_quick_text(text, 200);
    if (first.error_row && !first.rows.empty()) std::abort();
    if (first.rows.size() > 200) std::abort();
    if (first.error_row) return 0;
    const std::string exported = sap::export_quick_text(sap::quick_headings("User1", "User2"), first.rows);
    const sap::QuickImport second = sap::import_quick_text(exported, 200);
    if (second.error_row || second.rows.size() != first.rows.size()) std::abort();
    for (std::size_t i = 0; i < first.rows.size(); ++i)
        if (second.rows[i].name != first.rows[i].name || second.rows[i].cells != first.rows[i].cells) std::abort();
    return 0;
}
