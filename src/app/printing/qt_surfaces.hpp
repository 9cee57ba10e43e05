#pragma once
// The print surfaces of the program: the printer (any CUPS printer, or a PDF
// file chosen in the print dialog), the layout-only surface that measures like
// the printer, and the preview page. All measure with Qt's font metrics on the
// device they stand for; positions stay in twips.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <map>
#include <memory>

#include "printing/print_surface.hpp"

namespace sap {

// Measuring and drawing on one paint device at its resolution.
class QtPaintSurface : public PrintSurface {
public:
    std::optional<std::pair<double, double>> picture_size(const std::string& path) override;
    bool draw_picture(const std::string& path, double x, double y, double width, double height) override;
    double line_height() override;

protected:
    // device: where fonts are measured; painter: where they are drawn (null:
    // nothing is drawn).
    void attach(QPaintDevice* device, QPainter* painter);
    double measure(std::string_view text) override;
    void draw_text(double x, double y, std::string_view text) override;
    void draw_rect(double x, double y, double width, double height) override;
    void font_changed() override;
    // Called before anything is drawn; the printer starts a new page here.
    virtual void before_drawing() {}
    double px(double twips) const { return twips * dpi_ / 1440; }
    const QImage* image(const std::string& path);

    QPaintDevice* device_ = nullptr;
    QPainter* painter_ = nullptr;
    QFont qfont_;
    double dpi_ = 96;
    std::map<std::string, QImage> images_;
};

// The printer. The painter starts on the first drawing. On a printer
// end_document sends the job (a single sheet goes out before the pause, each
// recipe of a group is a job of its own); into a PDF file the whole run stays
// one document, since a second job would replace the file. finish() sends
// what is left.
class PrinterSurface : public QtPaintSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;
    void end_document() override;
    // Ends the job; false when the printer refused it.
    bool finish();
    bool failed() const { return failed_; }

protected:
    void before_drawing() override;
    void finish_page() override { page_pending_ = started_; }

private:
    QPrinter& printer_;
    QPainter painter_;
    bool started_ = false;
    bool page_pending_ = false;
    bool failed_ = false;
};

// Measures exactly like the printer and draws nothing.
class QtLayoutSurface : public QtPaintSurface {
public:
    explicit QtLayoutSurface(QPrinter& printer) { attach(&printer, nullptr); }
    bool draw_picture(const std::string&, double, double, double, double) override { return true; }
    void end_document() override {}

protected:
    void finish_page() override {}
};

// The preview: one page painted at `scale` of its printed size.
class PreviewSurface : public QtPaintSurface {
public:
    PreviewSurface(QSizeF page_inches, double scale);
    void end_document() override {}
    const QImage& page() const { return page_; }
    void finish();

protected:
    void finish_page() override {}

private:
    QImage page_;
    std::unique_ptr<QPainter> painter_;
};

// The preview's scale of the printed page.
inline constexpr double kPreviewScale = 0.390931381898768;

} // namespace sap
