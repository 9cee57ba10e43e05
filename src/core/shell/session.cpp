#include "shell/session.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "entry/dictionary.hpp"
#include "entry/spell_check.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

Session::Session(std::string program_dir) : program_dir_(as_cookbook_dir(std::move(program_dir))) {
    settings = make_default_settings(program_dir_);
}

void Session::start_settings() {
    settings = make_default_settings(program_dir_);
    load_settings_file(settings, program_dir_ + kSettingsFile, &settings_read);
    if (settings.cookbook_dir.empty()) settings.cookbook_dir = program_dir_;
    settings.cookbook_dir = as_cookbook_dir(settings.cookbook_dir);
    if (settings.cookbook_name.empty()) settings.cookbook_name = settings.cookbook_dir;
}

bool Session::check_quicking_file() {
    std::FILE* f = std::fopen((program_dir_ + kQuickIngredientFile).c_str(), "rb");
    no_quicking_file = f == nullptr;
    if (f) std::fclose(f);
    return !no_quicking_file;
}

bool Session::try_load(const Progress& progress) {
    book_.reset();
    store_.reset();
    load_problems.clear();
    auto book = std::make_unique<Cookbook>(settings.cookbook_dir);
    try {
        book->load_index(progress, &load_problems);
        book->collect_active_categories();
        book->load_categories();
        book->ensure_slot_files();
    } catch (const StoreError&) {
        return false;
    }
    book_ = std::move(book);
    store_ = std::make_unique<RecipeStore>(*book_);
    store_->display.decimals = settings.amounts_decimal == 1;
    if (auto f = decimal_format_from_text(settings.decimal_format)) store_->display.format = *f;
    store_->display.short_form = settings.short_form == 1 && settings.amounts_decimal != 1;
    return true;
}

Session::LoadResult Session::load_cookbook(Prompter& prompter, const Progress& progress) {
    for (;;) {
        if (try_load(progress)) return LoadResult::Loaded;
        const std::string& dir = settings.cookbook_dir;
        bool try_working_dir = true;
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
            settings.cookbook_dir = program_dir_;
        }
    }
}

std::optional<std::int64_t> Session::old_picture_file_length() const {
    std::error_code ec;
    auto size = fs::file_size(settings.cookbook_dir + kPictureFile, ec);
    if (ec) return std::nullopt;
    for (std::uintmax_t old : {6000u, 18000u, 180000u, 15000u})
        if (size == old) return static_cast<std::int64_t>(size);
    return std::nullopt;
}

void Session::upgrade_picture_file(Prompter& prompter) {
    auto length = old_picture_file_length();
    if (!length) return;
    sap::upgrade_picture_file(settings.cookbook_dir, *length);
    prompter.inform("Automatic Upgrade.",
                    "The old style database in " + settings.cookbook_dir +
                        " has just been upgraded to the latest version.  You will not see this message again for "
                        "this directory",
                    Icon::Warning);
}

void Session::write_settings() { write_settings_file(settings, program_dir_ + kSettingsFile); }

bool Session::save_on_exit(Prompter& prompter, const std::function<void(const std::string&)>& status) {
    bool ok = true;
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
        step("Saving Category List...", [&] {
            std::vector<std::string> sorted = book_->categories;
            std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
                return compare_ignoring_case(a, b) < 0;
            });
            book_->save_categories(sorted);
        });
    }
    step("Saving User Preferences...", [&] { write_settings(); });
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
    m.beep = true;
    prompter.ask(m);
}

bool Session::set_marked(int r, bool marked) {
    IndexRecord& rec = book_->record(r);
    const bool was = rec.marked == 1;
    if (was == marked) return false;
    rec.marked = marked ? 1 : 0;
    book_->marked_count += marked ? 1 : -1;
    return true;
}

int Session::recount_marked() {
    int n = 0;
    for (int r = 1; r <= book_->record_count(); ++r) {
        const IndexRecord& rec = book_->record(r);
        if (rec.marked == 1 && rec.deleted == 0) ++n;
    }
    book_->marked_count = n;
    return n;
}

// --- protection -----------------------------------------------------------

ProtectionSteps::ProtectionSteps(Settings& settings) : s_(settings) {
    if (s_.protection_on == 0) s_.protection_on = -1;
    if (s_.protection_password.empty()) {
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
        candidate_ = typed;
        out.clear_box = true;
        prompt_ = "Reenter Password to Verify.";
        counter_ = 1;
        return out;
    }
    if (counter_ == 1) {
        out.clear_box = true;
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
        s_.protection_on = s_.protection_on == 1 ? -1 : 1;
        prompter.inform("Protection Status",
                        s_.protection_on == 1 ? "Recipe Protection is now ON." : "Recipe Protection is now OFF.",
                        Icon::Information);
        out.after = After::Close;
        out.settings_changed = true;
        return out;
    }
    prompter.inform("Password Failure", "Incorrect Password. Please try again.", Icon::Error);
    out.clear_box = true;
    return out;
}

} // namespace sap
