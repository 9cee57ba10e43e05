/*
 * Approximates fonts with three standard families, mapping any font name to one of them. The name
 * is case-folded and searched for substrings. Monospace hints are checked first, so "DejaVu Sans
 * Mono" maps to Courier; serif hints count only when "sans" is absent; everything else maps to
 * Helvetica. Widths and base font names are both indexed by family and by style, with style = bold
 * + 2 × italic.
 */
#include "printing/font_widths.hpp"

#include "store/text.hpp"

namespace sap {

StandardFamily standard_family_for(std::string_view font_name) {
    std::string n;
    for (char c : font_name) n += fold_case_cp1252(c);
    for (const char* mono : {"courier", "mono", "fixed", "consol", "typewriter", "terminal"})
        if (n.find(mono) != std::string::npos) return StandardFamily::Courier;
    for (const char* serif : {"times", "roman", "serif", "georgia", "garamond", "bookman", "palatino", "century",
                              "schoolbook", "cambria"})
        if (n.find(serif) != std::string::npos && n.find("sans") == std::string::npos) return StandardFamily::Times;
    return StandardFamily::Helvetica;
}

double standard_text_width(StandardFamily family, bool bold, bool italic, std::string_view text) {
    const auto& table = kStandardFontWidths[static_cast<int>(family)][(bold ? 1 : 0) + (italic ? 2 : 0)];
    double w = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        // Bytes below 32 add no width; every other byte reads its own table entry, offset by 32.
        if (b >= 32) w += table[b - 32];
    }
    return w;
}

const char* standard_base_font(StandardFamily family, bool bold, bool italic) {
    // The rows must follow the numeric order of StandardFamily, the same index the width table
    // uses.
    static const char* const names[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    return names[static_cast<int>(family)][(bold ? 1 : 0) + (italic ? 2 : 0)];
}

} // namespace sap
