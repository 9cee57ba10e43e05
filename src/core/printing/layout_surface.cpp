/*
 * Measures text and pictures for page layout: StandardMetricsSurface turns the standard font width
 * tables into twips for whatever font the PrintSurface base has selected, and refreshes its family
 * whenever the font changes. picture_file_size reads pixel dimensions straight from a picture
 * file's header bytes. Every figure returned here is in twips, twenty to a point.
 */
#include "printing/layout_surface.hpp"

#include <fstream>
#include <iterator>
#include <vector>

namespace sap {

double StandardMetricsSurface::line_height() {
    // The line spacing the common screen fonts have: 1.15 em, Courier 1.133 em.
    double em = family_ == StandardFamily::Courier ? 1.133 : 1.15;
    // Points times 20 gives twips, so a 12 pt Helvetica line is 12 × 20 × 1.15 = 276 twips.
    return font().size * 20 * em;
}

double StandardMetricsSurface::average_char_width() {
    return measure("x");
}

double StandardMetricsSurface::measure(std::string_view text) {
    // Table widths are in thousandths of an em, so a text 500 units wide at 10 pt is 500 × 10 × 20
    // / 1000 = 100 twips.
    return standard_text_width(family_, font().bold, font().italic, text) * font().size * 20 / 1000;
}

// family_ starts as Courier and changes only here, so text measured before the first font change
// uses Courier widths.
void StandardMetricsSurface::font_changed() { family_ = standard_family_for(font().name); }

std::optional<std::pair<double, double>> LayoutSurface::picture_size(const std::string& path) {
    return picture_file_size(path);
}

namespace {
unsigned be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
unsigned le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::int32_t le32s(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}
} // namespace

std::optional<std::pair<double, double>> picture_file_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double twips_per_pixel = 15; // 96 pixels to the inch
    // Every format converts through this lambda. A zero or negative pixel count yields no size,
    // and 640 × 480 pixels becomes 9600 × 7200 twips.
    auto size = [&](double w, double h) -> std::optional<std::pair<double, double>> {
        if (w <= 0 || h <= 0) return std::nullopt;
        return std::make_pair(w * twips_per_pixel, h * twips_per_pixel);
    };
    // PNG stores width and height as big-endian 32-bit words at bytes 16 and 20, inside its header
    // chunk.
    if (d.size() > 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return size(be32(&d[16]), be32(&d[20]));
    if (d.size() > 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F') return size(le16(&d[6]), le16(&d[8]));
    if (d.size() > 26 && d[0] == 'B' && d[1] == 'M') {
        std::int32_t h = le32s(&d[22]);
        // A negative BMP height marks a bitmap stored top-down, so its absolute value is used.
        return size(le32s(&d[18]), h < 0 ? -static_cast<double>(h) : h);
    }
    if (d.size() > 4 && d[0] == 0xFF && d[1] == 0xD8) {
        std::size_t i = 2;
        // The bound keeps every read up to i + 8 inside the data. Stand-alone markers have no
        // length field and take two bytes, and fill bytes take one. Any other segment is skipped
        // by its length, which counts its own two bytes.
        while (i + 9 < d.size()) {
            if (d[i] != 0xFF) return std::nullopt;
            unsigned marker = d[i + 1];
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xFF) {
                i += marker == 0xFF ? 1 : 2;
                continue;
            }
            unsigned len = be16(&d[i + 2]);
            // Start-of-frame markers run from C0 to CF except C4, C8 and CC; the height sits at i
            // + 5 and the width at i + 7.
            bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) return size(be16(&d[i + 7]), be16(&d[i + 5]));
            if (len < 2) return std::nullopt;
            i += 2 + len;
        }
    }
    return std::nullopt;
}

} // namespace sap
