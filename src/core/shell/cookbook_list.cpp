/*
 * Reads and writes the cookbook list file as an array of fixed 295-byte records numbered from 1,
 * and carries out the Open Cookbook actions on it. Renames and removals reread the list from disk.
 * An addition appends after the last whole record and a rename rewrites one record in place, while
 * a removal writes the remaining records to a temporary file and renames it over the list.
 * Deleting a cookbook also removes its data files, and find_cookbooks walks a directory tree for
 * folders that hold the category file.
 */
#include "shell/cookbook_list.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "store/record_file.hpp"
#include "store/records.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

std::string CookbookRecord::title() const { return trim_trailing_spaces(cookbook_title); }
std::string CookbookRecord::path() const { return trim_trailing_spaces(cookbook_path); }

// The title fills the first 40 bytes and the path the next 255, which together make the 295-byte
// record.
void CookbookRecord::encode(std::uint8_t* out) const {
    put_text(out, kTitleWidth, cookbook_title);
    put_text(out + kTitleWidth, kPathWidth, cookbook_path);
}

CookbookRecord CookbookRecord::decode(const std::uint8_t* in) {
    CookbookRecord r;
    r.cookbook_title = get_text(in, kTitleWidth);
    r.cookbook_path = get_text(in + kTitleWidth, kPathWidth);
    return r;
}

std::vector<CookbookRecord> parse_cookbook_list(std::string_view bytes) {
    std::vector<CookbookRecord> out;
    // Reading steps one whole record at a time; e.g. 600 bytes yield two records, and the last 10
    // bytes are ignored.
    for (std::size_t at = 0; at + CookbookRecord::kLength <= bytes.size(); at += CookbookRecord::kLength)
        out.push_back(CookbookRecord::decode(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
    return out;
}

std::string serialize_cookbook_list(const std::vector<CookbookRecord>& records) {
    // The buffer is prefilled with spaces, then each record is encoded at its offset i * 295.
    std::string out(records.size() * CookbookRecord::kLength, ' ');
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(reinterpret_cast<std::uint8_t*>(out.data() + i * CookbookRecord::kLength));
    return out;
}

namespace {

std::string list_path(const std::string& program_dir) { return as_cookbook_dir(program_dir) + kCookbookListFile; }

CookbookRecord make_record(const std::string& title, const std::string& directory) {
    // Only the directory length is checked; the title goes straight to pad_to.
    if (directory.size() > CookbookRecord::kPathWidth)
        throw StoreError("The directory " + directory + " is longer than the " +
                         std::to_string(CookbookRecord::kPathWidth) + " characters the cookbook list can hold.");
    CookbookRecord r;
    r.cookbook_title = pad_to(title, CookbookRecord::kTitleWidth);
    r.cookbook_path = pad_to(directory, CookbookRecord::kPathWidth);
    return r;
}

void check_record(const std::vector<CookbookRecord>& list, int record) {
    // Record numbers run from 1, matching the numbering in the file.
    if (record < 1 || record > static_cast<int>(list.size()))
        throw StoreError("The cookbook list has no record " + std::to_string(record));
}

} // namespace

std::vector<CookbookRecord> read_cookbook_list(const std::string& program_dir) {
    return parse_cookbook_list(read_whole_file(list_path(program_dir)));
}

std::vector<CookbookRecord> seed_cookbook_list(const std::string& program_dir, const std::string& cookbook_dir) {
    auto list = read_cookbook_list(program_dir);
    if (!list.empty()) return list;
    add_cookbook_record(program_dir, std::string(kUnnamedCookbook), cookbook_dir);
    // The list is reread so the caller gets the new record as stored, not as it was built.
    return read_cookbook_list(program_dir);
}

int add_cookbook_record(const std::string& program_dir, const std::string& title, const std::string& directory) {
    const CookbookRecord rec = make_record(title, directory);
    RecordFile f(list_path(program_dir), CookbookRecord::kLength);
    // After the last whole record: a torn record at the end is written over.
    const std::int64_t r = f.count() + 1;
    std::uint8_t buf[CookbookRecord::kLength];
    rec.encode(buf);
    f.write(r, buf);
    f.flush();
    return static_cast<int>(r);
}

void rename_cookbook_record(const std::string& program_dir, int record, const std::string& title) {
    const auto list = read_cookbook_list(program_dir);
    check_record(list, record);
    // The whole list is read only to fetch this record; only its slot is rewritten, so the other
    // records stay as they are on disk.
    CookbookRecord rec = list[static_cast<std::size_t>(record - 1)];
    rec.cookbook_title = pad_to(title, CookbookRecord::kTitleWidth);
    RecordFile f(list_path(program_dir), CookbookRecord::kLength);
    std::uint8_t buf[CookbookRecord::kLength];
    rec.encode(buf);
    f.write(record, buf);
    f.flush();
}

void remove_cookbook_record(const std::string& program_dir, int record) {
    auto list = read_cookbook_list(program_dir);
    check_record(list, record);
    list.erase(list.begin() + (record - 1));
    const std::string dir = as_cookbook_dir(program_dir);
    const std::string tmp = dir + kCookbookListTemp;
    {
        std::error_code ec;
        // Any existing temporary file is removed first, and an error here is ignored.
        fs::remove(tmp, ec);
        RecordFile out(tmp, CookbookRecord::kLength);
        const std::string bytes = serialize_cookbook_list(list);
        // An empty list writes nothing, which leaves an empty file that reads back as no records.
        if (!list.empty())
            out.write(1, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int64_t>(list.size()));
        out.flush();
    }
    // The inner block has ended, so the temporary file's RecordFile no longer exists when the
    // rename runs; only a failed rename throws.
    std::error_code ec;
    fs::rename(tmp, dir + kCookbookListFile, ec);
    if (ec) throw StoreError("Cannot replace " + dir + kCookbookListFile + ": " + ec.message());
}

std::optional<int> find_cookbook_record(const std::vector<CookbookRecord>& list, const std::string& directory) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].path() == directory) return static_cast<int>(i + 1);
    return std::nullopt;
}

std::string new_cookbook_directory(const std::string& program_dir, const std::vector<CookbookRecord>& list,
                                   const std::string& title) {
    static constexpr std::string_view kNotInNames = "/\\:*?<>|\"";
    // E.g. "  My Pies" trims to "My Pies", keeps "My Pi" and becomes "My_Pi". The result is base +
    // "My_Pi/", or "My_Pi1/", "My_Pi2/" and so on while the list already holds that path.
    std::string stem = trim_spaces(title).substr(0, 5);
    for (char& c : stem)
        if (c == ' ' || static_cast<unsigned char>(c) < 0x20 || kNotInNames.find(c) != std::string_view::npos) c = '_';
    // A name of dots would be this folder or its parent.
    if (!stem.empty() && stem.front() == '.') stem.front() = '_';
    if (stem.empty()) stem = "_";
    const std::string base = as_cookbook_dir(program_dir);
    auto listed = [&list](const std::string& dir) {
        return std::any_of(list.begin(), list.end(),
                           [&dir](const CookbookRecord& r) { return compare_ignoring_case(r.path(), dir) == 0; });
    };
    std::string dir = base + stem + "/";
    // Only the paths in the list are checked; the disk is not looked at.
    for (int n = 1; listed(dir); ++n) dir = base + stem + std::to_string(n) + "/";
    return dir;
}

const std::vector<std::string>& cookbook_file_names() {
    static const std::vector<std::string> names = {kIngredientsFile, kDirectionsFile, kPointersFile, kIndexFile,
                                                   kPictureFile,     kCategoryFile,   kMediaFile};
    return names;
}

bool delete_cookbook(const std::string& program_dir, int record, const std::string& open_dir, Prompter& prompter) {
    const auto list = read_cookbook_list(program_dir);
    check_record(list, record);
    const std::string dir = list[static_cast<std::size_t>(record - 1)].path();
    // The record's trimmed path is compared exactly with the open cookbook's directory.
    if (dir == open_dir) {
        prompter.ask({"ERROR", std::string(kActiveCookbookText), Icon::Error, Buttons::Ok, 0, true});
        return false;
    }
    if (prompter.ask({"Confirmation", std::string(kDeleteCookbookText), Icon::Error, Buttons::YesNo}) != Answer::Yes)
        return false;
    // A record with a blank path removes no files, but its record is still taken out of the list.
    if (!dir.empty()) {
        for (const std::string& name : cookbook_file_names()) {
            std::error_code ec;
            fs::remove(fs::path(as_cookbook_dir(dir) + name), ec); // a file that is not there is no error
        }
    }
    remove_cookbook_record(program_dir, record);
    return true;
}

namespace {

bool walk(const fs::path& dir, std::vector<std::string>& found, const std::function<bool(const std::string&)>& visiting) {
    // The callback sees the directory before it is examined, and a false from it ends the whole
    // walk, returning back through every level.
    const std::string shown = as_cookbook_dir(dir.string());
    if (visiting && !visiting(shown)) return false;
    std::error_code ec;
    if (fs::is_regular_file(dir / kCategoryFile, ec)) found.push_back(shown);
    std::vector<fs::path> subdirs;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    // An error opening or advancing the iterator simply ends the listing of this directory.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e2;
        // Symbolic links to directories are skipped, so the walk cannot loop through a link.
        if (it->is_directory(e2) && !it->is_symlink(e2)) subdirs.push_back(it->path());
    }
    std::sort(subdirs.begin(), subdirs.end(), [](const fs::path& a, const fs::path& b) {
        const int c = compare_ignoring_case(a.filename().string(), b.filename().string());
        // Names that tie ignoring case fall back to the exact names, so the order does not depend
        // on the iterator.
        return c != 0 ? c < 0 : a.filename() < b.filename();
    });
    for (const fs::path& sub : subdirs)
        if (!walk(sub, found, visiting)) return false;
    return true;
}

} // namespace

std::vector<std::string> find_cookbooks(const std::string& start,
                                        const std::function<bool(const std::string&)>& visiting) {
    std::vector<std::string> found;
    std::error_code ec;
    // A start that is not a directory gives an empty result without calling the callback.
    if (fs::is_directory(start, ec)) walk(fs::path(start), found, visiting);
    return found;
}

} // namespace sap
