/*
 * Checks the picture page for four pictures. Each page has two rows of the separator character as
 * wide as the margins allow, then the recipe name centred between the margins in the picture title
 * font. The picture follows, centred under the name at its own size or at the user's size in
 * tenths of an inch. A missing file still gets the separators, the name, one new page and the end
 * of the document, but no picture and a false result.
 */
#include <gtest/gtest.h>

#include "printing/picture_page.hpp"
#include "recording_surface.hpp"
#include "scripted_prompter.hpp"
#include "test_util.hpp"

using namespace sap;
using namespace sap::test;

// The recording surface gives every picture that exists 2880 x 1440 twips;
// characters are 12 twips per point wide.
TEST(PicturePage, SeparatorsNameAndPictureCentred) {
    // The surface sizes any picture file that exists, so an empty pie.png serves, and gone.png is
    // never written.
    TempDir dir;
    spit(dir / "pie.png", "");
    struct Case {
        const char* what;
        const char* file;
        int user_size, width, height; // tenths of an inch
        double left;                  // inches
        bool drawn;
        // Expected picture x, width and height in twips, with 7 inches between margins from a
        // half-inch left margin. Own size gives 720 + (10080 - 2880) / 2 = 4320. 80 tenths is
        // 11520 twips, wider than 10080, so x stays at the margin, 720.
        double x, w, h;
    } cases[] = {
        {"own size", "pie.png", 0, 0, 0, 0.5, true, 720 + (7 * 1440 - 2880) / 2.0, 2880, 1440},
        {"user size", "pie.png", 1, 30, 20, 0.5, true, 720 + (7 * 1440 - 4320) / 2.0, 4320, 2880},
        {"wider than the margins", "pie.png", 1, 80, 10, 0.5, true, 720, 11520, 1440},
        {"missing", "gone.png", 0, 0, 0, 0.5, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Settings s = make_default_settings("/tmp/");
        apply_settings_corrections(s);
        s.left_margin = static_cast<float>(c.left);
        s.separator_char = "=";
        s.pict_user_size = static_cast<std::int16_t>(c.user_size);
        s.pict_width = static_cast<std::int16_t>(c.width);
        s.pict_height = static_cast<std::int16_t>(c.height);
        ScriptedPrompter prompter;
        RecipePrinter printer(s, prompter, dir.path());
        RecordingSurface surface;
        EXPECT_EQ(print_picture_page(printer, surface, s, "APPLE PIE   ", dir / c.file), c.drawn)
            << c.what;
        const auto lines = surface.lines();
        // Three lines are drawn whether or not the picture is found.
        ASSERT_EQ(lines.size(), 3u) << c.what;
        const double area = (s.right_margin - s.left_margin) * 1440;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[static_cast<std::size_t>(i)].find_first_not_of('='), std::string::npos);
            // A row holds as many characters as fit: its width stays within the area, and one
            // character more would pass it.
            const double width = static_cast<double>(lines[static_cast<std::size_t>(i)].size()) * s.ingredient_print_font_size * 12;
            EXPECT_LE(width, area) << c.what;
            EXPECT_GT(width + s.ingredient_print_font_size * 12, area) << c.what;
        }
        const Drawn* name = surface.find("APPLE PIE");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->font.name, s.pict_title_font_name);
        // Nine characters, because the trailing spaces of the name are not measured.
        const double name_width = 9 * s.pict_title_font_size * 12.0;
        EXPECT_NEAR(name->x + name_width / 2, c.left * 1440 + area / 2, 1) << c.what;
        EXPECT_EQ(surface.count(Drawn::Picture), c.drawn ? 1 : 0) << c.what;
        for (const Drawn& d : surface.drawn)
            if (d.kind == Drawn::Picture) {
                EXPECT_DOUBLE_EQ(d.x, c.x) << c.what;
                EXPECT_DOUBLE_EQ(d.w, c.w) << c.what;
                EXPECT_DOUBLE_EQ(d.h, c.h) << c.what;
                // An empty line under the name, then 75 twips.
                EXPECT_DOUBLE_EQ(d.y, name->y + 2 * s.pict_title_font_size * 24 + 75) << c.what;
            }
        EXPECT_EQ(surface.count(Drawn::NewPage), 1) << c.what;
        EXPECT_EQ(surface.count(Drawn::EndDocument), 1) << c.what;
    }
}
