#pragma once
// The program-wide options and their file kbx.ini: 353 values, one a line, in
// a fixed order with no keys. One table (settings_layout) gives that order and
// drives both reading and writing, so the two can never drift apart.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sap {

inline constexpr int settings_line_count = 353;
inline constexpr std::int32_t colour_light_grey = 0xC0C0C0;
inline constexpr std::int32_t colour_white = 0xFFFFFF;
inline constexpr std::string_view default_user_name = "Your Name Can Go Here !";

// Text is Windows-1252 bytes. Arrays are 0-based; where the file numbers a
// group from 1 (quick_amounts, user_measures, the cover lines) element 0 is
// entry 1.
struct Settings {
    std::array<std::string, 30> quick_amounts{};
    std::string cookbook_dir;
    std::int32_t text_fore_color = 0;
    std::int32_t text_back_color = 0xFFFF00;
    std::int32_t list_fore_color = 0;
    std::int32_t list_back_color = colour_white;
    std::int32_t button_fore_color = 0;
    std::int32_t button_back_color = colour_light_grey;
    std::int32_t check_fore_color = 0;
    std::int32_t check_back_color = colour_light_grey;
    std::int32_t radio_fore_color = 0;
    std::int32_t radio_back_color = colour_light_grey;
    std::int32_t label_fore_color = 0;
    std::int32_t label_back_color = colour_light_grey;
    std::int32_t user_name_fore_color = 0;
    std::int32_t user_name_back_color = colour_light_grey;
    std::int32_t window_fore_color = 0;
    std::int32_t window_back_color = colour_light_grey;
    std::int32_t ingredients_fore_color = 0;
    std::int32_t ingredients_back_color = colour_light_grey;
    std::int32_t directions_fore_color = 0;
    std::int32_t directions_back_color = colour_light_grey;
    std::int32_t second_recipe_fore_color = 0xFFFF00;
    std::int32_t second_recipe_back_color = 0;
    std::int32_t calories_fore_color = 0;
    std::int32_t calories_back_color = colour_light_grey;
    std::int32_t header_back_color = colour_light_grey;
    std::int32_t header_fore_color = 0;
    std::int32_t recipe_name_fore_color = 0;
    std::int16_t frame_width = 3;
    std::int16_t frame_style = 0;
    std::int16_t auto_measure_quick_entry = 0;
    std::int16_t auto_ingredient_quick_entry = 0;
    std::int16_t advance_on_mark = 0;
    std::int16_t delete_confirmation = 1;
    std::int16_t quick_recipe_edit = 1;
    std::int16_t auto_nutrition_window = 0;
    std::int16_t arrange_on_nutrition = 0;
    std::string user_name{default_user_name};
    std::string ingredients_font_name = "MS Sans Serif";
    std::int16_t ingredients_font_size = 8;
    std::int16_t ingredients_font_bold = -1;
    std::int16_t ingredients_font_italic = 0;
    std::string user_name_font_name = "Times New Roman";
    std::int16_t user_name_font_size = 28;
    std::int16_t user_name_font_bold = -1;
    std::int16_t user_name_font_italic = -1;
    std::string directions_font_name = "MS Sans Serif";
    std::int16_t directions_font_size = 8;
    std::int16_t directions_font_bold = -1;
    std::int16_t directions_font_italic = 0;
    std::string title_font_name = "Times new roman";
    std::int16_t title_font_size = 18;
    std::int16_t title_font_bold = -1;
    std::int16_t title_font_italic = 0;
    std::string rsw_font_name = "Fixedsys";
    std::int16_t rsw_font_size = 9;
    std::int16_t rsw_font_bold = 0;
    std::int16_t rsw_font_italic = 0;
    std::string quicking_font_name = "Fixedsys";
    std::int16_t quicking_font_size = 8;
    std::int16_t quicking_font_bold = 0;
    std::int16_t quicking_font_italic = 0;
    std::int16_t prompt_quicking_search = 1;
    std::int16_t always_quicking_search = 0;
    std::int16_t total_like_measures = 0;
    float page_length = 11.0f;
    std::int16_t print_format = 0;
    std::int16_t paper_option = 0;
    std::int16_t nutrition_print_option = 2;
    std::string print_header_title;
    std::string ingredient_print_font_name = "Courier New";
    std::int16_t auto_resize_view_toolbar = 1;
    std::int16_t view_arrange = 2;
    std::int16_t disable_cal_disclaimer = 0;
    std::int16_t disable_backup_warning = 0;
    std::int16_t view_maximized = 0;
    std::int16_t view_height = 7215;
    std::int16_t view_width = 9570;
    std::array<std::string, 5> cover_line_text{
        "Put your COOKBOOK title on this line", "by YOURNAME on this line (or the lines below",
        "you can put more title lines here", "and even more here!",
        "Cookbook courtesy of The Saporia 2000"};
    std::array<std::int16_t, 5> cover_line_size{24, 10, 10, 10, 10};
    std::array<std::int16_t, 5> cover_line_bold{1, 1, 1, 1, 1};
    std::array<std::int16_t, 5> cover_line_italic{0, 0, 0, 0, 0};
    std::array<std::string, 5> cover_line_font{"times new roman", "times new roman", "times new roman",
                                               "times new roman", "times new roman"};
    std::int16_t main_width = 0;
    std::int16_t main_height = 0;
    float left_margin = 0.1f;
    // 65 is what a first start has; the load corrections turn it into 7.5.
    float right_margin = 65.0f;
    std::int16_t ingredient_print_font_bold = 0;
    std::int16_t ingredient_print_font_italic = 0;
    std::int16_t ingredient_print_font_size = 10;
    std::int16_t strip_crlf = 0;
    std::int16_t rsw_hscroll = 0;
    std::int16_t reserved_1 = 1;
    // Empty (no password) or a digest made by make_password_digest; see below.
    std::string protection_password;
    std::int16_t protection_on = 0;
    std::array<std::string, 20> user_measures{
        "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ",
        "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      ", "      "};
    // 1 = the main speed bar is shown, in memory and in the file alike.
    std::int16_t speed_bar_visible = 1;
    float top_margin = 0.1f;
    float bottom_margin = 0.1f;
    std::int16_t view_speed_bar = 1;
    std::int16_t reserved_2 = 250;
    std::string reserved_3 = "Arial";
    std::int16_t reserved_4 = 10;
    std::int16_t reserved_5 = 1;
    std::int16_t reserved_6 = 0;
    std::string cookbook_name;
    std::array<std::int16_t, 5> header_item_print{1, 1, 1, 1, 1};
    std::array<std::int16_t, 5> header_item_center{1, 1, 1, 1, 1};
    std::array<std::int16_t, 5> header_item_blank_line{0, 0, 0, 0, 0};
    std::array<std::int16_t, 5> header_item_crlf{1, 1, 1, 1, 1};
    std::array<std::string, 5> header_item_font{"Courier New", "Courier New", "Courier New",
                                                "Courier New", "Courier New"};
    std::array<float, 5> header_item_size{10, 10, 10, 10, 10};
    std::array<std::int16_t, 5> header_item_bold{0, 0, 0, 0, 0};
    std::array<std::int16_t, 5> header_item_italic{0, 0, 0, 0, 0};
    std::array<std::int16_t, 5> header_item_underline{0, 0, 0, 0, 0};
    std::array<float, 5> header_item_pos{0, 0, 0, 0, 0};
    std::array<std::int16_t, 5> header_item_order{0, 1, 2, 3, 4};
    std::int16_t use_custom_header = 0;
    std::string directions_print_font_name = "Courier New";
    std::int16_t directions_print_font_bold = 0;
    std::int16_t directions_print_font_italic = 0;
    std::int16_t directions_print_font_size = 10;
    std::string calorie_print_font_name = "Courier New";
    std::int16_t calorie_print_font_bold = 0;
    std::int16_t calorie_print_font_italic = 0;
    std::int16_t calorie_print_font_size = 10;
    std::array<float, 5> cover_line_ypos{3.0f, 3.5f, 3.7f, 3.9f, 4.1f};
    std::string user_nutrient_1_name = "User1";
    std::int16_t spell_add_confirm = 1;
    std::int16_t spell_option_nf = 0;
    std::int16_t pict_last_page = 0;
    std::int16_t pict_user_size = 0;
    std::int16_t pict_height = 30;
    std::int16_t pict_width = 40;
    std::int16_t reserved_7 = 0;
    std::int16_t reserved_8 = 1;
    std::string separator_char = "*";
    std::int16_t separator_use_char = 1;
    std::int16_t convert_option = 3;
    std::int16_t quicking_capitalize_words = 0;
    std::int16_t title_in_user_name = 0;
    std::int16_t header_title_caps = 1;
    std::array<std::int16_t, 11> quicking_col_width{2900, 1100, 1100, 1100, 1100, 1100,
                                                    1100, 1100, 1100, 1100, 1100};
    std::array<std::int16_t, 4> nutrition_window_opts{-1, 0, 0, 0};
    std::array<std::int16_t, 10> nutrient_columns{1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
    std::string user_nutrient_2_name = "User2";
    std::int16_t nutrition_window_font = 3;
    std::int16_t guide_height = 6180;
    std::int16_t guide_width = 8565;
    std::int16_t guide_left = 0;
    std::int16_t guide_top = 0;
    std::int16_t thumb_height = 1;
    std::int16_t thumb_width = 1;
    std::int16_t thumb_xpos = 1;
    std::int16_t thumb_ypos = 1;
    std::int16_t pict_thumbnail = 0;
    std::int16_t center_picture = 0;
    std::int16_t auto_display_picture = 0;
    std::string pict_title_font_name = "arial";
    std::int16_t pict_title_font_size = 20;
    std::int16_t pict_title_font_bold = 0;
    std::int16_t pict_title_font_italic = 0;
    std::int16_t dir_pict_height = 20;
    std::int16_t dir_pict_width = 20;
    std::int16_t pict_directions = 0;
    std::int16_t pict_scanned = 0;
    std::int16_t pict_print_header = 0;
    std::array<float, 5> cover_line_xpos{0, 0, 0, 0, 0};
    std::int16_t cover_picture_on = 0;
    float cover_picture_height = 3.0f;
    float cover_picture_width = 3.0f;
    float cover_picture_x = 3.0f;
    float cover_picture_y = 3.0f;
    std::string cover_picture_path;
    std::string cover_picture_name;
    std::array<std::int16_t, 5> cover_line_center{1, 1, 1, 1, 1};
    std::int32_t ingredient_print_color = 0;
    std::int32_t directions_print_color = 0;
    std::int32_t calorie_print_color = 0;
    std::int32_t header_print_color = 0;
    std::string header_print_font_name = "Courier New";
    std::int16_t header_print_font_bold = 0;
    std::int16_t header_print_font_italic = 0;
    std::int16_t header_print_font_size = 10;
    std::array<std::int32_t, 5> header_item_color{0, 0, 0, 0, 0};
    std::int16_t print_black_white = 0;
    std::array<std::int32_t, 5> cover_line_color{0, 0, 0, 0, 0};
    std::int16_t two_column_ingredients = 0;
    std::int16_t allow_lower_case_rsw = 0;
    std::int16_t amounts_decimal = 0;
    std::string decimal_format = "0.00";
    std::int16_t decimal_format_index = 1;
    std::int16_t header_first_page_only = 0;
    std::int16_t short_form = 0;
    std::int16_t backup_prompt = 1;
    std::int16_t show_picture_toolbar = 0;
    std::string opening_sound;
    std::int16_t disclaimer_accepted = 0;

    bool operator==(const Settings&) const = default;
};

// The table's defaults, before any load correction (right_margin is still 65
// and the quick amounts are empty). working_dir_with_slash becomes cookbook_dir.
Settings make_default_settings(std::string working_dir_with_slash);

enum class SettingKind {
    text,       // between double quotes
    whole_line, // text read back as a whole line less its first and last byte
    int16,
    int32,
    single,
};

struct SettingField {
    std::string name; // as in the table; group members carry their index, "cover_line_text[1]"
    SettingKind kind;
    std::variant<std::string*, std::int16_t*, std::int32_t*, float*> member;
};

// The 353 values in file order, pointing into s.
std::vector<SettingField> settings_layout(Settings& s);

// 1-based line of a setting by its layout name; 0 when there is no such name.
int settings_line_of(std::string_view name);

struct SettingsReadResult {
    int lines_read = 0;   // values taken from the file, 0..353
    int failed_line = 0;  // the line reading stopped at; 0 when all were read
    std::string message;  // why it stopped, one line; empty when all were read
    bool password_upgraded = false; // a clear password was turned into a digest

    bool complete() const { return failed_line == 0; }
};

// Overlays s (already holding the defaults) with the values in file_bytes, in
// order, up to the first value that cannot be read, then applies the load
// corrections. A clear protection password is turned into a digest at once.
SettingsReadResult read_settings(Settings& s, std::string_view file_bytes);

// The corrections every start-up applies, file or no file.
void apply_settings_corrections(Settings& s);

// Reads the file at path into s when it exists; with no readable file s keeps
// its defaults and is corrected all the same. True when a file was read.
bool load_settings_file(Settings& s, const std::string& path, SettingsReadResult* result = nullptr);

// The whole file: 353 lines, each ended by CR LF.
std::string write_settings_text(const Settings& s);

// Replaces the file at path through path + ".tmp"; on failure throws
// std::runtime_error and the old file is left as it was.
void write_settings_file(const Settings& s, const std::string& path);

// The protection password is kept as "sha256$<salt, 32 hex>$<digest, 64 hex>",
// the digest being SHA-256 of the 16 salt bytes followed by the password bytes.
// Only that exact shape (prefix, lengths, lower-case hex) counts as a digest;
// anything else on the line is a clear password left by an older version.
std::string make_password_digest(std::string_view clear);
bool is_password_digest(std::string_view stored);

// True when typed is the protection password. With no password stored only
// an empty text matches: there is nothing to unlock, and the protection window
// never asks for the old password in that state. A stored line that is not a
// digest (set by hand, never by this program) is compared in clear.
bool check_protection_password(const Settings& s, std::string_view typed);

// Stores the digest of clear; an empty clear removes the password.
void set_protection_password(Settings& s, std::string_view clear);

} // namespace sap
