/*
 * Lays out a page that holds only a recipe's picture. It writes two separator lines trimmed to the
 * text area in the ingredient font, then the trimmed recipe name centred in the picture title
 * font. It then draws the picture centred below the name, at its own size or the size set by the
 * user. It ends both the page and the document, so one call makes one whole job.
 */
#include "printing/picture_page.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

namespace {
constexpr double kTwipsPerInch = 1440;
// Vertical positions from the top margin use this scale instead of kTwipsPerInch: a 0.5-inch top
// margin starts at y = 685.
constexpr double kVerticalUnitsPerInch = 1370;
constexpr double kPictureGap = 75; // twips between the name's empty line and the picture
} // namespace

bool print_picture_page(RecipePrinter& printer, PrintSurface& s, const Settings& settings,
                        const std::string& recipe_name, const std::string& picture_path) {
    const double left = round_half_even(settings.left_margin * kTwipsPerInch);
    const double area = (settings.right_margin - settings.left_margin) * kTwipsPerInch;
    s.set_y(round_half_even(settings.top_margin * kVerticalUnitsPerInch));
    printer.use_ingredient_font(s);
    // The engine's separator is the shortest one wider than the text area;
    // this page keeps to what fits between the margins.
    std::string separator = printer.make_separator_line(s);
    while (separator.size() > 1 && s.text_width(separator) > area) separator.pop_back();
    for (int i = 0; i < 2; ++i) {
        s.set_x(left);
        s.write_text(separator);
        s.end_line();
    }
    s.end_line();
    s.set_font({settings.pict_title_font_name, static_cast<double>(settings.pict_title_font_size),
                settings.pict_title_font_bold != 0, settings.pict_title_font_italic != 0, false});
    const std::string name = trim_spaces(recipe_name);
    // Centring: with margins at 1 and 8 inches, area is 10080 and left 1440, so a name 2000 wide
    // starts at 1440 + 5040 - 1000 = 5480.
    s.set_x(left + round_half_even(area / 2) - round_half_even(s.text_width(name) / 2));
    s.write_text(name);
    s.end_line();
    s.end_line();
    bool drawn = false;
    if (auto natural = s.picture_size(picture_path)) {
        double w = natural->first, h = natural->second;
        if (settings.pict_user_size != 0) {
            // The sizes are tenths of an inch: a pict_width of 35 gives 3.5 inches, or 5040 twips.
            w = settings.pict_width / 10.0 * kTwipsPerInch;
            h = settings.pict_height / 10.0 * kTwipsPerInch;
        }
        // A picture wider than the area would start left of the margin: with w = 12000 and area
        // 10080, the offset is -960, so x falls back to left.
        const double x = std::max(left, left + round_half_even(area / 2 - w / 2));
        drawn = s.draw_picture(picture_path, x, s.get_y() + kPictureGap, w, h);
    }
    s.new_page();
    s.end_document();
    return drawn;
}

} // namespace sap
