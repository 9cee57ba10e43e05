#pragma once
// Importing a recipe file into the open cookbook: the options of the Import
// window, the questions it asks through the Prompter, the common sequence
// every recipe goes through, and the summary at the end. The Import window
// only shows the options, passes them here and paints what the progress
// callback lets it see; kbxtool and the sample cookbook use the same engine.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "exchange/encoding.hpp"
#include "exchange/import_format.hpp"
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"
#include "shell/prompter.hpp"
#include "store/recipe.hpp"

namespace sap {

// The Import window's options, as its check boxes start.
struct ImportOptions {
    bool non_stop = true;            // chk_non_stop: import every recipe without asking
    bool update_categories = true;   // chk_updcat: add new categories to the category list
    bool stop_on_duplicates = false; // Check1: ask before adding a name that exists
    bool express = false;            // chk_express: no questions, progress only per recipe
    bool track = false;              // the tracking question was answered Yes

    // Express import runs non-stop and never stops on duplicates.
    ImportOptions effective() const;
};

// One recipe of the file that was skipped or truncated: what the import
// report lists after an import.
struct ImportReportEntry {
    int position = 0; // the recipe's place in the file, counted from 1
    std::string name; // as read, trailing spaces trimmed
    std::string reason;
};

struct ImportSummary {
    ImportFormat format = ImportFormat::Unknown;
    TextEncoding encoding = TextEncoding::Windows1252;
    int imported = 0;
    int skipped = 0;   // answered No (or the truncation or duplicate question No)
    int truncated = 0; // imported with lines or directions cut off
    bool cancelled = false; // Cancel, between lines or in a question
    bool failed = false;    // the file was refused, or an error stopped the import
    int read = 0;           // recipes read from the file, imported or not
    std::vector<ImportReportEntry> report; // every skipped and truncated recipe, in file order

    // "imported N, skipped M, truncated K"
    std::string line() const;
};

// --- texts of the Import window and its questions ------------------------------
inline constexpr std::string_view kImportCaption = "Import Recipes";
inline constexpr std::string_view kImportFileDialogTitle = "Get File For Import";
inline constexpr std::string_view kRestoreFileDialogTitle = "Get File For Restore";
inline constexpr std::string_view kImportFileFilter =
    "All Files (*.*)|*.*|Export Files|*.EXP|MasterCook files|*.MXP|KBX HTML Files|*.html";
inline constexpr int kImportFileFilterPreselected = 2; // "Export Files", counted from 1
inline constexpr std::string_view kRestoreFileFilter = "Restore Files (*.html)|Recipe_B*.html";
inline constexpr std::string_view kTrackingTitle = "Use Import Recipe Tracking ?";
inline constexpr std::string_view kTrackingText =
    "Do you want to track imported recipes by marking them?\r\n\r\n"
    "Answering YES will clear all recipe marks, and then mark each recipe that is imported.\r\n\r\n"
    "After importing, you can browse through the imported recipes by using the MARKED ONLY search option.\r\n\r\n"
    "If you answer NO, then recipes are added without any tracking of new recipes.";
inline constexpr std::string_view kConflictTitle = "CONFLICTING OPTIONS";
inline constexpr std::string_view kConflictText =
    "\"Stop On Duplicate Names\" will be TURNED OFF if you use Express Import.";
inline constexpr std::string_view kBackupRefusedTitle = "Recipes Exist! Cannot Import Backup File!";
inline constexpr std::string_view kBackupRefusedText =
    "Recipes are Present!  You cannot import BACKUP recipes unless the current Cookbook is empty.  You must "
    "DELETE all recipes in order to import data made from a BACKUP.";
inline constexpr std::string_view kImportThisRecipe = "Import this Recipe ?";
inline constexpr std::string_view kImportThisRecipeBlink = "Import this Recipe ";
inline constexpr std::string_view kImportIntro = "Choose Options and Click Start ";
inline constexpr std::string_view kImportStatusStart = "Select Options";
inline constexpr std::string_view kImportComplete = "Import Operation Complete.";
inline constexpr std::string_view kExpressNotice = "Express Import in Progress.  Please Wait....";
inline constexpr int kImportBlinkMilliseconds = 250;
inline constexpr std::string_view kTruncationTitle = "WARNING";
inline constexpr std::string_view kTruncationText = "WARNING: Recipe will be truncated. Import this Recipe ?";
inline constexpr std::string_view kDuplicateTitle = "CONFIRMATION";
inline constexpr std::string_view kNotDelimitedTitle = "FATAL ERROR";
inline constexpr std::string_view kUnrecognisedTitle = "ERROR";
inline constexpr std::string_view kForeignPageTitle = "File Format Error";
inline constexpr std::string_view kForeignPageText =
    "ERROR - This is not a Saporia formatted HTML file!  Import operation is canceled.";
inline constexpr std::string_view kImportErrorTitle = "ERROR";

// The import report as text: a heading line with the file and the summary
// line, then one line per entry, "N. NAME - reason", each ended by CR LF;
// "No recipe was skipped or truncated." when there is none.
std::string import_report_text(const ImportSummary& summary, std::string_view path);

// The messages the import builds from what it read.
std::string duplicate_question(std::string_view name);
std::string not_delimited_message(std::string_view line);
std::string unrecognised_file_message(std::string_view path);
std::string import_error_message(std::string_view error);

// A backup page may only be restored into a cookbook without recipes.
bool is_backup_page_path(std::string_view path);
bool refuses_backup_page(const Cookbook& book, std::string_view path);

// Whether a live recipe has this name; trailing spaces do not count, case does.
bool is_duplicate_name(const Cookbook& book, std::string_view name);

// Adds the category and then the sub-category (when it differs) to the
// cookbook's category list, in stored form, unless empty, already there or
// the list is full (499 entries). Returns whether anything was added.
bool update_category_list(Cookbook& book, std::string_view category, std::string_view subcategory);
inline constexpr int kCategoryListLimit = 499;

// The questions come through the Prompter with the titles above. The one
// asked per recipe when "Non Stop mode" is off has the title kImportCaption,
// the text kImportThisRecipe and Yes/No/Cancel: the Import window answers it
// with its own blinking label and buttons, Cancel being its Cancel button.
class ReadAhead;
struct ReadAheadStep;

class Importer : private ImportSink {
public:
    // The progress callback gets (bytes read, bytes in all): before every line
    // in the responsive modes, after every recipe in express mode. Returning
    // false is the Cancel button. While it runs, recipe() and summary() show
    // the recipe being read and the counts so far, and the store's cookbook
    // the number of recipes it holds.
    Importer(RecipeStore& store, const ImportOptions& options, Prompter& prompter, Progress progress = {});

    // Reads the file and imports it into the store's cookbook. The cookbook's
    // category list is updated in memory; saving it is the caller's (the
    // program does at close). Never throws: failures are told through the
    // Prompter and marked in the summary.
    ImportSummary import_file(const std::string& path);
    // The same from bytes in memory; `path` names the file for detection (a
    // name ending in HTML is a web page) and for the files a page names.
    ImportSummary import_bytes(std::string_view bytes, const std::string& path);

    // A Meal-Master file of plain text at least this long, imported without
    // a report between lines, has its second part read on another thread
    // while the first is read and added.
    void read_ahead_from(std::size_t bytes) { read_ahead_from_ = bytes; }

    const ImportedRecipe& recipe() const { return recipe_; }
    const ImportSummary& summary() const { return summary_; }

    // The common sequence for one recipe: asks what the options call for,
    // then adds it with write_recipe or skips it. False stops the import.
    bool finish_imported_recipe(ImportedRecipe& recipe);

private:
    void categories_read(const std::string& category, const std::string& subcategory) override;
    bool finish(ImportedRecipe& recipe) override { return finish_imported_recipe(recipe); }
    void not_delimited(const std::string& line) override;
    void attachments(const Attachments& found) override;
    bool restoring() const override;

    // What every import starts from: a clean summary and working recipe.
    void start(const std::string& path);
    // The checks and preparations before any recipe is read; false when the
    // file is refused (told through the Prompter).
    bool may_run(const std::string& path);
    // Reads every recipe through `in`, past `skip` blank lines (`page`: a
    // saved web page, read whole); `then`, when given, reads on past the end
    // of `in` (the part of the file read ahead).
    void read_recipes(ImportLineReader& in, int skip, const std::string& page,
                      const std::function<void()>& then = {});
    // Adds what `ahead` read, as reading it here would have; false when
    // it gave the part up, which is then the caller's to read.
    bool go_through(ReadAhead& ahead);
    // `owned`, when given, holds the bytes and may be taken over; `facts`,
    // when given, are theirs.
    ImportSummary import_from(std::string_view bytes, std::string* owned, const std::string& path,
                              const TextFacts* facts);
    // `facts`, when given, are those of the text.
    void run(std::string text, const std::string& path, const TextFacts* facts = nullptr);
    bool report();
    bool duplicate(const std::string& name) const;
    // finish_imported_recipe, for a recipe whose lines and directions lie in
    // `laid` (read ahead) when given, in `r` when not.
    bool add_imported(ImportedRecipe& r, const ReadAheadStep* laid);
    // The last recipe added, when it was read ahead, laid into last_.
    void keep_laid();
    // Fills the working copy with `r`, as adding it leaves it.
    void fill_working_copy(ImportedRecipe& r);
    // The working copy becomes the last recipe added, once.
    void settle_working_copy();

    RecipeStore& store_;
    ImportOptions options_;
    Prompter& prompter_;
    Progress progress_;
    ImportedRecipe recipe_;
    ImportSummary summary_;
    std::string path_;
    const ImportLineReader* reader_ = nullptr;
    // Where the reader's text starts in the file; where the recipe being
    // added from the part read ahead ended, while one is.
    std::size_t reader_from_ = 0;
    std::size_t ahead_at_ = std::string::npos;
    std::size_t read_ahead_from_ = 1 << 20;
    int last_added_ = 0; // record of the recipe just added, 0 when it was skipped
    std::size_t filled_lines_ = kMaxIngredientLines; // working-copy lines that may not be blank
    // The last recipe added, for the working copy, its lines and directions
    // taken over recipe after recipe rather than copied; the name as stored
    // of the one being added; the pointer records of both, in turn.
    ImportedRecipe last_;
    // The recipe read ahead that last_ stands for, its lines and directions
    // still where they were read: laid into last_ only when it is needed.
    const ReadAheadStep* last_laid_ = nullptr;
    std::string name_;
    // The lines of a recipe that holds a fraction character, as text.
    std::vector<std::string> fraction_lines_;
    std::array<PointerRecord, 2> pointers_;
    int last_pointers_ = 0;
    int owed_record_ = 0; // the recipe the working copy is to become, when not 0
    std::unordered_set<std::string> names_; // live names, when duplicates are looked for
    // The categories of the recipe before, whose place in the category list
    // is settled.
    bool categories_seen_ = false;
    std::string last_category_, last_subcategory_;
};

// One call for the simple cases (kbxtool, the sample cookbook, tests).
ImportSummary import_recipe_file(RecipeStore& store, const std::string& path, const ImportOptions& options,
                                 Prompter& prompter, const Progress& progress = {});

} // namespace sap
