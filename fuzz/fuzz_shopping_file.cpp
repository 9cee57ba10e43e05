// Any bytes read as a shopping list file without crashing; a file that reads
// as rows writes back to bytes that read as the same rows; the same bytes as
// recipe lines merge into a list in both modes whose rows are well formed.
#include "shopping/shopping_file.hpp"
#include "shopping/shopping_list.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const sap::ShoppingFileRead read = sap::read_shopping_rows(bytes);
    if (!read.error.empty() && !read.rows.empty()) std::abort();
    if (read.error.empty()) {
        const sap::ShoppingFileRead again = sap::read_shopping_rows(sap::write_shopping_rows(read.rows));
        if (!again.error.empty() || again.rows != read.rows) std::abort();
        for (bool totalling : {false, true}) {
            std::vector<std::string> rows;
            (void)sap::append_rows(rows, read.rows, totalling);
            sap::sort_rows(rows);
            (void)sap::clipboard_text(rows, totalling);
        }
    }

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < 600) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) nl = bytes.size();
        lines.emplace_back(bytes.substr(start, nl - start));
        start = nl + 1;
    }
    for (bool totalling : {false, true}) {
        sap::ShoppingList list;
        list.totalling = totalling;
        sap::process_recipe(list, lines);
        if (list.entry_count() > sap::kMaxShoppingEntries) std::abort();
        for (const std::string& row : list.rows())
            if (totalling && row.find('\t') == std::string::npos) std::abort();
    }
    return 0;
}
