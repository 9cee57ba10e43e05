/*
 * Tests the display-options helpers on settings from make_default_settings. The helpers cover the
 * option switch table and which switches write the settings file at once, and the quick-search
 * choice. They also cover converting quick amounts between fraction and decimal forms, small name
 * rules, and converting name case in the book and the list. Colour presets, frame styles and font
 * items are tested too. The switch and colour tables hold member pointers into Settings, so the
 * tests set values through them and compare whole Settings or their written text. Each case starts
 * from fresh defaults, so no change carries over between cases.
 */
#include "shell/display_options.hpp"

#include <gtest/gtest.h>

#include <set>

#include "book_fixture.hpp"

namespace sap {
namespace {

Settings defaults() { return make_default_settings("/tmp/"); }

TEST(DisplayOptionsTest, EverySwitchSetsItsOwnSetting) {
    std::set<std::string> controls;
    for (const OptionSwitch& o : option_switches()) {
        // Control names must be unique; insert's second member is false on a repeat.
        EXPECT_TRUE(controls.insert(o.control).second) << o.control;
        Settings on = defaults();
        // on and off differ only in this switch's setting, 1 against 0. Their written text must
        // differ, and setting off to 1 must make the two equal, which shows the switch reaches no
        // other setting.
        on.*o.setting = 0;
        Settings off = on;
        on.*o.setting = 1;
        // Exactly one value of the 353 differs between the two.
        EXPECT_NE(write_settings_text(on), write_settings_text(off)) << o.control;
        off.*o.setting = 1;
        EXPECT_EQ(on, off) << o.control;
    }
    // The clicks that write the file at once.
    std::set<std::string> at_once;
    for (const OptionSwitch& o : option_switches())
        if (o.write_at_once) at_once.insert(o.control);
    // Comparing whole sets checks that exactly these five switches write at once, no more and no
    // fewer.
    EXPECT_EQ(at_once, (std::set<std::string>{"Check2", "chk_adp", "chk_centp", "chk_short", "chk_backup"}));
}

TEST(DisplayOptionsTest, QuickingSearchChoices) {
    struct Case {
        int choice;
        int always, prompt;
    };
    // Choice 0 sets always on, 1 sets prompt, 2 clears both, and quicking_search_choice maps each
    // pair back to its choice.
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 0, 0}}) {
        Settings s = defaults();
        set_quicking_search_choice(s, c.choice);
        EXPECT_EQ(s.always_quicking_search, c.always) << c.choice;
        EXPECT_EQ(s.prompt_quicking_search, c.prompt) << c.choice;
        EXPECT_EQ(quicking_search_choice(s), c.choice);
    }
}

TEST(DisplayOptionsTest, QuickAmountsFollowTheAmountForm) {
    Settings s = defaults();
    s.quick_amounts = {};
    s.quick_amounts[0] = "1/8";
    s.quick_amounts[1] = "1 1/2";
    s.quick_amounts[2] = "2";
    s.quick_amounts[3] = "1.5";
    // short_form starts at 1 to show that switching to decimal turns it off.
    s.short_form = 1;
    // Each amount is converted at two decimals: 1/8 becomes 0.13, "1 1/2" and "1.5" both become
    // 1.50, and the empty fifth entry stays empty.
    set_amounts_decimal(s, true);
    EXPECT_EQ(s.amounts_decimal, 1);
    EXPECT_EQ(s.short_form, 0);
    EXPECT_EQ(s.quick_amounts[0], "0.13");
    EXPECT_EQ(s.quick_amounts[1], "1.50");
    EXPECT_EQ(s.quick_amounts[2], "2.00");
    EXPECT_EQ(s.quick_amounts[3], "1.50");
    EXPECT_EQ(s.quick_amounts[4], "");

    // Index 2 selects the pattern 000.00. Converting again pads to it, so 1.50 becomes 001.50.
    set_decimal_format(s, 2);
    EXPECT_EQ(s.decimal_format, "000.00");
    EXPECT_EQ(s.decimal_format_index, 2);
    convert_quick_amounts(s);
    EXPECT_EQ(s.quick_amounts[1], "001.50");

    // Turning decimal off brings back the fraction forms 1/8 and "1 1/2" and keeps empty entries
    // empty.
    set_amounts_decimal(s, false);
    EXPECT_EQ(s.amounts_decimal, 0);
    EXPECT_EQ(s.quick_amounts[0], "1/8");
    EXPECT_EQ(s.quick_amounts[1], "1 1/2");
    EXPECT_EQ(s.quick_amounts[2], "2");
    EXPECT_EQ(s.quick_amounts[4], "");
}

TEST(DisplayOptionsTest, SmallTextRules) {
    // Column names are padded or cut to five characters, and an empty name becomes User followed
    // by its number.
    EXPECT_EQ(user_column_name("Fat", 1), "Fat  ");
    EXPECT_EQ(user_column_name("", 1), "User1");
    EXPECT_EQ(user_column_name("", 2), "User2");
    EXPECT_EQ(user_column_name("Potassium", 2), "Potas");
    EXPECT_EQ(confirmed_user_name(""), "Your Name Can Go Here !");
    EXPECT_EQ(confirmed_user_name("Ann"), "Ann");
    // Only the part after the last slash is kept, without trailing spaces.
    EXPECT_EQ(opening_sound_name("/home/ann/sounds/ding.wav "), "ding.wav");
    EXPECT_EQ(opening_sound_name("ding.wav"), "ding.wav");
    // true gives a capital first letter with the rest lower case, false gives all capitals. The
    // third case shows that bytes above 0x7F are converted as well.
    EXPECT_EQ(name_in_case("BEEF STEW", true), "Beef stew");
    EXPECT_EQ(name_in_case("Beef stew", false), "BEEF STEW");
    EXPECT_EQ(name_in_case("\xC9TOUFF\xC9" "E", true), "\xC9touff\xE9" "e");
}

TEST(DisplayOptionsTest, NameCaseChangesIndexAndRowsKeepingMarks) {
    test::Book b;
    const int stew = b.add("BEEF STEW", {}, "", "", true);
    const int gone = b.add("OLD SOUP");
    b.del(gone);
    MainList list;
    list_all(b.book, list);
    // Converting rewrites every index record, the deleted one included. The list shows only the
    // live recipe with its " *" mark, and the marked and deleted flags stay as they were.
    convert_name_case(b.book, list, true);
    EXPECT_EQ(trim_trailing_spaces(b.book.record(stew).name), "Beef stew");
    EXPECT_EQ(trim_trailing_spaces(b.book.record(gone).name), "Old soup");
    EXPECT_EQ(test::shown(list.rows), (std::vector<std::string>{"Beef stew *"}));
    EXPECT_EQ(b.book.record(stew).marked, 1);
    EXPECT_EQ(b.book.record(gone).deleted, 1);
    convert_name_case(b.book, list, false);
    EXPECT_EQ(test::shown(list.rows), (std::vector<std::string>{"BEEF STEW *"}));
}

TEST(DisplayOptionsTest, PresetsSetEveryItem) {
    ASSERT_EQ(colour_preset_names()[1], std::string("Bland"));
    // Default is what a first start has.
    Settings s = defaults();
    // Preset 1 is checked by caption: every Foreground item becomes 0 and every other item
    // colour_white.
    apply_colour_preset(s, 1);
    // Bland: black on white throughout.
    for (const ColourItem& item : colour_items())
        EXPECT_EQ(s.*item.setting, std::string_view(item.caption).ends_with("Foreground") ? 0 : colour_white)
            << item.caption;
    apply_colour_preset(s, 0);
    // Preset 0 gives back exactly the default settings.
    EXPECT_EQ(s, defaults());
    struct Case {
        int preset, item;
        std::int32_t value;
    };
    // Each case applies one preset to the same settings and checks one item's stored value, so a
    // later preset must overwrite what an earlier one set.
    for (const Case c : {Case{3, 3, 0x828282}, Case{4, 12, 0xFFFF00}, Case{5, 13, 0x8000FF}, Case{6, 26, 0x00FFFF},
                         Case{7, 8, 0x400000}, Case{7, 24, 0x008000}, Case{7, 25, 0x00FFFF}, Case{2, 20, 0xC0C0C0}}) {
        apply_colour_preset(s, c.preset);
        EXPECT_EQ(s.*colour_items()[static_cast<std::size_t>(c.item)].setting, c.value) << c.preset << "/" << c.item;
    }
    // Items 24 and 25 stand the other way round in the file.
    EXPECT_EQ(settings_line_of("header_back_color"), 56);
    EXPECT_EQ(colour_items()[25].setting, &Settings::header_back_color);
    // Items 4 and 5 cannot be changed; item 6 can.
    EXPECT_FALSE(colour_item_changeable(4));
    EXPECT_FALSE(colour_item_changeable(5));
    EXPECT_TRUE(colour_item_changeable(6));
}

TEST(DisplayOptionsTest, FrameStyles) {
    struct Case {
        int width, style;
        FrameStyle shown;
    };
    // A later match wins: a recessed style beats a zero width.
    for (const Case c : {Case{0, 1, FrameStyle::None}, Case{0, 0, FrameStyle::Recessed}, Case{3, -1, FrameStyle::Raised},
                         Case{2, 0, FrameStyle::Recessed}}) {
        Settings s = defaults();
        // Width and style are stored as 16-bit values, so the cases cast.
        s.frame_width = static_cast<std::int16_t>(c.width);
        s.frame_style = static_cast<std::int16_t>(c.style);
        EXPECT_EQ(frame_style_of(s), c.shown) << c.width << "/" << c.style;
    }
    Settings s = defaults();
    // Raised stores style -1 with the given width. None forces width 0, MacNext forces width 1,
    // and Recessed stores style 0 with the given width.
    set_frame_style(s, FrameStyle::Raised, 5);
    EXPECT_EQ(s.frame_style, -1);
    EXPECT_EQ(s.frame_width, 5);
    set_frame_style(s, FrameStyle::None, 5);
    EXPECT_EQ(s.frame_width, 0);
    EXPECT_EQ(s.frame_style, -1);
    set_frame_style(s, FrameStyle::MacNext, 5);
    EXPECT_EQ(s.frame_width, 1);
    set_frame_style(s, FrameStyle::Recessed, 4);
    EXPECT_EQ(s.frame_style, 0);
    EXPECT_EQ(s.frame_width, 4);
    // None leaves no width to choose, while Recessed does.
    EXPECT_FALSE(frame_width_free(FrameStyle::None));
    EXPECT_TRUE(frame_width_free(FrameStyle::Recessed));
}

TEST(DisplayOptionsTest, FontItemsReachTheirSettings) {
    for (int item = 0; item < static_cast<int>(kFontItems.size()); ++item) {
        Settings s = defaults();
        // Size 13.6 is stored as 14, and only the chosen item's name changes.
        set_font_item(s, item, "DejaVu Serif", 13.6, true, false);
        EXPECT_EQ(font_item(s, item).name, "DejaVu Serif") << item;
        EXPECT_EQ(font_item(s, item).size, 14) << item;
        EXPECT_TRUE(font_item(s, item).bold);
        EXPECT_FALSE(font_item(s, item).italic);
        for (int other = 0; other < static_cast<int>(kFontItems.size()); ++other)
            if (other != item) {
                EXPECT_EQ(font_item(s, other).name, font_item(defaults(), other).name);
            }
    }
    Settings s = defaults();
    // Item 4 is the rsw font. A true flag is stored as -1 and a false one as 0.
    set_font_item(s, 4, "Mono", 9, false, true);
    EXPECT_EQ(s.rsw_font_name, "Mono");
    EXPECT_EQ(s.rsw_font_italic, -1);
    EXPECT_EQ(s.rsw_font_bold, 0);
}

} // namespace
} // namespace sap
