/*
 * Builds a shopping list from recipe ingredient lines, and formats, edits and exports its rows.
 * build_shopping_list feeds each chosen record's stored lines to process_recipe. It skips source
 * lines, header lines and lines without a tab. Each ingredient merges into the first entry whose
 * upper-cased description contains it or is contained in it; when totalling, that entry must also
 * have the same normalised measure. Otherwise a new entry is added until kMaxShoppingEntries sets
 * full. rows() turns entries into sorted text. split_row, adapt_row and append_rows handle typed
 * or loaded rows, and clipboard_text lays them out 79 columns wide.
 */
#include "shopping/shopping_list.hpp"

#include "amounts/amount.hpp"
#include "amounts/conversion.hpp"
#include "store/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sap {

namespace {

// The unit table's whole-word reading gives the eight units; these two are
// the shopping list's own and follow the same rule.
struct ExtraMeasure {
    // A null second slot means the measure has only one spelling.
    const char* spellings[2];
    const char* result;
};
constexpr ExtraMeasure kExtraMeasures[] = {
    {{"EACH", nullptr}, "EACH"},
    {{"PACKAGE", "PK"}, "PACK"},
};

// A value outside the eight listed units gives an empty abbreviation.
const char* unit_abbreviation(Unit u) {
    switch (u) {
    case Unit::Tablespoon: return "TBL";
    case Unit::Teaspoon: return "TSP";
    case Unit::Cup: return "CUP";
    case Unit::Quart: return "QT";
    case Unit::Pint: return "PT";
    case Unit::Ounces: return "OZ";
    case Unit::Pound: return "LB";
    case Unit::Grams: return "GM";
    }
    return "";
}

// Containment in either direction lets "EGG" and "EGGS" share one entry. process_recipe never
// passes an empty description, which would match everything.
bool contains_either_way(const std::string& a_upper, const std::string& b_upper) {
    return a_upper.find(b_upper) != std::string::npos || b_upper.find(a_upper) != std::string::npos;
}

// The amount's value; a decimal point marks it as a decimal amount. Text that
// reads as no number counts as 0.
double amount_value(std::string_view amount, bool& decimal) {
    // "1.5" takes the decimal path through leading_number and sets decimal. Other text goes
    // through read_amount as numerator over denominator, and a zero denominator counts as 0.
    std::string t = trim_spaces(amount);
    if (t.find('.') != std::string::npos) {
        decimal = true;
        return leading_number(t);
    }
    if (t.empty()) return 0;
    auto a = read_amount(t, 1.0F);
    if (!a || a->value_denominator == 0) return 0;
    return static_cast<double>(a->value_numerator) / static_cast<double>(a->value_denominator);
}

std::string number_text(double v, int precision) {
    char buf[512];
    // A negative precision prints the float in its shortest fixed form, so 1.5 gives "1.5".
    // Otherwise the double is printed with exactly that many decimals.
    auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed)
                           : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return "1";
    return std::string(buf, r.ptr);
}

} // namespace

std::string normalise_measure(std::string_view measure) {
    if (trim_spaces(measure).empty()) return {};
    if (auto unit = unit_of_measure_word(measure)) return unit_abbreviation(*unit);
    std::string m = upper_case_cp1252(trim_spaces(measure));
    while (!m.empty() && m.back() == '.') m.pop_back();
    if (!m.empty()) {
        for (const ExtraMeasure& extra : kExtraMeasures)
            for (const char* spelling : extra.spellings)
                if (spelling && std::string_view(spelling).substr(0, m.size()) == m) return extra.result;
    }
    // An unrecognised measure is returned as given, neither trimmed nor upper-cased.
    return std::string(measure);
}

std::string ShoppingEntry::amount_text() const {
    if (!std::isfinite(total)) return "1";
    if (decimal) return number_text(total, -1);
    // Whole amounts round half up, so 2.5 gives "3". A total that rounds to 0, such as an empty
    // amount or 0.3, shows "1", so a listed item never reads as none.
    std::string whole = number_text(std::floor(total + 0.5), 0);
    return whole == "0" || whole == "-0" ? "1" : whole;
}

std::vector<std::string> ShoppingList::rows() const {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const ShoppingEntry& e : entries) {
        if (totalling) {
            // In totalled rows, an entry whose measure holds '*' leaves no row.
            if (e.measure.find('*') != std::string::npos) continue;
            // The row is the padded description, a tab, the amount and a tab and the measure;
            // split_row takes this shape apart again.
            out.push_back(pad_to(e.description, kTotalledDescriptionWidth) + '\t' + e.amount_text() + '\t' +
                          e.measure);
        } else {
            out.push_back(e.description);
        }
    }
    // The sort is stable, so rows that are equal apart from case keep their entry order.
    sort_rows(out);
    return out;
}

void process_recipe(ShoppingList& list, const std::vector<std::string>& lines) {
    for (const std::string& stored : lines) {
        // Once the cap has been reached, no further line is read, in this recipe or in any later
        // one.
        if (list.full) return;
        std::string line = to_long_form(stored);
        if (line.find('\t') == std::string::npos) continue;
        IngredientParts parts = split_ingredient_line(line);
        if (parts.measure.find("SOURCE") != std::string::npos) continue;
        // A header line names a part of the recipe, not something to buy.
        if (parts.measure.find('*') != std::string::npos) continue;
        if (parts.description.empty()) continue;

        // In plain mode the measure is ignored for matching and stored empty, so the same
        // ingredient merges across different measures.
        std::string measure = list.totalling ? normalise_measure(parts.measure) : parts.measure;
        const std::string wanted = upper_case_cp1252(parts.description);
        ShoppingEntry* match = nullptr;
        for (ShoppingEntry& e : list.entries) {
            if (!contains_either_way(upper_case_cp1252(e.description), wanted)) continue;
            if (list.totalling && e.measure != measure) continue;
            match = &e;
            break;
        }
        bool decimal = false;
        double value = amount_value(parts.amount, decimal);
        // A merge adds no entry, so merging still works when the list is at the cap. One decimal
        // amount makes the merged total decimal.
        if (match) {
            match->total += value;
            match->decimal = match->decimal || decimal;
            continue;
        }
        // The cap is checked only when a new entry would be added.
        if (list.entry_count() >= kMaxShoppingEntries) {
            list.full = true;
            return;
        }
        ShoppingEntry e;
        e.description = parts.description;
        e.measure = list.totalling ? measure : std::string();
        e.total = value;
        e.decimal = decimal;
        list.entries.push_back(std::move(e));
    }
}

ShoppingList build_shopping_list(RecipeStore& store, const std::vector<int>& records, bool totalling,
                                 const ShoppingProgress& progress, Problems* problems) {
    ShoppingList list;
    list.totalling = totalling;
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total && !list.full; ++i) {
        // The callback runs before each recipe, with how many recipes are done so far. Returning
        // false stops the loop and keeps the list built up to then.
        if (progress && !progress(i, total, list.entry_count())) break;
        process_recipe(list, store.stored_lines(records[static_cast<std::size_t>(i)], problems));
    }
    return list;
}

std::string shopping_progress_text(int n, int total, int entries) {
    return "Processing recipe " + std::to_string(n) + " of " + std::to_string(total) +
           ".  Ingredients: " + std::to_string(entries);
}

std::string hand_row(std::string_view ingredient, std::string_view amount, std::string_view measure,
                     bool totalling) {
    if (!totalling) return pad_to(ingredient, kPlainDescriptionWidth);
    return pad_to(ingredient, kTotalledDescriptionWidth) + '\t' + std::string(amount) + '\t' +
           std::string(measure);
}

RowParts split_row(std::string_view row, bool totalling) {
    RowParts p;
    if (!totalling) {
        p.ingredient = trim_spaces(row);
        return p;
    }
    // "FLOUR\t2\tCUP" gives FLOUR, 2 and CUP. A row with no tab is all ingredient, with the amount
    // and measure left empty.
    std::size_t t1 = row.find('\t');
    p.ingredient = trim_spaces(row.substr(0, t1));
    if (t1 == std::string_view::npos) return p;
    std::size_t t2 = row.find('\t', t1 + 1);
    p.amount = trim_spaces(row.substr(t1 + 1, t2 == std::string_view::npos ? std::string_view::npos : t2 - t1 - 1));
    if (t2 != std::string_view::npos) p.measure = trim_spaces(row.substr(t2 + 1));
    return p;
}

std::string adapt_row(std::string_view row, bool totalling) {
    std::size_t tab = row.find('\t');
    // In totalling mode, a row with no tab gets two empty fields so that split_row finds all three
    // parts. In plain mode, only the text before the first tab is kept.
    if (totalling) return tab == std::string_view::npos ? std::string(row) + "\t\t" : std::string(row);
    return std::string(row.substr(0, tab));
}

bool append_rows(std::vector<std::string>& rows, const std::vector<std::string>& loaded, bool totalling) {
    for (const std::string& r : loaded) {
        // The result is true only when the cap stopped the copy with loaded rows still left over.
        if (rows.size() >= static_cast<std::size_t>(kMaxShoppingEntries)) return true;
        rows.push_back(adapt_row(r, totalling));
    }
    return false;
}

void sort_rows(std::vector<std::string>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });
}

std::string clipboard_text(const std::vector<std::string>& rows, bool totalling) {
    constexpr std::size_t kWidth = 79;
    auto over = [](std::string& line, std::size_t column, std::string_view text) {
        // column is 1-based and must be at least 1. Text that would pass column 79 is cut off.
        for (std::size_t i = 0; i < text.size() && column - 1 + i < line.size(); ++i) line[column - 1 + i] = text[i];
    };
    std::string out = "    Shopping List\r\n\r\n\r\n";
    std::string heading(kWidth, ' ');
    over(heading, 5, "Ingredient");
    if (totalling) {
        over(heading, 39, "Amount");
        over(heading, 47, "Measure");
    }
    out += heading + "\r\n" + std::string(kWidth, '-') + "\r\n";
    for (const std::string& r : rows) {
        std::string line(kWidth, ' ');
        // Each trimmed row is copied whole from column 5, tabs included. Its amount and measure
        // are therefore not lined up under the heading columns.
        over(line, 5, trim_spaces(r));
        out += line + "\r\n";
    }
    return out;
}

} // namespace sap
