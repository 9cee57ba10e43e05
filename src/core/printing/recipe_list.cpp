/*
 * Lays out the recipe list in one of two ways: as a column-aligned text file through
 * TextFileWriter, or drawn on a PrintSurface with columns measured in average character widths. In
 * alphabetical order the records keep the given order, each with its category and sub-category. In
 * category order the code walks book.categories and lists under each group the records whose
 * category or sub-category matches, so one record can appear under two groups. Records the book
 * does not hold are skipped, and empty groups are left out.
 */
#include "printing/recipe_list.hpp"

#include "printing/number_format.hpp"
#include "printing/text_file_writer.hpp"
#include "store/cookbook.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

// Hyphens count as spaces and outer spaces are ignored, so "Main-Dish" and "Main Dish " compare
// equal.
std::string compare_text(std::string_view category) { return trim_spaces(replace_char(category, '-', ' ')); }

// The rows of one category of the list: records whose category or
// sub-category names it.
std::vector<int> rows_of(const Cookbook& book, const std::vector<int>& records, const std::string& category) {
    std::vector<int> out;
    std::string key = compare_text(category);
    for (int r : records) {
        if (!book.has_record(r)) continue;
        const IndexRecord& rec = book.record(r);
        if (compare_text(rec.category) == key || compare_text(rec.subcategory) == key) out.push_back(r);
    }
    return out;
}

std::string group_line(const std::string& category) { return "* * * " + trim_spaces(category) + " * * *"; }

int group_column(const std::string& line) {
    // Centres the line on 40. For "Pies", the line "* * * Pies * * *" is 16 characters long; half
    // of that is 8, so it starts at column 32.
    return static_cast<int>(40 - round_half_even(static_cast<double>(line.size()) / 2));
}

// Columns on a page: column n starts at (n - 1) average character widths.
class Columns {
public:
    // The column width is measured once, with whatever font is current at that moment.
    // print_recipe_list sets its font before building Columns, so later font changes do not move
    // the columns.
    Columns(PrintSurface& s) : s_(s), w_(s.average_char_width()) {}
    void at(int column, std::string_view text) {
        // Column 1 maps to x = 0.
        s_.set_x((column - 1) * w_);
        s_.write_text(text);
    }

private:
    PrintSurface& s_;
    double w_;
};

} // namespace

std::string write_recipe_list_file(const Cookbook& book, const std::vector<int>& records, ListOrder order) {
    bool alpha = order == ListOrder::Alphabetical;
    std::string path = book.path(alpha ? kAlphabetFile : kCategoryListFile);
    TextFileWriter t(path);
    if (alpha) {
        t.line_at(35, "Recipe list");
        t.end_line();
        t.tab_to(5);
        t.write("Recipe Name");
        t.tab_to(48);
        t.write("Category");
        t.tab_to(65);
        t.write("Sub Category");
        t.end_line();
        t.write(std::string(76, '-'));
        t.end_line();
        t.end_line();
        for (int r : records) {
            if (!book.has_record(r)) continue;
            const IndexRecord& rec = book.record(r);
            t.tab_to(5);
            t.write(rec.name);
            t.tab_to(48);
            t.write(trim_spaces(rec.category));
            t.tab_to(65);
            t.write(trim_spaces(rec.subcategory));
            t.end_line();
        }
    } else {
        t.line_at(28, "Recipe list by Category");
        t.end_line();
        t.tab_to(5);
        t.write("Recipe Name");
        t.tab_to(36);
        t.write("Category");
        t.end_line();
        t.write(std::string(75, '-'));
        t.end_line();
        t.end_line();
        for (const std::string& category : book.categories) {
            auto rows = rows_of(book, records, category);
            if (rows.empty()) continue;
            std::string g = group_line(category);
            t.line_at(group_column(g), g);
            for (int r : rows) t.line_at(5, book.record(r).name);
        }
    }
    t.close();
    return path;
}

void print_recipe_list(PrintSurface& s, const Cookbook& book, const std::vector<int>& records, ListOrder order,
                       const Settings& st) {
    s.set_font({st.ingredient_print_font_name, static_cast<double>(st.ingredient_print_font_size),
                st.ingredient_print_font_bold != 0, st.ingredient_print_font_italic != 0, false});
    // Black-and-white printing forces colour 0 whatever the ingredient colour is.
    s.set_color(st.print_black_white == 1 ? 0 : st.ingredient_print_color);
    Columns col(s);
    const bool alpha = order == ListOrder::Alphabetical;
    auto heading = [&] {
        // Every page's heading starts at the top margin, converted with 1370 units to the inch.
        s.set_y(st.top_margin * 1370);
        if (alpha) {
            col.at(35, "Recipe list");
            s.end_line();
            s.end_line();
            col.at(7, "Recipe Name");
            col.at(50, "Category");
            col.at(67, "Sub Category");
            s.end_line();
            col.at(2, std::string(76, '-'));
        } else {
            // Only the by-category title adds left_margin to its column.
            col.at(static_cast<int>(round_half_even(28 + st.left_margin)), "Recipe list by Category");
            s.end_line();
            s.end_line();
            col.at(7, "Recipe Name");
            col.at(36, "Category");
            s.end_line();
            col.at(2, std::string(75, '-'));
        }
        s.end_line();
        s.end_line();
    };
    auto page_number_line = [&] {
        s.end_line();
        col.at(37, "Page " + numeric_item(s.page_count()));
    };
    // For example, with page_length 11, bottom_margin 0.5 and allowance 0.6, the page counts as
    // full once y / 1370 exceeds 9.9.
    auto past = [&](double allowance) { return s.get_y() / 1370 > st.page_length - st.bottom_margin - allowance; };
    // The page number is written before new_page. new_page resets the position and advances
    // page_count, so the number printed is the one of the page being finished.
    auto next_page = [&] {
        page_number_line();
        s.new_page();
        heading();
    };
    heading();
    double foot = 0.6;
    // Alphabetical rows are tested after each line with a 0.6 allowance. By category, a group is
    // tested before its heading with 0.4 and after each row with 0.3. foot keeps the allowance
    // used to place the last page number.
    if (alpha) {
        for (int r : records) {
            if (!book.has_record(r)) continue;
            const IndexRecord& rec = book.record(r);
            col.at(7, rec.name);
            col.at(50, trim_spaces(rec.category));
            col.at(67, trim_spaces(rec.subcategory));
            s.end_line();
            if (past(0.6)) next_page();
        }
    } else {
        foot = 0.4;
        for (const std::string& category : book.categories) {
            if (past(0.4)) next_page();
            auto rows = rows_of(book, records, category);
            if (rows.empty()) continue;
            std::string g = group_line(category);
            col.at(group_column(g), g);
            s.end_line();
            for (int r : rows) {
                col.at(7, book.record(r).name);
                s.end_line();
                if (past(0.3)) next_page();
            }
        }
    }
    // The last page number sits at the foot position, not directly after the last line. If the
    // final row triggered next_page, the last page holds only a heading and this number.
    s.set_y((st.page_length - st.bottom_margin - foot) * 1370);
    col.at(37, "Page " + numeric_item(s.page_count()));
    s.end_document();
}

} // namespace sap
