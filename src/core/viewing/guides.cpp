/*
 * Turns the guides.kbx list, typed names and imported file names into file names inside the
 * ProgramDir, and reads and writes guide and list files there. Each name built from a list entry,
 * a typed name or a media link passes is_plain_file_name before it is returned, so it can only be
 * joined to the folder as a direct child. find_guide_path resolves letter case against what is on
 * disk, and both load_guide and save_guide go through it, so saving a loaded guide writes back to
 * the file found when loading, as long as the folder is unchanged.
 */
#include "viewing/guides.hpp"

#include "store/record_file.hpp"
#include "store/seqfile.hpp"
#include "store/text.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace sap {

namespace {

// Rejects the empty name, "." and "..", and any name holding a '/' or a NUL byte.
bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool ends_with_ignoring_case(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && compare_ignoring_case(s.substr(s.size() - tail.size()), tail) == 0;
}

} // namespace

// Reading stops at the end or at the first field read_text cannot give, and the entries collected
// up to then are kept.
std::vector<std::string> read_guide_list(std::string_view content) {
    SeqReader in{std::string(content)};
    std::vector<std::string> entries;
    while (!in.at_end()) {
        auto v = in.read_text();
        if (!v) break;
        if (!v->empty()) entries.push_back(std::move(*v)); // a blank line names no guide
    }
    return entries;
}

std::string write_guide_list(const std::vector<std::string>& entries) {
    SeqWriter out;
    for (const std::string& e : entries) out.text(e);
    return out.str();
}

// stable_sort keeps entries that differ only in letter case, such as "Pies" and "pies", in the
// order they had.
void sort_guide_entries(std::vector<std::string>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });
}

// Each byte is folded to lower case and each space becomes '_' in one pass, so the "rtf" test
// after it ignores how the entry was typed: "Meat Tips" gives "meat_tips.rtf", while "Notes RTF"
// gives "notes_rtf" with nothing added.
std::optional<std::string> guide_file_for_entry(std::string_view entry) {
    std::string name;
    for (char c : entry) name += c == ' ' ? '_' : fold_case_cp1252(c);
    if (!name.ends_with("rtf")) name += ".rtf";
    if (!is_plain_file_name(name)) return std::nullopt;
    return name;
}

// Only the space character is trimmed, and an empty or all-space name gives "". last is looked for
// only once first exists, so last - first + 1 cannot wrap.
std::string trimmed_guide_name(std::string_view typed) {
    auto first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    auto last = typed.find_last_not_of(' ');
    return std::string(typed.substr(first, last - first + 1));
}

// Unlike guide_file_for_entry, letter case is kept and the test needs the dot: "My Pies " gives
// "My_Pies.rtf", and "Crust.RTF" stays as it is.
std::optional<std::string> new_guide_file_name(std::string_view typed) {
    std::string name = trimmed_guide_name(typed);
    if (name.empty()) return std::nullopt;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (!ends_with_ignoring_case(name, ".rtf")) name += ".rtf";
    if (!is_plain_file_name(name)) return std::nullopt;
    return name;
}

// Only the count of four is used: "my_pies.rtf" becomes "my pies", "notes_rtf" becomes "notes",
// and a name of four bytes or fewer gives "".
std::string entry_for_imported_file(std::string_view file_name) {
    std::string entry(file_name.substr(0, file_name.size() >= 4 ? file_name.size() - 4 : 0));
    std::replace(entry.begin(), entry.end(), '_', ' ');
    return entry;
}

bool is_guide_file_name(std::string_view file_name) { return ends_with_ignoring_case(file_name, "rtf"); }

// The exact path is tried first with one status call, and the folder is listed only when that
// fails. The listing stops at the first error. When several names differ only in case, the first
// one the file system yields wins.
std::string find_guide_path(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_regular_file(dir + name, ec)) return dir + name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string found = it->path().filename().string();
        if (compare_ignoring_case(found, name) == 0 && it->is_regular_file(ec)) return dir + found;
    }
    return dir + name;
}

// Example: text "x<ab>" with caret 3 (after "x<a"): the walk back stops at p 3 because text[1] is
// '<'. Gathering then takes "a" and "b", and the final '>' is added after the loop. Dropping it
// leaves "ab".
std::optional<std::string> media_link_at(std::string_view text, std::size_t caret) {
    // Positions are 1-based, as the caret counts the characters before it.
    std::size_t p = caret;
    if (p == 0 || p > text.size()) return std::nullopt;
    if (text[p - 1] == ' ') return std::nullopt;
    // A ">" on the way back means the caret lies after a name, not in it.
    while (p != 1 && text[p - 2] != '<') {
        if (text[p - 2] == '>') return std::nullopt;
        --p;
    }
    std::string collected;
    while (text[p - 1] != '>' && p < text.size()) collected += text[p++ - 1];
    collected += text[p - 1];
    if (collected.back() != '>') return std::nullopt;
    collected.pop_back();
    // The walk back may run past the start of the name to the start of the
    // text; what it then gathers is no file name.
    if (!is_plain_file_name(collected) || collected.find_first_of("<\r\n") != std::string::npos) return std::nullopt;
    return collected;
}

std::optional<rtf::Document> load_guide(const std::string& dir, const std::string& name) {
    std::error_code ec;
    const std::string path = find_guide_path(dir, name);
    // Checked again because find_guide_path falls back to the exact name even when no such file
    // exists.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return rtf::read(read_whole_file(path));
}

void save_guide(const std::string& dir, const std::string& name, const rtf::Document& doc) {
    replace_file(find_guide_path(dir, name), rtf::write(doc));
}

std::vector<std::string> load_guide_list(const std::string& dir) {
    std::error_code ec;
    const std::string path = dir + kGuideListFile;
    // A missing list, or one whose existence cannot be checked, is written as an empty file and
    // read as no entries.
    if (!std::filesystem::exists(path, ec)) {
        replace_file(path, "");
        return {};
    }
    return read_guide_list(read_whole_file(path));
}

void save_guide_list(const std::string& dir, const std::vector<std::string>& entries) {
    replace_file(dir + kGuideListFile, write_guide_list(entries));
}

void create_guide_file(const std::string& dir, const std::string& name) {
    replace_file(dir + name, std::string(kEmptyGuide));
}

void copy_into(const std::string& source_path, const std::string& dir, const std::string& name) {
    std::error_code ec;
    // A source that is not a regular file throws before the destination is touched.
    if (!std::filesystem::is_regular_file(source_path, ec)) throw std::runtime_error("cannot read " + source_path);
    replace_file(dir + name, read_whole_file(source_path));
}

} // namespace sap
