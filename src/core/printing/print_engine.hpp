#pragma once
// The print engine: one recipe laid out on a PrintSurface (or written as
// plain text to recipe.txt) with its header, ingredients, directions,
// nutrition block and pictures, page breaks, repeated headers, copies and
// single-sheet pauses. Settings come from the program's Settings; the user is
// asked through the Prompter; progress goes to the hooks.
//
// Units: x in twips (1440 to the inch); the top margin and the page-full test
// use 1370 units to the inch, so a page is full when
// y / 1370 > page_length - bottom_margin - 0.4.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/nutrition_figures.hpp"
#include "printing/print_surface.hpp"
#include "printing/text_file_writer.hpp"
#include "shell/prompter.hpp"
#include "shell/settings.hpp"
#include "store/records.hpp"

namespace sap {

class Cookbook;
struct CurrentRecipe;
class RecipeStore;

inline constexpr const char* kRecipeTextFile = "recipe.txt";
inline constexpr const char* kSingleSheetTitle = "Single Sheet Print Mode";
inline constexpr const char* kSingleSheetText = "Click OK when Printer is Ready for the next sheet.";
inline constexpr const char* kPictureErrorText = "picture error";
inline constexpr const char* kProgressCaption = "Printing In Progress For:";
inline constexpr const char* kPrintingStatus = "Printing.  Please wait...";
inline constexpr const char* kPrintingToFileStatus = "Printing to File.  Please wait...";

// The picture options of one recipe, unpacked from its PictureRecord.
struct PicturePrintOptions {
    bool last_page = false, thumbnail = false, scanned = false, directions = false, user_size = false,
         print_header = false;
    int thumb_height = 0, thumb_width = 0, thumb_xpos = 0, thumb_ypos = 0; // tenths of an inch
    int dir_pict_height = 0, dir_pict_width = 0;
    int pict_height = 0, pict_width = 0;

    static PicturePrintOptions from_record(const PictureRecord& rec);
    // Into the picture settings the option windows show.
    void store_in(Settings& s) const;
};

// "Printing copy 2 of 3" (both numbers as numeric print items, trimmed at the end).
std::string copy_counter_text(int copy, int copies);

// The text of the message shown when text-file output meets a nutrition layout
// it cannot write.
Message text_file_nutrition_message();

// The state of one run.
struct PrintState {
    double left_x = 0;
    double header_y = 0;
    double category_x = 0;
    double serves_x = 0;
    std::string separator_text;
    double directions_y = 0;
    int page_number = 1;
    bool first_page = false;
    bool picture_loaded = false;
    bool to_printer = false;
    bool print_run_active = false;
    bool cookbook_print = false;
    bool shopping_print = false;
    bool print_from_main = false;
    int copies = 1;
    bool print_to_file = false;
    // The preview window's single scaled page: no page breaks, the top margin
    // in 1440 units, pictures drawn last.
    bool preview = false;
};

struct PrintHooks {
    std::function<void(const std::string& recipe_name)> progress_open;
    std::function<void(const std::string& counter_text)> progress_copy;
    std::function<void()> progress_close;
    // Lets the window system repaint between sections.
    std::function<void()> pump;
};

class RecipePrinter {
public:
    RecipePrinter(Settings& settings, Prompter& prompter, std::string cookbook_dir);

    PrintState state;
    PrintHooks hooks;
    // The settings the printer reads (the cookbook run prints its contents,
    // index and cover from them too).
    Settings& settings() { return s_; }
    NutritionSource nutrition;           // empty: nutrition blocks are left out
    const Cookbook* book = nullptr;      // where PictureRecords are read; none: no pictures
    // The per-serving cost of the text-file totals in the currency format.
    std::function<std::string(double)> currency;

    // All copies of the recipe on the surface, or into recipe.txt when
    // state.print_to_file (the surface may then be null). A multiple-recipe run
    // hands its open writer in through text_out.
    void print_recipe(PrintSurface* surface, const CurrentRecipe& recipe);
    TextFileWriter* text_out = nullptr;

    // The page with the recipe name and its picture, as the preview's second
    // view shows it.
    void preview_picture_page(PrintSurface& surface, const CurrentRecipe& recipe);

    // The header alone at the top of the surface, as the custom header
    // designer's sample shows it.
    void print_header_only(PrintSurface& surface, const CurrentRecipe& recipe);

    // The shortest repetition of the separator character wider than the text area.
    std::string make_separator_line(PrintSurface& surface);
    void use_ingredient_font(PrintSurface& s);
    void use_directions_font(PrintSurface& s);
    void use_header_font(PrintSurface& s);
    void use_calorie_font(PrintSurface& s);

    // The labels of the ten nutrients, filled at the start of every print.
    std::array<std::string, kNutrientCount> nutrient_labels;
    // The picture options of the recipe in hand.
    PicturePrintOptions pictures;
    bool names_picture = false;
    std::string picture_file; // trimmed

private:
    struct Run;
    void print_copy(PrintSurface& s, const CurrentRecipe& r);
    void print_header(PrintSurface& s);
    void print_text_header();
    void print_custom_header(PrintSurface& s);
    void print_ingredients(PrintSurface& s);
    void print_text_ingredients();
    void print_directions(PrintSurface& s);
    void print_text_directions();
    void draw_pictures(PrintSurface& s);
    void print_last_page_picture(PrintSurface& s, bool preview_view);
    // The page breaks of the sections; false when single-sheet Cancel ends it.
    bool section_break(PrintSurface& s, void (RecipePrinter::*before_header)(PrintSurface&),
                       void (RecipePrinter::*after_header)(PrintSurface&));
    void page_break(PrintSurface& s);
    bool page_full(PrintSurface& s) const;
    void read_picture_record(int record);
    void load_pictures(PrintSurface& s);

    // Nutrition blocks.
    void print_nutrition(PrintSurface& s);
    void print_text_nutrition();
    void print_nutrition_summary(PrintSurface& s);
    void print_column_labels(PrintSurface& s);
    void print_line_figures(PrintSurface& s, int line);
    void print_section_totals(PrintSurface& s);
    void print_detailed_10(PrintSurface& s);
    void compute_nutrition();
    void write_selected(PrintSurface& s, const std::array<std::string, kNutrientCount>& texts,
                        const std::array<double, 5>& factors);
    std::string figure(int nutrient, double value, int kind) const;
    std::string percent_fat() const;
    double servings() const;
    void write_dashes_to_margin(PrintSurface& s);

    double rm() const;   // right end of the text, twips
    double area() const; // text area width, twips
    double top_y() const;

    Settings& s_;
    Prompter& prompter_;
    std::string dir_;
    const CurrentRecipe* recipe_ = nullptr;
    TextFileWriter* text_ = nullptr;
    std::optional<NutritionFigures> figures_;
};

// Prints the recipes of the given records one after the other, each read
// into the store's working copy first; with print_to_file they all go into one
// recipe.txt (or text_path when given). Stops early when `cancelled` says so.
void print_multiple_recipes(RecipePrinter& printer, RecipeStore& store, const std::vector<int>& records,
                            PrintSurface* surface, const std::function<bool()>& cancelled = {},
                            const std::string& text_path = {});

} // namespace sap
