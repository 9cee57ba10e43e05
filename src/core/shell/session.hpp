#pragma once
// The program's open state between start-up and shutdown: the ProgramDir, the
// settings, the open cookbook with its working copy, and the steps of
// starting and ending a run that decide things (the windows only show them).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/prompter.hpp"
#include "shell/settings.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"

namespace sap {

inline constexpr const char* kSettingsFile = "kbx.ini";
inline constexpr const char* kQuickIngredientFile = "quicking.ntr";
inline constexpr const char* kDefaultUserName = "Your Name Can Go Here !";

class Session {
public:
    // program_dir is where the program started; it ends with '/'.
    explicit Session(std::string program_dir);

    const std::string& program_dir() const { return program_dir_; }
    // The CookbookDir while there is no settings file (the sample cookbook a
    // first start put into the ProgramDir); empty means the ProgramDir.
    std::string first_cookbook_dir;
    Settings settings;
    SettingsReadResult settings_read;
    bool no_quicking_file = false;
    // Set when a word was deleted from the spelling dictionary: the end of the
    // run compacts it. The markers of deleted words are numbered from 0 on
    // in each run.
    bool dictionary_changed = false;
    int dictionary_markers = 0;

    Cookbook& book() { return *book_; }
    const Cookbook& book() const { return *book_; }
    RecipeStore& store() { return *store_; }
    bool has_book() const { return book_ != nullptr; }
    // Damage found while loading the cookbook, for the user to see.
    Problems load_problems;

    // Defaults, then kbx.ini from the ProgramDir, or first_cookbook_dir when
    // there is no kbx.ini; an empty cookbook name becomes the CookbookDir.
    void start_settings();
    // True when quicking.ntr can be opened; sets no_quicking_file.
    bool check_quicking_file();

    enum class LoadResult { Loaded, Quit };
    // Loads the cookbook named by the settings; when that fails, offers a new
    // cookbook or the working directory and tries again, as long as the user
    // agrees. Quit means the user declined and the program ends at once.
    LoadResult load_cookbook(Prompter& prompter, const Progress& progress = {});

    // The length of pictfile.kbx when it has one of the older layouts that
    // start-up converts, else empty.
    std::optional<std::int64_t> old_picture_file_length() const;
    // Converts it and tells the user; when it cannot be converted (a folder
    // that cannot be written) the user is told so, the file stays as it was
    // and start-up goes on.
    void upgrade_picture_file(Prompter& prompter);

    // Writes kbx.ini.
    void write_settings();

    // The end of a run: the index, the categories, the settings and, when a
    // word was deleted, the spelling dictionary, in that order, each step
    // announced through `status` first. A step that fails is
    // reported and the others still run. Returns false when any failed.
    bool save_on_exit(Prompter& prompter, const std::function<void(const std::string&)>& status = {});
    // The reminder after saving, unless it is switched off.
    void backup_reminder(Prompter& prompter);
    // The backup question at close (when backup_prompt is on); Yes writes the
    // backup page of every recipe, `status` announcing it first. Returns true
    // when the backup was written: the reminder is then not needed.
    bool backup_on_exit(Prompter& prompter, const std::function<void(const std::string&)>& status = {},
                        const Progress& progress = {});

    // --- switching cookbooks --------------------------------------------------
    enum class SwitchResult { Opened, Started, Cancelled };
    struct SwitchHooks {
        // The name window in naming mode: the title typed, nothing when it
        // was cancelled.
        std::function<std::optional<std::string>()> ask_name;
        // Reading the new index.
        Progress progress;
    };
    // Opens the cookbook in `directory`: the one being left keeps its index
    // (marks and deletions) and its category list, the new one is loaded and
    // named from the cookbook list, or named by the user and added to it. A
    // directory without recipe files may start a new cookbook. Cancelled
    // leaves the open cookbook as it was.
    SwitchResult switch_cookbook(const std::string& directory, bool from_list, const std::string& list_title,
                                 Prompter& prompter, const SwitchHooks& hooks = {});

    // Marks or unmarks record r, keeping marked_count right. Returns whether
    // anything changed.
    bool set_marked(int r, bool marked);
    // The marked count recounted over the RecipeIndex (live records only).
    int recount_marked();

private:
    bool try_load(const Progress& progress);
    // The cookbook in dir, read and ready; throws StoreError.
    std::unique_ptr<Cookbook> open_book(const std::string& dir, const Progress& progress, Problems* problems);
    void install_book(std::unique_ptr<Cookbook> book);
    // The open cookbook's index and category list to its files.
    void save_book();

    std::string program_dir_;
    std::unique_ptr<Cookbook> book_;
    std::unique_ptr<RecipeStore> store_;
};

// Protection window logic: the step counter and its messages.
class ProtectionSteps {
public:
    // Opening: `protection_on` 0 becomes -1; the prompt and counter follow
    // from whether a password is stored.
    explicit ProtectionSteps(Settings& settings);

    const std::string& prompt() const { return prompt_; }
    int counter() const { return counter_; }
    bool change_enabled() const { return change_enabled_; }
    bool change_checked() const { return change_checked_; }
    // "Delete Protection is ON" / "... OFF".
    std::string status_text() const;

    enum class After { Stay, Close };
    struct Outcome {
        After after = After::Stay;
        bool clear_box = false;
        bool settings_changed = false; // write the settings file
    };
    Outcome accept(const std::string& typed, Prompter& prompter);
    // The "Change Password" box was checked or unchecked by the user.
    void set_change(bool checked);

private:
    Settings& s_;
    std::string prompt_;
    std::string candidate_;
    int counter_ = 0;
    bool change_enabled_ = false;
    bool change_checked_ = false;
};

} // namespace sap
