/*
 * Applies the settings' colours and fonts to windows, and sizes and places windows inside the
 * screen's free area. apply_colours walks a window's own controls and picks colours by control
 * kind. It then reuses or creates a single FrameLayer child that paints bevelled frames round the
 * framed controls; the layer follows the window's size through an event filter. The placement
 * functions share free_area and frame_extra, so the window manager's frame is counted when
 * clamping. fit_to_screen respects whatever minimum size is set, so raising it first with
 * fit_minimum_size keeps captions whole.
 */
#include "shell/app_style.hpp"
#include "shell/qtext.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QMenuBar>
#include <QStatusBar>

namespace sap {

namespace {

// Draws the 3-D frames on the window, round each framed control, the way a
// window paints on itself behind its controls: a transparent layer under the
// controls, so the frames sit in the gaps between them.
class FrameLayer : public QWidget {
public:
    explicit FrameLayer(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("frame_layer"));
        // Mouse events pass through to whatever lies beneath, and no background is filled, so only
        // the frame lines are drawn over the window's own background.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        // The filter lets the layer track the window's resizes. lower() keeps it beneath every
        // sibling control, so the frames never cover them.
        window->installEventFilter(this);
        setGeometry(window->rect());
        lower();
    }
    int width_px = 0;
    bool raised = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Always returns false, so the window still handles its own resize normally.
        if (o == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            lower();
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        // A frame width of zero or less turns the frames off.
        if (width_px <= 0) return;
        QPainter p(this);
        const QColor light(255, 255, 255), dark(64, 64, 64);
        // Raised frames are light at the top-left and dark at the bottom-right; sunken ones swap
        // the two.
        const QColor top_left = raised ? light : dark;
        const QColor bottom_right = raised ? dark : light;
        for (QWidget* c : parentWidget()->findChildren<QWidget*>()) {
            // A dialog opened over the window is its child too; its controls are not ours.
            if (c == this || c->window() != window() || !c->isVisible() || !framed(c)) continue;
            QRect r(c->mapTo(parentWidget(), QPoint(0, 0)), c->size());
            // Each pass draws one ring one pixel further out: with width_px 2, rings are drawn at
            // offsets 1 and 2 from the control's left and top edges.
            for (int k = 1; k <= width_px; ++k) {
                QRect f = r.adjusted(-k, -k, k - 1, k - 1);
                p.setPen(top_left);
                p.drawLine(f.topLeft(), f.topRight());
                p.drawLine(f.topLeft(), f.bottomLeft());
                p.setPen(bottom_right);
                p.drawLine(f.bottomLeft(), f.bottomRight());
                p.drawLine(f.topRight(), f.bottomRight());
            }
        }
    }

private:
    static bool framed(const QWidget* c) {
        // A control can opt out of framing with the "no_frame" property.
        if (c->property("no_frame").toBool()) return false;
        // Only the window's own controls: not the parts of composite widgets.
        const QWidget* p = c->parentWidget();
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p)) return false;
        // Viewports and editors inside scroll areas and spin boxes belong to the composite widget,
        // which gets its own frame.
        if (p && (p->inherits("QAbstractScrollArea") || p->inherits("QAbstractSpinBox"))) return false;
        // A scroll area's scroll bars sit in a container inside it rather than in it directly,
        // hence the check on the grandparent.
        if (c->inherits("QScrollBar") && p && p->parentWidget() &&
            p->parentWidget()->inherits("QAbstractScrollArea"))
            return false;
        // Labels are framed only when they carry the "framed" property.
        return qobject_cast<const QAbstractItemView*>(c) || qobject_cast<const QLineEdit*>(c) ||
               qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractButton*>(c) ||
               qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
               qobject_cast<const QScrollBar*>(c) || (qobject_cast<const QLabel*>(c) && c->property("framed").toBool());
    }
};

// Backgrounds take the chosen colour in every state; text only when enabled,
// so disabled controls keep the style's greyed text and still look disabled.
void set_colour(QPalette& pal, QPalette::ColorRole role, const QColor& c) {
    const bool background = role == QPalette::Window || role == QPalette::Base || role == QPalette::Button;
    if (background) {
        pal.setColor(role, c);
        return;
    }
    pal.setColor(QPalette::Active, role, c);
    pal.setColor(QPalette::Inactive, role, c);
    // Mid grey reads as disabled on the light grey backgrounds of the defaults.
    pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
}

// Sets both the window-style and the input-style roles, so the control looks the same whichever
// roles its style draws with.
void paint(QWidget* w, const QColor& back, const QColor& fore) {
    QPalette pal = w->palette();
    set_colour(pal, QPalette::Window, back);
    set_colour(pal, QPalette::WindowText, fore);
    set_colour(pal, QPalette::Base, back);
    set_colour(pal, QPalette::Text, fore);
    set_colour(pal, QPalette::Button, back);
    set_colour(pal, QPalette::ButtonText, fore);
    w->setPalette(pal);
}

} // namespace

QFont settings_font(const std::string& family, int points, int bold, int italic, int max_points) {
    QFont f(to_qstring(family));
    // Example: points 14 with max_points 12 gives 12. Points of zero or less keep the font's
    // default size.
    if (max_points > 0 && points > max_points) points = max_points;
    if (points > 0) f.setPointSize(points);
    f.setBold(bold != 0);
    f.setItalic(italic != 0);
    return f;
}

QFont recipe_list_font(const Settings& s) {
    QFont list_font = settings_font(s.rsw_font_name, s.rsw_font_size, s.rsw_font_bold, s.rsw_font_italic);
    // QFontInfo reports the font actually resolved, so a family that resolves to a fixed-pitch
    // font is kept as chosen.
    if (QFontInfo(list_font).fixedPitch()) return list_font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system fixed font is made one point bigger than the chosen size and keeps its bold and
    // italic.
    fixed.setPointSize(list_font.pointSize() + 1);
    fixed.setBold(list_font.bold());
    fixed.setItalic(list_font.italic());
    return fixed;
}

void style_banner(QWidget* banner, const Settings& s) {
    banner->setFont(
        settings_font(s.user_name_font_name, s.user_name_font_size, s.user_name_font_bold, s.user_name_font_italic));
    // This property makes apply_colours leave the banner's own colours alone.
    banner->setProperty("own_colours", true);
    // Without auto fill, the Window colour would not be painted behind the banner's text.
    banner->setAutoFillBackground(true);
    QPalette bp = banner->palette();
    bp.setColor(QPalette::Window, stored_colour(s.user_name_back_color));
    bp.setColor(QPalette::WindowText, stored_colour(s.user_name_fore_color));
    banner->setPalette(bp);
}

int twips_to_pixels(const QWidget* w, int twips) {
    const qreal dpi = w ? w->logicalDpiY() : 96.0;
    // 1440 twips make an inch, so at 96 dpi 720 twips give 48 pixels. Without a widget, 96 dpi is
    // assumed.
    return qRound(twips * dpi / 1440.0);
}

void apply_colours(QWidget* window, const Settings& s) {
    const QColor window_back = stored_colour(s.window_back_color);
    QPalette wp = window->palette();
    set_colour(wp, QPalette::Window, window_back);
    set_colour(wp, QPalette::WindowText, stored_colour(s.window_fore_color));
    window->setPalette(wp);
    // Needed for the window's Window colour to be painted as its background.
    window->setAutoFillBackground(true);

    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Skips controls that keep their own colours, and those inside dialogs parented to this
        // window, which are painted on their own.
        if (c->property("own_colours").toBool() || c->window() != window) continue;
        // Item views are tested before the text-box kinds, so lists take the list colours.
        if (qobject_cast<QAbstractItemView*>(c)) {
            paint(c, stored_colour(s.list_back_color), stored_colour(s.list_fore_color));
        } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QTextEdit*>(c) ||
                   qobject_cast<QPlainTextEdit*>(c)) {
            paint(c, stored_colour(s.text_back_color), stored_colour(s.text_fore_color));
        } else if (qobject_cast<QPushButton*>(c)) {
            // Push buttons take only the button background; their text keeps the style's colour.
            QPalette pal = c->palette();
            set_colour(pal, QPalette::Button, stored_colour(s.button_back_color));
            c->setPalette(pal);
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            paint(c, stored_colour(s.button_back_color), stored_colour(s.button_fore_color));
            // The box itself stays white while it can be clicked; grey says disabled.
            QPalette pal = c->palette();
            pal.setColor(QPalette::Active, QPalette::Base, Qt::white);
            pal.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
            c->setPalette(pal);
        } else if (qobject_cast<QGroupBox*>(c)) {
            // Group boxes blend into the window background and use the label text colour for their
            // caption.
            paint(c, window_back, stored_colour(s.label_fore_color));
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            paint(l, stored_colour(s.label_back_color), stored_colour(s.label_fore_color));
        }
    }
    // The layer has no meta-object of its own, so it is found by name and checked by type.
    auto* layer = dynamic_cast<FrameLayer*>(
        window->findChild<QWidget*>(QStringLiteral("frame_layer"), Qt::FindDirectChildrenOnly));
    // Reusing an existing layer keeps repeated calls from stacking one layer on another.
    if (!layer) layer = new FrameLayer(window);
    layer->width_px = s.frame_width;
    // A frame_style of -1 gives raised frames; any other value gives sunken ones.
    layer->raised = s.frame_style == -1;
    // Repaints so that a changed width or style shows at once.
    layer->update();
}

namespace {

QRect free_area(const QWidget* window) {
    QScreen* screen = window->screen();
    // Falls back to the primary screen for a window not yet placed on one. With no screen at all
    // the result is an invalid rectangle, which callers test for.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the window manager adds round the window: known once it is shown,
// else a title bar and thin borders.
QSize frame_extra(const QWidget* window) {
    const QSize extra = window->frameGeometry().size() - window->geometry().size();
    // QSize::isEmpty is true when either side is zero or less, as happens before the window is
    // first shown.
    return extra.isEmpty() ? QSize(8, 32) : extra;
}

// Puts the frame's top-left corner at `at`, moved inside the free area.
void move_frame_within(QWidget* window, QPoint at, const QRect& area) {
    const QSize outer = window->size() + frame_extra(window);
    // Clamps the corner: in a 1920-wide area starting at x 0, an 800-wide frame asked for at x
    // 1500 is moved to 1120. When the frame is wider than the area, the left edge wins.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    window->move(at);
}

} // namespace

void fit_minimum_size(QWidget* window) {
    // expandedTo keeps any larger minimum that is already set.
    window->setMinimumSize(window->minimumSize().expandedTo(window->minimumSizeHint()));
}

void fit_to_screen(QWidget* window, QSize wanted) {
    const QRect area = free_area(window);
    // The wanted size never starts below the minimum.
    wanted = wanted.expandedTo(window->minimumSize());
    if (area.isValid()) {
        const QSize room = area.size() - frame_extra(window);
        // Example: room 1000×700 and wanted 1200×600 give a scale of 1000/1200 ≈ 0.83, so the size
        // becomes 1000×500. A size that already fits keeps a scale of 1.
        const double scale = std::min({1.0, double(room.width()) / wanted.width(), double(room.height()) / wanted.height()});
        wanted = QSize(qRound(wanted.width() * scale), qRound(wanted.height() * scale)).expandedTo(window->minimumSize());
        // The minimum can push the size back up; boundedTo then caps it at the room, so the room
        // wins over the minimum.
        wanted = wanted.boundedTo(room);
    }
    window->resize(wanted);
}

void centre_window(QWidget* window) {
    const QRect area = free_area(window);
    // Without a screen, the window stays where it is.
    if (!area.isValid()) return;
    // The outer frame is centred, not just the client area, so the title bar is counted.
    const QSize outer = window->size() + frame_extra(window);
    move_frame_within(window,
                      QPoint(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2),
                      area);
}

void place_beside(QWidget* window, const QWidget* other) {
    const QRect area = free_area(window);
    if (!area.isValid()) return;
    // Without another window to sit beside, the window is centred.
    if (!other) {
        centre_window(window);
        return;
    }
    const QRect beside = other->frameGeometry();
    const QSize extra = frame_extra(window);
    // Example: in an area spanning 0–1919 with the other frame spanning 0–999, right_room is 920
    // and left_room is 0, so the window goes to the right.
    const int right_room = area.right() + 1 - (beside.right() + 1);
    const int left_room = beside.left() - area.left();
    // The wider side takes it; a side too narrow for a readable window
    // gives what it has and the window overlaps the other a little.
    const bool right = right_room >= left_room;
    const int room = right ? right_room : left_room;
    const int readable = std::max({window->minimumWidth(), window->minimumSizeHint().width(), std::min(window->width(), 420)});
    // The window keeps its own width if the side has room, is at least `readable`, and is never
    // wider than the area. Continuing the example, a 600-wide window with 8 pixels of frame keeps
    // 600, since 912 are free.
    const int width = std::min(std::max(readable, std::min(window->width(), room - extra.width())), area.width() - extra.width());
    // The height is at least the other window's, so the two line up, and never taller than the
    // area.
    const int height = std::min(std::max({window->height(), window->minimumSizeHint().height(), beside.height() - extra.height()}),
                                area.height() - extra.height());
    window->resize(width, height);
    const int outer_width = width + extra.width();
    // The frame sits flush against the other frame's right edge, or ends at its left edge, aligned
    // to its top, and is then clamped inside the area.
    move_frame_within(window, QPoint(right ? beside.right() + 1 : beside.left() - outer_width, beside.top()), area);
}

} // namespace sap
