// kbxtool import and export.
#include <iostream>
#include <memory>

#include "exchange/export_file.hpp"
#include "exchange/import_engine.hpp"
#include "exchange/mealmaster_writer.hpp"
#include "kbxtool.hpp"
#include "store/record_file.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Nobody to ask: a truncated recipe is taken as it is, a duplicate name is
// skipped, and everything the import has to say goes to standard error.
class BatchPrompter : public Prompter {
public:
    // Answers by the message title: a truncation question always gets Yes and a duplicate-name
    // question always gets No. Any other message is written to standard error on one line, with
    // carriage returns and line feeds turned into spaces and the text converted from CP1252 to
    // UTF-8.
    Answer ask(const Message& m) override {
        if (m.title == kTruncationTitle) return Answer::Yes;
        if (m.title == kDuplicateTitle) return Answer::No;
        std::cerr << "kbxtool: " << cp1252_to_utf8(replace_char(replace_char(m.text, '\r', ' '), '\n', ' ')) << "\n";
        // A question is answered No and anything else Ok, so the import never takes an optional
        // action it was asked about and is never cancelled.
        return m.buttons == Buttons::YesNo || m.buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
    }
};

// The cookbook in dir with its RecipeIndex, damage reported on standard error.
std::unique_ptr<Cookbook> open_cookbook(const std::string& dir) {
    // require_cookbook runs first, so a directory that is not a cookbook fails before any Cookbook
    // object is built.
    require_cookbook(dir);
    auto book = std::make_unique<Cookbook>(dir);
    load_book(*book);
    return book;
}

// Options and the two positional arguments can come in any order; the first positional is the
// cookbook directory and the second the file to import.
int cmd_import(const Args& args) {
    std::vector<std::string> positional;
    ImportOptions options; // non-stop, categories updated
    std::string report_path;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--mark") options.track = true;
        else if (a == "--report") {
            if (i + 1 >= args.size()) throw UsageError("--report takes a file");
            report_path = args[++i];
        }
        else if (a == "--stop-on-duplicates") options.stop_on_duplicates = true;
        else if (a.starts_with("--")) throw UsageError("unknown option for import: " + a);
        else positional.push_back(a);
    }
    if (positional.size() != 2) throw UsageError("import takes a directory and a file");
    auto cookbook = open_cookbook(positional[0]);
    Cookbook& book = *cookbook;
    // The categories are loaded before the import so that it can add to them, and the copy taken
    // below tells whether it did.
    book.load_categories();
    RecipeStore store(book);
    BatchPrompter prompter;
    const std::vector<std::string> categories_before = book.categories;
    ImportSummary s = import_recipe_file(store, positional[1], options, prompter);
    // The category file is rewritten only when the import changed the list; an import that adds no
    // category leaves the file as it was.
    if (book.categories != categories_before) book.save_categories(book.categories);
    if (options.track) book.save_index(); // the marks cleared before the import
    // The report is written whenever --report was given, even for a file of unknown format that
    // then exits with status 1.
    if (!report_path.empty()) replace_file(report_path, cp1252_to_utf8(import_report_text(s, positional[1])));
    // For an unknown format or a foreign web page, nothing goes to standard output; any category
    // and index changes have already been saved.
    if (s.format == ImportFormat::Unknown || s.format == ImportFormat::ForeignWebPage) return 1;
    std::cout << "format: " << import_format_name(s.format) << " (" << text_encoding_name(s.encoding) << ")\n";
    std::cout << s.line() << "\n";
    // The exit status is 1 when the summary reports a failure, even though its line has been
    // printed.
    return s.failed ? 1 : 0;
}

// --mealmaster is the only option and may appear anywhere; the other arguments are the directory,
// the file and the record numbers, in that order.
int cmd_export(const Args& all) {
    Args args;
    bool meal_master = false;
    for (const auto& a : all) {
        if (a == "--mealmaster") meal_master = true;
        else if (a.starts_with("--")) throw UsageError("unknown option for export: " + a);
        else args.push_back(a);
    }
    if (args.size() < 2) throw UsageError("export takes a directory, a file and optionally record numbers");
    auto cookbook = open_cookbook(args[0]);
    Cookbook& book = *cookbook;
    std::vector<int> records;
    // Every record number is checked before anything is written; a record that is missing or has a
    // nonzero deleted field stops the export. Repeated numbers are kept.
    for (std::size_t i = 2; i < args.size(); ++i) {
        int r = parse_int(args[i], "RECORD");
        if (!book.has_record(r) || book.record(r).deleted != 0)
            throw StoreError("there is no live recipe with record number " + args[i]);
        records.push_back(r);
    }
    // With no record numbers given, every live recipe is exported in the order sorted_live_records
    // returns.
    if (args.size() == 2) records = book.sorted_live_records();
    RecipeStore store(book);
    // n is the count the chosen writer returns.
    int n = meal_master ? export_meal_master(store, records, args[1]) : export_recipes(store, records, args[1]);
    // A count of 1 prints "recipe"; any other count, 0 included, prints "recipes".
    std::cout << "exported " << n << (n == 1 ? " recipe\n" : " recipes\n");
    return 0;
}

// Registers import and export with their help texts and handlers.
KBXTOOL_COMMAND("import",
                "  import DIR FILE [--mark] [--stop-on-duplicates] [--report REPORT]\n"
                "                          import a recipe file (export file, web page, a page\n"
                "                          saved from a recipe site, MasterCook, Meal-Master or\n"
                "                          Recipe Box 5.5) without\n"
                "                          stopping, adding new categories to the list; prints\n"
                "                          the format and \"imported N, skipped M, truncated K\".\n"
                "                          --mark clears all marks and marks the new recipes;\n"
                "                          --stop-on-duplicates skips names already there;\n"
                "                          --report writes the skipped and truncated recipes\n"
                "                          (place in the file, name, reason) to REPORT.\n"
                "                          Exit status 1 for a file of no known format\n",
                cmd_import, 50);
KBXTOOL_COMMAND("export",
                "  export DIR FILE [RECORD...] [--mealmaster]\n"
                "                          write an export file of the given recipes, or of\n"
                "                          every live recipe in the order of the main list;\n"
                "                          --mealmaster writes a Meal-Master (MMMMM) file\n",
                cmd_export, 60);

} // namespace
} // namespace kbxtool
