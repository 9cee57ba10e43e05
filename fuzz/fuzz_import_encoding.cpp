// Any bytes through encoding detection, conversion and format detection: no
// crash, and the text never grows beyond a few bytes per byte read.
#include "exchange/encoding.hpp"
#include "exchange/import_format.hpp"
#include "exchange/mealmaster_parser.hpp"
#include "import_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::text_of(data, size);
    const bool hint = size > 0 && (data[0] & 1);
    const sap::TextEncoding found = sap::detect_text_encoding(bytes, hint);
    for (sap::TextEncoding e : {found, sap::TextEncoding::Cp437, sap::TextEncoding::Utf8, sap::TextEncoding::Utf16LE}) {
        const std::string text = sap::convert_to_windows1252(bytes, e);
        if (text.size() > 8 * size + 8) __builtin_trap();
        int skip = 0;
        (void)sap::detect_import_format_in_text(hint ? "page.html" : "file.txt", text, &skip);
        if (skip < 0) __builtin_trap();
    }
    // A Meal-Master archive read recipe by recipe, each in its own code page.
    const std::string parts = sap::convert_parts_to_windows1252(bytes, sap::meal_master_recipe_starts(bytes), found);
    if (parts.size() > 8 * size + 8) __builtin_trap();
    return 0;
}
