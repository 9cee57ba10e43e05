// Any bytes must read without crashing, and whatever was read must survive a
// write and a second read unchanged: the second read takes all 353 values and
// the second write gives the same bytes as the first.
#include "shell/settings.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sap::Settings first = sap::make_default_settings("C:\\KBX32\\");
    sap::read_settings(first, bytes);
    const std::string text = sap::write_settings_text(first);

    sap::Settings second = sap::make_default_settings("C:\\KBX32\\");
    const sap::SettingsReadResult again = sap::read_settings(second, text);
    if (!again.complete() || again.lines_read != sap::settings_line_count || again.password_upgraded) std::abort();
    if (!(second == first)) std::abort();
    if (sap::write_settings_text(second) != text) std::abort();
    return 0;
}
