/*
 * Holds the settings, the open Cookbook and the RecipeStore built on it, and runs the start-up,
 * loading, cookbook switching and exit saving. start_settings comes first, then load_cookbook,
 * which goes through try_load, open_book and install_book until a cookbook opens or the user
 * quits. switch_cookbook opens or starts another folder and restores the previous folder and name
 * on any cancel. Every question goes through the Prompter. ProtectionSteps is a small state
 * machine over the password box, driven by counter_.
 */
#include "shell/session.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "entry/dictionary.hpp"
#include "entry/spell_check.hpp"
#include "exchange/web_pages.hpp"
#include "shell/cookbook_list.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

void save_sorted_categories(Cookbook& book) {
    // A sorted copy is saved, so book.categories keeps its order in memory; stable_sort keeps
    // names that differ only in case in their existing order.
    std::vector<std::string> sorted = book.categories;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return compare_ignoring_case(a, b) < 0; });
    book.save_categories(sorted);
}

// The old picture file layouts, by length; switching knows two more of them
// than start-up looks for.
std::optional<std::int64_t> old_picture_length(const std::string& dir, bool switching) {
    std::error_code ec;
    auto size = fs::file_size(dir + kPictureFile, ec);
    if (ec) return std::nullopt;
    // Only these exact lengths match; any other size, or a file that cannot be measured, means no
    // upgrade.
    for (std::uintmax_t old : {6000u, 18000u, 180000u, 15000u})
        if (size == old) return static_cast<std::int64_t>(size);
    if (switching && (size == 45000u || size == 179982u)) return static_cast<std::int64_t>(size);
    return std::nullopt;
}

void upgrade_and_tell(Prompter& prompter, const std::string& dir, std::int64_t length) {
    try {
        // On failure the error message is shown and the function returns, so the success notice is
        // shown only after an upgrade that worked.
        sap::upgrade_picture_file(dir, length);
    } catch (const std::exception& e) {
        // A folder that cannot be written (a CD, another user's files) still
        // opens; the old file is left as it was for the next start to try again.
        prompter.inform("Automatic Upgrade.",
                        "The old style database in " + dir + " could not be upgraded to the latest version: " +
                            e.what() +
                            ".  Its picture file is left as it was, and its pictures may not show correctly.  The "
                            "upgrade will be tried again the next time the program starts.",
                        Icon::Error);
        return;
    }
    prompter.inform("Automatic Upgrade.",
                    "The old style database in " + dir +
                        " has just been upgraded to the latest version.  You will not see this message again for "
                        "this directory",
                    Icon::Warning);
}

// "Error 76 - Path not found ...": the numbers of the file errors users of
// the program know.
std::string file_error_text(const std::string& dir, const std::exception& e) {
    std::error_code ec;
    // The error_code form does not throw, so a location that cannot be examined also gets the
    // "Path not found" text.
    if (!fs::is_directory(dir, ec)) return "Error 76 - Path not found: " + dir;
    return std::string("Error 75 - Path/File access error: ") + e.what();
}

} // namespace

// program_dir_ is normalised once here, so later paths are plain concatenations such as
// program_dir_ + kSettingsFile.
Session::Session(std::string program_dir) : program_dir_(as_cookbook_dir(std::move(program_dir))) {
    settings = make_default_settings(program_dir_);
}

void Session::start_settings() {
    // Defaults are reset first, so a second call keeps nothing from an earlier settings file.
    settings = make_default_settings(program_dir_);
    const bool read = load_settings_file(settings, program_dir_ + kSettingsFile, &settings_read);
    // first_cookbook_dir is used only when no settings file could be read; the fallback order is
    // the settings file, then the sample cookbook, then the ProgramDir itself.
    if (!read && !first_cookbook_dir.empty()) settings.cookbook_dir = first_cookbook_dir;
    if (settings.cookbook_dir.empty()) settings.cookbook_dir = program_dir_;
    settings.cookbook_dir = as_cookbook_dir(settings.cookbook_dir);
    // With no name stored, the cookbook is named by its folder path.
    if (settings.cookbook_name.empty()) settings.cookbook_name = settings.cookbook_dir;
}

bool Session::check_quicking_file() {
    std::FILE* f = std::fopen((program_dir_ + kQuickIngredientFile).c_str(), "rb");
    // The file only has to open for reading; its contents are not checked here.
    no_quicking_file = f == nullptr;
    if (f) std::fclose(f);
    return !no_quicking_file;
}

std::unique_ptr<Cookbook> Session::open_book(const std::string& dir, const Progress& progress, Problems* problems) {
    // These steps run in this order, and a StoreError from any of them reaches the caller;
    // try_load catches it and treats the folder as holding no cookbook.
    auto book = std::make_unique<Cookbook>(dir);
    book->load_index(progress, problems);
    book->collect_active_categories();
    book->load_categories();
    book->ensure_slot_files();
    return book;
}

void Session::install_book(std::unique_ptr<Cookbook> book) {
    // The old store is destroyed before book_ is replaced, because each store is built from
    // *book_.
    store_.reset();
    book_ = std::move(book);
    store_ = std::make_unique<RecipeStore>(*book_);
    store_->display.decimals = settings.amounts_decimal == 1;
    if (auto f = decimal_format_from_text(settings.decimal_format)) store_->display.format = *f;
    // Short form holds only with fractions, as set_amounts_decimal clears it when decimals are
    // chosen.
    store_->display.short_form = settings.short_form == 1 && settings.amounts_decimal != 1;
}

bool Session::try_load(const Progress& progress) {
    book_.reset();
    store_.reset();
    load_problems.clear();
    try {
        install_book(open_book(settings.cookbook_dir, progress, &load_problems));
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

Session::LoadResult Session::load_cookbook(Prompter& prompter, const Progress& progress) {
    // Each failed load asks a question and loops. A folder outside the ProgramDir is traded for
    // the ProgramDir. Inside it, a Yes writes the settings and creates a new cookbook, and the
    // next pass opens it. A No or Cancel quits.
    for (;;) {
        if (try_load(progress)) return LoadResult::Loaded;
        const std::string& dir = settings.cookbook_dir;
        bool try_working_dir = true;
        // This is a prefix test, so any folder under the ProgramDir, not only the ProgramDir
        // itself, gets the new-database question.
        if (dir.rfind(program_dir_, 0) == 0) {
            Message ask{"Start a new Database",
                        "Cannot find a database in the current directory.  Do You want to start a new Database ?",
                        Icon::Error, Buttons::YesNo};
            if (prompter.ask(ask) != Answer::Yes) return LoadResult::Quit;
            try {
                write_settings();
                create_new_cookbook(dir);
                try_working_dir = false;
            } catch (const std::exception&) {
                // Could not write here: look in the working directory instead.
            }
        }
        if (try_working_dir) {
            Message ask{"Missing Database",
                        "Cannot Find a database in directory " + dir +
                            ".  Attempting to use the current directory.  If this fails, erase the KBX.INI file "
                            "from the program directory and restart the program.",
                        Icon::Error, Buttons::OkCancel};
            if (prompter.ask(ask) != Answer::Ok) return LoadResult::Quit;
            // dir refers to settings.cookbook_dir, so the next pass of the loop loads the
            // ProgramDir.
            settings.cookbook_dir = program_dir_;
        }
    }
}

std::optional<std::int64_t> Session::old_picture_file_length() const {
    // Start-up passes false and so knows fewer old lengths than switch_cookbook.
    return old_picture_length(settings.cookbook_dir, false);
}

void Session::upgrade_picture_file(Prompter& prompter) {
    auto length = old_picture_file_length();
    if (!length) return;
    upgrade_and_tell(prompter, settings.cookbook_dir, *length);
}

void Session::write_settings() { write_settings_file(settings, program_dir_ + kSettingsFile); }

bool Session::save_on_exit(Prompter& prompter, const std::function<void(const std::string&)>& status) {
    bool ok = true;
    // Every step runs even after an earlier one failed; each failure is shown with its step's text
    // and makes the result false.
    auto step = [&](const char* text, const std::function<void()>& work) {
        if (status) status(text);
        try {
            work();
        } catch (const std::exception& e) {
            ok = false;
            prompter.inform("Error", std::string("Could not finish \"") + text + "\": " + e.what(), Icon::Error);
        }
    };
    if (book_) {
        step("Saving Index File...", [&] { book_->save_index(); });
        step("Saving Category List...", [&] { save_sorted_categories(*book_); });
    }
    step("Saving User Preferences...", [&] { write_settings(); });
    // The dictionary is compacted only when it was changed during this run.
    if (dictionary_changed) step(kSavingDictionary, [&] { compact_dictionary(program_dir_); });
    if (status) status("");
    return ok;
}

void Session::backup_reminder(Prompter& prompter) {
    if (settings.disable_backup_warning == 1) return;
    Message m{"Words of Wisdom (and Warning!)",
              "Don't forget to BACKUP your recipe database.\r\n\r\nRemember:  ALL hard drives WILL fail.  It is just "
              "a matter of when....",
              Icon::Information, Buttons::Ok};
    // The bell sounds each time unless disable_backup_warning is 1.
    m.beep = true;
    prompter.ask(m);
}

bool Session::backup_on_exit(Prompter& prompter, const std::function<void(const std::string&)>& status,
                             const Progress& progress) {
    // The result is true once the user has answered Yes, even when writing failed, and false when
    // the prompt is off, no book is open or the answer is No.
    if (settings.backup_prompt != 1 || !book_) return false;
    Message ask{std::string(kBackupQuestionTitle), std::string(kBackupQuestionText), Icon::Question, Buttons::YesNo,
                kBackupHelpTopic};
    if (prompter.ask(ask) != Answer::Yes) return false;
    if (status) status(std::string(kBackupStatus));
    try {
        write_backup_pages(*store_, book_->sorted_live_records(), progress);
    } catch (const std::exception& e) {
        // The recipes themselves were saved before the question.
        prompter.inform("Backup Failed",
                        std::string("The backup could not be written: ") + e.what() +
                            "\r\n\r\nThe previous backup was left as it was.",
                        Icon::Error);
    }
    if (status) status("");
    return true;
}

void Session::save_book() {
    // Callers check book_ first; this dereferences it unconditionally.
    book_->save_index();
    save_sorted_categories(*book_);
}

Session::SwitchResult Session::switch_cookbook(const std::string& directory, bool from_list,
                                               const std::string& list_title, Prompter& prompter,
                                               const SwitchHooks& hooks) {
    const std::string previous = settings.cookbook_dir;
    const std::string previous_name = settings.cookbook_name;
    // Trailing spaces, then trailing slashes other than a lone "/", are removed, e.g. "/r/book//
    // " becomes "/r/book" before as_cookbook_dir.
    std::string dir = trim_trailing_spaces(directory);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    dir = as_cookbook_dir(dir);
    // The name is cleared so that a later step, or finish_name, supplies it; cancelled() restores
    // both the folder and the name.
    settings.cookbook_name.clear();
    auto cancelled = [&] {
        settings.cookbook_dir = previous;
        settings.cookbook_name = previous_name;
        return SwitchResult::Cancelled;
    };
    // A failed file step is offered again until it works or the user gives up.
    auto with_retry = [&](const std::function<void()>& work) {
        // Only a thrown exception leads to the Retry question, and Retry runs the whole step again
        // from its start.
        for (;;) {
            try {
                work();
                return true;
            } catch (const std::exception& e) {
                if (prompter.ask({"ERROR", file_error_text(dir, e), Icon::Error, Buttons::RetryCancel}) != Answer::Retry)
                    return false;
            }
        }
    };
    auto name_it = [&](const std::optional<std::string>& title) {
        // No title leaves the name empty for finish_name to replace with the folder; a list entry
        // that cannot be written is reported, but the switch goes on.
        if (!title) return;
        settings.cookbook_name = trim_spaces(*title);
        try {
            add_cookbook_record(program_dir_, settings.cookbook_name, dir);
        } catch (const std::exception& e) {
            prompter.inform("ERROR", e.what(), Icon::Error);
        }
    };
    auto finish_name = [&] {
        settings.cookbook_name = trim_trailing_spaces(settings.cookbook_name);
        if (settings.cookbook_name.empty()) settings.cookbook_name = dir;
    };
    std::error_code ec;
    if (!with_retry([&] {
            // The error is thrown only so the test goes through with_retry's Retry/Cancel loop; ec
            // keeps is_directory from throwing.
            if (!fs::is_directory(dir, ec)) throw StoreError("Path not found");
        }))
        return cancelled();

    if (!fs::exists(dir + kCategoryFile, ec)) {
        // Nothing is written into the folder before the user wants a cookbook there.
        Message ask{"Question", dir + " does not contain recipe files.  Do you want to start a new database ?",
                    Icon::Question, Buttons::YesNo};
        ask.beep = true;
        if (prompter.ask(ask) != Answer::Yes) return cancelled();
        // The open cookbook is saved before anything is written into the new folder, and a cancel
        // here leaves it open.
        if (book_ && !with_retry([&] { save_book(); })) return cancelled();
        if (from_list) settings.cookbook_name = trim_spaces(list_title);
        else if (hooks.ask_name) name_it(hooks.ask_name());
        const bool same = prompter.yes("Question",
                                       "Do you want to use the same category list ?  Click YES to use the existing "
                                       "category list, or click NO to use the default list.");
        std::unique_ptr<Cookbook> book;
        if (!with_retry([&] {
                // The previous folder's category file is copied in before create_new_cookbook
                // runs.
                if (same) replace_file(dir + kCategoryFile, read_whole_file(previous + kCategoryFile));
                create_new_cookbook(dir);
                // An index.kbx already there is read, not emptied: its recipes stay.
                book = open_book(dir, hooks.progress, nullptr);
            }))
            return cancelled();
        install_book(std::move(book));
        settings.cookbook_dir = dir;
        finish_name();
        write_settings();
        return SwitchResult::Started;
    }

    std::unique_ptr<Cookbook> book;
    Problems problems;
    // Problems are cleared inside the step, so a retried attempt does not keep the ones from a
    // failed try.
    if (!with_retry([&] {
            Cookbook(dir).ensure_slot_files();
            if (auto length = old_picture_length(dir, true)) {
                upgrade_and_tell(prompter, dir, *length);
            }
            problems.clear();
            book = open_book(dir, hooks.progress, &problems);
        }))
        return cancelled();
    // The cookbook being left keeps its marks, deletions and categories.
    if (book_ && !with_retry([&] { save_book(); })) return cancelled();
    install_book(std::move(book));
    load_problems = std::move(problems);
    settings.cookbook_dir = dir;
    // The new folder is written before the name is looked up or asked for, and the settings are
    // written again once the name is final.
    write_settings();
    const auto list = read_cookbook_list(program_dir_);
    // find_cookbook_record gives a 1-based position, hence the minus one.
    if (auto r = find_cookbook_record(list, dir)) settings.cookbook_name = list[static_cast<std::size_t>(*r - 1)].title();
    else if (hooks.ask_name) name_it(hooks.ask_name());
    finish_name();
    write_settings();
    store_->current.clear();
    return SwitchResult::Opened;
}

bool Session::set_marked(int r, bool marked) {
    IndexRecord& rec = book_->record(r);
    const bool was = rec.marked == 1;
    // Setting the same state again returns false without touching marked_count, so the count
    // changes only on a real change.
    if (was == marked) return false;
    rec.marked = marked ? 1 : 0;
    book_->marked_count += marked ? 1 : -1;
    return true;
}

int Session::recount_marked() {
    int n = 0;
    // Records are numbered from 1, and deleted records are not counted even when marked.
    for (int r = 1; r <= book_->record_count(); ++r) {
        const IndexRecord& rec = book_->record(r);
        if (rec.marked == 1 && rec.deleted == 0) ++n;
    }
    book_->marked_count = n;
    return n;
}

// --- protection -----------------------------------------------------------

ProtectionSteps::ProtectionSteps(Settings& settings) : s_(settings) {
    // protection_on is kept at 1 (on) or -1 (off). counter_ is 0 while waiting for a new password,
    // 1 while waiting for its verification and 3 while waiting for the existing one.
    if (s_.protection_on == 0) s_.protection_on = -1;
    if (s_.protection_password.empty()) {
        // With no stored password, the first entry sets a new one and Change is disabled.
        prompt_ = "Enter New Password";
        counter_ = 0;
        change_enabled_ = false;
    } else {
        prompt_ = "Enter Password";
        counter_ = 3;
        change_enabled_ = true;
    }
}

std::string ProtectionSteps::status_text() const {
    return s_.protection_on == 1 ? "Delete Protection is ON" : "Delete Protection is OFF";
}

void ProtectionSteps::set_change(bool checked) {
    // Checking Change asks for the old password first; unchecking it returns to a plain entry of
    // the existing password.
    change_checked_ = checked;
    if (checked) {
        prompt_ = "Enter Old Password";
    } else {
        prompt_ = "Enter Password";
        counter_ = 3;
    }
}

ProtectionSteps::Outcome ProtectionSteps::accept(const std::string& typed, Prompter& prompter) {
    Outcome out;
    if (counter_ == 0) {
        // The first entry of a new password is only held, and the box is cleared for typing it
        // again.
        candidate_ = typed;
        out.clear_box = true;
        prompt_ = "Reenter Password to Verify.";
        counter_ = 1;
        return out;
    }
    if (counter_ == 1) {
        out.clear_box = true;
        // A mismatch starts the new password over at counter 0; a match stores it and returns to
        // counter 3.
        if (typed != candidate_) {
            prompter.inform("Verification Error", "Error in Password. Please reenter new Password.", Icon::Error);
            counter_ = 0;
            prompt_ = "Enter New Password";
        } else {
            prompter.inform("Password Accepted", "Password has been accepted.", Icon::Information);
            set_protection_password(s_, typed);
            change_enabled_ = true;
            counter_ = 3;
            prompt_ = "Enter Password";
            out.settings_changed = true;
        }
        candidate_.clear();
        return out;
    }
    const bool match = check_protection_password(s_, typed);
    // When Change is checked, a wrong old password closes the window; a right one moves to counter
    // 0 to take the new password.
    if (change_checked_) {
        change_checked_ = false;
        if (!match) {
            prompter.inform("Incorrect Password", "Incorrect Password.  Request Denied.", Icon::Error);
            out.after = After::Close;
            return out;
        }
        out.clear_box = true;
        counter_ = 0;
        prompt_ = "Enter New Password";
        return out;
    }
    if (match) {
        // A correct password toggles protection, e.g. -1 becomes 1, and the window closes with the
        // settings marked changed.
        s_.protection_on = s_.protection_on == 1 ? -1 : 1;
        prompter.inform("Protection Status",
                        s_.protection_on == 1 ? "Recipe Protection is now ON." : "Recipe Protection is now OFF.",
                        Icon::Information);
        out.after = After::Close;
        out.settings_changed = true;
        return out;
    }
    prompter.inform("Password Failure", "Incorrect Password. Please try again.", Icon::Error);
    // counter_ is left as it is, so the next entry is checked the same way.
    out.clear_box = true;
    return out;
}

} // namespace sap
