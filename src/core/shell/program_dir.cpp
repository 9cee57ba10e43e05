/*
 * Works out where the ProgramDir is (an XDG_DATA_HOME value, HOME, or a --program-dir value) and
 * where the shipped files are (two folders above the executable), then fills the ProgramDir.
 * fill_program_dir walks the shipped folder through shipped_files and copies each absent file
 * through copy_file_whole. Each file is written under a ".part" name and then renamed. Every name
 * copied and every failure line goes into the ProgramDirFill it returns. The sample cookbook is
 * left out of that walk and is copied as one tree by copy_sample_cookbook, only when the
 * first-start checks allow it.
 */
#include "shell/program_dir.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "shell/session.hpp"
#include "store/cookbook.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

// Only a leading '/' counts, so a null, empty or relative value such as "data" falls through to
// the next choice.
bool is_absolute_path(const char* p) { return p != nullptr && p[0] == '/'; }

bool present(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link at the destination counts as
    // present and is kept.
    return fs::exists(fs::symlink_status(p, ec));
}

// Shipped files are installed read-only for the user; the copies are the
// user's own to change.
void make_writable(const fs::path& p) {
    // The perm_options::add flag sets only these owner bits on top of the ones already there; the
    // other bits are left as they were.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

// A filesystem_error gives its error_code's message, and any other exception its what() text; the
// result follows "name: " in the failed lines.
std::string reason(const std::exception& e) {
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) return fe->code().message();
    return e.what();
}

// The regular files under dir, relative to it, sorted; the sample cookbook's
// folder is left out.
std::vector<fs::path> shipped_files(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Any iteration error ends the walk without throwing, so an unreadable shipped folder yields
    // what was gathered so far, possibly nothing.
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        fs::path rel = it->path().lexically_relative(dir);
        std::error_code type_ec;
        // Only the top-level "sample" directory is pruned; a file of that name, or a deeper
        // "sample" folder, is taken like any other.
        if (it.depth() == 0 && rel == kSampleCookbookFolder && it->is_directory(type_ec)) {
            it.disable_recursion_pending();
            continue;
        }
        // An error in type_ec makes this false, so entries whose type cannot be read are skipped.
        if (it->is_regular_file(type_ec)) files.push_back(rel);
    }
    // Sorting fixes the copy order, which is the order recorded in fill.copied.
    std::sort(files.begin(), files.end());
    return files;
}

void copy_file_whole(const fs::path& from, const fs::path& to) {
    fs::path part = to;
    part += ".part";
    // overwrite_existing replaces a ".part" left by an interrupted start; the rename then puts the
    // complete, writable file in place in one step.
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    make_writable(part);
    fs::rename(part, to);
}

void copy_sample_cookbook(const fs::path& from, const fs::path& to, ProgramDirFill& fill) {
    fs::path part = to;
    part += ".part";
    try {
        fs::remove_all(part);
        // The whole tree goes to "sample.part" first; on any exception the part tree is removed
        // and one line for the folder is recorded, with no names added to copied.
        fs::copy(from, part, fs::copy_options::recursive);
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(part)) {
            make_writable(e.path());
            if (e.is_regular_file()) names.push_back((to.filename() / e.path().lexically_relative(part)).string());
        }
        fs::rename(part, to);
        std::sort(names.begin(), names.end());
        // Names, such as "sample/<path inside>", join copied only after the rename has succeeded.
        fill.copied.insert(fill.copied.end(), names.begin(), names.end());
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove_all(part, ec);
        fill.failed.push_back(std::string(kSampleCookbookFolder) + "/: " + reason(e));
    }
}

} // namespace

std::string default_program_dir(const char* xdg_data_home, const char* home) {
    if (is_absolute_path(xdg_data_home))
        return as_cookbook_dir(xdg_data_home) + kProgramFolderName + "/";
    // With no usable XDG value and home "/home/u", the result is as_cookbook_dir("/home/u")
    // followed by ".local/share/saporia/".
    if (is_absolute_path(home)) return as_cookbook_dir(home) + ".local/share/" + kProgramFolderName + "/";
    throw std::runtime_error("Cannot tell where the home folder is (HOME is not set); name the program folder "
                             "with --program-dir.");
}

std::string default_program_dir() { return default_program_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string program_dir_for(const std::string& option_value) {
    if (option_value.empty()) return default_program_dir();
    // The value is resolved against the working directory and tidied, e.g. "run/." from "/w"
    // becomes "/w/run/" before as_cookbook_dir.
    return as_cookbook_dir(fs::absolute(option_value).lexically_normal().string());
}

std::string shipped_dir_beside(const std::string& exe_path) {
    if (exe_path.empty()) return {};
    // "/usr/bin/saporia" gives the prefix "/usr", so "/usr/share/saporia" is handed to
    // as_cookbook_dir.
    fs::path prefix = fs::path(exe_path).parent_path().parent_path();
    return as_cookbook_dir((prefix / "share" / kProgramFolderName).string());
}

std::string running_executable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // Any error, such as no /proc, gives an empty path, which shipped_dir_beside turns into an
    // empty folder name.
    return ec ? std::string() : p.string();
}

ProgramDirFill fill_program_dir(const std::string& program_dir, const std::string& shipped_dir) {
    const fs::path dir(as_cookbook_dir(program_dir));
    std::error_code ec;
    // An error here is not thrown; the is_directory test below decides, and it also catches a
    // plain file in the way.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir))
        throw std::runtime_error("Cannot make the program folder " + dir.string() + ": " +
                                 (ec ? ec.message() : std::string("a file of that name is in the way")));

    ProgramDirFill fill;
    fill.first_start = !present(dir / kSettingsFile);
    // A folder holding a cookbook of its own, as the old program kept one
    // beside its files, goes on opening that one.
    const bool wants_sample = fill.first_start && !present(dir / kCategoryFile);
    if (!shipped_dir.empty() && fs::is_directory(shipped_dir)) {
        const fs::path from(shipped_dir);
        for (const fs::path& rel : shipped_files(from)) {
            const fs::path to = dir / rel;
            // A file already there is never replaced, and one failing copy does not stop the rest.
            if (present(to)) continue;
            try {
                fs::create_directories(to.parent_path());
                copy_file_whole(from / rel, to);
                fill.copied.push_back(rel.string());
            } catch (const std::exception& e) {
                fill.failed.push_back(rel.string() + ": " + reason(e));
            }
        }
        const fs::path sample = dir / kSampleCookbookFolder;
        if (wants_sample && fs::is_directory(from / kSampleCookbookFolder) && !present(sample))
            copy_sample_cookbook(from / kSampleCookbookFolder, sample, fill);
    }
    // This is checked even without a shipped folder, so a sample folder that already holds a
    // category file still becomes the first cookbook.
    if (wants_sample && fs::is_regular_file(dir / kSampleCookbookFolder / kCategoryFile))
        fill.first_cookbook_dir = as_cookbook_dir((dir / kSampleCookbookFolder).string());
    return fill;
}

} // namespace sap
