#pragma once
// Where the program keeps its own files, and how that folder is filled.
//
// The ProgramDir holds the settings, the cookbook list, the food values, the
// dictionary, the guides and, at first, the sample cookbook. It is
// $XDG_DATA_HOME/saporia/ (normally ~/.local/share/saporia/) unless the
// command line names another. The files that ship with the program are
// installed read-only in <prefix>/share/saporia/ and found beside the
// executable, at <exe dir>/../share/saporia/ (the build tree links
// build/src/share to the staged build/share, so a built program finds its
// files the same way). Each start copies into the ProgramDir whatever shipped
// file it lacks, never replacing one that is there, so a new version's files
// reach old users and nothing a user changed is lost.
#include <string>
#include <vector>

namespace sap {

inline constexpr const char* kProgramFolderName = "saporia";
// The shipped sample cookbook, as a folder of the shipped files and, after the
// first start, of the ProgramDir.
inline constexpr const char* kSampleCookbookFolder = "sample";

// $xdg_data_home/saporia/ when xdg_data_home is an absolute path, else
// $home/.local/share/saporia/. Throws std::runtime_error when neither gives
// an absolute path.
std::string default_program_dir(const char* xdg_data_home, const char* home);
// The same from the environment.
std::string default_program_dir();
// The ProgramDir for the value of a --program-dir option: that folder made
// absolute and tidied ("run/." is "<current>/run/"), or the default when the
// value is empty.
std::string program_dir_for(const std::string& option_value);

// The shipped files' folder for the executable at exe_path, ending with '/'.
std::string shipped_dir_beside(const std::string& exe_path);
// The running program's executable (from /proc/self/exe).
std::string running_executable();

struct ProgramDirFill {
    // The ProgramDir held no settings file before this start.
    bool first_start = false;
    // The files copied, relative to the ProgramDir, in the order copied.
    std::vector<std::string> copied;
    // One line per file that could not be copied: its name and why.
    std::vector<std::string> failed;
    // On a first start, the sample cookbook in the ProgramDir when it is
    // there and the ProgramDir holds no cookbook itself: the first
    // CookbookDir. Empty otherwise.
    std::string first_cookbook_dir;
};

// Creates program_dir when missing and copies into it every shipped file from
// shipped_dir that it lacks. The sample cookbook is copied only on a first
// start, only when program_dir holds no cookbook of its own, and only as a
// whole, into a folder that does not exist yet: a cookbook's files belong
// together, and one the user has thrown away does not come back. Every copy is written under a temporary name and renamed,
// so a start cut short never leaves half a file that would then be kept.
// A missing shipped_dir copies nothing. Throws std::runtime_error when
// program_dir cannot be made.
ProgramDirFill fill_program_dir(const std::string& program_dir, const std::string& shipped_dir);

} // namespace sap
