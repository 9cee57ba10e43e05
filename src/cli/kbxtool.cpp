// kbxtool: batch work on cookbooks from the command line.
#include "kbxtool.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>

#include "shell/program_dir.hpp"
#include "store/text.hpp"

namespace kbxtool {

namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use. Commands registered from other files' static
// initialisers therefore always find the list constructed, whatever order those initialisers run
// in.
std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}

// The value of --program-dir, empty when it was not given.
std::string& chosen_program_dir() {
    static std::string dir;
    return dir;
}

// Takes --program-dir DIR out of args, wherever it stands.
void take_program_dir_option(Args& args) {
    // After an erase, i is not advanced, so the argument that moved into place is checked too.
    // When the option is given more than once, the last value wins.
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != "--program-dir") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--program-dir takes a directory");
        chosen_program_dir() = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
    }
}

// Sorts a copy of the registry by each command's order number, so the help lists the commands in a
// fixed sequence whatever order they registered in.
std::string usage() {
    std::vector<Command> list = commands();
    std::sort(list.begin(), list.end(), [](const Command& a, const Command& b) { return a.order < b.order; });
    std::string text = "Usage: kbxtool COMMAND ARGS [--program-dir DIR]\n\nCommands:\n";
    for (const auto& c : list) text += c.usage;
    text += "  --help                  show this text\n"
            "  --version               show the version\n\n"
            "Options for every command:\n"
            "  --program-dir DIR       the program folder, holding the settings and the files shared by all\n"
            "                          cookbooks (default: $XDG_DATA_HOME/saporia/, normally\n"
            "                          ~/.local/share/saporia/); made and given the shipped files it lacks when\n"
            "                          a command needs it\n\n"
            "Text is printed as UTF-8 with LF line ends.\n";
    return text;
}
} // namespace

const std::vector<Command>& commands() { return registry(); }

// Worked out and filled only on the first call, then reused for the rest of the run. Copies that
// fail become warnings, not errors.
const std::string& program_dir() {
    static const std::string dir = [] {
        std::string d = sap::program_dir_for(chosen_program_dir());
        sap::ProgramDirFill fill = sap::fill_program_dir(d, sap::shipped_dir_beside(sap::running_executable()));
        for (const auto& f : fill.failed) std::cerr << "kbxtool: warning: could not copy " << f << "\n";
        return d;
    }();
    return dir;
}

bool register_command(const Command& c) {
    registry().push_back(c);
    return true;
}

void print(const std::string& cp1252) {
    // Line ends become the terminal's; everything between them goes across in runs.
    std::string text;
    // An extra eighth of room is reserved because bytes above 127 grow when converted to UTF-8.
    text.reserve(cp1252.size() + cp1252.size() / 8);
    std::string_view rest(cp1252);
    // Only the CR of each CRLF is dropped, and the LF stays at the front of the rest. For example,
    // "a\r\nb" becomes "a", then "\nb", giving "a\nb".
    for (std::size_t cr; (cr = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(cr + 1))
        sap::append_cp1252_as_utf8(text, rest.substr(0, cr));
    sap::append_cp1252_as_utf8(text, rest);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void warn(const sap::Problems& problems) {
    for (const auto& p : problems) std::cerr << "kbxtool: warning: " << sap::cp1252_to_utf8(p) << "\n";
}

// The whole string must be a number. "12x", "" and values out of int range fail, while a leading
// '-' is accepted.
int parse_int(const std::string& s, const char* what) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        throw UsageError(std::string(what) + " must be a whole number: " + s);
    return v;
}

// Checks that the directory exists and then that it holds the category file. Without that file,
// the directory is not treated as a cookbook.
void require_cookbook(const std::string& dir) {
    if (!fs::is_directory(dir)) throw sap::StoreError(dir + " is not a directory");
    if (!fs::is_regular_file(sap::as_cookbook_dir(dir) + sap::kCategoryFile))
        throw sap::StoreError(dir + " holds no cookbook (cat.kbx is missing)");
}

// Writes one TAB-separated line per record. The mark column is "*" or empty, so every line has the
// same six fields.
void append_list_line(std::string& out, const sap::Cookbook& book, int r) {
    const sap::IndexRecord& rec = book.record(r);
    char digits[16];
    // Each number is written with to_chars into a 16-byte buffer, which is large enough for any
    // int.
    auto number = [&](int v) { out.append(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits)); };
    number(r);
    out += '\t';
    out += sap::trailing_spaces_trimmed(rec.name);
    out += '\t';
    out += sap::trailing_spaces_trimmed(rec.category);
    out += '\t';
    out += sap::trailing_spaces_trimmed(rec.subcategory);
    out += '\t';
    number(rec.serves);
    out += rec.marked == 1 ? "\t*\n" : "\t\n";
}

// On a match this moves i past any value it consumed and returns true. It returns false, leaving i
// unchanged, for other arguments or for a --decimal with nothing after it.
bool parse_display_option(const Args& args, std::size_t& i, sap::AmountOptions& display) {
    const std::string& a = args[i];
    if (a == "--short-form") {
        display.short_form = true;
        return true;
    }
    if (a != "--decimal" || i + 1 >= args.size()) return false;
    const std::string& v = args[++i];
    auto f = sap::decimal_format_from_text(v);
    if (!f) throw UsageError("--decimal takes .00, 0.00 or 000.00, not " + v);
    display.decimals = true;
    display.format = *f;
    return true;
}

// Fractions can be shown in short form, but decimals cannot, so the two options together are
// refused.
void check_display_options(const sap::AmountOptions& display) {
    if (display.decimals && display.short_form)
        throw UsageError("--short-form goes with fractions, not with --decimal");
}

// Loading continues past problems in the index, and those problems are printed as warnings.
void load_book(sap::Cookbook& book) {
    sap::Problems problems;
    book.load_index({}, &problems);
    warn(problems);
}

// book is constructed in the initialiser list before require_cookbook runs. If the record is
// missing, the constructor throws before any warning is printed.
ShownRecipe::ShownRecipe(const std::string& dir, int record, const sap::AmountOptions& display) : book(dir) {
    require_cookbook(dir);
    sap::Problems problems;
    book.load_index({}, &problems);
    if (!book.has_record(record))
        throw sap::StoreError("there is no recipe with record number " + std::to_string(record));
    store.display = display;
    store.read_recipe(record, &problems);
    warn(problems);
}

} // namespace kbxtool

// Exit status is 2 for usage errors, including no command at all, 1 for any other error, and
// otherwise whatever the command returns.
int main(int argc, char** argv) {
    using namespace kbxtool;
    Args args(argv + 1, argv + argc);
    try {
        // --program-dir is taken out first, so it may appear before or after the command name.
        take_program_dir_option(args);
        if (args.empty()) {
            std::cerr << usage();
            return 2;
        }
        std::string cmd = args.front();
        args.erase(args.begin());
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::cout << usage();
            return 0;
        }
        if (cmd == "--version") {
            std::cout << "kbxtool (The Saporia 2000) " SAPORIA_VERSION "\n";
            return 0;
        }
        for (const auto& c : commands())
            if (cmd == c.name) return c.run(args);
        throw UsageError("unknown command: " + cmd + " (try kbxtool --help)");
    } catch (const UsageError& e) {
        std::cerr << "kbxtool: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        // Error texts are in CP-1252 and are converted to UTF-8 before printing.
        std::cerr << "kbxtool: " << sap::cp1252_to_utf8(e.what()) << "\n";
        return 1;
    }
}
