#pragma once
// Painting windows in the chosen colours with 3-D frames, and centring them.
#include <QColor>
#include <QFont>
#include <string>
#include <QWidget>
#include <cstdint>

#include "shell/settings.hpp"

namespace sap {

// Colours are stored with red in the low byte.
inline QColor stored_colour(std::int32_t v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}
inline std::int32_t colour_to_store(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A font from the settings; max_points > 0 limits the size.
QFont settings_font(const std::string& family, int points, int bold, int italic, int max_points = 0);

// The recipe list's font: the chosen one, or a fixed-pitch font of its size
// when the chosen one is not (the mark must stand in column 42 of every row).
QFont recipe_list_font(const Settings& s);

// The user-name banner's font and colours.
void style_banner(QWidget* banner, const Settings& s);

// Twips to pixels on the widget's screen.
int twips_to_pixels(const QWidget* w, int twips);

// Paints the window and its controls in the settings' colours and draws the
// 3-D frames round its controls. Call again after the settings change.
void apply_colours(QWidget* window, const Settings& s);

// Places the window in the middle of its screen's free area, never past its edges.
void centre_window(QWidget* window);

// Raises the window's minimum size to what its contents need, so that no
// caption is ever clipped.
void fit_minimum_size(QWidget* window);

// Sizes the window to `wanted`, shrunk in proportion when it (with its frame)
// would not fit the screen's free area; never below its minimum size.
void fit_to_screen(QWidget* window, QSize wanted);

// Places the window beside `other`, on the side with more room, inside the
// screen's free area.
void place_beside(QWidget* window, const QWidget* other);

} // namespace sap
