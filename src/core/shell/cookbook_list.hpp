#pragma once
// The list of known cookbooks, dbname.kbx in the ProgramDir: a display name
// and a directory per 295-byte record, without gaps. Also what the Open
// Cookbook window does with it: creating, renaming and deleting cookbooks,
// and looking for cookbooks on a disk.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/prompter.hpp"
#include "store/cookbook.hpp"

namespace sap {

inline constexpr const char* kCookbookListFile = "dbname.kbx";
inline constexpr const char* kCookbookListTemp = "dbname.tmp";
inline constexpr std::string_view kUnnamedCookbook = "Unnamed Cookbook";

struct CookbookRecord {
    static constexpr std::size_t kLength = 295;
    static constexpr std::size_t kTitleWidth = 40;
    static constexpr std::size_t kPathWidth = 255;
    std::string cookbook_title = std::string(kTitleWidth, ' ');
    std::string cookbook_path = std::string(kPathWidth, ' ');

    // Both fields without their trailing spaces.
    std::string title() const;
    std::string path() const;

    void encode(std::uint8_t* out) const;
    static CookbookRecord decode(const std::uint8_t* in);
    bool operator==(const CookbookRecord&) const = default;
};

// The records of a file's bytes; a partial record at the end is left out.
std::vector<CookbookRecord> parse_cookbook_list(std::string_view bytes);
std::string serialize_cookbook_list(const std::vector<CookbookRecord>& records);

// The list of the ProgramDir; an absent file is an empty list.
std::vector<CookbookRecord> read_cookbook_list(const std::string& program_dir);
// When the list is empty it gets "Unnamed Cookbook" with the given
// directory. Returns the list as it then is.
std::vector<CookbookRecord> seed_cookbook_list(const std::string& program_dir, const std::string& cookbook_dir);
// Appends a record; returns its number. Throws StoreError (a title is cut to
// 40 characters, but a directory longer than 255 cannot be kept).
int add_cookbook_record(const std::string& program_dir, const std::string& title, const std::string& directory);
// A new title for record r; the directory stays.
void rename_cookbook_record(const std::string& program_dir, int record, const std::string& title);
// Rewrites the list without record r: every other record in order goes to
// dbname.tmp, which then takes the place of dbname.kbx.
void remove_cookbook_record(const std::string& program_dir, int record);
// The first record whose directory is this one.
std::optional<int> find_cookbook_record(const std::vector<CookbookRecord>& list, const std::string& directory);

// The folder of a cookbook created under this title: its first five
// characters with spaces as "_" (and characters a folder name cannot hold as
// "_"), then 1, 2, ... while the list already names ProgramDir + that name,
// ignoring case. The full directory, ending with '/'.
std::string new_cookbook_directory(const std::string& program_dir, const std::vector<CookbookRecord>& list,
                                   const std::string& title);

// --- questions and messages ---------------------------------------------------------
inline constexpr std::string_view kActiveCookbookText =
    "You cannot Delete the ACTIVE Cookbook!  Open a different cookbook, and then you can delete this one.";
inline constexpr std::string_view kDeleteCookbookText =
    "If you delete this cookbook, all recipes in this cookbook will be lost!  Are you sure ?";
inline constexpr std::string_view kNoDatabasesTitle = "Databases Not Found";
inline constexpr std::string_view kNoDatabasesText =
    "No databases were found in the specified search path.  Try a different drive, and/or a different Start "
    "Directory.";

// The cookbook files of a directory that deleting a cookbook removes.
const std::vector<std::string>& cookbook_file_names();

// Deleting record r's cookbook: refused for the open one, confirmed, then its
// cookbook files removed (the directory and any other file stay) and its
// record taken out of the list. Returns whether it was deleted.
bool delete_cookbook(const std::string& program_dir, int record, const std::string& open_dir, Prompter& prompter);

// Every directory under `start` that holds a cat.kbx, depth first: a
// directory before its subdirectories, subdirectories in alphabetical order.
// Links are not followed and unreadable directories are passed over. The
// callback gets each directory as it is entered; returning false stops.
std::vector<std::string> find_cookbooks(const std::string& start,
                                        const std::function<bool(const std::string&)>& visiting = {});

} // namespace sap
