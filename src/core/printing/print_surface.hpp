#pragma once
// The abstract page every print is drawn on. The engine positions text by
// coordinates in twips (1440 to the inch) from the top-left corner of the
// printable page; a surface only has to measure text in its current font and
// draw what it is told. The printer, the PDF writer, the preview and the
// layout-only surface all sit behind this one interface, so the page
// arithmetic is the same on every kind.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

namespace sap {

struct PrintFont {
    std::string name = "Courier New";
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    void set_x(double x) { x_ = x; }
    void set_y(double y) { y_ = y; }
    double get_x() const { return x_; }
    double get_y() const { return y_; }

    // Width of the text in the current font, twips.
    double text_width(std::string_view text) { return measure(text); }
    // Draws the text with its top-left corner at the position; x moves on by
    // its width, y stays.
    void write_text(std::string_view text);
    // x back to 0, y down by one line of the current font.
    void end_line() {
        x_ = 0;
        y_ += line_height();
    }

    void set_font(const PrintFont& f) {
        font_ = f;
        font_changed();
    }
    void set_font_name(std::string name) {
        font_.name = std::move(name);
        font_changed();
    }
    void set_font_size(double size) {
        font_.size = size;
        font_changed();
    }
    void set_bold(bool on) {
        font_.bold = on;
        font_changed();
    }
    void set_italic(bool on) {
        font_.italic = on;
        font_changed();
    }
    void set_underline(bool on) {
        font_.underline = on;
        font_changed();
    }
    const PrintFont& font() const { return font_; }
    // 0x00BBGGRR, as the settings store colours.
    void set_color(std::int32_t rgb) { color_ = rgb; }
    std::int32_t color() const { return color_; }

    // The natural size of the picture in twips; empty when the file cannot be
    // loaded and drawn here.
    virtual std::optional<std::pair<double, double>> picture_size(const std::string& path) = 0;
    bool load_picture(const std::string& path) { return picture_size(path).has_value(); }
    // A solid rectangle in the current colour, twips; the position stays.
    void fill_rect(double x, double y, double width, double height) {
        if (width > 0 && height > 0) draw_rect(x, y, width, height);
    }

    // Draws a picture scaled to width x height, its top-left corner at x, y.
    // False when it could not be drawn.
    virtual bool draw_picture(const std::string& path, double x, double y, double width, double height) = 0;
    // The same at its natural size.
    bool draw_picture(const std::string& path, double x, double y) {
        auto size = picture_size(path);
        return size && draw_picture(path, x, y, size->first, size->second);
    }

    // The page is finished; the position returns to the top-left corner.
    void new_page() {
        x_ = 0;
        y_ = 0;
        finish_page();
        ++page_;
    }
    // The job is finished; directly after new_page no empty page is sent.
    virtual void end_document() = 0;
    // Number of the page being drawn within the current job, from 1.
    int page_count() const { return page_; }
    // Width of one column of a text laid out in columns: the average
    // character width of the current font.
    virtual double average_char_width() { return measure("x"); }
    // Height of one line of the current font, twips.
    virtual double line_height() = 0;

protected:
    virtual double measure(std::string_view text) = 0;
    virtual void draw_text(double x, double y, std::string_view text) = 0;
    virtual void draw_rect(double x, double y, double width, double height) = 0;
    virtual void font_changed() {}
    virtual void finish_page() = 0;
    void restart_pages() { page_ = 1; }

private:
    double x_ = 0;
    double y_ = 0;
    PrintFont font_;
    std::int32_t color_ = 0;
    int page_ = 1;
};

inline void PrintSurface::write_text(std::string_view text) {
    if (!text.empty()) draw_text(x_, y_, text);
    x_ += measure(text);
}

} // namespace sap
