#pragma once
// The pieces every kbxtool command shares. Each command lives in a file of its
// own and registers itself with KBXTOOL_COMMAND, so commands can be added
// without touching the others.
#include <stdexcept>
#include <string>
#include <vector>

#include "amounts/amount.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"

namespace kbxtool {

using Args = std::vector<std::string>;

// A mistake in the command line: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    const char* name;
    const char* usage; // the lines shown by --help, already indented
    int (*run)(const Args& args);
    int order;         // position in --help
};

const std::vector<Command>& commands();
bool register_command(const Command& c);

// The ProgramDir, for commands that read program-wide files (the food values,
// the dictionary, the guides, the cookbook list): the folder given with
// --program-dir anywhere on the command line, else $XDG_DATA_HOME/saporia/.
// The first call makes the folder and copies into it the shipped files it
// lacks, as the program's start does (shell/program_dir.hpp). Open those
// files as program_dir() + name, never from the current directory.
const std::string& program_dir();

// Prints Windows-1252 text with CR LF as UTF-8 with LF.
void print(const std::string& cp1252);
// Warnings about damaged files, on standard error.
void warn(const sap::Problems& problems);
int parse_int(const std::string& s, const char* what);
// Reads the cookbook's index, warning about damage found in it.
void load_book(sap::Cookbook& book);
// Throws when dir is not a directory holding a cat.kbx.
void require_cookbook(const std::string& dir);
// Appends one recipe in the `list` format: record, name, category,
// sub-category, servings and "*" when marked, TAB-separated, ended by a line end.
void append_list_line(std::string& out, const sap::Cookbook& book, int record);
// The longest such line: a five-digit record, the fields at their widths,
// servings of six characters with a sign, "*" and the line end.
inline constexpr std::size_t kLongestListLine =
    5 + 1 + sap::IndexRecord::kNameLength + 1 + 2 * (sap::IndexRecord::kCategoryLength + 1) + 6 + 3;

// --decimal FORMAT and --short-form, the display options of the commands that
// print a recipe. True when args[i] is one of them; i is then left on its
// last word.
bool parse_display_option(const Args& args, std::size_t& i, sap::AmountOptions& display);
// Throws when the options ask for decimals and short form at once.
void check_display_options(const sap::AmountOptions& display);

// One recipe read into the working copy as the program shows it under
// `display`. Damage in the files is warned about; a missing recipe throws.
struct ShownRecipe {
    sap::Cookbook book;
    sap::RecipeStore store{book};
    ShownRecipe(const std::string& dir, int record, const sap::AmountOptions& display);
};

} // namespace kbxtool

#define KBXTOOL_CONCAT2(a, b) a##b
#define KBXTOOL_CONCAT(a, b) KBXTOOL_CONCAT2(a, b)
#define KBXTOOL_COMMAND(...) \
    static const bool KBXTOOL_CONCAT(kbxtool_registered_, __LINE__) = ::kbxtool::register_command({__VA_ARGS__})
