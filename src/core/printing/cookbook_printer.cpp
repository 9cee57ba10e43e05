/*
 * Prints a cookbook run. print_cookbook sets the printer's state through RunStateGuard, then
 * prints or lays out each entry's recipe with running page numbers, noting the page each one
 * starts on. Contents, index and cover are then printed with those numbers. Without book order,
 * the recipes form one job and contents, index and cover a second. With book order, the recipes
 * are first only laid out, then cover, contents, printed recipes and index follow in one job. Page
 * holds the geometry shared by contents and index: setting values turned into surface units, and
 * the page count where the part began.
 */
#include "printing/cookbook_printer.hpp"

#include "printing/number_format.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Horizontal setting values are multiplied by kTwips to give surface x positions, and vertical
// ones by kVertical.
constexpr double kTwips = 1440;
constexpr double kVertical = 1370;
// Paragraph break placed after each part of a message text.
constexpr const char* kParagraph = "\r\n\r\n";

// A number as text with its leading space and nothing after it.
std::string spaced(int n) { return trim_trailing_spaces(numeric_item(n)); }

// Writes the character while x has not passed the limit. A character that
// measures nothing would never get there: one is enough then.
void fill_to(PrintSurface& s, std::string_view c, double limit) {
    // Stops once x passes the limit, so the last character may end beyond it: with limit 100 and
    // the pen at 99, one more character is written.
    while (s.get_x() <= limit) {
        double x = s.get_x();
        s.write_text(c);
        if (s.get_x() <= x) break;
    }
}

// Where contents and index draw: the settings' page geometry and the page
// number within the part being printed.
struct Page {
    PrintSurface& s;
    const Settings& set;
    int first_page;

    // first_page is the surface's page count when the part begins, so number() gives 1 on that
    // page.
    Page(PrintSurface& surface, const Settings& settings)
        : s(surface), set(settings), first_page(surface.page_count()) {}
    double rm() const { return set.right_margin * kTwips; }
    double left() const { return set.left_margin * kTwips; }
    // left() keeps the exact margin, while left_x() rounds it half to even; only centred() uses
    // the rounded one.
    double left_x() const { return round_half_even(set.left_margin * kTwips); }
    double centred(double w) const { return (set.right_margin - set.left_margin) * kTwips / 2 - w / 2 + left_x(); }
    // Full when y, in settings units, lies below the bottom margin less the reserve: with
    // page_length 11, bottom_margin 0.5 and reserve 0.6, any y past 9.9 units is full.
    bool full(double reserve) const { return s.get_y() / kVertical > set.page_length - set.bottom_margin - reserve; }
    int number() const { return s.page_count() - first_page + 1; }

    // An empty text to start the page, the title centred on the text area,
    // a row of dashes to the right end.
    void heading(RecipePrinter& printer, const std::string& title) {
        s.write_text("");
        s.end_line();
        printer.use_ingredient_font(s);
        s.set_y(set.top_margin * kVertical);
        // Half the text area's width, rounded half to even, minus half the title width, rounded
        // again, then offset by the exact left margin.
        double half = round_half_even((set.right_margin - set.left_margin) * kTwips / 2);
        s.set_x(round_half_even(half - s.text_width(title) / 2) + left());
        s.write_text(title);
        s.end_line();
        dashes();
    }
    void dashes() {
        s.set_x(left());
        fill_to(s, "-", rm());
        s.end_line();
    }
    // One listed recipe: its name from the left margin, dots up to dots_to,
    // its first page at number_at.
    void entry(const std::string& list_text, double dots_to, double number_at, int start_page) {
        s.set_x(left());
        // Dots start where the trimmed name ends, so a name reaching past dots_to gets none; the
        // number is still placed at number_at.
        s.write_text(trim_spaces(list_text));
        fill_to(s, ".", dots_to);
        s.set_x(number_at);
        s.write_text(numeric_item(start_page));
        s.end_line();
    }
    void footer() {
        // Centred by the width of "Page X" rather than the real text, so every footer starts at
        // the same x whatever its number.
        s.set_x(centred(s.text_width("Page X")));
        s.write_text("Page " + numeric_item(number()));
    }
};

// Categories compare with dashes read as spaces and outer spaces trimmed, so a stored "Main-Dish"
// matches "Main Dish".
std::string shown_category(std::string_view stored) { return trim_spaces(replace_char(stored, '-', ' ')); }

} // namespace

std::optional<CookbookRangeProblem> check_cookbook_range(bool range, std::string_view from_text,
                                                         std::string_view to_text) {
    if (!range) return std::nullopt;
    if (trim_spaces(from_text).empty())
        return CookbookRangeProblem{CookbookRangeProblem::Focus::From,
                                    {"Required Information Missing", "You must enter values for FROM and TO.",
                                     Icon::Error, Buttons::Ok}};
    // Equal From and To pass; only a From greater than To is rejected, and focus then goes to the
    // To box.
    if (leading_number(from_text) > leading_number(to_text))
        return CookbookRangeProblem{CookbookRangeProblem::Focus::To,
                                    {"Invalid Range", "\"To\" value must be GREATER then \"From\" value.",
                                     Icon::Error, Buttons::Ok}};
    return std::nullopt;
}

Message cookbook_confirmation(const CookbookRun& run, std::string_view from_text, std::string_view to_text) {
    std::string text;
    // Each part is followed by a blank line; the closing question has none after it.
    auto part = [&](const std::string& p) { text += p + kParagraph; };
    // Each box is disabled while the other one is checked.
    if (run.toc_only) part("You are printing the TOC, Index, and Cover Sheet only");
    if (!run.toc_only && !run.recipes_only) part("You are printing the TOC, Index, and Cover Sheet.");
    if (run.recipes_only) part("You are printing the recipes only (No TOC, No Index, No Cover Sheet).");
    // "All recipes" is said only when neither exclusive box nor the range is set.
    if (!run.recipes_only && !run.toc_only && !run.range) part("You are printing all recipes.");
    if (run.range)
        part("You are printing a range of recipe pages: " + std::string(from_text) + " - " + std::string(to_text));
    text += "Do you want to keep these options?";
    return {"Confirmation", text, Icon::Question, Buttons::YesNo};
}

Message cookbook_pages_message(const CookbookResult& r) {
    return {"Cookbook Pages Printed",
            "Recipe pages printed: " + spaced(r.recipe_pages) + kParagraph + "TOC pages printed: " +
                spaced(r.toc_pages) + kParagraph + "Index pages printed: " + spaced(r.index_pages) + kParagraph,
            Icon::Information, Buttons::Ok};
}

std::string cookbook_recipe_status(bool printing, int n, int count) {
    return std::string(printing ? "Printing recipe " : "Formatting recipe ") + spaced(n) + " of " + spaced(count) +
           ". ";
}

void print_cover(PrintSurface& s, const Settings& set) {
    // Any nonzero cover_picture_on together with a name turns the picture on; a path without a
    // trailing slash gets one before the name.
    if (set.cover_picture_on != 0 && !set.cover_picture_name.empty()) {
        std::string path = set.cover_picture_path;
        if (!path.empty() && path.back() != '/') path += '/';
        path += set.cover_picture_name;
        // A picture that cannot be loaded is left out; the lines still print.
        if (s.load_picture(path))
            s.draw_picture(path, set.cover_picture_x * kTwips, set.cover_picture_y * kTwips + 200,
                           set.cover_picture_width * kTwips, set.cover_picture_height * kTwips);
    }
    s.write_text("");
    s.end_line();
    s.set_font({set.ingredient_print_font_name, static_cast<double>(set.ingredient_print_font_size),
                set.ingredient_print_font_bold != 0, set.ingredient_print_font_italic != 0, false});
    const double left_x = round_half_even(set.left_margin * kTwips);
    // The other cover_line arrays are indexed with the same i, so they must be at least as long as
    // cover_line_text. Each line's y adds the top margin to its own position; a centred line
    // ignores its x setting.
    for (std::size_t i = 0; i < set.cover_line_text.size(); ++i) {
        s.set_y((set.cover_line_ypos[i] + set.top_margin) * kVertical);
        s.set_font({set.cover_line_font[i], static_cast<double>(set.cover_line_size[i]), set.cover_line_bold[i] != 0,
                    set.cover_line_italic[i] != 0, false});
        s.set_color(set.cover_line_color[i]);
        const std::string& text = set.cover_line_text[i];
        double w = s.text_width(text);
        s.set_x(set.cover_line_center[i] != 0 ? (set.right_margin - set.left_margin) * kTwips / 2 - w / 2 + left_x
                                              : set.cover_line_xpos[i] * kTwips);
        s.write_text(text);
        s.end_line();
    }
}

// Names run from the left margin, with dots up to 90% of the right margin's x and page numbers at
// 93%. An entry with no start page prints 0.
int print_contents(RecipePrinter& printer, PrintSurface& s, const std::vector<CookbookEntry>& entries,
                   const std::vector<int>& start_pages) {
    const Settings& set = printer.settings();
    Page page(s, set);
    const std::string title = "Table Of Contents";
    page.heading(printer, title);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        // The page is changed when there is more to list, so the last page
        // never holds a heading alone.
        if (n > 0 && page.full(0.6)) {
            s.end_line();
            page.footer();
            s.new_page();
            page.heading(printer, title);
        }
        page.entry(entries[n].list_text, page.rm() * 0.9, page.rm() * 0.93,
                   n < start_pages.size() ? start_pages[n] : 0);
    }
    // Drops the pen to 0.3 units above the bottom margin for the last footer. number() is the
    // part's own page count, and it is also the return value.
    s.set_y((set.page_length - set.bottom_margin - 0.3) * kVertical);
    // A contents list of one page needs no number.
    if (page.number() != 1) page.footer();
    return page.number();
}

// Lists each entry under every category it belongs to, so an entry can appear twice, once by
// category and once by sub-category. An entry in no listed category does not appear at all, and an
// entry whose record the book lacks is skipped. A category's bold name prints only above its first
// matching entry, so an empty category leaves nothing.
int print_index(RecipePrinter& printer, PrintSurface& s, const Cookbook& book,
                const std::vector<CookbookEntry>& entries, const std::vector<int>& start_pages) {
    const Settings& set = printer.settings();
    Page page(s, set);
    int index_pages = 0;
    auto heading = [&] {
        page.heading(printer, "Recipe Index by Category");
        s.end_line();
        s.set_x(page.rm() * 0.0625 + page.left());
        s.write_text("Recipe Name");
        s.set_x(page.rm() * 0.75);
        s.write_text("Category/Page");
        s.end_line();
        page.dashes();
    };
    auto break_if_full = [&] {
        if (!page.full(0.4)) return;
        s.end_line();
        s.new_page();
        // index_pages counts the page changes, hence the +1 at the return; index pages get no
        // footer.
        ++index_pages;
        heading();
    };
    heading();
    // Pages are changed before something more is written, so the last page
    // never holds a heading alone.
    for (const std::string& category : book.categories) {
        const std::string compare = shown_category(category);
        bool first = true;
        for (std::size_t n = 0; n < entries.size(); ++n) {
            int r = entries[n].record;
            if (!book.has_record(r)) continue;
            const IndexRecord& rec = book.record(r);
            if (shown_category(rec.category) != compare && shown_category(rec.subcategory) != compare) continue;
            break_if_full();
            if (first) {
                first = false;
                s.set_x(page.rm() * 0.75);
                s.set_bold(true);
                s.write_text(compare);
                s.end_line();
                s.set_bold(false);
            }
            page.entry(entries[n].list_text, page.rm() * 0.77, page.rm() * 0.79,
                       n < start_pages.size() ? start_pages[n] : 0);
        }
    }
    return index_pages + 1;
}

namespace {

// Puts the printer's run state and the paper option back however the run ends.
struct RunStateGuard {
    RecipePrinter& printer;
    PrintState saved;
    std::int16_t paper_option;
    // Copies the state on construction. The destructor writes it and the paper option back, also
    // when an exception leaves print_cookbook.
    explicit RunStateGuard(RecipePrinter& p)
        : printer(p), saved(p.state), paper_option(p.settings().paper_option) {}
    ~RunStateGuard() {
        printer.state = saved;
        printer.settings().paper_option = paper_option;
    }
};

} // namespace

CookbookResult print_cookbook(RecipePrinter& printer, RecipeStore& store, const std::vector<CookbookEntry>& entries,
                              const CookbookRun& run, PrintSurface& printer_surface, PrintSurface& layout,
                              const CookbookHooks& hooks) {
    RunStateGuard guard(printer);
    PrintState& st = printer.state;
    st.cookbook_print = true;
    st.shopping_print = false;
    st.preview = false;
    st.copies = 1;
    st.print_to_file = false;
    // Book order applies only when contents and index print; the paper option is then 0 for the
    // run.
    const bool book_order = run.book_order && !run.recipes_only;
    if (book_order) printer.settings().paper_option = 0;

    CookbookResult res;
    // Every entry starts at page 0, so a cancelled run still returns one start page per entry.
    res.start_pages.assign(entries.size(), 0);
    const int count = static_cast<int>(entries.size());
    auto status = [&](const std::string& text) {
        if (hooks.status) hooks.status(text);
    };
    // Every recipe from page 1 on; false when the run was cancelled.
    auto recipes = [&](bool layout_only) {
        // Each pass restarts at page 1, so the layout pass and the printing pass give the same
        // start pages as long as both surfaces measure alike.
        st.page_number = 1;
        for (int n = 0; n < count; ++n) {
            if (hooks.cancelled && hooks.cancelled()) return false;
            st.first_page = true;
            store.read_recipe(entries[static_cast<std::size_t>(n)].record);
            res.start_pages[static_cast<std::size_t>(n)] = st.page_number;
            // A recipe prints whole or not at all: the page it starts on decides.
            bool print = !layout_only && !run.toc_only &&
                         (!run.range || (run.from <= st.page_number && st.page_number <= run.to));
            st.to_printer = print;
            status(cookbook_recipe_status(print, n + 1, count));
            printer.print_recipe(print ? &printer_surface : &layout, store.current);
            st.first_page = false;
        }
        // The page number after the last recipe, less one, is the count of pages used.
        res.recipe_pages = st.page_number - 1;
        return true;
    };
    auto stop = [&] {
        // The printer job is ended so that the recipes printed so far go out; the rest of the run
        // is skipped.
        res.cancelled = true;
        printer_surface.end_document();
        return res;
    };

    if (!book_order) {
        if (!recipes(false)) return stop();
        status("Printing Table of Contents");
        // Ends the recipes' job before contents, index and cover begin a second one; under
        // recipes_only no second job is begun.
        printer_surface.end_document();
        if (!run.recipes_only) {
            res.toc_pages = print_contents(printer, printer_surface, entries, res.start_pages);
            printer_surface.new_page();
            status("Printing Index");
            res.index_pages = print_index(printer, printer_surface, store.book(), entries, res.start_pages);
            printer_surface.new_page();
            status("Printing Cover");
            print_cover(printer_surface, printer.settings());
            printer_surface.end_document();
        }
    } else {
        // The recipes are laid out first to learn the pages they start on.
        if (!recipes(true)) return stop();
        status("Printing Cover");
        print_cover(printer_surface, printer.settings());
        printer_surface.new_page();
        status("Printing Table of Contents");
        res.toc_pages = print_contents(printer, printer_surface, entries, res.start_pages);
        printer_surface.new_page();
        // Under toc_only the recipes are not passed again, so the start pages from the layout pass
        // stand; otherwise the printing pass sets them anew before the index uses them.
        if (!run.toc_only && !recipes(false)) return stop();
        status("Printing Index");
        res.index_pages = print_index(printer, printer_surface, store.book(), entries, res.start_pages);
        printer_surface.new_page();
        printer_surface.end_document();
    }
    status("Cookbook Printing Complete");
    return res;
}

} // namespace sap
