#pragma once
// A surface that measures with the standard font metrics and draws nothing:
// it lays pages out exactly as the PDF surface prints them, for counting
// pages, timing and tests of the page arithmetic.
#include "printing/font_widths.hpp"
#include "printing/print_surface.hpp"

namespace sap {

// Standard-font measuring shared by the layout and PDF surfaces.
class StandardMetricsSurface : public PrintSurface {
public:
    double line_height() override;
    double average_char_width() override;

protected:
    double measure(std::string_view text) override;
    void font_changed() override;
    StandardFamily family_ = StandardFamily::Courier;
};

class LayoutSurface : public StandardMetricsSurface {
public:
    std::optional<std::pair<double, double>> picture_size(const std::string& path) override;
    bool draw_picture(const std::string&, double, double, double, double) override { return true; }
    void end_document() override {}

protected:
    void draw_text(double, double, std::string_view) override {}
    void draw_rect(double, double, double, double) override {}
    void finish_page() override {}
};

// The natural size of a JPEG, PNG, GIF or BMP file in twips (96 pixels to the
// inch unless the file says otherwise); empty when the file is none of them.
std::optional<std::pair<double, double>> picture_file_size(const std::string& path);

} // namespace sap
