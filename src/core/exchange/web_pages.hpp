#pragma once
// Recipes as simple HTML pages that a browser shows and the import reads back:
// one page per recipe or one combined page, each page with the recipe's
// picture and media file copied beside it, and the backup page written at
// close with the picture records saved next to it. Every text taken from a
// recipe is escaped, so nothing typed into a recipe can become markup.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/recipe.hpp"

namespace sap {

inline constexpr std::string_view kWebPagesFolder = "Recipe Webpages/";
inline constexpr std::string_view kBackupFolder = "Recipe Backup/";
inline constexpr std::string_view kBackupPage = "Recipe_Backup.html";
inline constexpr std::string_view kBackupOldPage = "Recipe_Backup_old.html";
inline constexpr std::string_view kBackupPictures = "pictfile.dat";
inline constexpr std::string_view kBackupOldPictures = "pictfile_old.dat";
inline constexpr std::string_view kPageCreatedLine = "<!-- Created by The Saporia 2000 v 4.0 -->";

// --- texts of the windows that write pages --------------------------------------
inline constexpr std::string_view kWebOptionsCaption = "Export Recipes As Web Pages";
inline constexpr std::string_view kWebConfirmTitle = "Confirmation";
inline constexpr std::string_view kWebCreatedTitle = "HTML file created";
inline constexpr std::string_view kBackupQuestionTitle = "Recipe Database Backup";
inline constexpr std::string_view kBackupQuestionText = "Do you want to Backup your recipe database?";
inline constexpr std::string_view kBackupStatus = "Backing up Recipe Database...";
inline constexpr int kBackupHelpTopic = 31;

// "Create HTML Recipe for APPLE PIE?"
std::string web_page_question(std::string_view name);
// "APPLE PIE.html  has been created in folder /home/me/book/Recipe Webpages"
std::string web_page_created_message(std::string_view name, std::string_view cookbook_dir);
// "error: - APPLE PIE"
std::string web_page_error_message(std::string_view name);

struct WebOptions {
    bool combine = false;    // all recipes of a run in one page
    bool own_folder = false; // each page in a folder of its own
};

// Text made safe to stand in a page: & < > and the double quote become
// character references.
std::string html_escape(std::string_view text);

// The page title of a recipe name: the characters / \ : * ? < > | and the
// double quote removed, spaces trimmed.
std::string web_page_title(std::string_view name);
// The title as a file name that cannot leave its folder nor hide: control
// characters and leading dots go too, and nothing left gives "Recipe".
std::string page_file_base(std::string_view name);

// The lines of one recipe's block, every line ended by CR LF, with the
// closing line of a page of its own or the 98 dashes of a combined page.
std::string recipe_page_block(const CurrentRecipe& recipe, const PictureRecord& picture, const MediaRecord& media,
                              bool combined);
// "</BODY></HTML>" and a line end: what ends a combined page.
std::string page_end_line();

// One run of the page writer: a page from the recipe view, an export of
// several recipes, or the backup. The pages go under `root` (the cookbook's
// "Recipe Webpages/" unless a caller chooses another folder); the pictures
// and media files are copied from the cookbook into the page's folder.
class WebPageRun {
public:
    WebPageRun(RecipeStore& store, WebOptions options, std::string root);
    ~WebPageRun();
    WebPageRun(const WebPageRun&) = delete;
    WebPageRun& operator=(const WebPageRun&) = delete;

    // A combined page written to this file instead of one named after the
    // first recipe (kbxtool).
    void set_combined_page(std::string path) { combined_path_ = std::move(path); }

    // Writes the page block of the store's working copy, whose picture and
    // media are those of its current_record. Returns the page file. Throws
    // StoreError when the page cannot be written.
    std::string write_recipe_page();
    // Ends the run: the combined page gets its closing line.
    void finish();

    // Every page file written, each once.
    const std::vector<std::string>& pages() const { return pages_; }

private:
    // The folder for a page of this title (created when missing) and the
    // file's base name, distinct from every page of the run.
    std::string claim_name(const std::string& base);
    void copy_into(const std::string& folder, const std::string& name);

    RecipeStore& store_;
    WebOptions options_;
    std::string root_;
    std::string combined_path_;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> combined_;
    std::string combined_folder_;
    std::set<std::string> used_;
    std::vector<std::string> pages_;
};

// Makes sure a page folder exists and takes files: a fresh temporary file is
// created and removed there (never a file of the user's). Throws StoreError.
void prepare_page_folder(const std::string& folder);

// An Export run in web mode: loads each record in turn (the working copy
// changes) and writes its page. The progress callback gets (k, N) before the
// k-th recipe; returning false ends the run after it. `failed_name` receives
// the name of the recipe whose page could not be written, when one could not
// (the run then stops and the error is thrown on). Returns the pages written.
int write_web_pages(RecipeStore& store, const std::vector<int>& records, WebOptions options, const std::string& root,
                    const Progress& progress = {}, std::string* failed_name = nullptr,
                    const std::string& combined_path = {});

// The backup: the page of the given recipes in the cookbook's "Recipe
// Backup/" folder, with pictfile.dat (record n is the picture record of the
// n-th recipe) and the previous backup kept as Recipe_Backup_old.html and
// pictfile_old.dat. The ingredient lines are written as stored, so a restore
// gives back exactly what was there. Returns the number of recipes written.
int write_backup_pages(RecipeStore& store, const std::vector<int>& records, const Progress& progress = {});

} // namespace sap
