/*
 * Implements the PrintSurface drawing calls on Qt paint devices. Positions and sizes come in twips
 * and are turned into device pixels with the attached device's dots per inch. Text is measured
 * with QFontMetricsF on that same device, so layout matches output. Loaded pictures are cached by
 * path. PrinterSurface begins its painter on the first drawing, turns pending page ends into
 * newPage(), and on native printers ends the job at each document end. PreviewSurface paints into
 * a white image at 96 dots per inch under a painter scale.
 */
#include "printing/qt_surfaces.hpp"

#include <QFontMetricsF>
#include <QImageReader>

#include "shell/qtext.hpp"

namespace sap {

void QtPaintSurface::attach(QPaintDevice* device, QPainter* painter) {
    device_ = device;
    painter_ = painter;
    // A 600 dpi printer gives px(1440) = 600 pixels.
    dpi_ = device->logicalDpiY();
    font_changed();
}

void QtPaintSurface::font_changed() {
    qfont_ = QFont(to_qstring(font().name));
    // Qt accepts only positive point sizes, so a size of 0 or less becomes 1.
    qfont_.setPointSizeF(font().size > 0 ? font().size : 1);
    qfont_.setBold(font().bold);
    qfont_.setItalic(font().italic);
    qfont_.setUnderline(font().underline);
}

double QtPaintSurface::measure(std::string_view text) {
    QFontMetricsF fm(qfont_, device_);
    // Pixels back to twips: 300 pixels at 600 dpi gives 720 twips.
    return fm.horizontalAdvance(to_qstring(std::string(text))) * 1440 / dpi_;
}

double QtPaintSurface::line_height() {
    QFontMetricsF fm(qfont_, device_);
    return fm.lineSpacing() * 1440 / dpi_;
}

void QtPaintSurface::draw_text(double x, double y, std::string_view text) {
    if (!painter_) return;
    before_drawing();
    painter_->setFont(qfont_);
    std::int32_t c = color();
    // The low byte is red, the next green, the third blue.
    painter_->setPen(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    QFontMetricsF fm(qfont_, device_);
    // y is the top of the line while drawText expects the baseline, so the ascent is added.
    painter_->drawText(QPointF(px(x), px(y) + fm.ascent()), to_qstring(std::string(text)));
}

void QtPaintSurface::draw_rect(double x, double y, double width, double height) {
    if (!painter_) return;
    before_drawing();
    std::int32_t c = color();
    painter_->fillRect(QRectF(px(x), px(y), px(width), px(height)), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

const QImage* QtPaintSurface::image(const std::string& path) {
    auto it = images_.find(path);
    if (it == images_.end()) {
        QImageReader reader(QString::fromStdString(path));
        reader.setAutoTransform(true);
        QImage img = reader.read();
        // Failed loads are not cached, so the next call tries to read the file again.
        if (img.isNull()) return nullptr;
        it = images_.emplace(path, std::move(img)).first;
    }
    return &it->second;
}

std::optional<std::pair<double, double>> QtPaintSurface::picture_size(const std::string& path) {
    const QImage* img = image(path);
    if (!img) return std::nullopt;
    // Pixels at the picture's own resolution, 96 to the inch when it has none.
    double xdpi = img->dotsPerMeterX() > 0 ? img->dotsPerMeterX() * 0.0254 : 96;
    double ydpi = img->dotsPerMeterY() > 0 ? img->dotsPerMeterY() * 0.0254 : 96;
    if (xdpi < 10) xdpi = 96;
    if (ydpi < 10) ydpi = 96;
    return std::make_pair(img->width() * 1440 / xdpi, img->height() * 1440 / ydpi);
}

bool QtPaintSurface::draw_picture(const std::string& path, double x, double y, double width, double height) {
    const QImage* img = image(path);
    if (!img || width <= 0 || height <= 0) return false;
    // With no painter the picture counts as drawn, so layout treats it the same as on the printer.
    if (!painter_) return true;
    before_drawing();
    painter_->drawImage(QRectF(px(x), px(y), px(width), px(height)), *img);
    return true;
}

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) { attach(&printer, &painter_); }

PrinterSurface::~PrinterSurface() { finish(); }

void PrinterSurface::before_drawing() {
    if (!started_) {
        started_ = true;
        // begin() also opens the first page, so no newPage() is needed here.
        if (!painter_.begin(&printer_)) failed_ = true;
        return;
    }
    if (page_pending_) {
        page_pending_ = false;
        // A failed newPage() sets failed_, and it stays set.
        if (!printer_.newPage()) failed_ = true;
    }
}

void PrinterSurface::end_document() {
    // For PDF and other non-native output the painter stays open and the next job only gets a new
    // page.
    if (printer_.outputFormat() != QPrinter::NativeFormat) {
        // The next job's first drawing starts a page of its own.
        page_pending_ = started_;
        return;
    }
    if (!painter_.isActive()) return;
    painter_.end();
    // The next drawing begins a new job.
    started_ = false;
    page_pending_ = false;
}

bool PrinterSurface::finish() {
    // A second call, such as the destructor's, only returns the flag.
    if (painter_.isActive()) painter_.end();
    return !failed_;
}

PreviewSurface::PreviewSurface(QSizeF page_inches, double scale) {
    // Laid out at 96 dots to the inch, painted at the preview's scale.
    page_ = QImage(qRound(page_inches.width() * 96 * scale), qRound(page_inches.height() * 96 * scale),
                   QImage::Format_RGB32);
    // 3780 dots per meter is about 96 dpi, so attach() reads 96 from the image and the painter's
    // scale does the shrinking.
    page_.setDotsPerMeterX(3780);
    page_.setDotsPerMeterY(3780);
    page_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&page_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
    painter_->scale(scale, scale);
    attach(&page_, painter_.get());
}

void PreviewSurface::finish() {
    if (painter_ && painter_->isActive()) painter_->end();
}

} // namespace sap
