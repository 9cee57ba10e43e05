#pragma once
// Metrics of the three standard PDF font families, which every PDF reader has
// built in. The program's print fonts are mapped onto them by name, so pages
// laid out with these widths come out the same in any reader.
#include <cstdint>
#include <string_view>

namespace sap {

enum class StandardFamily { Helvetica = 0, Times = 1, Courier = 2 };

// [family][style: 0 regular, 1 bold, 2 italic, 3 bold italic][byte - 32]
extern const std::uint16_t kStandardFontWidths[3][4][224];

// Fixed-pitch names go to Courier, serif names to Times, the rest to Helvetica.
StandardFamily standard_family_for(std::string_view font_name);

// Width of a Windows-1252 text in 1/1000 em; control bytes have no width.
double standard_text_width(StandardFamily family, bool bold, bool italic, std::string_view text);

// The PDF base font name: "Helvetica-BoldOblique", "Times-Italic", ...
const char* standard_base_font(StandardFamily family, bool bold, bool italic);

} // namespace sap
