/*
 * Builds a PDF document in memory from the PrintSurface drawing calls. Each draw appends
 * content-stream operators to the string of the current page. A font gets a resource name the
 * first time its base font is used, and JPEG pictures are read and cached by path. finish_page
 * opens a new page string, bytes assembles the catalog, page tree, fonts, images and pages with a
 * cross-reference table, and save writes the result. Positions arrive in twips from the top-left
 * and are turned into points from the bottom-left.
 */
#include "printing/pdf_surface.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sap {

namespace {

// Values get two decimals with trailing zeros trimmed: 12.50 gives "12.5", 3.00 gives "3", and
// -0.001 gives "0".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Parentheses and backslashes are escaped, and bytes outside printable ASCII go out as three-digit
// octal escapes, so a tab becomes \011.
std::string pdf_string(std::string_view text) {
    std::string out = "(";
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 32 || b > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", b);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + ")";
}

// The size and colour components of a baseline or progressive JPEG.
bool jpeg_info(const std::string& d, int& w, int& h, int& components) {
    auto u = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
    if (d.size() < 4 || u(0) != 0xFF || u(1) != 0xD8) return false;
    std::size_t i = 2;
    // This walks the markers the same way as picture_file_size, but also reads the component count
    // at i + 9, which the loop bound keeps in range. Only 1, 3 or 4 components are accepted.
    while (i + 9 < d.size()) {
        if (u(i) != 0xFF) return false;
        unsigned m = u(i + 1);
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        unsigned len = (u(i + 2) << 8) | u(i + 3);
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            h = static_cast<int>((u(i + 5) << 8) | u(i + 6));
            w = static_cast<int>((u(i + 7) << 8) | u(i + 8));
            components = u(i + 9);
            return w > 0 && h > 0 && (components == 1 || components == 3 || components == 4);
        }
        if (len < 2) return false;
        i += 2 + len;
    }
    return false;
}

} // namespace

PdfSurface::PdfSurface(double page_width_pt, double page_height_pt)
    : width_pt_(page_width_pt), height_pt_(page_height_pt), pages_(1) {
    font_changed();
}

int PdfSurface::pages() const { return static_cast<int>(pages_.size()); }

std::string PdfSurface::font_resource() {
    const char* base = standard_base_font(family_, font().bold, font().italic);
    auto it = fonts_.find(base);
    if (it != fonts_.end()) return it->second;
    // Resource names are numbered in order of first use: F1, F2, and so on.
    std::string name = "F" + std::to_string(fonts_.size() + 1);
    fonts_[base] = name;
    return name;
}

std::string PdfSurface::colour() const {
    std::int32_t c = color();
    // The low byte becomes the first fill component, followed by the next two bytes, so 0x0000FF
    // gives "1 0 0".
    return num((c & 0xFF) / 255.0) + " " + num(((c >> 8) & 0xFF) / 255.0) + " " + num(((c >> 16) & 0xFF) / 255.0);
}

void PdfSurface::draw_text(double x, double y, std::string_view text) {
    double size = font().size;
    // Twips divide by 20 into points, and y is flipped against the page height, with the baseline
    // 0.85 of the font size below the top. For y = 1440 on a 792 pt page at 10 pt, that gives 792
    // − 72 − 8.5 = 711.5.
    double left = x / 20, baseline = height_pt_ - y / 20 - size * 0.85;
    page() += colour() + " rg BT /" + font_resource() + " " + num(size) + " Tf " + num(left) + " " + num(baseline) +
              " Td " + pdf_string(text) + " Tj ET\n";
    if (font().underline) {
        // The underline sits 0.12 of the size below the baseline, is size/18 thick, and runs the
        // measured width of the text.
        double w = measure(text) / 20, under = baseline - size * 0.12;
        page() += colour() + " RG " + num(size / 18) + " w " + num(left) + " " + num(under) + " m " +
                  num(left + w) + " " + num(under) + " l S\n";
    }
}

void PdfSurface::draw_rect(double x, double y, double width, double height) {
    // PDF rectangles are anchored at their lower edge, so the bottom y + height is the value
    // flipped.
    page() += colour() + " rg " + num(x / 20) + " " + num(height_pt_ - (y + height) / 20) + " " + num(width / 20) + " " +
              num(height / 20) + " re f\n";
}

void PdfSurface::finish_page() { pages_.emplace_back(); }

std::optional<std::pair<double, double>> PdfSurface::picture_size(const std::string& path) {
    // An image that fails to load is not cached and is read again on the next call. Sizes are
    // given in twips at 15 per pixel.
    auto it = images_.find(path);
    if (it == images_.end()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        Image img;
        img.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Only JPEG goes into a PDF as it is; other formats cannot be drawn here.
        if (!jpeg_info(img.data, img.width, img.height, img.components)) return std::nullopt;
        img.id = static_cast<int>(images_.size()) + 1;
        it = images_.emplace(path, std::move(img)).first;
    }
    return std::make_pair(it->second.width * 15.0, it->second.height * 15.0);
}

bool PdfSurface::draw_picture(const std::string& path, double x, double y, double width, double height) {
    // picture_size also loads the image into images_, which the at() call below depends on.
    if (!picture_size(path) || width <= 0 || height <= 0) return false;
    const Image& img = images_.at(path);
    // The cm matrix scales the unit-square image to the target size in points at the flipped
    // position.
    page() += "q " + num(width / 20) + " 0 0 " + num(height / 20) + " " + num(x / 20) + " " +
              num(height_pt_ - (y + height) / 20) + " cm /Im" + std::to_string(img.id) + " Do Q\n";
    return true;
}

std::string PdfSurface::bytes() {
    std::vector<std::string> pages = pages_;
    // A final empty page, as finish_page leaves after the last page, is dropped unless it is the
    // only page.
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    // Numbering: 1 catalog, 2 pages, then fonts, images, and a page and its
    // contents for every page.
    const int first_font = 3;
    const int first_image = first_font + static_cast<int>(fonts_.size());
    const int first_page = first_image + static_cast<int>(images_.size());
    std::string resources = "<< /Font <<";
    std::vector<std::pair<std::string, std::string>> fonts; // resource, base
    for (const auto& [base, res] : fonts_) fonts.emplace_back(res, base);
    // Fonts are sorted by the number after F, so F2 comes before F10 and each font's object number
    // follows its resource number.
    std::sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
        return std::stoi(a.first.substr(1)) < std::stoi(b.first.substr(1));
    });
    for (std::size_t i = 0; i < fonts.size(); ++i)
        resources += " /" + fonts[i].first + " " + std::to_string(first_font + static_cast<int>(i)) + " 0 R";
    resources += " >> /XObject <<";
    std::vector<const Image*> images(images_.size());
    // Images are placed by id, so /Im1 gets object first_image, /Im2 the next, and so on.
    for (const auto& [path, img] : images_) images[static_cast<std::size_t>(img.id - 1)] = &img;
    for (const Image* img : images)
        resources += " /Im" + std::to_string(img->id) + " " + std::to_string(first_image + img->id - 1) + " 0 R";
    resources += " >> >>";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(first_page + 2 * static_cast<int>(i)) + " 0 R ";
    object("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (const auto& [res, base] : fonts)
        object("<< /Type /Font /Subtype /Type1 /BaseFont /" + base + " /Encoding /WinAnsiEncoding >>");
    for (const Image* img : images) {
        const char* space = img->components == 1 ? "/DeviceGray" : img->components == 4 ? "/DeviceCMYK" : "/DeviceRGB";
        // Four-component JPEG data is given an inverted decode array.
        std::string decode = img->components == 4 ? " /Decode [1 0 1 0 1 0 1 0]" : "";
        object("<< /Type /XObject /Subtype /Image /Width " + std::to_string(img->width) + " /Height " +
               std::to_string(img->height) + " /ColorSpace " + space + decode +
               " /BitsPerComponent 8 /Filter /DCTDecode /Length " + std::to_string(img->data.size()) +
               " >>\nstream\n" + img->data + "\nendstream");
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        int contents = first_page + 2 * static_cast<int>(i) + 1;
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(width_pt_) + " " + num(height_pt_) +
               "] /Resources " + resources + " /Contents " + std::to_string(contents) + " 0 R >>");
        object("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" + pages[i] + "endstream");
    }
    std::size_t xref = out.size();
    // Object 0 is the head of the free list. Each entry is exactly 20 bytes: a 10-digit offset,
    // the generation number and "n".
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
        out += buf;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

void PdfSurface::save(const std::string& path) {
    std::string data = bytes();
    // The data goes to a temporary file that is then renamed over the target. A failed write
    // removes the temporary file and leaves any existing file at the path untouched.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            std::remove(tmp.c_str());
            throw std::runtime_error("Cannot write " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) throw std::runtime_error("Cannot write " + path + ": " + ec.message());
}

} // namespace sap
