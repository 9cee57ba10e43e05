#pragma once
// A surface that writes a PDF 1.4 file: the standard Type 1 fonts Helvetica,
// Times and Courier in WinAnsiEncoding (the Windows-1252 text of the program
// as it is), JPEG pictures embedded as they are. Measuring uses the fonts'
// standard metrics, so what is laid out is what every reader shows.
#include <map>
#include <string>
#include <vector>

#include "printing/layout_surface.hpp"

namespace sap {

class PdfSurface : public StandardMetricsSurface {
public:
    // The page in points (72 to the inch); US Letter by default.
    explicit PdfSurface(double page_width_pt = 612, double page_height_pt = 792);

    std::optional<std::pair<double, double>> picture_size(const std::string& path) override;
    bool draw_picture(const std::string& path, double x, double y, double width, double height) override;
    // The pages stay together in one file; save() writes it.
    void end_document() override {}

    // Writes the file through a temporary name; an empty last page (a page
    // break right before the end) is left out. Throws std::runtime_error.
    void save(const std::string& path);
    // The document as bytes.
    std::string bytes();
    int pages() const;

protected:
    void draw_text(double x, double y, std::string_view text) override;
    void draw_rect(double x, double y, double width, double height) override;
    void finish_page() override;

private:
    struct Image {
        std::string data;
        int width = 0, height = 0, components = 3;
        int id = 0;
    };
    std::string& page() { return pages_.back(); }
    std::string font_resource();
    std::string colour() const;

    double width_pt_, height_pt_;
    std::vector<std::string> pages_;
    std::map<std::string, std::string> fonts_; // base font -> resource name
    std::map<std::string, Image> images_;      // path -> image
};

} // namespace sap
