/*
 * Turns the current recipe into printed pages through a PrintSurface, or into a text file when
 * print_to_file is set. print_recipe drives each copy: it reads the picture record, then calls
 * print_header, print_ingredients, load_pictures, print_directions and print_nutrition in that
 * order. Pictures are drawn after the directions, in preview, or on a page of their own.
 * RecipePrinter keeps run state in `state` (header_y, left_x, separator_text, page_number): the
 * header sets it and later sections read it. When page_full reports the bottom reached,
 * section_break moves to a new page and reprints the header.
 */
#include "printing/print_engine.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "printing/layout_surface.hpp"
#include "printing/number_format.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kVerticalUnitsPerInch = 1370;


// The fields of an ingredient line as print lays them out: amount and measure
// in 8-character fields, the description as stored after the second TAB. A
// line without any TAB is all description.
struct PrintLine {
    std::string amount, measure, description;
    bool has_tab = false;
};

// Example: "2\tcups\tflour" gives amount "2" and measure "cups", each run through pad_to with 8,
// and description "flour" cut to description_width characters. "1\tcup" has one TAB, so its
// description stays empty. A line without a TAB gets eight-space amount and measure and has_tab
// false, which the single-column print uses to skip it.
PrintLine parse_print_line(std::string_view line, std::size_t description_width) {
    PrintLine p;
    auto t1 = line.find('\t');
    if (t1 == std::string_view::npos) {
        p.amount = std::string(8, ' ');
        p.measure = std::string(8, ' ');
        p.description = std::string(line.substr(0, description_width));
        return p;
    }
    p.has_tab = true;
    auto t2 = line.find('\t', t1 + 1);
    p.amount = pad_to(line.substr(0, t1), 8);
    if (t2 == std::string_view::npos) {
        p.measure = pad_to(line.substr(t1 + 1), 8);
        return p;
    }
    // The measure's length is t2 - t1 - 1, the characters strictly between the two TABs.
    p.measure = pad_to(line.substr(t1 + 1, t2 - t1 - 1), 8);
    p.description = std::string(line.substr(t2 + 1, description_width));
    return p;
}

// Writes the text one character at a time while x stays left of the limit:
// descriptions are cut at a column, never wrapped.
void write_cut(PrintSurface& s, std::string_view text, double limit) {
    // x is checked before each character, so the character that crosses the limit is still
    // written; only the ones after it are dropped.
    for (char c : text) {
        if (!(s.get_x() < limit)) break;
        s.write_text(std::string_view(&c, 1));
    }
}

} // namespace

// Each flag is one bit of picture_flags; bit 1 is not read here. In every size pair the first half
// is the height and the second the width, while the position pair gives x first and y second.
PicturePrintOptions PicturePrintOptions::from_record(const PictureRecord& rec) {
    PicturePrintOptions o;
    int f = rec.picture_flags;
    o.last_page = f & 2;
    o.thumbnail = f & 4;
    o.scanned = f & 8;
    o.directions = f & 16;
    o.user_size = f & 32;
    o.print_header = f & 64;
    auto ts = unpack_pair(rec.thumb_size), tp = unpack_pair(rec.thumb_position),
         ds = unpack_pair(rec.directions_picture_size), ps = unpack_pair(rec.print_size);
    o.thumb_height = ts.first;
    o.thumb_width = ts.second;
    o.thumb_xpos = tp.first;
    o.thumb_ypos = tp.second;
    o.dir_pict_height = ds.first;
    o.dir_pict_width = ds.second;
    o.pict_height = ps.first;
    o.pict_width = ps.second;
    return o;
}

// Copies the options into Settings, narrowing each size and position to 16 bits.
void PicturePrintOptions::store_in(Settings& s) const {
    s.pict_last_page = last_page;
    s.pict_thumbnail = thumbnail;
    s.pict_scanned = scanned;
    s.pict_directions = directions;
    s.pict_user_size = user_size;
    s.pict_print_header = print_header;
    s.thumb_height = static_cast<std::int16_t>(thumb_height);
    s.thumb_width = static_cast<std::int16_t>(thumb_width);
    s.thumb_xpos = static_cast<std::int16_t>(thumb_xpos);
    s.thumb_ypos = static_cast<std::int16_t>(thumb_ypos);
    s.dir_pict_height = static_cast<std::int16_t>(dir_pict_height);
    s.dir_pict_width = static_cast<std::int16_t>(dir_pict_width);
    s.pict_height = static_cast<std::int16_t>(pict_height);
    s.pict_width = static_cast<std::int16_t>(pict_width);
}

// The words carry no spaces, so any spacing comes from what numeric_item returns; only the final
// count has its trailing spaces removed.
std::string copy_counter_text(int copy, int copies) {
    return "Printing copy" + numeric_item(copy) + "of" + trim_trailing_spaces(numeric_item(copies));
}

Message text_file_nutrition_message() {
    return {"INFORMATION",
            "The \"Ingredient Section or Detailed 10 Column\" options are not available when printing to a disk "
            "file.  The Nutrition option will be changed to DETAILED.",
            Icon::Information, Buttons::Ok, 0, true};
}

RecipePrinter::RecipePrinter(Settings& settings, Prompter& prompter, std::string cookbook_dir)
    : s_(settings), prompter_(prompter), dir_(std::move(cookbook_dir)) {}

double RecipePrinter::rm() const { return s_.right_margin * kTwipsPerInch; }
double RecipePrinter::area() const { return (s_.right_margin - s_.left_margin) * kTwipsPerInch; }
// Preview measures the top margin in twips, while print uses 1370 units per inch: a 0.5-inch
// margin gives 720 in preview and 685 on paper.
double RecipePrinter::top_y() const {
    return round_half_even(s_.top_margin * (state.preview ? kTwipsPerInch : kVerticalUnitsPerInch));
}

// In preview the page never fills. On paper, with page_length 11 and bottom_margin 0.5, the page
// is full once y / 1370 passes 10.1, that is beyond y = 13837.
bool RecipePrinter::page_full(PrintSurface& s) const {
    if (state.preview) return false;
    return s.get_y() / kVerticalUnitsPerInch > s_.page_length - s_.bottom_margin - 0.4;
}

// Grows the line one character at a time until it is wider than the area. With area 10080 and a
// character 100 wide, 100 characters (10000) still fit, so the result has 101.
std::string RecipePrinter::make_separator_line(PrintSurface& s) {
    // An empty separator character would never make the line wider; a
    // zero-width one neither. Either way the line must end.
    std::string c = s_.separator_char.empty() ? std::string("*") : s_.separator_char.substr(0, 1);
    std::string text;
    double width = area();
    double w = s.text_width(text);
    while (w <= width) {
        text += c;
        double next = s.text_width(text);
        if (next <= w) break;
        w = next;
    }
    return text;
}

namespace {
// When black is true, the colour is forced to 0 and the configured colour is ignored.
void use_set(PrintSurface& s, const std::string& name, double size, int bold, int italic, std::int32_t color,
             bool black) {
    s.set_font({name, size, bold != 0, italic != 0, false});
    s.set_color(black ? 0 : color);
}
} // namespace

void RecipePrinter::use_ingredient_font(PrintSurface& s) {
    use_set(s, s_.ingredient_print_font_name, s_.ingredient_print_font_size, s_.ingredient_print_font_bold,
            s_.ingredient_print_font_italic, s_.ingredient_print_color, s_.print_black_white == 1);
}
void RecipePrinter::use_directions_font(PrintSurface& s) {
    use_set(s, s_.directions_print_font_name, s_.directions_print_font_size, s_.directions_print_font_bold,
            s_.directions_print_font_italic, s_.directions_print_color, s_.print_black_white == 1);
}
void RecipePrinter::use_header_font(PrintSurface& s) {
    use_set(s, s_.header_print_font_name, s_.header_print_font_size, s_.header_print_font_bold,
            s_.header_print_font_italic, s_.header_print_color, s_.print_black_white == 1);
}
void RecipePrinter::use_calorie_font(PrintSurface& s) {
    use_set(s, s_.calorie_print_font_name, s_.calorie_print_font_size, s_.calorie_print_font_bold,
            s_.calorie_print_font_italic, s_.calorie_print_color, s_.print_black_white == 1);
}

// The picture state is cleared first, so a missing record or a read that throws leaves the recipe
// with no picture. A successful read also writes the options into Settings through store_in.
void RecipePrinter::read_picture_record(int record) {
    pictures = {};
    names_picture = false;
    picture_file.clear();
    if (!book || !book->has_record(record)) return;
    PictureRecord rec;
    try {
        rec = book->read_picture(record);
    } catch (const std::exception&) {
        return;
    }
    pictures = PicturePrintOptions::from_record(rec);
    pictures.store_in(s_);
    picture_file = trim_spaces(rec.picture_file);
    // A file name equal to kDeletedPictureMark counts as no picture, as does an empty one.
    names_picture = !picture_file.empty() && rec.picture_file != kDeletedPictureMark;
}

// Only a thumbnail or a picture beside the directions is loaded here; the last-page picture is
// opened when its page is drawn. A missing file is reported only in preview.
void RecipePrinter::load_pictures(PrintSurface& s) {
    state.picture_loaded = false;
    if (names_picture && (pictures.thumbnail || pictures.directions)) {
        state.picture_loaded = s.load_picture(dir_ + picture_file);
        if (!state.picture_loaded && state.preview)
            prompter_.ask({"Missing Picture - Cannot Preview",
                           "Cannot find the requested picture (" + picture_file + ").  Please unattach the picture.",
                           Icon::Error, Buttons::Ok});
    }
}

void RecipePrinter::print_recipe(PrintSurface* surface, const CurrentRecipe& recipe) {
    recipe_ = &recipe;
    nutrient_labels = {"Cal", "Fat", "Chol", "Sod", "Prot", "Carb", "Fiber", s_.user_nutrient_1_name,
                       s_.user_nutrient_2_name, "Cost"};
    state.print_run_active = true;
    figures_.reset();

    // own_file and own_surface are made only when the caller supplies none and are released when
    // this call returns.
    std::unique_ptr<TextFileWriter> own_file;
    std::unique_ptr<LayoutSurface> own_surface;
    if (state.print_to_file) {
        // A multiple-recipe run hands in the file it opened for all of them.
        text_ = text_out;
        if (!text_) {
            own_file = std::make_unique<TextFileWriter>(dir_ + kRecipeTextFile);
            text_ = own_file.get();
        }
    } else {
        text_ = nullptr;
    }
    // Without a surface the recipe is laid out on a LayoutSurface that lives only for this call.
    if (!surface) {
        own_surface = std::make_unique<LayoutSurface>();
        surface = own_surface.get();
    }
    PrintSurface& s = *surface;
    use_header_font(s);
    bool show_progress = !state.shopping_print && !state.cookbook_print && !state.preview;
    if (show_progress && hooks.progress_open) hooks.progress_open(trim_spaces(recipe.name));

    // Preview always shows one copy; otherwise 0 becomes 1 and 150 becomes 99.
    int copies = state.preview ? 1 : std::clamp(state.copies, 1, 99);
    for (int i = 1; i <= copies; ++i) {
        state.first_page = true;
        if (show_progress && hooks.progress_copy) hooks.progress_copy(copy_counter_text(i, copies));
        if (hooks.pump) hooks.pump();
        s.set_underline(false);
        read_picture_record(recipe.current_record);
        state.header_y = top_y();
        s.set_y(state.header_y);
        print_header(s);
        state.first_page = false;
        print_ingredients(s);
        if (hooks.pump) hooks.pump();
        state.picture_loaded = false;
        // Text output takes no pictures, so picture_loaded stays false and draw_pictures does
        // nothing.
        if (!text_) load_pictures(s);
        print_directions(s);
        print_nutrition(s);
        // Preview draws the pictures once after the text and stops after the first copy.
        if (state.preview) {
            draw_pictures(s);
            break;
        }
        // Text output skips every page break and the picture page.
        if (text_) continue;
        bool picture_page = pictures.last_page && names_picture;
        // No page break follows a copy that gets a picture page, because print_last_page_picture
        // starts its own page and ends it.
        if (i < copies && !picture_page && state.to_printer) s.new_page();
        if (state.cookbook_print && state.to_printer) s.new_page();
        if (picture_page) print_last_page_picture(s, false);
    }
    if (show_progress && hooks.progress_close) hooks.progress_close();
    // Only a single direct print job ends the document here; cookbook runs, file output and
    // preview leave it open.
    if (!state.cookbook_print && !state.print_to_file && state.to_printer && !state.preview) s.end_document();
    if (own_file) own_file->close();
    text_ = nullptr;
    state.print_run_active = false;
    state.print_from_main = false;
}

void RecipePrinter::print_header(PrintSurface& s) {
    s.set_y(state.header_y);
    if (!state.preview) {
        // With the header on the first page only, later pages advance the page number and start at
        // the top with no header.
        if (s_.header_first_page_only == 1 && !state.first_page) {
            ++state.page_number;
            s.set_y(top_y());
            return;
        }
        // A text file cannot hold the scanned page, so it always gets the header.
        if (text_) {
            print_text_header();
            return;
        }
        // A scanned picture without print_header gets no header at all, unless this is a cookbook
        // print.
        if (pictures.scanned && !pictures.print_header && !state.cookbook_print && names_picture) return;
    }
    bool normal = s_.print_format == 0;
    s.write_text("");
    s.end_line();
    use_header_font(s);
    s.set_y(top_y());
    state.left_x = round_half_even(s_.left_margin * kTwipsPerInch);
    state.separator_text = make_separator_line(s);
    // Columns are fractions of the right margin in twips: at 8 inches (11520), category starts at
    // 6912 and serves at 9792.
    state.category_x = rm() * 0.6;
    state.serves_x = rm() * 0.85;
    s.set_x(state.left_x);
    if (normal) {
        s.write_text(state.separator_text);
        s.end_line();
    }
    if (state.cookbook_print && !state.preview) {
        // The page number is placed 276 twips left of the area's centre.
        s.set_x(area() / 2 - 276 + state.left_x);
        s.write_text("Page " + numeric_item(state.page_number));
        s.end_line();
        ++state.page_number;
    }
    s.set_x(state.left_x);
    if (normal) {
        s.write_text(state.separator_text);
        s.end_line();
        s.end_line();
    }
    s.set_x(state.left_x);
    // For a scanned page the header stops after the separators; header_y marks where draw_pictures
    // puts the top of the scanned picture.
    if (!state.preview && pictures.scanned && !pictures.print_header && names_picture) {
        state.header_y = s.get_y();
        return;
    }
    const CurrentRecipe& r = *recipe_;
    if (s_.use_custom_header == 0) {
        use_header_font(s);
        s.set_underline(false);
        if (!s_.print_header_title.empty()) {
            s.write_text(s_.print_header_title);
            s.end_line();
        }
        std::string sub = trim_spaces(r.subcategory);
        if (!sub.empty()) {
            s.set_x(state.category_x);
            s.write_text("(" + sub + ")");
        }
        s.end_line();
        s.set_x(state.left_x);
        s.write_text(trim_spaces(r.name));
        s.set_x(state.category_x);
        s.write_text(trim_spaces(r.category));
        s.set_x(state.serves_x);
        s.write_text("Serves: " + servings_item(r.serves));
        s.end_line();
        s.end_line();
        s.set_x(state.left_x);
    } else {
        print_custom_header(s);
    }
    s.set_underline(false);
    use_header_font(s);
    s.set_x(state.left_x);
    // header_y records the y just below the header text, which draw_pictures uses as the top of a
    // scanned picture.
    state.header_y = s.get_y();
    if (normal) {
        s.write_text(state.separator_text);
        s.end_line();
        s.end_line();
    }
}

void RecipePrinter::print_custom_header(PrintSurface& s) {
    const CurrentRecipe& r = *recipe_;
    // header_item_order names which item goes in each of the five slots; numbers outside 0 to 4
    // are skipped.
    for (int k = 0; k < 5; ++k) {
        int j = s_.header_item_order[static_cast<std::size_t>(k)];
        if (j < 0 || j > 4) continue;
        auto u = static_cast<std::size_t>(j);
        std::string name = s_.header_item_font[u].empty() ? s_.ingredient_print_font_name : s_.header_item_font[u];
        double size = s_.header_item_size[u] == 0 ? s_.ingredient_print_font_size : s_.header_item_size[u];
        // Bold, italic and underline are on only for -1, while print, centre, line end and blank
        // line test for 1. The font is set before the print check, so a hidden item still leaves
        // its font current.
        s.set_font({name, size, s_.header_item_bold[u] == -1, s_.header_item_italic[u] == -1,
                    s_.header_item_underline[u] == -1});
        s.set_color(s_.print_black_white == 1 ? 0 : s_.header_item_color[u]);
        if (s_.header_item_print[u] != 1) continue;
        std::string text;
        switch (j) {
        case 0: text = trim_spaces(r.name); break;
        case 1: text = trim_spaces(s_.print_header_title); break;
        case 2: text = trim_spaces(r.category); break;
        case 3: text = trim_spaces(r.subcategory); break;
        default: text = "Serves: " + servings_item(r.serves); break;
        }
        // Centring example: with area 10080, left_x 1440 and text 3000 wide, x = floor(5040 - 1500
        // + 1440) = 4980. Otherwise header_item_pos is in inches from left_x.
        double x = s_.header_item_center[u] == 1 ? std::floor(area() / 2 - s.text_width(text) / 2 + state.left_x)
                                                 : s_.header_item_pos[u] * kTwipsPerInch + state.left_x;
        s.set_x(x);
        s.write_text(text);
        if (s_.header_item_crlf[u] == 1) s.end_line();
        if (s_.header_item_blank_line[u] == 1) s.end_line();
    }
}

bool RecipePrinter::section_break(PrintSurface& s, void (RecipePrinter::*before_header)(PrintSurface&),
                                  void (RecipePrinter::*after_header)(PrintSurface&)) {
    // paper_option 1 prints each section as its own job: the document is ended and the user is
    // asked before going on. Cancel returns false, and callers stop that section.
    if (s_.paper_option == 1) {
        if (state.to_printer) {
            s.new_page();
            s.end_document();
        }
        if (prompter_.ask({kSingleSheetTitle, kSingleSheetText, Icon::None, Buttons::OkCancel}) != Answer::Ok)
            return false;
        // before_header runs only on the single-sheet path; after_header runs after every header.
        if (before_header) (this->*before_header)(s);
    } else if (state.to_printer) {
        s.new_page();
    }
    print_header(s);
    if (after_header) (this->*after_header)(s);
    return true;
}

void RecipePrinter::page_break(PrintSurface& s) {
    section_break(s, &RecipePrinter::use_ingredient_font, nullptr);
}

void RecipePrinter::print_ingredients(PrintSurface& s) {
    if (text_) {
        print_text_ingredients();
        return;
    }
    const CurrentRecipe& r = *recipe_;
    bool normal = s_.print_format == 0;
    int option = s_.nutrition_print_option;
    // Option 2 with nutrition on prints each ingredient with its figures in columns and adds
    // totals after the list.
    bool section = option == 2 && nutrition;
    use_ingredient_font(s);
    if (section) compute_nutrition();
    s.set_x(state.left_x);
    if (normal) s.write_text("Ingredients:");
    if (!section) {
        if (normal) s.end_line();
        s.end_line();
    } else {
        print_column_labels(s);
        s.end_line();
        s.set_x(state.left_x);
        write_dashes_to_margin(s);
        s.end_line();
    }
    const double right = rm();
    const int count = std::clamp(r.ingredient_count, 0, kMaxIngredientLines);
    // The two-column layout never checks page_full, so a long list is not split across pages.
    if (s_.two_column_ingredients == 1 && !section) {
        double h = area() / 2 + state.left_x;
        // In preview the left column's descriptions are cut before the midpoint h; on paper they
        // run up to h.
        double left_limit = state.preview ? h - 75 / 0.390931381898768 : h;
        for (int b = 0; b < count; b += 2) {
            PrintLine a = parse_print_line(r.ingredients[static_cast<std::size_t>(b)], 50);
            s.set_x(state.left_x);
            s.write_text(a.amount);
            s.set_x(state.left_x + right * 0.1);
            s.write_text(a.measure);
            s.set_x(state.left_x + right * 0.2);
            write_cut(s, a.description, left_limit);
            if (b + 1 < count) {
                PrintLine c = parse_print_line(r.ingredients[static_cast<std::size_t>(b + 1)], 50);
                s.set_x(h);
                s.write_text(" " + c.amount);
                // The second column's positions scale with h: with h = 6480 the measure starts at
                // 7841 and the description at 9007.
                s.set_x(h * 1.21);
                s.write_text(c.measure);
                s.set_x(h * 1.39);
                write_cut(s, c.description, right);
                // The line ends only after a second item, so an odd last item is closed by the
                // end_line after the loop.
                s.end_line();
            }
        }
    } else {
        for (int b = 0; b < count; ++b) {
            const std::string& line = r.ingredients[static_cast<std::size_t>(b)];
            PrintLine p = parse_print_line(line, 50);
            // On paper, a line without a TAB is skipped.
            if (!p.has_tab && !state.preview) continue;
            if (!section) {
                s.set_x(state.left_x + right * 0.025);
                s.write_text(p.amount);
                s.set_x(state.left_x + right * 0.15);
                s.write_text(p.measure);
                s.set_x(state.left_x + right * 0.275);
                write_cut(s, p.description, right);
            } else {
                s.set_x(state.left_x);
                s.write_text(p.amount);
                s.set_x(state.left_x + right * 0.1);
                s.write_text(p.measure);
                s.set_x(state.left_x + right * 0.2);
                write_cut(s, p.description, right * 0.59);
                print_line_figures(s, b);
            }
            s.end_line();
            // When the page fills, the next page gets the header and then the ingredient font
            // again; a cancelled single-sheet prompt ends the list.
            if (page_full(s) && !section_break(s, nullptr, &RecipePrinter::use_ingredient_font)) break;
        }
    }
    if (section) print_section_totals(s);
    s.end_line();
    s.set_x(state.left_x);
    state.left_x = round_half_even(s_.left_margin * kTwipsPerInch);
    // The separator is rebuilt in the ingredient font, so its length is worked out for the font
    // now current.
    state.separator_text = make_separator_line(s);
    if (normal) {
        s.write_text(state.separator_text);
        s.end_line();
    }
}

void RecipePrinter::write_dashes_to_margin(PrintSurface& s) {
    // Writes dashes until x passes the right margin; a dash that does not move x stops the loop,
    // so it cannot run forever.
    while (s.get_x() / kTwipsPerInch <= s_.right_margin) {
        double before = s.get_x();
        s.write_text("-");
        if (s.get_x() <= before) break;
    }
}

namespace {

// The directions as all outputs take them: with strip_crlf every CR dropped
// and every LF a space; trailing spaces removed.
std::string prepare_directions(const std::string& text, bool strip) {
    // Example with strip: "Mix\r\nbake  " becomes "Mix bake".
    std::string out;
    if (strip) {
        for (char c : text) {
            if (c == '\r') continue;
            out += c == '\n' ? ' ' : c;
        }
    } else {
        out = text;
    }
    return trim_trailing_spaces(out);
}

// Characters where a wrapped line may end when it is backed off to a word break.
bool is_back_off_stop(char c) { return c == ' ' || c == '.' || c == '!' || c == ':' || c == ','; }
// After a line that ends in one of these marks, the next line's leading spaces are removed.
bool is_trim_mark(char c) { return c == '.' || c == ',' || c == '!' || c == ':' || c == '-'; }

} // namespace

void RecipePrinter::print_directions(PrintSurface& s) {
    if (text_) {
        print_text_directions();
        return;
    }
    const std::string text = prepare_directions(recipe_->directions, s_.strip_crlf == 1);
    bool normal = s_.print_format == 0;
    use_directions_font(s);
    if (normal) s.end_line();
    s.set_x(state.left_x);
    state.directions_y = s.get_y();
    if (normal) {
        s.write_text("Directions:");
        s.end_line();
        s.end_line();
    }
    const bool beside_picture = state.picture_loaded && pictures.directions;
    const double lm = s_.left_margin;
    // Limits are in inches. Beside a picture the text stops short of it: with right margin 8 and
    // dir_pict_width 30, the limit is 8 - 3.1 = 4.9.
    double limit = beside_picture ? s_.right_margin - (pictures.dir_pict_width + 1) / 10.0 : s_.right_margin;
    const std::size_t n = text.size();
    std::size_t p = 0;
    std::string line;
    bool broken = false, trim_next = false;
    while (p < n) {
        if (broken) limit = s_.right_margin;
        bool hard = false;
        double w = 0;
        bool first = true;
        // At least one character per line, even when a wide picture leaves no room.
        while (p < n && ((limit - lm) >= w || first)) {
            first = false;
            line += text[p];
            if (trim_next) line = trim_leading_spaces(line);
            ++p;
            char last = line.empty() ? '\0' : line.back();
            if (last == '\r' || last == '\n') {
                // A paragraph end. Only the LF of a CR LF pair is skipped: a lone
                // CR or LF ends the line without taking the next character along.
                if (last == '\r' && p < n && text[p] == '\n') ++p;
                line.pop_back();
                hard = true;
                break;
            }
            w = s.text_width(line) / kTwipsPerInch;
        }
        // Once y passes the bottom of the directions picture, lines use the full width again.
        if (beside_picture &&
            s.get_y() >= state.directions_y + pictures.dir_pict_height / 10.0 * kTwipsPerInch)
            limit = s_.right_margin;
        // Only a line holding a space is backed off: characters are dropped back to the last stop,
        // and p moves back so they start the next line. A line without a space is cut mid-word.
        if (line.find(' ') != std::string::npos) {
            trim_next = is_trim_mark(line.back());
            if (!hard) {
                while (!line.empty() && !is_back_off_stop(line.back())) {
                    line.pop_back();
                    --p;
                }
            }
        }
        // The pictures are drawn before the first break, so they land on the page where the
        // directions begin; after that, broken keeps the full width.
        if (page_full(s)) {
            if (!broken) draw_pictures(s);
            broken = true;
            if (!section_break(s, &RecipePrinter::use_directions_font, &RecipePrinter::use_directions_font))
                return;
            s.set_x(state.left_x);
            s.write_text("Directions:");
            s.end_line();
            s.end_line();
        }
        // An empty line is written as a space, so a blank paragraph still takes a line.
        if (line.empty()) line = " ";
        s.set_x(state.left_x);
        s.write_text(line);
        s.end_line();
        line.clear();
    }
    // In preview print_recipe draws the pictures instead.
    if (!broken && !state.preview) draw_pictures(s);
}

void RecipePrinter::draw_pictures(PrintSurface& s) {
    if (!names_picture || !state.picture_loaded) return;
    const std::string path = dir_ + picture_file;
    auto report = [&](bool ok) {
        if (!ok) prompter_.ask({"", kPictureErrorText, Icon::None, Buttons::Ok});
    };
    const double in = kTwipsPerInch;
    // The directions picture ends at the right margin, top at directions_y: right margin 8 and a
    // width of 25 give x = 5.5 inches, or 7920 twips.
    if (pictures.directions)
        report(s.draw_picture(path, (s_.right_margin - pictures.dir_pict_width / 10.0) * in, state.directions_y,
                              pictures.dir_pict_width / 10.0 * in, pictures.dir_pict_height / 10.0 * in));
    if (pictures.thumbnail && !pictures.scanned)
        report(s.draw_picture(path, pictures.thumb_xpos / 10.0 * in, pictures.thumb_ypos / 10.0 * in,
                              pictures.thumb_width / 10.0 * in, pictures.thumb_height / 10.0 * in));
    // A scanned picture fills from header_y down to the bottom margin and from left_x to 0.1 inch
    // past the right margin.
    if (pictures.thumbnail && pictures.scanned)
        report(s.draw_picture(path, state.left_x, state.header_y, (s_.right_margin + 0.1) * in - state.left_x,
                              (s_.page_length - s_.bottom_margin) * in - state.header_y));
}

void RecipePrinter::print_last_page_picture(PrintSurface& s, bool preview_view) {
    bool normal = s_.print_format == 0;
    if (!preview_view && !state.cookbook_print && state.to_printer) s.new_page();
    // The preview view measures y in twips, always uses stars for its separator, adds a blank line
    // under the name, leaves out the 75-twip gap and reports a missing picture.
    if (preview_view) {
        use_header_font(s);
        s.set_y(round_half_even(s_.top_margin * kTwipsPerInch));
    }
    state.left_x = round_half_even(s_.left_margin * kTwipsPerInch);
    std::string separator;
    if (preview_view) {
        // The preview always shows this page's separator in stars.
        double w = 0;
        while (w <= area()) {
            separator += '*';
            double next = s.text_width(separator);
            if (next <= w) break;
            w = next;
        }
    } else {
        separator = make_separator_line(s);
    }
    state.separator_text = separator;
    s.set_x(state.left_x);
    if (normal) {
        s.write_text(separator);
        s.end_line();
    }
    if (state.cookbook_print && !preview_view) {
        s.set_x(area() / 2 - 276 + state.left_x);
        s.write_text("Page " + numeric_item(state.page_number));
        s.end_line();
        ++state.page_number;
    }
    s.set_x(state.left_x);
    if (normal) {
        s.write_text(separator);
        s.end_line();
        s.end_line();
    }
    s.set_font({s_.pict_title_font_name, static_cast<double>(s_.pict_title_font_size),
                s_.pict_title_font_bold != 0, s_.pict_title_font_italic != 0, false});
    std::string name = trim_spaces(recipe_->name);
    s.set_x(round_half_even(area() / 2) + state.left_x - round_half_even(s.text_width(name) / 2));
    s.write_text(name);
    s.end_line();
    if (preview_view) s.end_line();
    const std::string path = dir_ + picture_file;
    if (auto natural = s.picture_size(path)) {
        double y = s.get_y() + (preview_view ? 0 : 75);
        double w = natural->first, h = natural->second;
        if (pictures.user_size) {
            w = pictures.pict_width / 10.0 * kTwipsPerInch;
            h = pictures.pict_height / 10.0 * kTwipsPerInch;
        }
        // When the centred x falls below 1, the picture starts at the left margin instead.
        double x = state.left_x + round_half_even(area() / 2 - w / 2);
        if (x < 1) x = round_half_even(s_.left_margin * kTwipsPerInch);
        s.draw_picture(path, x, y, w, h); // a failure here is skipped silently
    } else if (preview_view) {
        prompter_.ask({"Missing Picture - Cannot Preview",
                       "Cannot find the requested picture (" + picture_file + ").  Please unattach the picture.",
                       Icon::Error, Buttons::Ok});
    }
    if (!preview_view && state.to_printer) s.new_page();
}

void RecipePrinter::print_header_only(PrintSurface& s, const CurrentRecipe& recipe) {
    recipe_ = &recipe;
    // The picture state is cleared, so the header is never cut short for a scanned picture.
    pictures = {};
    names_picture = false;
    text_ = nullptr;
    state.first_page = true;
    state.header_y = top_y();
    print_header(s);
}

void RecipePrinter::preview_picture_page(PrintSurface& s, const CurrentRecipe& recipe) {
    recipe_ = &recipe;
    read_picture_record(recipe.current_record);
    // Nothing is drawn when the record names no picture.
    if (!names_picture) return;
    print_last_page_picture(s, true);
}

void print_multiple_recipes(RecipePrinter& printer, RecipeStore& store, const std::vector<int>& records,
                            PrintSurface* surface, const std::function<bool()>& cancelled,
                            const std::string& text_path) {
    std::unique_ptr<TextFileWriter> file;
    if (printer.state.print_to_file) {
        // All recipes go to one file, from text_path or else the cookbook directory. text_out
        // hands it to print_recipe, so it does not open its own.
        file = std::make_unique<TextFileWriter>(text_path.empty() ? store.book().dir() + kRecipeTextFile
                                                                  : text_path);
        printer.text_out = file.get();
    }
    bool was_shopping = printer.state.shopping_print;
    // shopping_print hides the progress window for each recipe and is put back to its old value
    // afterwards.
    printer.state.shopping_print = true;
    for (int record : records) {
        // Cancellation is checked before each recipe, so the recipe being printed always finishes.
        if (cancelled && cancelled()) break;
        store.read_recipe(record);
        printer.state.to_printer = !printer.state.print_to_file;
        printer.print_recipe(surface, store.current);
    }
    printer.text_out = nullptr;
    printer.state.shopping_print = was_shopping;
    if (file) file->close();
}

} // namespace sap
