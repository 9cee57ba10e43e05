/*
 * Maps the Options, Colors and Fonts windows onto fields of Settings. The check boxes, colour
 * items and fonts are tables of pointers-to-member, so one loop can read or write any entry, and
 * the table order decides which control or preset column drives which field. The remaining
 * functions turn window choices into stored values: radio groups into flag pairs, decimal formats,
 * frame styles and font attributes. They also reformat quick amounts and recipe-name case when
 * those settings change.
 */
#include "shell/display_options.hpp"

#include <algorithm>
#include <cmath>

#include "amounts/amount.hpp"
#include "store/text.hpp"

namespace sap {

// --- Options window -----------------------------------------------------------

const std::vector<OptionSwitch>& option_switches() {
    // The table is built once on first use and returned by reference; each row pairs a control
    // name and its caption with the Settings member that the check box edits.
    static const std::vector<OptionSwitch> table = {
        {"opt_adrsw", "Advance RSW Highlight When Marking", &Settings::advance_on_mark, false},
        {"chk_hbar", "Display RSW Horizontal Scroll Bar", &Settings::rsw_hscroll, false},
        {"chk_adcw", "Auto Display Nutrition Window", &Settings::auto_nutrition_window, false},
        {"chk_resize", "Auto Resize Recipe Display Toolbar", &Settings::auto_resize_view_toolbar, false},
        {"chk_max", "Start Recipe Display Maximized", &Settings::view_maximized, false},
        {"Check2", "Display Cookbook Title in User Name ", &Settings::title_in_user_name, true},
        {"chk_adp", "Auto Display Picture", &Settings::auto_display_picture, true},
        {"chk_centp", "Center Picture", &Settings::center_picture, true},
        {"chk_spt", "Show Picture Toolbar", &Settings::show_picture_toolbar, false},
        {"chk_short", "Short Form", &Settings::short_form, true},
        {"opt_mqe", "Auto Measure Quick Entry ", &Settings::auto_measure_quick_entry, false},
        {"opt_iqe", "Auto Ingredient Quick Entry", &Settings::auto_ingredient_quick_entry, false},
        {"chk_qre", "Enable Quick Recipe Edit", &Settings::quick_recipe_edit, false},
        {"chk_conf", "Program Delete Confirmation ON", &Settings::delete_confirmation, false},
        {"chk_tlm", "Total Like Measures in Shopping List", &Settings::total_like_measures, false},
        {"chk_back", "Disable Backup Warning", &Settings::disable_backup_warning, false},
        {"chk_backup", "Prompt to Backup Recipe Database on Program Close", &Settings::backup_prompt, true},
    };
    return table;
}

int quicking_search_choice(const Settings& s) {
    // A three-way radio choice is stored as two flags: always set gives 0, otherwise prompt set
    // gives 1, and neither gives 2.
    if (s.always_quicking_search != 0) return 0;
    return s.prompt_quicking_search != 0 ? 1 : 2;
}

void set_quicking_search_choice(Settings& s, int choice) {
    // This is the inverse of quicking_search_choice: 0 stores (1,0), 1 stores (0,1), and any other
    // value stores (0,0), which reads back as 2.
    s.always_quicking_search = choice == 0 ? 1 : 0;
    s.prompt_quicking_search = choice == 1 ? 1 : 0;
}

void set_decimal_format(Settings& s, int index) {
    // An index outside kDecimalFormats leaves both fields unchanged; otherwise the index and its
    // format text are stored together so they agree.
    if (index < 0 || index >= static_cast<int>(kDecimalFormats.size())) return;
    s.decimal_format_index = static_cast<std::int16_t>(index);
    s.decimal_format = kDecimalFormats[static_cast<std::size_t>(index)];
}

void convert_quick_amounts(Settings& s) {
    // A format text that cannot be read falls back to ZeroPointZeroZero.
    const DecimalFormat format = decimal_format_from_text(s.decimal_format).value_or(DecimalFormat::ZeroPointZeroZero);
    for (std::string& a : s.quick_amounts) {
        // The direction of conversion follows the current amounts_decimal flag, so the flag must
        // be set before this is called.
        if (s.amounts_decimal != 0) {
            // In decimal mode empty slots stay empty; an amount without a point goes through
            // amount_to_decimal first, and every converted amount is then reformatted.
            if (a.empty()) continue;
            if (a.find('.') == std::string::npos) {
                // An amount no number can be read from is left as it is.
                auto value = amount_to_decimal(a);
                if (!value) continue;
                a = *value;
            }
            a = format_decimal(a, format);
        } else {
            a = decimal_to_fraction(a);
        }
    }
}

void set_amounts_decimal(Settings& s, bool decimals) {
    // The flag is stored before converting because convert_quick_amounts takes its direction from
    // it; choosing decimals also switches Short Form off.
    s.amounts_decimal = decimals ? 1 : 0;
    if (decimals) s.short_form = 0;
    convert_quick_amounts(s);
}

std::string user_column_name(std::string_view typed, int which) {
    // Keeps at most five characters and pads to five; e.g. "Calories" gives "Calor", and an empty
    // text gives "User2" when which is 2, else "User1".
    std::string name(typed.substr(0, 5));
    if (name.empty()) name = which == 2 ? "User2" : "User1";
    return pad_to(name, 5);
}

std::string confirmed_user_name(std::string_view typed) {
    return typed.empty() ? std::string(default_user_name) : std::string(typed);
}

std::string name_in_case(std::string_view name, bool allow_lower_case) {
    std::string out(name);
    // Without lower case the whole name is upper-cased; with it, each character goes through
    // fold_case_cp1252 and the first is then upper-cased.
    if (!allow_lower_case) return upper_case_cp1252(out);
    for (char& c : out) c = fold_case_cp1252(c);
    if (!out.empty()) out[0] = upper_case_cp1252(out[0]);
    return out;
}

void convert_name_case(Cookbook& book, MainList& list, bool allow_lower_case) {
    // Every stored record up to record_count is converted, not only live ones. The listed row
    // texts are converted too, so the list shows the new case without being rebuilt.
    for (int r = 1; r <= book.record_count(); ++r) {
        IndexRecord& rec = book.record(r);
        rec.name = name_in_case(rec.name, allow_lower_case);
    }
    for (ListRow& row : list.rows) row.text = name_in_case(row.text, allow_lower_case);
}

std::string opening_sound_name(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    // Keeps what follows the last slash or backslash, then trims spaces; e.g. "sounds/bell.wav "
    // gives "bell.wav".
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return trim_spaces(path);
}

// --- Colors window ------------------------------------------------------------

const std::array<ColourItem, kColourItemCount>& colour_items() {
    // The item order is the column order of kPresets. apply_colour_preset writes preset column k
    // through entry k, so inserting or reordering an item shifts every preset.
    static const std::array<ColourItem, kColourItemCount> items{{
        {"Text Box - Foreground", &Settings::text_fore_color},
        {"Text Box - Background", &Settings::text_back_color},
        {"List Box - Foreground", &Settings::list_fore_color},
        {"List Box - Background", &Settings::list_back_color},
        {"Command Button - Foreground", &Settings::button_fore_color},
        {"Command Button - Background", &Settings::button_back_color},
        {"Check Box - Foreground", &Settings::check_fore_color},
        {"Check Box - Background", &Settings::check_back_color},
        {"Radio Button - Foreground", &Settings::radio_fore_color},
        {"Radio Button - Background", &Settings::radio_back_color},
        {"Labels - Foreground", &Settings::label_fore_color},
        {"Labels - Background", &Settings::label_back_color},
        {"User Name - Foreground", &Settings::user_name_fore_color},
        {"User Name - Background", &Settings::user_name_back_color},
        {"Forms - Foreground", &Settings::window_fore_color},
        {"Forms - Background", &Settings::window_back_color},
        {"Recipe Ingredients Display - Foreground", &Settings::ingredients_fore_color},
        {"Recipe Ingredients Display - Background", &Settings::ingredients_back_color},
        {"Recipe Directions Display - Foreground", &Settings::directions_fore_color},
        {"Recipe Directions Display - Background", &Settings::directions_back_color},
        {"Second Recipe Display - Foreground", &Settings::second_recipe_fore_color},
        {"Second Recipe Display - Background", &Settings::second_recipe_back_color},
        {"Calories Window - Foreground", &Settings::calories_fore_color},
        {"Calories Window - Background", &Settings::calories_back_color},
        {"Recipe Header Display - Foreground", &Settings::header_fore_color},
        {"Recipe Header Display - Background", &Settings::header_back_color},
        {"Recipe Name - Foreground", &Settings::recipe_name_fore_color},
    }};
    return items;
}

// Indices 4 and 5 are the Command Button foreground and background entries of colour_items().
bool colour_item_changeable(int item) { return item != 4 && item != 5; }

const std::array<const char*, kColourPresetCount>& colour_preset_names() {
    static const std::array<const char*, kColourPresetCount> names{
        "Default", "Bland", "Aluminized", "Mac NeXT", "Blues", "Pinks", "Emerald City", "Bright Lights"};
    return names;
}

namespace {
// Colours as 0xBBGGRR, one row per scheme, one column per item.
constexpr std::int32_t kPresets[kColourPresetCount][kColourItemCount] = {
    {0x000000, 0xFFFF00, 0x000000, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0xFFFF00, 0x000000, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000},
    {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000},
    {0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000},
    {0x000000, 0xFFFF00, 0x000000, 0x828282, 0xC0C0C0, 0xFF0000, 0x800000, 0xC0C0C0, 0x800000, 0xC0C0C0, 0xFF0000, 0xC0C0C0, 0xC0C0C0, 0x800000, 0x800000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0xC0C0C0, 0xFFFF00, 0x000000, 0x000000, 0x828282, 0x000000, 0xFFFF00, 0x000000},
    {0xFFFFFF, 0x800000, 0x00FFFF, 0x800000, 0x800000, 0xFF0000, 0x000000, 0xFF0000, 0x000000, 0xFF0000, 0xFFFF00, 0xFF0000, 0xFFFF00, 0x800000, 0x000000, 0xFF0000, 0xFFFFFF, 0x800000, 0xFFFFFF, 0x800000, 0xFF0000, 0x000000, 0x00FFFF, 0x800000, 0xFFFF00, 0xFF0000, 0x00FFFF},
    {0x00FFFF, 0x0000FF, 0x00FFFF, 0x000080, 0x000000, 0xFFFFFF, 0x000080, 0xFF00FF, 0x800000, 0xFF00FF, 0x000000, 0xFF00FF, 0xFFFFFF, 0x8000FF, 0x000000, 0xFF00FF, 0x000000, 0xFF00FF, 0xFF0000, 0xFF00FF, 0xFF00FF, 0x000000, 0x00FFFF, 0x000080, 0xFFFFFF, 0x0000FF, 0x00FFFF},
    {0x00FF00, 0x008000, 0x000000, 0x00FF00, 0x000000, 0xFFFFFF, 0x00FF00, 0x008000, 0x00FFFF, 0x008000, 0x00FF00, 0x008000, 0xFFFFFF, 0x00FF00, 0x000000, 0x008000, 0x000000, 0x00FF00, 0x000000, 0x00FF00, 0x00FF00, 0x000000, 0x000000, 0x00FF00, 0x00FFFF, 0x008000, 0x00FFFF},
    {0xFFFFFF, 0xFF0000, 0x000000, 0xFFFF00, 0x000000, 0xFFFFFF, 0xFF0000, 0x00FFFF, 0x400000, 0x00FFFF, 0x000080, 0x00FFFF, 0x000000, 0x0080FF, 0x000000, 0x00FFFF, 0x00FFFF, 0xFF0000, 0x800000, 0xFFFF00, 0x00FFFF, 0x000000, 0x000000, 0xFFFF00, 0x008000, 0x00FFFF, 0x008000},
};
} // namespace

void apply_colour_preset(Settings& s, int preset) {
    // A preset number out of range is ignored; otherwise all kColourItemCount colours are
    // overwritten, including the Command Button pair that colour_item_changeable reports as not
    // changeable.
    if (preset < 0 || preset >= kColourPresetCount) return;
    for (int k = 0; k < kColourItemCount; ++k)
        s.*colour_items()[static_cast<std::size_t>(k)].setting = kPresets[preset][k];
}

FrameStyle frame_style_of(const Settings& s) {
    FrameStyle style = FrameStyle::Raised;
    if (s.frame_width == 0) style = FrameStyle::None;
    if (s.frame_style == 0) style = FrameStyle::Recessed;
    if (s.frame_style == -1) style = FrameStyle::Raised;
    return style;
}

void set_frame_style(Settings& s, FrameStyle style, int slider_width) {
    // Raised (-1) and Recessed (0) store the slider width with their style value; MacNext ignores
    // the slider and stores width 1 with style -1.
    switch (style) {
    case FrameStyle::Raised:
        s.frame_style = -1;
        s.frame_width = static_cast<std::int16_t>(slider_width);
        break;
    case FrameStyle::Recessed:
        s.frame_style = 0;
        s.frame_width = static_cast<std::int16_t>(slider_width);
        break;
    case FrameStyle::None: s.frame_width = 0; break;
    case FrameStyle::MacNext:
        s.frame_width = 1;
        s.frame_style = -1;
        break;
    }
}

// True exactly for the styles whose set_frame_style case stores the slider width.
bool frame_width_free(FrameStyle style) { return style == FrameStyle::Raised || style == FrameStyle::Recessed; }

// --- Fonts window -------------------------------------------------------------

namespace {
// Each row holds pointers-to-member for one font item, in kFontItems order, so item k in font_item
// and set_font_item reaches the four Settings fields of that font.
struct FontMembers {
    std::string Settings::*name;
    std::int16_t Settings::*size;
    std::int16_t Settings::*bold;
    std::int16_t Settings::*italic;
};
constexpr std::array<FontMembers, kFontItems.size()> kFontMembers{{
    {&Settings::user_name_font_name, &Settings::user_name_font_size, &Settings::user_name_font_bold,
     &Settings::user_name_font_italic},
    {&Settings::ingredients_font_name, &Settings::ingredients_font_size, &Settings::ingredients_font_bold,
     &Settings::ingredients_font_italic},
    {&Settings::directions_font_name, &Settings::directions_font_size, &Settings::directions_font_bold,
     &Settings::directions_font_italic},
    {&Settings::title_font_name, &Settings::title_font_size, &Settings::title_font_bold, &Settings::title_font_italic},
    {&Settings::rsw_font_name, &Settings::rsw_font_size, &Settings::rsw_font_bold, &Settings::rsw_font_italic},
    {&Settings::quicking_font_name, &Settings::quicking_font_size, &Settings::quicking_font_bold,
     &Settings::quicking_font_italic},
}};
} // namespace

FontSetting font_item(const Settings& s, int item) {
    // at() throws std::out_of_range for an item outside the table.
    const FontMembers& m = kFontMembers.at(static_cast<std::size_t>(item));
    // Stored flags read as true when nonzero, so both -1 and 1 count as set.
    return {s.*m.name, s.*m.size, s.*m.bold != 0, s.*m.italic != 0};
}

void set_font_item(Settings& s, int item, std::string_view name, double points, bool bold, bool italic) {
    const FontMembers& m = kFontMembers.at(static_cast<std::size_t>(item));
    s.*m.name = std::string(name);
    // Points are clamped to 1..32767 to fit the int16 field and then rounded half away from zero;
    // e.g. 10.5 stores 11 and 0.2 stores 1.
    s.*m.size = static_cast<std::int16_t>(std::lround(std::clamp(points, 1.0, 32767.0)));
    // True is stored as -1, as the defaults have it.
    s.*m.bold = bold ? -1 : 0;
    s.*m.italic = italic ? -1 : 0;
}

} // namespace sap
