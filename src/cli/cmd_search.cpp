// kbxtool search: the searches of the main list, printed in the list format.
#include "kbxtool.hpp"
#include "search/ingredient_search.hpp"
#include "search/search_modes.hpp"
#include "search/wildcard.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Holds one parsed search command line. Exactly one search kind may be filled in: ingredient
// terms, a wildcard pattern, a category and/or sub-category, or the marked flag.
struct SearchArgs {
    std::string dir;
    IngredientTerms terms;
    AmountOptions display; // the lines are matched as the program shows them
    // Set when --decimal or --short-form appeared. These options only make sense with ingredient
    // terms, because only those terms are matched against shown amounts.
    bool display_given = false;
    // Counts the terms stored in terms.text so far; it also serves as the next free slot. Included
    // and excluded terms share the same slots.
    std::size_t term_count = 0;
    std::optional<std::string> wildcard, category, subcategory;
    bool use_and = false;
    bool marked = false;
};

// Reads args[0] as the directory and everything after it as options. It then rejects any
// combination the search cannot run. Option values are converted to CP-1252 here, so every later
// comparison is made in the cookbook's own encoding.
SearchArgs parse(const Args& args) {
    if (args.empty()) throw UsageError("search takes a directory");
    SearchArgs s;
    s.dir = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as the value of option a and advances i past it. When a is
        // the last argument there is no value, and this throws.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw UsageError(a + " takes a value");
            return utf8_to_cp1252(args[++i]);
        };
        if (a == "--ingredient" || a == "--exclude") {
            // The check runs before the value is read. A fifth --ingredient or --exclude therefore
            // fails even when its text would also be invalid.
            if (s.term_count == kIngredientTerms)
                throw UsageError("search takes at most four ingredient terms (an excluded term counts as one)");
            std::string term = value();
            if (term.empty()) throw UsageError(a + " takes a text that is not empty");
            // The exclude flag and the text go into the same slot, so each excluded term keeps its
            // place among the included ones.
            s.terms.exclude[s.term_count] = a == "--exclude";
            s.terms.text[s.term_count++] = std::move(term);
        } else if (a == "--or") {
            s.terms.use_or = true;
        } else if (a == "--whole-word") {
            s.terms.whole_word = true;
        } else if (a == "--wildcard") {
            s.wildcard = value();
        } else if (a == "--category") {
            // Spaces in the given name become '-' before it is compared with the stored category.
            // For example, "Main Dish" is looked up as "Main-Dish".
            s.category = replace_char(value(), ' ', '-');
        } else if (a == "--subcategory") {
            s.subcategory = replace_char(value(), ' ', '-');
        } else if (a == "--and") {
            s.use_and = true;
        } else if (a == "--marked") {
            s.marked = true;
        } else if (parse_display_option(args, i, s.display)) {
            s.display_given = true;
        } else {
            throw UsageError("unknown option for search: " + a);
        }
    }
    // Each kind adds one, and category and sub-category together count as a single kind. For
    // example, --ingredient egg --marked gives 2 and is refused, and no search option at all gives
    // 0.
    const int kinds = (s.term_count > 0) + s.wildcard.has_value() + (s.category || s.subcategory) + s.marked;
    if (kinds != 1)
        throw UsageError(
            "search takes one of --ingredient/--exclude, --wildcard, --category/--subcategory or --marked");
    if ((s.terms.use_or || s.terms.whole_word || s.display_given) && s.term_count == 0)
        throw UsageError("--or, --whole-word, --decimal and --short-form go with --ingredient or --exclude");
    check_display_options(s.display);
    if (s.use_and && !(s.category && s.subcategory)) throw UsageError("--and goes with --category and --subcategory");
    // Only the first term has this length limit, which the message gives as 50 characters.
    if (s.term_count > 0 && s.terms.text[0].size() > kFirstTermLength)
        throw UsageError("the first ingredient term holds at most 50 characters");
    // A pattern made only of spaces would leave nothing to match, so it is refused.
    if (s.wildcard && trim_spaces(*s.wildcard).empty()) throw UsageError("--wildcard takes a text that is not blank");
    return s;
}

int cmd_search(const Args& args) {
    SearchArgs s = parse(args);
    require_cookbook(s.dir);
    Cookbook book(s.dir);
    load_book(book);

    std::vector<ListRow> rows;
    if (s.term_count > 0) {
        prepare_whole_word(s.terms);
        // Only live records are passed to the ingredient search. Any record whose deleted field is
        // not exactly 1 counts as live here.
        std::vector<int> live;
        for (int r = 1; r <= book.record_count(); ++r)
            if (book.record(r).deleted != 1) live.push_back(r);
        rows = rows_for(book, find_by_ingredients(book, s.terms, s.display, live));
    } else if (s.wildcard) {
        const WildcardPattern p = parse_wildcard(*s.wildcard);
        // Each name is padded to 40 characters before matching, so the pattern sees every name at
        // one fixed width.
        rows = live_rows_where(book, [&](const IndexRecord& rec) { return wildcard_matches(p, pad_to(rec.name, 40)); });
    } else if (s.category) {
        // The subcategory field is "" when no sub-category was given, and the following flag tells
        // the two cases apart. The flag use_and is only ever true here when both were given,
        // because parse requires that.
        const CategoryChoice choice{*s.category, s.subcategory.value_or(""), s.subcategory.has_value(), s.use_and};
        rows = category_rows(book, choice);
    } else if (s.subcategory) {
        rows = live_rows_where(
            book, [&](const IndexRecord& rec) { return trim_trailing_spaces(rec.subcategory) == *s.subcategory; });
    } else {
        rows = live_rows_where(book, [](const IndexRecord& rec) { return rec.marked == 1; });
    }
    std::string out;
    // The rows keep the order that the chosen search returned.
    for (const auto& row : rows) append_list_line(out, book, row.record);
    print(out);
    return 0;
}

KBXTOOL_COMMAND("search",
                "  search DIR --ingredient TERM [--ingredient TERM ...] [--exclude TERM ...]\n"
                "             [--or] [--whole-word] [--decimal FORMAT] [--short-form]\n"
                "  search DIR --wildcard PATTERN\n"
                "  search DIR --category CAT [--subcategory SUB [--and]]\n"
                "  search DIR --subcategory SUB\n"
                "  search DIR --marked\n"
                "                          list the matching live recipes in the list format.\n"
                "                          At most four ingredient terms, an excluded one\n"
                "                          counting as a term; all must match unless --or.\n"
                "                          Amounts are matched as shown: as fractions, or as\n"
                "                          with show's --decimal and --short-form.\n"
                "                          PATTERN: BAR finds names starting with BAR, *BAR\n"
                "                          names holding BAR anywhere\n",
                cmd_search, 50);

} // namespace
} // namespace kbxtool
