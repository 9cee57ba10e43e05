#pragma once
// What the Options, Colors and Fonts windows do to the settings: which
// setting each control sets, the colour items and their preset schemes, the
// 3-D style choice, the font items, and the conversions some options run at
// once. The windows only show these and call them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/main_list.hpp"
#include "shell/settings.hpp"
#include "store/cookbook.hpp"

namespace sap {

// --- Options window -----------------------------------------------------------

// A control that simply turns one setting on (1) or off (0).
struct OptionSwitch {
    const char* control;
    const char* caption;
    std::int16_t Settings::*setting;
    bool write_at_once; // the settings file is written on every click
};
const std::vector<OptionSwitch>& option_switches();

// "Search Quicking File Always", "Prompt For Quicking Search", "NO Quicking Search".
int quicking_search_choice(const Settings& s);
void set_quicking_search_choice(Settings& s, int choice);

// The three decimal formats of the "Format:" choice.
inline constexpr std::array<const char*, 3> kDecimalFormats{".00", "0.00", "000.00"};
void set_decimal_format(Settings& s, int index);

// Fractions (false) or decimals (true): the quick amounts are converted to
// the new form and amounts_decimal set; choosing Decimal clears short_form.
void set_amounts_decimal(Settings& s, bool decimals);
// The quick amounts in the form amounts_decimal asks for, in decimal_format.
void convert_quick_amounts(Settings& s);

// A user nutrition column name as it is stored: exactly 5 characters, "User1"
// or "User2" (which = 1, 2) when left empty.
std::string user_column_name(std::string_view typed, int which);

// The banner text an OK leaves: an empty name becomes the default.
std::string confirmed_user_name(std::string_view typed);

// The names in the RecipeIndex (every record) and the rows of the list in
// lower case with a capital first letter (allow) or all in upper case.
std::string name_in_case(std::string_view name, bool allow_lower_case);
void convert_name_case(Cookbook& book, MainList& list, bool allow_lower_case);

// The opening sound as kept in the settings: the file's name without its
// folder, trimmed.
std::string opening_sound_name(std::string_view path);

inline constexpr std::string_view kDisclaimerTitle = "Disclamer Agreement";
inline constexpr std::string_view kDisclaimerQuestion =
    "Do you agree the Author of The Saporia is not responsible for any health problems or weight gain/loss that "
    "the user experiences due to the use of this program?";
inline constexpr std::string_view kShoppingHelpText =
    "Check this option if you want the shopping list to total amounts for like ingredients with identical "
    "measures.\r\n\r\nLeave it unchecked to display ingredient descriptions only, without amounts or measures.";
inline constexpr std::string_view kEditHelpText =
    "Checking Enable Quick Recipe Edit will allow you to edit the recipe directly from the recipe display.\r\n\r\n"
    "Click Delete Confirmation to have the program ask if you are sure before the delete operation begins.";

// --- Colors window ------------------------------------------------------------

inline constexpr int kColourItemCount = 27;
struct ColourItem {
    const char* caption;
    std::int32_t Settings::*setting;
};
// The 27 items in the order of "Select Items:".
const std::array<ColourItem, kColourItemCount>& colour_items();
// The Command Button items cannot be changed here.
bool colour_item_changeable(int item);
inline constexpr std::string_view kButtonColourTitle = "Control Panel Option Only!";
inline constexpr std::string_view kButtonColourText =
    "Command Button color can only be changed through the Windows Control Panel, Display options. Click the "
    "Help button for more information.";

inline constexpr int kColourPresetCount = 8;
const std::array<const char*, kColourPresetCount>& colour_preset_names();
// Sets all 27 items from the scheme.
void apply_colour_preset(Settings& s, int preset);

enum class FrameStyle { Raised = 0, Recessed = 1, None = 2, MacNext = 3 };
inline constexpr std::array<const char*, 4> kFrameStyleNames{"Raised", "Recessed", "None", "Mac NeXT"};
inline constexpr int kMaxFrameWidth = 10;
// The choice shown on opening.
FrameStyle frame_style_of(const Settings& s);
// Raised and Recessed take the slider's width; None and Mac NeXT fix it.
void set_frame_style(Settings& s, FrameStyle style, int slider_width);
// Whether the slider can be moved under the style.
bool frame_width_free(FrameStyle style);

// --- Fonts window -------------------------------------------------------------

struct FontSetting {
    std::string name;
    int size = 0;
    bool bold = false;
    bool italic = false;
};
inline constexpr std::array<const char*, 6> kFontItems{"User Name", "Recipe Ingredient Display",
                                                       "Recipe Directions Display", "Recipe Title",
                                                       "Recipe Selection Window", "Quick Ingredient Maintenance"};
FontSetting font_item(const Settings& s, int item);
// Stores the font; the size is rounded to a whole point size.
void set_font_item(Settings& s, int item, std::string_view name, double points, bool bold, bool italic);

} // namespace sap
