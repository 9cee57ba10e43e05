// kbxtool print and print-list: the pages the program prints, as a PDF file or
// as the plain-text print files.
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "kbxtool.hpp"
#include "printing/calculated_figures.hpp"
#include "printing/cookbook_printer.hpp"
#include "printing/layout_surface.hpp"
#include "printing/pdf_surface.hpp"
#include "printing/print_engine.hpp"
#include "printing/recipe_list.hpp"
#include "search/categories.hpp"
#include "search/main_list.hpp"
#include "search/search_modes.hpp"
#include "shell/session.hpp"
#include "shell/settings.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Writes nothing and asks nothing: a single-sheet pause goes straight on.
class GoOnPrompter : public Prompter {
public:
    // Writes each message that has text, except a single-sheet pause, to standard error. It
    // answers Yes to every question, so the print run goes on through each of them.
    Answer ask(const Message& m) override {
        if (!m.text.empty() && m.title != kSingleSheetTitle) std::cerr << "kbxtool: " << m.text << "\n";
        return m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
};

// Starts from the defaults for the cookbook directory. A settings file is read over those
// defaults: if it cannot be read the command fails, and if it is read only in part there is a
// warning but printing goes on. Without a file, apply_settings_corrections is applied to the
// defaults instead.
Settings load_print_settings(const std::string& dir, const std::optional<std::string>& ini) {
    Settings s = make_default_settings(as_cookbook_dir(dir));
    if (ini) {
        SettingsReadResult result;
        if (!load_settings_file(s, *ini, &result)) throw std::runtime_error("cannot read " + *ini);
        if (!result.complete()) std::cerr << "kbxtool: " << *ini << ": " << result.message << "\n";
    } else {
        apply_settings_corrections(s);
    }
    return s;
}

// A recipe printer over a cookbook as kbxtool prints. The nutrition blocks
// take their food values from the chosen file, else from the program's own;
// without that one they are left out, as the program leaves them out when it
// has no food values.
struct CliPrinter {
    // store and prompter are declared before printer, so both exist by the time printer is built
    // with a reference to prompter.
    RecipeStore store;
    GoOnPrompter prompter;
    FoodFile foods;
    RecipePrinter printer;

    CliPrinter(Cookbook& book, Settings& settings, const std::optional<std::string>& quicking)
        : store(book), printer(settings, prompter, book.dir()) {
        printer.book = &book;
        // With the nutrition print option at 0, no food file is opened and even a --quicking file
        // is not checked.
        if (settings.nutrition_print_option == 0) return;
        if (quicking && !std::filesystem::is_regular_file(*quicking))
            throw std::runtime_error("no quick ingredient file " + *quicking);
        const std::string path = quicking.value_or(program_dir() + kQuickIngredientFile);
        // A missing default file quietly leaves the nutrition blocks out; only a file chosen with
        // --quicking must exist.
        if (!std::filesystem::is_regular_file(path)) return;
        foods = FoodFile::load(path);
        // The callback captures this and uses store and foods, so it stays valid only while this
        // CliPrinter lives.
        printer.nutrition = [this](const CurrentRecipe& r) { return std::optional(print_run_figures(store, r, foods)); };
    }
    // Copying is deleted because a copy's nutrition callback would still point at the original
    // object.
    CliPrinter(const CliPrinter&) = delete;
    CliPrinter& operator=(const CliPrinter&) = delete;
};

int cmd_print_cookbook(const Args& args);

// Any argument equal to --cookbook sends the whole list to the cookbook run, wherever it stands,
// even in the place of another option's value.
int cmd_print(const Args& args) {
    for (const auto& a : args)
        if (a == "--cookbook") return cmd_print_cookbook(args);
    if (args.size() < 2) throw UsageError("print takes a directory and record numbers");
    std::string dir = args[0];
    std::vector<int> records;
    std::optional<std::string> pdf, text, ini, quicking;
    std::optional<int> format, copies;
    bool two_column = false;
    // Arguments after the directory are options or record numbers, in any order; a value-taking
    // option given last, with nothing after it, falls through to the unknown-option error.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--pdf" || a == "--text" || a == "--format" || a == "--copies" || a == "--settings" ||
             a == "--quicking") &&
            i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--pdf") pdf = v;
            else if (a == "--text") text = v;
            else if (a == "--settings") ini = v;
            else if (a == "--quicking") quicking = v;
            else if (a == "--copies") copies = parse_int(v, "--copies");
            else format = parse_int(v, "--format");
        } else if (a == "--two-column") {
            two_column = true;
        } else if (!a.empty() && a[0] != '-') {
            records.push_back(parse_int(a, "RECORD"));
        } else {
            throw UsageError("unknown option for print: " + a);
        }
    }
    if (records.empty()) throw UsageError("print needs at least one record number");
    // The comparison refuses both giving both --pdf and --text and giving neither.
    if (pdf.has_value() == text.has_value()) throw UsageError("print needs exactly one of --pdf FILE and --text FILE");
    if (format && (*format < 0 || *format > 1)) throw UsageError("--format takes 0 (Normal) or 1 (Index)");
    if (copies && (*copies < 1 || *copies > 99)) throw UsageError("--copies takes 1 to 99");
    require_cookbook(dir);
    Settings settings = load_print_settings(dir, ini);
    // The format and two-column choices are applied after the settings are loaded, so they
    // override whatever the settings file says.
    if (format) settings.print_format = static_cast<std::int16_t>(*format);
    if (two_column) settings.two_column_ingredients = 1;
    Cookbook book(as_cookbook_dir(dir));
    load_book(book);
    // Every record is checked before anything is printed, so one bad number leaves no partial
    // output.
    for (int r : records)
        if (!book.has_record(r) || book.record(r).deleted != 0)
            throw StoreError("there is no recipe with record number " + std::to_string(r));
    CliPrinter cli(book, settings, quicking);
    RecipeStore& store = cli.store;
    RecipePrinter& printer = cli.printer;
    // Without --copies one copy is printed.
    printer.state.copies = copies.value_or(1);
    printer.state.print_to_file = text.has_value();
    if (text) {
        // The text route hands the whole record list to print_multiple_recipes, which writes the
        // print file itself; the PDF steps below are not used.
        print_multiple_recipes(printer, store, records, nullptr, {}, *text);
        return 0;
    }
    // The page is 612 points wide and page_length times 72 points high; a page_length of 11 gives
    // 792, the US Letter height.
    PdfSurface surface(612, settings.page_length * 72);
    // One document for all recipes, as the print dialog's PDF file gets them.
    for (int r : records) {
        // read_recipe fills store.current, which is what print_recipe is then given.
        store.read_recipe(r);
        printer.state.to_printer = true;
        printer.print_recipe(&surface, store.current);
        // A page break goes between recipes only, none after the last record in the list.
        if (r != records.back()) surface.new_page();
    }
    surface.save(*pdf);
    return 0;
}

// The whole cookbook run of the cover window into one PDF file, in book
// order: cover, contents, recipes, index.
int cmd_print_cookbook(const Args& args) {
    // At least two arguments are needed, the directory and, since this path is reached only
    // through it, the --cookbook flag.
    if (args.size() < 2) throw UsageError("print --cookbook takes a directory");
    std::string dir = args[0];
    std::optional<std::string> pdf, ini, quicking, category;
    bool marked = false;
    CookbookRun run;
    run.book_order = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--pdf" || a == "--settings" || a == "--quicking" || a == "--category") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--pdf") pdf = v;
            else if (a == "--settings") ini = v;
            else if (a == "--quicking") quicking = v;
            else category = v;
        } else if (a == "--range" && i + 2 < args.size()) {
            run.range = true;
            run.from = parse_int(args[i + 1], "FROM");
            run.to = parse_int(args[i + 2], "TO");
            i += 2;
        } else if (a == "--cookbook") {
        } else if (a == "--marked") {
            marked = true;
        } else if (a == "--toc-only") {
            run.toc_only = true;
        } else if (a == "--recipes-only") {
            run.recipes_only = true;
        } else {
            throw UsageError("unknown option for print --cookbook: " + a);
        }
    }
    if (!pdf) throw UsageError("print --cookbook needs --pdf FILE");
    if (marked && category) throw UsageError("--marked and --category exclude each other");
    if (run.toc_only && run.recipes_only) throw UsageError("--toc-only and --recipes-only exclude each other");
    if (run.toc_only && run.range) throw UsageError("--range does not go with --toc-only");
    // The range is checked as text, just as the cover window's fields would hold it, and any
    // problem message becomes the usage error.
    if (run.range) {
        auto problem = check_cookbook_range(true, std::to_string(run.from), std::to_string(run.to));
        if (problem) throw UsageError(problem->message.text);
    }
    require_cookbook(dir);
    Settings settings = load_print_settings(dir, ini);
    Cookbook book(as_cookbook_dir(dir));
    load_book(book);
    book.load_categories();
    std::vector<ListRow> rows;
    if (category) {
        rows = category_rows(book, {typed_category(*category), "", false, false});
    } else {
        rows = selection_window_rows(book, marked ? SelectionRows::MarkedOnly : SelectionRows::AllRecipes, {});
    }
    // An empty selection fails before any PDF is made.
    if (rows.empty()) throw std::runtime_error("no recipes to print");
    std::vector<CookbookEntry> entries;
    for (const auto& row : rows) entries.push_back({row.text, row.record});
    CliPrinter cli(book, settings, quicking);
    RecipeStore& store = cli.store;
    RecipePrinter& printer = cli.printer;
    PdfSurface surface(612, settings.page_length * 72);
    LayoutSurface layout; // measures as the PDF does
    // The run draws on the PDF surface while using the layout surface for measuring; the returned
    // result holds what cookbook_pages_message reports.
    CookbookResult result = print_cookbook(printer, store, entries, run, surface, layout);
    surface.save(*pdf);
    print(cookbook_pages_message(result).text);
    return 0;
}

// Prints the recipe list of the cookbook in DIR, either as text on standard output or into a PDF
// file.
int cmd_print_list(const Args& args) {
    if (args.empty()) throw UsageError("print-list takes a directory");
    std::string dir = args[0];
    std::optional<std::string> pdf, ini;
    bool text = false, by_category = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--pdf" || a == "--settings") && i + 1 < args.size()) {
            (a == "--pdf" ? pdf : ini) = args[++i];
        } else if (a == "--text") {
            text = true;
        } else if (a == "--by-category") {
            by_category = true;
        } else {
            throw UsageError("unknown option for print-list: " + a);
        }
    }
    // Exactly one of --pdf FILE and --text is allowed: both together, or neither, is refused.
    if (pdf.has_value() == text) throw UsageError("print-list needs exactly one of --pdf FILE and --text");
    require_cookbook(dir);
    Settings settings = load_print_settings(dir, ini);
    Cookbook book(as_cookbook_dir(dir));
    load_book(book);
    book.load_categories();
    // Every live recipe is listed; order decides only whether the list is alphabetical or by
    // category.
    auto records = book.sorted_live_records();
    ListOrder order = by_category ? ListOrder::ByCategory : ListOrder::Alphabetical;
    if (text) {
        // The list file's text is written to standard output, followed by a newline.
        std::cout << write_recipe_list_file(book, records, order) << "\n";
        return 0;
    }
    PdfSurface surface(612, settings.page_length * 72);
    print_recipe_list(surface, book, records, order, settings);
    surface.save(*pdf);
    return 0;
}

// A single registration covers both forms of print, because cmd_print itself hands the --cookbook
// form on to cmd_print_cookbook.
KBXTOOL_COMMAND("print",
                "  print DIR RECORD... (--pdf FILE | --text FILE) [--format 0|1] [--copies N]\n"
                "        [--two-column] [--settings KBX_INI] [--quicking FILE]\n"
                "                          print the recipes as the program does, into a PDF file\n"
                "                          or as the plain-text print file; --format 0 Normal,\n"
                "                          1 Index; other print options from KBX_INI; the nutrition\n"
                "                          blocks its nutrition option asks for take their food\n"
                "                          values from FILE (default: quicking.ntr in the program\n"
                "                          folder; none there: no nutrition blocks)\n"
                "  print DIR --cookbook --pdf FILE [--marked | --category NAME]\n"
                "        [--toc-only | --recipes-only] [--range FROM TO] [--settings KBX_INI]\n"
                "        [--quicking FILE]\n"
                "                          the cookbook: cover, contents, the recipes with page\n"
                "                          numbers and the index by category, in one PDF file;\n"
                "                          all live recipes in list order, the marked ones, or\n"
                "                          those of one category; prints the page counts\n",
                cmd_print, 80);

KBXTOOL_COMMAND("print-list",
                "  print-list DIR (--pdf FILE | --text) [--by-category] [--settings KBX_INI]\n"
                "                          the recipe list, alphabetical or by category, into a\n"
                "                          PDF file or as alphabet.txt / category.txt in DIR\n",
                cmd_print_list, 81);

} // namespace
} // namespace kbxtool
