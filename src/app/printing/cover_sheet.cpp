/*
 * Lets the user lay out a cookbook's cover sheet and then starts the cookbook print.
 * CoverSheetWindow edits cover lines and an optional picture held in Settings. The editor Text1
 * shows one line at a time, while the x/y boxes and their spin boxes hold tenths of an inch.
 * store_boxes() writes the clamped values back before any preview, print or close.
 * CoverPreviewWindow paints the stored settings on a CoverCanvas through paint_cover_preview(),
 * working in twips. run() checks the page range, saves the settings, asks for print options and a
 * printer, then locks the window and hands the chosen recipes to print_cookbook().
 */
#include "printing/cover_sheet.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "exchange/file_chooser.hpp"
#include "help/help_viewer.hpp"
#include "printing/print_engine.hpp"
#include "printing/print_options.hpp"
#include "printing/print_paths.hpp"
#include "printing/print_windows.hpp"
#include "printing/qt_surfaces.hpp"
#include "shell/named.hpp"
#include "shopping/recipe_selection.hpp"
#include "store/recipe.hpp"
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

namespace sap {

namespace {

// The colours 1 (blue) and 15 (white) of the old 16-colour palette.
const QColor kBandColour(0, 0, 128);
const QColor kBandText(255, 255, 255);

// The thumbnail's side, twips.
constexpr int kThumbnailTwips = 975;

// Describes a line's font as family and size, then " Bold" and/or " Italic", e.g. "Serif 24 Bold
// Italic".
QString font_caption(const Settings& s, std::size_t i) {
    QString t = to_qstring(s.cover_line_font[i]) + QLatin1Char(' ') + QString::number(s.cover_line_size[i]);
    if (s.cover_line_bold[i] != 0) t += QStringLiteral(" Bold");
    if (s.cover_line_italic[i] != 0) t += QStringLiteral(" Italic");
    return t;
}

// Path and name are joined as stored, so the path must end with a separator; browse() stores it
// with its trailing '/'.
QString picture_file(const Settings& s) { return to_qstring(s.cover_picture_path + s.cover_picture_name); }

// Auto-transform applies the image's stored orientation, so the thumbnail, the preview and the
// readability check all see the same upright image; a null image means the file could not be read.
QImage read_picture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

// --- the preview's drawing ---------------------------------------------------------

void paint_cover_preview(QPainter& p, const Settings& s, double ppt, QSizeF canvas, const QImage* picture) {
    // Positions are worked in twips and turned into device pixels by ppt, pixels per twip: at 96
    // dpi ppt is 96/1440, so 1440 twips become 96 pixels.
    auto px = [ppt](double twips) { return twips * ppt; };
    // Page measures in inches are multiplied by 1440 and by k to place them on the canvas.
    const double k = kCoverPreviewScale;
    // Text is placed by its top edge, as the page places it.
    auto text_at = [&](double x, double y, const QString& text) {
        // drawText() takes a baseline, so the font's ascent is added to turn the given top edge
        // into one.
        const QFontMetricsF fm(p.font(), p.device());
        p.drawText(QPointF(px(x), px(y) + fm.ascent()), text);
    };
    // Widths and line heights are divided by ppt so they come back in twips and mix with the other
    // positions.
    auto width_of = [&](const QString& text) {
        return QFontMetricsF(p.font(), p.device()).horizontalAdvance(text) / ppt;
    };
    auto line_twips = [&] { return QFontMetricsF(p.font(), p.device()).lineSpacing() / ppt; };

    p.fillRect(QRectF(0, 0, px(canvas.width()), px(canvas.height())), Qt::white);
    QFont small = QApplication::font();
    small.setPointSizeF(8.25);
    p.setFont(small);
    p.setPen(Qt::black);
    text_at(0, 0, QStringLiteral("  If any part of the cover is cut off, or goes beyond your pagewidth, try using a "
                                 "smaller font."));
    // The ruler sits two text lines below the notice.
    const double ruler_y = 2 * line_twips();
    text_at(0, ruler_y, QStringLiteral("  Width in Inches ------>"));
    // Inch numbers 1 to 8, each moved left by a digit's width, with a dot at each half inch; they
    // share the 2000-twip shift used by the margin positions below.
    for (int i = 1; i <= 8; ++i) {
        text_at(i * 1440 * k - width_of(QStringLiteral("2")) + 2000, ruler_y, QString::number(i));
        text_at((i * 1440 - 720) * k - 4 + 2000, ruler_y, QStringLiteral("."));
    }

    // The margins as bands round the page's text area.
    const double left = s.left_margin * 1440 * k + 2000;
    const double right = std::round(s.right_margin * 1440 * k) + 2000;
    const double bottom = (s.page_length - s.bottom_margin) * 1370 * k + 1100;
    // The left band starts right of the inch marks down the side.
    const double band_start = 1800;
    // A full-width band 100 twips high at y 900; the side bands start just below it at 1000.
    p.fillRect(QRectF(0, px(900), px(canvas.width()), px(100)), kBandColour);
    // Each band is drawn only when its edge falls inside the canvas, so no rectangle of negative
    // size is painted.
    if (left > band_start)
        p.fillRect(QRectF(px(band_start), px(1000), px(left - band_start), px(canvas.height() - 1000)), kBandColour);
    if (right < canvas.width())
        p.fillRect(QRectF(px(right), px(1000), px(canvas.width() - right), px(canvas.height() - 1000)), kBandColour);
    if (bottom < canvas.height())
        p.fillRect(QRectF(0, px(bottom), px(canvas.width()), px(canvas.height() - bottom)), kBandColour);
    p.setPen(kBandText);
    // Writes a caption one character per row, 200 twips apart from y 1300, so it runs down a side
    // band.
    auto downwards = [&](double x, const QString& word) {
        for (int i = 0; i < word.size(); ++i) text_at(x, 1300 + 200 * i, word.mid(i, 1));
    };
    downwards(left - 140, QStringLiteral("Left Margin"));
    downwards(right + 72, QStringLiteral("Right Margin"));
    p.setPen(Qt::black);
    // Row numbers 1 to 11 down the left edge, 506.9 twips apart.
    for (int i = 1; i <= 11; ++i) text_at(1500, 1400 + (i - 1) * 506.9, QString::number(i));

    // The picture is drawn only when it is switched on and was read successfully.
    if (s.cover_picture_on != 0 && picture && !picture->isNull()) {
        const QRectF at(px((s.cover_picture_x * 1440 - 720) * 0.375 - 4 + 2400), px(s.cover_picture_y * 1370 * 0.37 + 1050),
                        px(s.cover_picture_width * 1440 * 0.37), px(s.cover_picture_height * 1440 * 0.37));
        p.drawImage(at, *picture);
    }

    // a and f are the right and left margin positions without the 2000 shift, and a centred line
    // sits midway between them. With f 1000, a 5000 and a 600-twip line, x = 2000 - 300 + 1000 +
    // 2000 = 4700.
    const double a = std::round(s.right_margin * 1440 * k);
    const double f = s.left_margin * 1440 * k;
    for (std::size_t i = 0; i < 5; ++i) {
        QFont font(to_qstring(s.cover_line_font[i]));
        // The point size is scaled by k as well and never drops below 1.
        font.setPointSizeF(std::max(1.0, s.cover_line_size[i] * k));
        font.setBold(s.cover_line_bold[i] != 0);
        font.setItalic(s.cover_line_italic[i] != 0);
        p.setFont(font);
        p.setPen(stored_colour(s.cover_line_color[i]));
        const QString text = to_qstring(s.cover_line_text[i]);
        const double w = width_of(text);
        const double x = s.cover_line_center[i] != 0 ? (a - f) / 2 - w / 2 + f + 2000
                                                     : (s.cover_line_xpos[i] * 1440 - 720) * 0.375 - 4 + 2400;
        text_at(x, s.cover_line_ypos[i] * 1370 * 0.37 + 900, text);
    }
}

// --- preview ------------------------------------------------------------------------

namespace {

// Paints the preview. It keeps the settings by reference, so each repaint uses their current
// values. The picture is read once at construction, and only when it is switched on.
class CoverCanvas : public QWidget {
public:
    CoverCanvas(const Settings& s, QWidget* parent) : QWidget(parent), settings_(s) {
        if (s.cover_picture_on != 0) picture_ = read_picture(picture_file(s));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The canvas size is passed in twips so the bands can reach the widget's edges.
        const double ppt = logicalDpiX() / 1440.0;
        paint_cover_preview(p, settings_, ppt, QSizeF(width() / ppt, height() / ppt),
                            picture_.isNull() ? nullptr : &picture_);
    }

private:
    const Settings& settings_;
    QImage picture_;
};

} // namespace

// A fixed canvas of 8940 by 6690 twips converted to pixels. Print Cover runs the caller's callback
// and does nothing when that callback is empty.
CoverPreviewWindow::CoverPreviewWindow(Session& session, std::function<void()> print_cover, QWidget* parent)
    : Dialog(session.settings, "preview", QStringLiteral("Cover Preview"), help_topic::cookbook_print, parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 6);
    canvas_ = named(new CoverCanvas(session.settings, this), "Picture1");
    canvas_->setFixedSize(twips_to_pixels(this, 8940), twips_to_pixels(this, 6690));
    v->addWidget(canvas_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* print = named(new QPushButton(QStringLiteral("Print Cover"), this), "cmd_print_cover");
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), "cmd_ok");
    ok->setDefault(true);
    buttons->addWidget(print);
    buttons->addWidget(ok);
    buttons->addSpacing(6);
    v->addLayout(buttons);
    connect(print, &QPushButton::clicked, this, [print_cover = std::move(print_cover)] {
        if (print_cover) print_cover();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Renders the canvas as it currently stands into an image.
QImage CoverPreviewWindow::grab_cover() const { return canvas_->grab().toImage(); }

// --- coversht -----------------------------------------------------------------------

CoverSheetWindow::CoverSheetWindow(Session& session, Prompter& prompter, FileChooser& files,
                                   std::vector<CookbookEntry> recipes, QWidget* parent)
    : Dialog(session.settings, "coversht", QStringLiteral("Create Cookbook Cover Sheet"), help_topic::cookbook_print,
             parent),
      session_(session), prompter_(prompter), files_(files), recipes_(std::move(recipes)) {
    // Top to bottom: the line editor, the grid of cover lines, the picture and print-option frames
    // side by side, then the command row.
    auto* v = new QVBoxLayout(this);
    text1_ = named(new QLineEdit(this), "Text1");
    text1_->setProperty("own_colours", true);
    // The filter handles Enter and the page-range focus rule for Text1 as for the other watched
    // boxes.
    text1_->installEventFilter(this);
    v->addWidget(text1_);

    auto* lines = named(new QGroupBox(QStringLiteral("Cover Lines"), this), "fra_lines");
    auto* grid = new QGridLayout(lines);
    build_lines(grid);
    v->addWidget(lines);

    auto* lower = new QHBoxLayout();
    auto* picture = named(new QGroupBox(QStringLiteral("Cover Picture"), this), "fra_picture");
    build_picture(picture);
    lower->addWidget(picture, 1);
    auto* options = named(new QGroupBox(QStringLiteral("Print Options"), this), "fra_options");
    build_options(options);
    lower->addWidget(options);
    v->addLayout(lower);

    auto* buttons = new QHBoxLayout();
    cmd_ok_ = named(new QPushButton(QStringLiteral("&OK"), this), "cmd_ok");
    cmd_preview_ = named(new QPushButton(QStringLiteral("&Preview"), this), "cmd_preview");
    cmd_print_cover_ = named(new QPushButton(QStringLiteral("&Print Cover"), this), "cmd_print_cover");
    auto* margins = named(new QPushButton(QStringLiteral("&Margins"), this), "cmd_margins");
    auto* help = named(new QPushButton(QStringLiteral("&Help"), this), "cmd_help");
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmd_cancel");
    for (QPushButton* b : {cmd_ok_, cmd_preview_, cmd_print_cover_, margins, help, cancel}) {
        // Enter in a box must not start a run behind the user's back.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    connect(cmd_ok_, &QPushButton::clicked, this, [this] { run(); });
    connect(cmd_preview_, &QPushButton::clicked, this, [this] {
        // The preview draws from Settings, so the edited line and boxes are stored first.
        store_for_print();
        CoverPreviewWindow preview(session_, [this] { print_cover_command(); }, this);
        preview.exec();
    });
    connect(cmd_print_cover_, &QPushButton::clicked, this, [this] { print_cover_command(); });
    connect(margins, &QPushButton::clicked, this, [this] {
        MarginsWindow window(session_, this);
        window.exec();
    });
    connect(help, &QPushButton::clicked, this, [] { open_help(help_topic::cookbook_print); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    choose_line(1, false);
    update_pict_controls();
    show_thumbnail();
    text1_->setFocus();
}

// Builds one row per cover line: a chooser radio, a centre check box, x and y boxes each paired
// with a spin box counting tenths of an inch, and a font button showing the font caption. A spin
// box pushes its value into its text box. A text box reaches its spin box only through leave_y()
// or leave_box() when it loses focus.
void CoverSheetWindow::build_lines(QGridLayout* grid) {
    Settings& s = session_.settings;
    // Columns: line, centre, x box and spin, y box and spin, font.
    const std::pair<const char*, int> headings[] = {{"Center", 1}, {"Xpos", 2}, {"Ypos", 4}, {"Font and Attributes", 6}};
    // The Xpos and Ypos headings span two columns to cover both box and spin.
    for (const auto& [heading, column] : headings)
        grid->addWidget(new QLabel(QString::fromLatin1(heading), this), 0, column, 1, column == 2 || column == 4 ? 2 : 1);
    // Accepts digits with at most one dot, including empty text or a lone '.', which the focus-out
    // handlers turn into in-range values.
    const auto* inches = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
    // The y range in tenths runs from the top margin to the page length minus the bottom margin:
    // top 0.5 and 11 - 1 give 5 to 100. high_y is kept at least low_y so the range is never
    // inverted.
    const int low_y = static_cast<int>(std::lround(s.top_margin * 10));
    const int high_y = std::max(low_y, static_cast<int>(std::lround((s.page_length - s.bottom_margin) * 10)));
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        LineRow& r = lines_[i];
        r.choose = named(new QRadioButton(QStringLiteral("Line ") + QStringLiteral(" %1").arg(k), this),
                         QStringLiteral("cmd_line_%1").arg(i));
        r.center = named(new QCheckBox(this), QStringLiteral("chk_center_%1").arg(i));
        r.x = named(new QLineEdit(this), QStringLiteral("txt_xpos_%1").arg(i));
        r.x_spin = named(new QSpinBox(this), QStringLiteral("spn_xpos_%1").arg(i));
        r.y = named(new QLineEdit(this), QStringLiteral("txt_ypos_%1").arg(i));
        r.y_spin = named(new QSpinBox(this), QStringLiteral("spn_ypos_%1").arg(i));
        r.font = named(new QPushButton(this), QStringLiteral("Label1_%1").arg(i));
        r.font->setAutoDefault(false);
        r.font->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
        for (QLineEdit* e : {r.x, r.y}) {
            e->setValidator(inches);
            e->setMaximumWidth(56);
            e->installEventFilter(this);
        }
        for (QSpinBox* spin : {r.x_spin, r.y_spin}) spin->setMaximumWidth(18);
        r.x_spin->setRange(0, 140);
        r.y_spin->setRange(low_y, high_y);
        r.center->setChecked(s.cover_line_center[i] != 0);
        r.center->setText(r.center->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
        r.x->setText(tenths(s.cover_line_xpos[i]));
        r.x_spin->setValue(static_cast<int>(std::lround(s.cover_line_xpos[i] * 10)));
        r.y->setText(tenths(s.cover_line_ypos[i]));
        r.y_spin->setValue(static_cast<int>(std::lround(s.cover_line_ypos[i] * 10)));
        r.font->setText(font_caption(s, i));
        grid->addWidget(r.choose, k, 0);
        grid->addWidget(r.center, k, 1);
        grid->addWidget(r.x, k, 2);
        grid->addWidget(r.x_spin, k, 3);
        grid->addWidget(r.y, k, 4);
        grid->addWidget(r.y_spin, k, 5);
        grid->addWidget(r.font, k, 6);
        // Signals from this row reach only this row, through rp.
        LineRow* rp = &r;
        connect(r.choose, &QRadioButton::clicked, this, [this, k] { choose_line(k, true); });
        // Centring disables the x controls, since a centred line's x is computed from the margins
        // when painted.
        connect(r.center, &QCheckBox::toggled, this, [rp](bool on) {
            rp->center->setText(on ? QStringLiteral("Yes") : QStringLiteral("No"));
            rp->x->setEnabled(!on);
            rp->x_spin->setEnabled(!on);
        });
        // The spin box counts tenths, so a value of 35 shows as 3.5 in the text box.
        connect(r.x_spin, &QSpinBox::valueChanged, this, [rp](int t) { rp->x->setText(tenths(t / 10.0)); });
        connect(r.y_spin, &QSpinBox::valueChanged, this, [rp](int t) { rp->y->setText(tenths(t / 10.0)); });
        connect(r.font, &QPushButton::clicked, this, [this, k] { choose_font(k); });
    }
    grid->setColumnStretch(6, 1);
}

// Builds the picture frame: the on/off switch, the browse button, the file label, the thumbnail,
// and boxes for height, width and x/y position, each paired with a spin box in tenths. Each Box
// keeps a pointer to its Settings field, so store_boxes() can write it back without knowing which
// box it is.
void CoverSheetWindow::build_picture(QGroupBox* frame) {
    Settings& s = session_.settings;
    auto* g = new QGridLayout(frame);
    chk_picture_ = named(new QCheckBox(QStringLiteral("Print Picture"), frame), "chk_picture");
    chk_picture_->setChecked(s.cover_picture_on != 0);
    cmd_browse_ = named(new QPushButton(QStringLiteral("&Browse"), frame), "cmd_browse");
    cmd_browse_->setAutoDefault(false);
    label6_ = named(new QLabel(frame), "Label6");
    label6_->setText(s.cover_picture_name.empty() ? QStringLiteral("No Picture Selected")
                                                  : to_qstring(s.cover_picture_name));
    picture1_ = named(new QLabel(frame), "Picture1");
    picture1_->setFixedSize(twips_to_pixels(this, kThumbnailTwips), twips_to_pixels(this, kThumbnailTwips));
    picture1_->setFrameShape(QFrame::Box);
    picture1_->setAlignment(Qt::AlignCenter);
    g->addWidget(chk_picture_, 0, 0, 1, 2);
    g->addWidget(cmd_browse_, 0, 2, 1, 2);
    g->addWidget(label6_, 1, 0, 1, 4);
    g->addWidget(picture1_, 2, 4, 4, 1, Qt::AlignTop);
    // Everything the Print Picture switch enables or disables; the labels and boxes are appended
    // below.
    picture_controls_ = {cmd_browse_, label6_, picture1_};

    const auto* inches = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
    struct Spec {
        const char* name;
        const char* label;
        float* setting;
        int low, high;
    };
    // Ranges in tenths of an inch: height 0.1 to 11.0, width 0.1 to 8.5, x 0 to 14.0, y 0 to 11.0.
    const Spec specs[4] = {{"height", "Picture Height:", &s.cover_picture_height, 1, 110},
                           {"width", "Picture Width:", &s.cover_picture_width, 1, 85},
                           {"pictx", "X Position:", &s.cover_picture_x, 0, 140},
                           {"picty", "Y Position:", &s.cover_picture_y, 0, 110}};
    for (int i = 0; i < 4; ++i) {
        const Spec& sp = specs[i];
        Box& b = picture_boxes_[static_cast<std::size_t>(i)];
        b.setting = sp.setting;
        auto* label = new QLabel(QString::fromLatin1(sp.label), frame);
        b.edit = named(new QLineEdit(frame), QStringLiteral("txt_") + QLatin1String(sp.name));
        b.edit->setValidator(inches);
        b.edit->setMaximumWidth(56);
        b.edit->installEventFilter(this);
        b.spin = named(new QSpinBox(frame), QStringLiteral("spn_") + QLatin1String(sp.name));
        b.spin->setRange(sp.low, sp.high);
        b.spin->setMaximumWidth(18);
        // Stored values outside the range are clamped before they are shown, e.g. a width of 9.2
        // shows as 8.5.
        const int tenth = std::clamp(static_cast<int>(std::lround(*sp.setting * 10)), sp.low, sp.high);
        b.spin->setValue(tenth);
        b.edit->setText(tenths(tenth / 10.0));
        g->addWidget(label, 2 + i, 0);
        g->addWidget(b.edit, 2 + i, 1);
        g->addWidget(b.spin, 2 + i, 2);
        QLineEdit* edit = b.edit;
        connect(b.spin, &QSpinBox::valueChanged, this, [edit](int t) { edit->setText(tenths(t / 10.0)); });
        picture_controls_ << label << b.edit << b.spin;
    }
    g->setColumnStretch(3, 1);
    connect(chk_picture_, &QCheckBox::toggled, this, [this] { update_pict_controls(); });
    connect(cmd_browse_, &QPushButton::clicked, this, [this] { browse(); });
}

// The check boxes partly exclude each other. TOC-only clears and disables Recipes-only and Page
// Range, and Recipes-only clears and disables TOC-only. Unticking Page Range empties both page
// boxes, which take up to five digits and start disabled.
void CoverSheetWindow::build_options(QGroupBox* frame) {
    auto* g = new QGridLayout(frame);
    chk_toconly_ = named(new QCheckBox(QStringLiteral("Print TOC, Index, Cover only"), frame), "chk_toconly");
    chk_reconly_ = named(new QCheckBox(QStringLiteral("Print Recipes Only"), frame), "chk_reconly");
    chk_range_ = named(new QCheckBox(QStringLiteral("Page Range:"), frame), "chk_range");
    txt_from_ = named(new QLineEdit(frame), "txt_from");
    txt_to_ = named(new QLineEdit(frame), "txt_to");
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    for (QLineEdit* e : {txt_from_, txt_to_}) {
        e->setMaxLength(5);
        e->setValidator(digits);
        e->setMaximumWidth(64);
        e->setEnabled(false);
        e->installEventFilter(this);
    }
    g->addWidget(chk_toconly_, 0, 0, 1, 4);
    g->addWidget(chk_reconly_, 1, 0, 1, 4);
    g->addWidget(chk_range_, 2, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("From"), frame), 3, 0);
    g->addWidget(txt_from_, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("To"), frame), 3, 2);
    g->addWidget(txt_to_, 3, 3);
    g->setRowStretch(4, 1);
    connect(chk_toconly_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            chk_reconly_->setChecked(false);
            chk_range_->setChecked(false);
        }
        chk_reconly_->setEnabled(!on);
        chk_range_->setEnabled(!on);
    });
    connect(chk_reconly_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chk_toconly_->setChecked(false);
        chk_toconly_->setEnabled(!on);
    });
    connect(chk_range_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            txt_from_->clear();
            txt_to_->clear();
        }
        txt_from_->setEnabled(on);
        txt_to_->setEnabled(on);
        if (on) txt_from_->setFocus();
    });
}

// Makes line k the one edited in Text1. With store_previous, Text1's text is first saved into the
// line that was current, so current_line_ may change only after that. Every row's controls are
// disabled, then line k's are enabled, with x left off when that line is centred.
void CoverSheetWindow::choose_line(int k, bool store_previous) {
    Settings& s = session_.settings;
    if (store_previous)
        s.cover_line_text[static_cast<std::size_t>(current_line_ - 1)] = from_qstring(text1_->text());
    for (LineRow& r : lines_)
        for (QWidget* w : std::initializer_list<QWidget*>{r.y, r.y_spin, r.font, r.center, r.x, r.x_spin})
            w->setEnabled(false);
    const LineRow& r = lines_[static_cast<std::size_t>(k - 1)];
    for (QWidget* w : std::initializer_list<QWidget*>{r.y, r.y_spin, r.font, r.center}) w->setEnabled(true);
    r.x->setEnabled(!r.center->isChecked());
    r.x_spin->setEnabled(!r.center->isChecked());
    r.choose->setChecked(true);
    current_line_ = k;
    text1_->setText(to_qstring(s.cover_line_text[static_cast<std::size_t>(k - 1)]));
    show_line_font(k);
}

// Refreshes line k's font caption. The editor's font and colour follow only when k is the current
// line, since Text1 shows just that line.
void CoverSheetWindow::show_line_font(int k) {
    const Settings& s = session_.settings;
    const auto i = static_cast<std::size_t>(k - 1);
    lines_[i].font->setText(font_caption(s, i));
    if (k != current_line_) return;
    // Big sizes are shown smaller so the editor keeps to one line of the window.
    text1_->setFont(settings_font(s.cover_line_font[i], s.cover_line_size[i], s.cover_line_bold[i],
                                  s.cover_line_italic[i], 28));
    QPalette p = text1_->palette();
    p.setColor(QPalette::Text, stored_colour(s.cover_line_color[i]));
    text1_->setPalette(p);
}

// Opens the font chooser on line k's current font and colour and stores the result; cancelling
// changes nothing.
void CoverSheetWindow::choose_font(int k) {
    Settings& s = session_.settings;
    const auto i = static_cast<std::size_t>(k - 1);
    QFont initial = settings_font(s.cover_line_font[i], s.cover_line_size[i], s.cover_line_bold[i],
                                  s.cover_line_italic[i]);
    auto chosen = font_chooser()({initial, stored_colour(s.cover_line_color[i])}, QStringLiteral("Printer Fonts"), this);
    if (!chosen) return;
    // Sizes are rounded to whole points; std::lround rounds halves away from zero, so 13.5 becomes
    // 14.
    s.cover_line_size[i] = static_cast<std::int16_t>(std::lround(chosen->font.pointSizeF()));
    s.cover_line_bold[i] = chosen->font.bold() ? 1 : 0;
    s.cover_line_italic[i] = chosen->font.italic() ? 1 : 0;
    s.cover_line_font[i] = from_qstring(chosen->font.family());
    s.cover_line_color[i] = colour_to_store(chosen->colour);
    // Strikeout and underline are never stored, so the user is told they are dropped.
    if (chosen->font.strikeOut() || chosen->font.underline())
        prompter_.inform("Information", "Font Strikethrough and Underlining are not supported on the cover sheet. "
                                        "These attributes will be set to false.");
    show_line_font(k);
}

// Enables the picture controls to match the switch, then rechecks whether the print commands may
// run.
void CoverSheetWindow::update_pict_controls() {
    const bool on = chk_picture_->isChecked();
    for (QWidget* w : picture_controls_) w->setEnabled(on);
    update_commands();
}

void CoverSheetWindow::update_commands() {
    // A picture asked for must have been chosen before anything prints.
    const bool ready = !chk_picture_->isChecked() || !session_.settings.cover_picture_name.empty();
    for (QPushButton* b : {cmd_ok_, cmd_preview_, cmd_print_cover_})
        if (b) b->setEnabled(ready);
}

// Lets the user pick a picture, starting at the current one. A file that cannot be read leaves the
// settings unchanged. Choosing a name can enable the print commands.
void CoverSheetWindow::browse() {
    Settings& s = session_.settings;
    const QString chosen = files_.open_file(this, QStringLiteral("Select Cover Picture"),
                                            QString::fromLatin1(kCoverPictureFilter), QString(), picture_file(s));
    if (chosen.isEmpty()) return;
    if (read_picture(chosen).isNull()) {
        prompter_.inform("Select Cover Picture", "The picture " + from_qstring(QFileInfo(chosen).fileName()) +
                                                     " could not be read. The cover keeps its picture.",
                         Icon::Warning);
        return;
    }
    const QFileInfo info(chosen);
    s.cover_picture_name = from_qstring(info.fileName());
    // The directory keeps its trailing '/': "/pics/cake.jpg" stores path "/pics/" and name
    // "cake.jpg".
    s.cover_picture_path = from_qstring(chosen.left(chosen.lastIndexOf(QLatin1Char('/')) + 1));
    label6_->setText(info.fileName());
    update_commands();
    show_thumbnail();
}

// Redraws the thumbnail from the stored file, scaled to fit inside the box border while keeping
// its proportions; with no name or an unreadable file it stays blank.
void CoverSheetWindow::show_thumbnail() {
    const Settings& s = session_.settings;
    picture1_->clear();
    if (s.cover_picture_name.empty()) return;
    const QImage img = read_picture(picture_file(s));
    if (img.isNull()) return;
    picture1_->setPixmap(QPixmap::fromImage(
        img.scaled(picture1_->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Clamps the typed y to the span from the top margin to the page length minus the bottom margin,
// then rewrites it through tenths(). Empty text reads as 0 and becomes the top margin.
void CoverSheetWindow::leave_y(int k) {
    const Settings& s = session_.settings;
    LineRow& r = lines_[static_cast<std::size_t>(k - 1)];
    double y = r.y->text().toDouble();
    const double low = s.top_margin;
    const double high = s.page_length - s.bottom_margin;
    if (y < low) y = low;
    if (y > high) y = high;
    r.y->setText(tenths(y));
    // Signals are blocked so the spin box's valueChanged does not rewrite the text a second time.
    QSignalBlocker block(r.y_spin);
    r.y_spin->setValue(static_cast<int>(std::lround(y * 10)));
}

// Turns the typed text into tenths. Empty text or a lone '.' takes the spin minimum; anything else
// is rounded and clamped. In the 0 to 140 x range, "12.34" gives 123 and "20" gives 200, clamped
// to 140.
void CoverSheetWindow::leave_box(const Box& b) {
    const QString t = b.edit->text();
    int tenth = t.isEmpty() || t == QLatin1String(".") ? b.spin->minimum()
                                                        : static_cast<int>(std::lround(t.toDouble() * 10));
    tenth = std::clamp(tenth, b.spin->minimum(), b.spin->maximum());
    b.edit->setText(tenths(tenth / 10.0));
    QSignalBlocker block(b.spin);
    b.spin->setValue(tenth);
}

// Normalises each box first and then reads its clamped text back, so the values written into
// Settings are in range.
void CoverSheetWindow::store_boxes() {
    Settings& s = session_.settings;
    for (int k = 1; k <= 5; ++k) {
        leave_y(k);
        LineRow& r = lines_[static_cast<std::size_t>(k - 1)];
        // Line x boxes are passed with a null setting, since this loop writes xpos itself.
        leave_box({r.x, r.x_spin, nullptr});
        const auto i = static_cast<std::size_t>(k - 1);
        s.cover_line_ypos[i] = static_cast<float>(r.y->text().toDouble());
        s.cover_line_xpos[i] = static_cast<float>(r.x->text().toDouble());
        s.cover_line_center[i] = r.center->isChecked() ? 1 : 0;
    }
    for (const Box& b : picture_boxes_) {
        leave_box(b);
        *b.setting = static_cast<float>(b.edit->text().toDouble());
    }
    s.cover_picture_on = chk_picture_->isChecked() ? 1 : 0;
}

// Saves the line being edited along with all the boxes, so a preview or cover print sees every
// edit.
void CoverSheetWindow::store_for_print() {
    session_.settings.cover_line_text[static_cast<std::size_t>(current_line_ - 1)] = from_qstring(text1_->text());
    store_boxes();
}

// Every close, accepted or rejected, writes the boxes into Settings first.
void CoverSheetWindow::done(int r) {
    store_boxes();
    Dialog::done(r);
}

// Asks for confirmation, stores the current edits and asks for a printer, returning quietly if
// either question is refused. The wait cursor is restored before a failed finish is reported.
void CoverSheetWindow::print_cover_command() {
    if (!prompter_.yes("Print Cover Page", "Do you want to print the cover page?")) return;
    store_for_print();
    if (!printer_chooser()(shared_printer(), this)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrinterSurface surface(shared_printer());
    print_cover(surface, session_.settings);
    surface.end_document();
    const bool printed = surface.finish();
    QApplication::restoreOverrideCursor();
    if (!printed) prompter_.ask({"Printing", "The printer could not print the cover.", Icon::Error, Buttons::Ok});
}

// Runs the cookbook print. The page range is checked before anything is stored, and focus goes to
// the box at fault. After the user confirms, the cover edits and settings are saved; a failure to
// save is reported but does not stop the run. Backing out of the print options or the printer
// rejects the whole dialog. result_ keeps print_cookbook's result for the closing message.
void CoverSheetWindow::run() {
    const std::string from = from_qstring(txt_from_->text());
    const std::string to = from_qstring(txt_to_->text());
    if (auto problem = check_cookbook_range(chk_range_->isChecked(), from, to)) {
        prompter_.ask(problem->message);
        (problem->focus == CookbookRangeProblem::Focus::From ? txt_from_ : txt_to_)->setFocus();
        return;
    }
    CookbookRun options;
    options.toc_only = chk_toconly_->isChecked();
    options.recipes_only = chk_reconly_->isChecked();
    options.range = chk_range_->isChecked();
    options.from = txt_from_->text().toInt();
    options.to = txt_to_->text().toInt();
    if (prompter_.ask(cookbook_confirmation(options, from, to)) != Answer::Yes) return;

    session_.settings.cover_line_text[static_cast<std::size_t>(current_line_ - 1)] = from_qstring(text1_->text());
    store_boxes();
    cmd_ok_->setEnabled(false);
    try {
        session_.write_settings();
    } catch (const std::exception& e) {
        prompter_.inform("Error", std::string("The settings could not be saved: ") + e.what(), Icon::Error);
    }

    PrintContext context;
    context.cookbook_print = true;
    // Nutrition is offered only when print_nutrition_source() returns a callable source.
    context.nutrition_available = static_cast<bool>(print_nutrition_source());
    context.setup = [](QWidget* parent) { printer_setup()(shared_printer(), parent); };
    PrintOptionsWindow print_options(session_, prompter_, context, this);
    print_options.exec();
    if (!print_options.confirmed() || !printer_chooser()(shared_printer(), this)) {
        reject();
        return;
    }
    // A file has no second job: the whole book goes into it in reading order.
    options.book_order = shared_printer().outputFormat() == QPrinter::PdfFormat;

    // The window is locked for the run and shows where it is in Text1.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != text1_) w->setEnabled(false);
    // Text1 stays enabled but read-only, so it can still show progress while everything else is
    // locked.
    text1_->setReadOnly(true);
    QFont progress(QStringLiteral("Times New Roman"), 22);
    progress.setBold(true);
    text1_->setFont(progress);
    text1_->setText(QStringLiteral("Printing Cookbook..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the locked state and the message paint before the long print starts.
    QApplication::processEvents();

    RecipePrinter engine(session_.settings, prompter_, session_.book().dir());
    engine.book = &session_.book();
    engine.nutrition = print_nutrition_source();
    // The engine's pump and hooks.status both process pending events, so the window keeps
    // repainting during the run.
    engine.hooks.pump = [] { QApplication::processEvents(); };
    CookbookHooks hooks;
    // Each recipe's status lets pending events run, so the window repaints.
    hooks.status = [this](const std::string& text) {
        text1_->setText(to_qstring(text));
        QApplication::processEvents();
    };
    bool printed = false;
    try {
        PrinterSurface printer(shared_printer());
        QtLayoutSurface layout(shared_printer());
        result_ = print_cookbook(engine, session_.store(), recipes_, options, printer, layout, hooks);
        printed = printer.finish();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        prompter_.ask({"Printing", e.what(), Icon::Error, Buttons::Ok});
        reject();
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!printed) prompter_.ask({"Printing", "The printer could not print the cookbook.", Icon::Error, Buttons::Ok});
    else prompter_.ask(cookbook_pages_message(*result_));
    // Reached after either outcome of finish(); the dialog is accepted once its message has been
    // shown.
    accept();
}

// Enter moves focus from From to To and from To to OK; in other watched boxes it is swallowed. On
// focus-out, leaving From with a To that compares lower moves focus to To, and the x, y and
// picture boxes are clamped as they lose focus.
bool CoverSheetWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == txt_from_) {
            txt_to_->setFocus();
            return true;
        }
        if (enter && o == txt_to_) {
            cmd_ok_->setFocus();
            return true;
        }
        // Enter in the other boxes only ends the typing.
        if (enter && o != cmd_ok_) return true;
    }
    // Focus-out is where typed values get clamped, since the validators alone accept out-of-range
    // text.
    if (e->type() == QEvent::FocusOut) {
        if (o == txt_from_ && !txt_to_->text().isEmpty() && txt_to_->text() < txt_from_->text() &&
            txt_to_->isEnabled())
            txt_to_->setFocus();
        for (int k = 1; k <= 5; ++k) {
            LineRow& r = lines_[static_cast<std::size_t>(k - 1)];
            if (o == r.y) leave_y(k);
            if (o == r.x) leave_box({r.x, r.x_spin, nullptr});
        }
        for (const Box& b : picture_boxes_)
            if (o == b.edit) leave_box(b);
    }
    return Dialog::eventFilter(o, e);
}

// Does nothing without an open cookbook that holds recipes. Opens the recipe selector in cookbook
// mode; its action hook turns the chosen rows into cookbook entries, opens the cover sheet as the
// selector's child and returns true. The wait cursor covers only building the selector.
void print_cookbook_from_main(Session& session, Prompter& prompter, FileChooser& files, const MainList& main_list,
                              QWidget* parent) {
    if (!session.has_book() || session.book().total_recipes == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecipeSelectionWindow selector(session, prompter, main_list, SelectionMode::Cookbook, parent);
    selector.action_hook = [&session, &prompter, &files](RecipeSelectionWindow& s) {
        std::vector<CookbookEntry> entries;
        for (const ListRow& r : s.chosen_rows()) entries.push_back({r.text, r.record});
        CoverSheetWindow cover(session, prompter, files, std::move(entries), &s);
        cover.exec();
        return true;
    };
    QApplication::restoreOverrideCursor();
    selector.exec();
}

} // namespace sap
