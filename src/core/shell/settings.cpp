/*
 * Reads and writes the settings file as one long sequence of values in a fixed order.
 * settings_layout lists that order as SettingField entries, each pairing a name and a kind with a
 * pointer into a given Settings. read_settings walks the layout with a SeqReader and stops at the
 * first value that cannot be read, so that field and every later one keep what the Settings
 * already held. write_settings_text walks the same layout with a SeqWriter. The protection
 * password is kept as "sha256$", a hex salt, '$' and the hex SHA-256 of salt plus password, and a
 * clear one found while reading is turned into that form.
 */
#include "shell/settings.hpp"

#include "shell/sha256.hpp"
#include "store/record_file.hpp"
#include "store/seqfile.hpp"
#include "store/text.hpp"

#include <charconv>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace sap {

namespace {

// Collects fields in call order, and that order is the file's order, so moving a call moves a
// value in the file. Each field points into the Settings handed to settings_layout, so the list is
// usable only while that object lives.
class LayoutBuilder {
public:
    std::vector<SettingField> fields;

    void text(std::string name, std::string& m) { add(std::move(name), SettingKind::text, &m); }
    void whole_line(std::string name, std::string& m) { add(std::move(name), SettingKind::whole_line, &m); }
    void int16(std::string name, std::int16_t& m) { add(std::move(name), SettingKind::int16, &m); }
    void int32(std::string name, std::int32_t& m) { add(std::move(name), SettingKind::int32, &m); }
    void single(std::string name, float& m) { add(std::move(name), SettingKind::single, &m); }

private:
    // The pointer type chosen here must agree with `kind`, because reading and writing pick it
    // back out with std::get by kind, and a mismatch would throw. The typed wrappers above are
    // what keep the two matched.
    template <class T>
    void add(std::string name, SettingKind kind, T* m) {
        fields.push_back(SettingField{std::move(name), kind, m});
    }
};

// Group members are named with the index the file's own numbering uses.
std::string at(std::string_view name, std::size_t i) {
    // Builds a group member's name, e.g. at("cover_line_text", 0 + 1) gives "cover_line_text[1]".
    // These names appear in read error messages and are what settings_line_of searches.
    std::string n(name);
    n += '[';
    n += std::to_string(i);
    n += ']';
    return n;
}

std::string number_text(double v) {
    // std::to_chars writes the shortest form that reads back as the same double, e.g. 40000.0
    // gives "40000", and 64 bytes hold any such form.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The quick_amounts defaults used when the first quick amount is empty. There are 16 entries in
// each table, and amounts_decimal decides which table is used.
constexpr std::array<std::string_view, 16> fraction_quick_amounts = {
    "1/8", "1/4", "1/3", "1/2", "2/3", "3/4", "1", "1 1/4",
    "1 1/3", "1 1/2", "1 2/3", "1 3/4", "2", "3", "4", "5"};
constexpr std::array<std::string_view, 16> decimal_quick_amounts = {
    "000.13", "000.25", "000.33", "000.50", "000.66", "000.75", "001.00", "001.25",
    "001.33", "001.50", "001.66", "001.75", "002.00", "003.00", "004.00", "005.00"};

// The stored digest text is this prefix, 32 hex characters of salt, '$', then 64 hex characters of
// SHA-256, giving 7 + 32 + 1 + 64 = 104 characters.
constexpr std::string_view digest_prefix = "sha256$";
constexpr std::size_t salt_bytes = 16;
constexpr std::size_t digest_text_size = digest_prefix.size() + 2 * salt_bytes + 1 + 64;

// Only lowercase digits pass, so text with uppercase hex is not taken as a digest. An empty view
// returns true.
bool is_lower_hex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Expects c to be already checked as lowercase hex; it is called only on a stored value that
// passed is_password_digest.
int hex_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Hashes the raw salt bytes followed by the clear text, then writes the salt in hex ahead of the
// digest so a later check can recover it.
std::string digest_with_salt(std::string_view salt, std::string_view clear) {
    Sha256 h;
    h.update(salt);
    h.update(clear);
    std::string out(digest_prefix);
    out += to_hex(salt);
    out += '$';
    out += to_hex(h.finish());
    return out;
}

// Compares every byte whatever the first difference, so the time taken does
// not tell how much of a guess was right.
bool same_bytes(std::string_view a, std::string_view b) {
    // Inputs of different lengths return false at once, without the byte loop.
    if (a.size() != b.size()) return false;
    // Each pair's XOR is ORed in, so diff stays zero only when every byte pair is equal.
    unsigned diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

// Reads one value into its member; returns why it could not, or "" on success.
std::string read_value(SeqReader& in, const SettingField& f) {
    // Checked before each value, so a file cut short fails at the first missing value with this
    // message.
    if (in.at_end()) return "the file ends before this value";
    switch (f.kind) {
    case SettingKind::text: {
        auto v = in.read_text();
        if (!v) return "the file ends before this value";
        *std::get<std::string*>(f.member) = std::move(*v);
        return {};
    }
    case SettingKind::whole_line: {
        // Taken as a whole line so that commas and quotes inside survive; the
        // first and last bytes are the quotes the writer put round it.
        auto line = in.read_line();
        if (!line) return "the file ends before this value";
        // Drops the first and last byte, e.g. a line "\"Kitchen, Main\"" gives Kitchen, Main with
        // its comma kept. A line of fewer than two bytes gives empty, which then becomes
        // default_user_name.
        std::string v = line->size() >= 2 ? line->substr(1, line->size() - 2) : std::string();
        if (v.empty()) v = default_user_name;
        *std::get<std::string*>(f.member) = std::move(v);
        return {};
    }
    case SettingKind::int16:
    case SettingKind::int32: {
        auto v = in.read_number();
        if (!v) return "not a number";
        // Rounding comes before the range check, with ties going to the even neighbour: 32767.4
        // becomes 32767 and fits an int16, while 32767.5 becomes 32768 and is rejected.
        const double r = round_half_even(*v);
        if (f.kind == SettingKind::int16) {
            if (r < INT16_MIN || r > INT16_MAX) return number_text(*v) + " does not fit a 16-bit integer";
            *std::get<std::int16_t*>(f.member) = static_cast<std::int16_t>(r);
        } else {
            if (r < INT32_MIN || r > INT32_MAX) return number_text(*v) + " does not fit a 32-bit integer";
            *std::get<std::int32_t*>(f.member) = static_cast<std::int32_t>(r);
        }
        return {};
    }
    case SettingKind::single: {
        auto v = in.read_number();
        if (!v) return "not a number";
        // Values inside the float range are narrowed by the cast and may lose precision.
        if (*v < -FLT_MAX || *v > FLT_MAX) return number_text(*v) + " does not fit a single-precision number";
        *std::get<float*>(f.member) = static_cast<float>(*v);
        return {};
    }
    }
    // Reached only when the kind is outside the enumerators handled above.
    return "unknown kind of value";
}

} // namespace

// Every field other than cookbook_dir keeps the value Settings gives it by default.
Settings make_default_settings(std::string working_dir_with_slash) {
    Settings s;
    s.cookbook_dir = std::move(working_dir_with_slash);
    return s;
}

// Field n of this list is line n of the settings file, so the order here must never change for
// files that already exist. Group members follow the file's own numbering: quick amounts, cover
// line text, positions and colours count from 1, while header items, column widths and
// cover_line_center count from 0.
std::vector<SettingField> settings_layout(Settings& s) {
    LayoutBuilder b;
    b.fields.reserve(settings_line_count);
    // The quick amounts come first, so cookbook_dir is line quick_amounts.size() + 1.
    for (std::size_t i = 0; i < s.quick_amounts.size(); ++i) b.text(at("quick_amounts", i + 1), s.quick_amounts[i]);
    b.text("cookbook_dir", s.cookbook_dir);
    b.int32("text_fore_color", s.text_fore_color);
    b.int32("text_back_color", s.text_back_color);
    b.int32("list_fore_color", s.list_fore_color);
    b.int32("list_back_color", s.list_back_color);
    b.int32("button_fore_color", s.button_fore_color);
    b.int32("button_back_color", s.button_back_color);
    b.int32("check_fore_color", s.check_fore_color);
    b.int32("check_back_color", s.check_back_color);
    b.int32("radio_fore_color", s.radio_fore_color);
    b.int32("radio_back_color", s.radio_back_color);
    b.int32("label_fore_color", s.label_fore_color);
    b.int32("label_back_color", s.label_back_color);
    b.int32("user_name_fore_color", s.user_name_fore_color);
    b.int32("user_name_back_color", s.user_name_back_color);
    b.int32("window_fore_color", s.window_fore_color);
    b.int32("window_back_color", s.window_back_color);
    b.int32("ingredients_fore_color", s.ingredients_fore_color);
    b.int32("ingredients_back_color", s.ingredients_back_color);
    b.int32("directions_fore_color", s.directions_fore_color);
    b.int32("directions_back_color", s.directions_back_color);
    b.int32("second_recipe_fore_color", s.second_recipe_fore_color);
    b.int32("second_recipe_back_color", s.second_recipe_back_color);
    b.int32("calories_fore_color", s.calories_fore_color);
    b.int32("calories_back_color", s.calories_back_color);
    b.int32("header_back_color", s.header_back_color);
    b.int32("header_fore_color", s.header_fore_color);
    b.int32("recipe_name_fore_color", s.recipe_name_fore_color);
    b.int16("frame_width", s.frame_width);
    b.int16("frame_style", s.frame_style);
    b.int16("auto_measure_quick_entry", s.auto_measure_quick_entry);
    b.int16("auto_ingredient_quick_entry", s.auto_ingredient_quick_entry);
    b.int16("advance_on_mark", s.advance_on_mark);
    b.int16("delete_confirmation", s.delete_confirmation);
    b.int16("quick_recipe_edit", s.quick_recipe_edit);
    b.int16("auto_nutrition_window", s.auto_nutrition_window);
    b.int16("arrange_on_nutrition", s.arrange_on_nutrition);
    b.whole_line("user_name", s.user_name);
    b.text("ingredients_font_name", s.ingredients_font_name);
    b.int16("ingredients_font_size", s.ingredients_font_size);
    b.int16("ingredients_font_bold", s.ingredients_font_bold);
    b.int16("ingredients_font_italic", s.ingredients_font_italic);
    b.text("user_name_font_name", s.user_name_font_name);
    b.int16("user_name_font_size", s.user_name_font_size);
    b.int16("user_name_font_bold", s.user_name_font_bold);
    b.int16("user_name_font_italic", s.user_name_font_italic);
    b.text("directions_font_name", s.directions_font_name);
    b.int16("directions_font_size", s.directions_font_size);
    b.int16("directions_font_bold", s.directions_font_bold);
    b.int16("directions_font_italic", s.directions_font_italic);
    b.text("title_font_name", s.title_font_name);
    b.int16("title_font_size", s.title_font_size);
    b.int16("title_font_bold", s.title_font_bold);
    b.int16("title_font_italic", s.title_font_italic);
    b.text("rsw_font_name", s.rsw_font_name);
    b.int16("rsw_font_size", s.rsw_font_size);
    b.int16("rsw_font_bold", s.rsw_font_bold);
    b.int16("rsw_font_italic", s.rsw_font_italic);
    b.text("quicking_font_name", s.quicking_font_name);
    b.int16("quicking_font_size", s.quicking_font_size);
    b.int16("quicking_font_bold", s.quicking_font_bold);
    b.int16("quicking_font_italic", s.quicking_font_italic);
    b.int16("prompt_quicking_search", s.prompt_quicking_search);
    b.int16("always_quicking_search", s.always_quicking_search);
    b.int16("total_like_measures", s.total_like_measures);
    b.single("page_length", s.page_length);
    b.int16("print_format", s.print_format);
    b.int16("paper_option", s.paper_option);
    b.int16("nutrition_print_option", s.nutrition_print_option);
    b.text("print_header_title", s.print_header_title);
    b.text("ingredient_print_font_name", s.ingredient_print_font_name);
    b.int16("auto_resize_view_toolbar", s.auto_resize_view_toolbar);
    b.int16("view_arrange", s.view_arrange);
    b.int16("disable_cal_disclaimer", s.disable_cal_disclaimer);
    b.int16("disable_backup_warning", s.disable_backup_warning);
    b.int16("view_maximized", s.view_maximized);
    b.int16("view_height", s.view_height);
    b.int16("view_width", s.view_width);
    // Each of the five cover lines has its five values stored together, unlike the later cover
    // line positions and colours, which come as separate runs further down.
    for (std::size_t i = 0; i < 5; ++i) {
        b.text(at("cover_line_text", i + 1), s.cover_line_text[i]);
        b.int16(at("cover_line_size", i + 1), s.cover_line_size[i]);
        b.int16(at("cover_line_bold", i + 1), s.cover_line_bold[i]);
        b.int16(at("cover_line_italic", i + 1), s.cover_line_italic[i]);
        b.text(at("cover_line_font", i + 1), s.cover_line_font[i]);
    }
    b.int16("main_width", s.main_width);
    b.int16("main_height", s.main_height);
    b.single("left_margin", s.left_margin);
    b.single("right_margin", s.right_margin);
    b.int16("ingredient_print_font_bold", s.ingredient_print_font_bold);
    b.int16("ingredient_print_font_italic", s.ingredient_print_font_italic);
    b.int16("ingredient_print_font_size", s.ingredient_print_font_size);
    b.int16("strip_crlf", s.strip_crlf);
    b.int16("rsw_hscroll", s.rsw_hscroll);
    b.int16("reserved_1", s.reserved_1);
    b.text("protection_password", s.protection_password);
    b.int16("protection_on", s.protection_on);
    for (std::size_t i = 0; i < s.user_measures.size(); ++i) b.text(at("user_measures", i + 1), s.user_measures[i]);
    b.int16("speed_bar_visible", s.speed_bar_visible);
    b.single("top_margin", s.top_margin);
    b.single("bottom_margin", s.bottom_margin);
    b.int16("view_speed_bar", s.view_speed_bar);
    b.int16("reserved_2", s.reserved_2);
    b.text("reserved_3", s.reserved_3);
    b.int16("reserved_4", s.reserved_4);
    b.int16("reserved_5", s.reserved_5);
    b.int16("reserved_6", s.reserved_6);
    b.text("cookbook_name", s.cookbook_name);
    // Each header item has eleven values stored together, numbered from 0.
    for (std::size_t i = 0; i < 5; ++i) {
        b.int16(at("header_item_print", i), s.header_item_print[i]);
        b.int16(at("header_item_center", i), s.header_item_center[i]);
        b.int16(at("header_item_blank_line", i), s.header_item_blank_line[i]);
        b.int16(at("header_item_crlf", i), s.header_item_crlf[i]);
        b.text(at("header_item_font", i), s.header_item_font[i]);
        b.single(at("header_item_size", i), s.header_item_size[i]);
        b.int16(at("header_item_bold", i), s.header_item_bold[i]);
        b.int16(at("header_item_italic", i), s.header_item_italic[i]);
        b.int16(at("header_item_underline", i), s.header_item_underline[i]);
        b.single(at("header_item_pos", i), s.header_item_pos[i]);
        b.int16(at("header_item_order", i), s.header_item_order[i]);
    }
    b.int16("use_custom_header", s.use_custom_header);
    b.text("directions_print_font_name", s.directions_print_font_name);
    b.int16("directions_print_font_bold", s.directions_print_font_bold);
    b.int16("directions_print_font_italic", s.directions_print_font_italic);
    b.int16("directions_print_font_size", s.directions_print_font_size);
    b.text("calorie_print_font_name", s.calorie_print_font_name);
    b.int16("calorie_print_font_bold", s.calorie_print_font_bold);
    b.int16("calorie_print_font_italic", s.calorie_print_font_italic);
    b.int16("calorie_print_font_size", s.calorie_print_font_size);
    for (std::size_t i = 0; i < 5; ++i) b.single(at("cover_line_ypos", i + 1), s.cover_line_ypos[i]);
    b.text("user_nutrient_1_name", s.user_nutrient_1_name);
    b.int16("spell_add_confirm", s.spell_add_confirm);
    b.int16("spell_option_nf", s.spell_option_nf);
    b.int16("pict_last_page", s.pict_last_page);
    b.int16("pict_user_size", s.pict_user_size);
    b.int16("pict_height", s.pict_height);
    b.int16("pict_width", s.pict_width);
    b.int16("reserved_7", s.reserved_7);
    b.int16("reserved_8", s.reserved_8);
    b.text("separator_char", s.separator_char);
    b.int16("separator_use_char", s.separator_use_char);
    b.int16("convert_option", s.convert_option);
    b.int16("quicking_capitalize_words", s.quicking_capitalize_words);
    b.int16("title_in_user_name", s.title_in_user_name);
    b.int16("header_title_caps", s.header_title_caps);
    for (std::size_t i = 0; i < s.quicking_col_width.size(); ++i)
        b.int16(at("quicking_col_width", i), s.quicking_col_width[i]);
    for (std::size_t i = 0; i < s.nutrition_window_opts.size(); ++i)
        b.int16(at("nutrition_window_opts", i), s.nutrition_window_opts[i]);
    for (std::size_t i = 0; i < s.nutrient_columns.size(); ++i)
        b.int16(at("nutrient_columns", i), s.nutrient_columns[i]);
    b.text("user_nutrient_2_name", s.user_nutrient_2_name);
    b.int16("nutrition_window_font", s.nutrition_window_font);
    b.int16("guide_height", s.guide_height);
    b.int16("guide_width", s.guide_width);
    b.int16("guide_left", s.guide_left);
    b.int16("guide_top", s.guide_top);
    b.int16("thumb_height", s.thumb_height);
    b.int16("thumb_width", s.thumb_width);
    b.int16("thumb_xpos", s.thumb_xpos);
    b.int16("thumb_ypos", s.thumb_ypos);
    b.int16("pict_thumbnail", s.pict_thumbnail);
    b.int16("center_picture", s.center_picture);
    b.int16("auto_display_picture", s.auto_display_picture);
    b.text("pict_title_font_name", s.pict_title_font_name);
    b.int16("pict_title_font_size", s.pict_title_font_size);
    b.int16("pict_title_font_bold", s.pict_title_font_bold);
    b.int16("pict_title_font_italic", s.pict_title_font_italic);
    b.int16("dir_pict_height", s.dir_pict_height);
    b.int16("dir_pict_width", s.dir_pict_width);
    b.int16("pict_directions", s.pict_directions);
    b.int16("pict_scanned", s.pict_scanned);
    b.int16("pict_print_header", s.pict_print_header);
    for (std::size_t i = 0; i < 5; ++i) b.single(at("cover_line_xpos", i + 1), s.cover_line_xpos[i]);
    b.int16("cover_picture_on", s.cover_picture_on);
    b.single("cover_picture_height", s.cover_picture_height);
    b.single("cover_picture_width", s.cover_picture_width);
    b.single("cover_picture_x", s.cover_picture_x);
    b.single("cover_picture_y", s.cover_picture_y);
    b.text("cover_picture_path", s.cover_picture_path);
    b.text("cover_picture_name", s.cover_picture_name);
    for (std::size_t i = 0; i < 5; ++i) b.int16(at("cover_line_center", i), s.cover_line_center[i]);
    b.int32("ingredient_print_color", s.ingredient_print_color);
    b.int32("directions_print_color", s.directions_print_color);
    b.int32("calorie_print_color", s.calorie_print_color);
    b.int32("header_print_color", s.header_print_color);
    b.text("header_print_font_name", s.header_print_font_name);
    b.int16("header_print_font_bold", s.header_print_font_bold);
    b.int16("header_print_font_italic", s.header_print_font_italic);
    b.int16("header_print_font_size", s.header_print_font_size);
    for (std::size_t i = 0; i < 5; ++i) b.int32(at("header_item_color", i), s.header_item_color[i]);
    b.int16("print_black_white", s.print_black_white);
    for (std::size_t i = 0; i < 5; ++i) b.int32(at("cover_line_color", i + 1), s.cover_line_color[i]);
    b.int16("two_column_ingredients", s.two_column_ingredients);
    b.int16("allow_lower_case_rsw", s.allow_lower_case_rsw);
    b.int16("amounts_decimal", s.amounts_decimal);
    b.text("decimal_format", s.decimal_format);
    b.int16("decimal_format_index", s.decimal_format_index);
    b.int16("header_first_page_only", s.header_first_page_only);
    b.int16("short_form", s.short_form);
    b.int16("backup_prompt", s.backup_prompt);
    b.int16("show_picture_toolbar", s.show_picture_toolbar);
    b.text("opening_sound", s.opening_sound);
    b.int16("disclaimer_accepted", s.disclaimer_accepted);
    // The fields are moved out of the builder instead of being copied.
    return std::move(b.fields);
}

// Returns the 1-based file line of a field name, or 0 when no field has that name.
int settings_line_of(std::string_view name) {
    // Built once from a throwaway Settings; only the names are kept, so no pointer into that
    // object outlives this lambda.
    static const std::vector<std::string> names = [] {
        Settings s;
        std::vector<std::string> out;
        for (auto& f : settings_layout(s)) out.push_back(std::move(f.name));
        return out;
    }();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

// Brings values back into range after reading. It runs even when no file could be read, so a
// default Settings also passes through it.
void apply_settings_corrections(Settings& s) {
    // Any value other than 0 or 1 becomes 0.
    if (s.use_custom_header != 0 && s.use_custom_header != 1) s.use_custom_header = 0;
    // A right margin above 14 is reset to 7.5.
    if (s.right_margin > 14.0f) s.right_margin = 7.5f;
    // speed_bar_visible is deliberately left alone. Older versions inverted it
    // here because start-up then applied it by toggling the bar; any settings
    // write before that toggle (the disclaimer's OK) stored the inverted value
    // and the bar flipped on the next start. It now means "1 = shown" in memory
    // and in the file, and the window applies it as it is.
    if (s.pict_height > 100 || s.pict_height < 1) s.pict_height = 40;
    // Like pict_height (outside 1 to 100 becomes 40), a pict_width outside 1 to 80 becomes 30.
    if (s.pict_width > 80 || s.pict_width < 1) s.pict_width = 30;
    if (s.ingredient_print_font_name.empty()) s.ingredient_print_font_name = "Courier New";
    // Only 0 is replaced; any other size, negative ones included, is kept.
    if (s.ingredient_print_font_size == 0) s.ingredient_print_font_size = 10;
    // Only the first entry is tested; when it is empty every quick amount is overwritten.
    // amounts_decimal has already been read by then, so the table chosen follows the file.
    if (s.quick_amounts[0].empty()) {
        const auto& defaults = s.amounts_decimal == 1 ? decimal_quick_amounts : fraction_quick_amounts;
        for (std::size_t i = 0; i < defaults.size(); ++i) s.quick_amounts[i] = defaults[i];
    }
}

SettingsReadResult read_settings(Settings& s, std::string_view file_bytes) {
    SettingsReadResult result;
    // The reader works on its own copy of the bytes.
    SeqReader in{std::string(file_bytes)};
    const auto layout = settings_layout(s);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const std::string why = read_value(in, layout[i]);
        if (!why.empty()) {
            result.failed_line = static_cast<int>(i) + 1;
            result.message = "Settings line " + std::to_string(result.failed_line) + " (" + layout[i].name +
                             "): " + why + "; it and the settings after it keep their defaults.";
            break;
        }
        // Moves forward only after a value was stored, so it counts the fields read before any
        // failure.
        result.lines_read = static_cast<int>(i) + 1;
    }
    // An older version kept the password in clear. Turning it into a digest
    // here, rather than at the next write, means no later code ever sees it.
    if (!s.protection_password.empty() && !is_password_digest(s.protection_password)) {
        // A fresh random salt is made here, so an upgraded value differs on each run until it is
        // written back. password_upgraded reports the change to the caller.
        s.protection_password = make_password_digest(s.protection_password);
        result.password_upgraded = true;
    }
    // Runs after a partial read too, so corrections cover both the values read and the defaults
    // left in place.
    apply_settings_corrections(s);
    return result;
}

// Returns false only when the file could not be opened or read; a file that was read but failed
// partway still returns true, and result->failed_line tells the two apart.
bool load_settings_file(Settings& s, const std::string& path, SettingsReadResult* result) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    bool readable = false;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Reaching end of file while copying is normal; only bad() is counted as a failed read.
        readable = !in.bad();
    }
    if (!readable) {
        apply_settings_corrections(s);
        if (result) {
            *result = SettingsReadResult{};
            result->message = "No settings file could be read at " + path + "; the defaults are used.";
        }
        return false;
    }
    SettingsReadResult r = read_settings(s, bytes);
    if (result) *result = std::move(r);
    return true;
}

std::string write_settings_text(const Settings& s) {
    // The layout points into its argument; a copy keeps s itself const.
    Settings copy = s;
    // text and whole_line values are written alike; reading a whole_line strips the first and last
    // byte, taking them to be the quotes w.text puts round it.
    SeqWriter w;
    // This is the same layout that reading uses, so a written file reads back field for field.
    for (const auto& f : settings_layout(copy)) {
        switch (f.kind) {
        case SettingKind::text:
        case SettingKind::whole_line:
            w.text(*std::get<std::string*>(f.member));
            break;
        case SettingKind::int16:
            w.integer(*std::get<std::int16_t*>(f.member));
            break;
        case SettingKind::int32:
            w.integer(*std::get<std::int32_t*>(f.member));
            break;
        case SettingKind::single:
            w.single(*std::get<float*>(f.member));
            break;
        }
    }
    return w.str();
}

void write_settings_file(const Settings& s, const std::string& path) {
    replace_file(path, write_settings_text(s));
}

// The salt is 16 bytes taken from random_device, the low four bytes of each word it returns, which
// is four calls. A new salt per call means the same password gives a different digest each time.
std::string make_password_digest(std::string_view clear) {
    std::random_device rd;
    std::string salt;
    while (salt.size() < salt_bytes) {
        auto word = rd();
        for (int k = 0; k < 4 && salt.size() < salt_bytes; ++k, word >>= 8)
            salt += static_cast<char>(word & 0xFF);
    }
    return digest_with_salt(salt, clear);
}

// Checks only the shape of the text: 104 characters, the prefix, '$' at offset 39 and lowercase
// hex on both sides. It cannot tell whether the hash itself is right.
bool is_password_digest(std::string_view stored) {
    return stored.size() == digest_text_size && stored.substr(0, digest_prefix.size()) == digest_prefix &&
           stored[digest_prefix.size() + 2 * salt_bytes] == '$' &&
           is_lower_hex(stored.substr(digest_prefix.size(), 2 * salt_bytes)) &&
           is_lower_hex(stored.substr(digest_prefix.size() + 2 * salt_bytes + 1));
}

// An empty stored password accepts only empty input. A stored value that is not a digest is
// compared as clear text. A digest has its salt decoded and the typed text hashed with it, and the
// result is compared with the stored text.
bool check_protection_password(const Settings& s, std::string_view typed) {
    const std::string& stored = s.protection_password;
    if (stored.empty()) return typed.empty();
    if (!is_password_digest(stored)) return same_bytes(stored, typed);
    std::string salt;
    const std::string_view salt_hex = std::string_view(stored).substr(digest_prefix.size(), 2 * salt_bytes);
    for (std::size_t i = 0; i < salt_hex.size(); i += 2)
        salt += static_cast<char>(hex_value(salt_hex[i]) * 16 + hex_value(salt_hex[i + 1]));
    return same_bytes(digest_with_salt(salt, typed), stored);
}

void set_protection_password(Settings& s, std::string_view clear) {
    // An empty password clears the stored value, after which check_protection_password accepts
    // only empty input.
    s.protection_password = clear.empty() ? std::string() : make_password_digest(clear);
}

} // namespace sap
