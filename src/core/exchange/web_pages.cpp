/*
 * Writes recipes as HTML pages into a folder, either one page per recipe or all recipes in one
 * combined page, and writes the backup page with a record file of picture records beside it.
 * WebPageRun keeps the state of one run: the names already claimed, the pages written and the open
 * combined file. write_recipe_page is called once per loaded recipe, and finish closes the
 * combined page. recipe_page_block builds each recipe's lines, and the picture and media files a
 * recipe names are copied next to its page. write_backup_pages builds new files under ".new" names
 * and only then rotates them into place.
 */
#include "exchange/web_pages.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <random>

#include "store/record_file.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEol = "\r\n";
// These are the characters web_page_title drops, so that a recipe name can serve as a file name.
constexpr std::string_view kForbidden = "/\\:*?<>|\"";

std::string trimmed(std::string_view s) { return trim_spaces(s); }

// A picture or media name from a record that may be copied: a plain file
// name of the cookbook's folder.
bool copyable_name(const std::string& name) {
    // Only a bare file name of the cookbook folder qualifies: not ".", "..", anything with a slash
    // or backslash, or the deleted-picture mark.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name != kDeletedPictureMark;
}

// Str() of the number: a leading blank for a number that is not negative.
std::string basic_number(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// Spaces become dashes, so "MAIN DISH" is written as "MAIN-DISH".
std::string category_text(const std::string& category) { return replace_char(trimmed(category), ' ', '-'); }

std::string table_row(const std::string& line) {
    std::string amount, measure, description;
    // A stored line splits at TABs into amount, measure and description. With no TAB it is all
    // description, and with one TAB there is no description; the description is cut to 50
    // characters.
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string::npos) {
        description = line.substr(0, 50);
    } else {
        amount = line.substr(0, tab1);
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            measure = line.substr(tab1 + 1);
        } else {
            measure = line.substr(tab1 + 1, tab2 - tab1 - 1);
            description = line.substr(tab2 + 1, 50);
        }
    }
    // The amount and measure are padded to eight, the measure cut to six first, and every cell is
    // escaped, since amounts and descriptions may hold "<" or "&".
    const std::string amount_cell = amount.size() >= 8 ? amount : pad_to(amount, 8);
    return "<TR><TD WIDTH=12%>" + html_escape(amount_cell) + "<TD WIDTH=12%>" + html_escape(pad_to(measure.substr(0, 6), 8)) +
           "<TD WIDTH=76%>" + html_escape(description);
}

std::string picture_media_line(const PictureRecord& picture, const MediaRecord& media) {
    std::string out;
    const std::string pict = trimmed(picture.picture_file);
    // A deleted-picture mark writes no image tag.
    if (!pict.empty() && pict != kDeletedPictureMark)
        out += "<IMG SRC=\"" + html_escape(pict) + "\" ALIGN=\"TOP\"><BR>";
    const std::string clip = trimmed(media.media_file);
    if (!clip.empty()) {
        // The media name goes out twice: once in a "media:" comment that the page parser reads
        // back, and once as a link.
        out += " <!-- media:" + html_escape(clip) + "-->";
        out += " <A HREF=\"" + html_escape(clip) + "\">" + html_escape(clip) + "</A>";
    }
    return out;
}

std::string page_head() {
    std::string out;
    // Each of the five head lines ends in CR LF, with kPageCreatedLine between the HEAD tags.
    for (std::string_view l : {std::string_view("<HTML>"), std::string_view("<HEAD>"), kPageCreatedLine,
                               std::string_view("</HEAD>"), std::string_view("<BODY>")})
        (out += l) += kEol;
    return out;
}

void write_all(std::FILE* f, const std::string& bytes, const std::string& path) {
    // A short write or a failing flush throws with the system's error text, so a full disk is not
    // taken as success.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
        throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
}

std::FILE* open_page(const std::string& path) {
    // Binary mode writes the CR LF endings exactly as given.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw StoreError("Cannot create " + path + ": " + std::strerror(errno));
    return f;
}

std::string folded(std::string_view s) {
    std::string out(s);
    // Names are compared by folded case, so "Pie" and "PIE" claim the same page name.
    for (char& c : out) c = fold_case_cp1252(c);
    return out;
}

void copy_file_into(const std::string& from_dir, const std::string& folder, const std::string& name) {
    if (!copyable_name(name)) return;
    std::error_code ec;
    const fs::path from = fs::path(from_dir) / name, to = fs::path(folder) / name;
    // A file missing from the cookbook folder is silently not copied.
    if (!fs::is_regular_file(from, ec)) return;
    // The page's folder may be the cookbook's own: a file is never copied onto itself.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec); // a copy that fails is skipped
}

} // namespace

std::string web_page_question(std::string_view name) { return "Create HTML Recipe for " + trimmed(name) + "?"; }

std::string web_page_created_message(std::string_view name, std::string_view cookbook_dir) {
    std::string folder = std::string(cookbook_dir) + std::string(kWebPagesFolder);
    // A trailing slash of the pages folder is dropped from the message.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return trimmed(name) + ".html  has been created in folder " + folder;
}

std::string web_page_error_message(std::string_view name) { return "error: - " + trimmed(name); }

std::string html_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Apostrophes and all other bytes pass unchanged.
        default: out += c;
        }
    }
    return out;
}

std::string web_page_title(std::string_view name) {
    std::string out;
    for (char c : name)
        if (kForbidden.find(c) == std::string_view::npos) out += c;
    return trimmed(out);
}

std::string page_file_base(std::string_view name) {
    std::string out;
    // Control bytes and DEL are dropped after the forbidden characters are gone.
    for (char c : web_page_title(name))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    // Leading dots and spaces, then trailing ones, are removed, so "..Pie." gives "Pie"; a name
    // with nothing left becomes "Recipe".
    std::size_t start = out.find_first_not_of(". ");
    out = start == std::string::npos ? std::string() : trimmed(std::string_view(out).substr(start));
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    return out.empty() ? std::string("Recipe") : out;
}

std::string recipe_page_block(const CurrentRecipe& r, const PictureRecord& picture, const MediaRecord& media,
                              bool combined) {
    // A slot holding nothing but blanks of the full line length is an empty slot and gets no row.
    static const std::string blank_line(kIngredientLineLength, ' ');
    std::string out = page_head();
    auto line = [&out](std::string_view l) { (out += l) += kEol; };
    line("<P>");
    line("<H2>" + html_escape(pad_to(r.name, 40)) + "</H2>");
    line("Category: " + html_escape(category_text(r.category)));
    line("<BR>");
    line("Sub Category: " + html_escape(category_text(r.subcategory)));
    line("<BR>");
    // The servings number gets a leading blank when it is not negative, as in "Serves:  4".
    line("Serves: " + basic_number(stored_servings(r.serves)));
    line("<BR>");
    line("<P>");
    line("<B>INGREDIENTS:</B><BR>");
    line("<BR>");
    line("<TABLE WIDTH=85%  CELLSPACING=0>");
    // There are never more rows than kMaxIngredientLines, even if the count says more.
    const int n = std::min(r.ingredient_count, kMaxIngredientLines);
    for (int i = 0; i < n; ++i) {
        const std::string& l = r.ingredients[static_cast<std::size_t>(i)];
        if (l != blank_line) line(table_row(l));
    }
    line("</TABLE><BR>");
    line("<B>DIRECTIONS:</B><BR>");
    line("<BR>");
    line("<P>");
    // The directions go out escaped, in one piece, with their own line breaks kept.
    line(html_escape(r.directions));
    line("<P>");
    const std::string extras = picture_media_line(picture, media);
    if (!extras.empty()) line(extras);
    // In a combined page a line of 98 dashes separates the recipes, and page_end_line closes the
    // page later; a single page closes itself here.
    line(combined ? std::string(98, '-') : std::string("</BODY></HTML>"));
    return out;
}

std::string page_end_line() { return "</BODY></HTML>\r\n"; }

void prepare_page_folder(const std::string& folder) {
    // counter and token make probe names differ between calls and between processes sharing the
    // folder.
    static std::atomic<unsigned> counter{0};
    static const unsigned token = std::random_device{}();
    auto try_file = [&folder]() {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string probe = folder + ".saporia-" + std::to_string(token) + "-" +
                                      std::to_string(counter++) + ".tmp";
            // "x": the probe is always a file of our own, never one that was there.
            std::FILE* f = std::fopen(probe.c_str(), "wbx");
            if (!f) {
                // A probe name already taken moves on to the next counter value; any other failure
                // means the folder cannot be written.
                if (errno == EEXIST) continue;
                return false;
            }
            std::fclose(f);
            // The probe is removed again, so a successful check leaves the folder as it was.
            std::remove(probe.c_str());
            return true;
        }
        return false;
    };
    // The folder is only created when writing into it fails, and a second probe decides; errors of
    // create_directories are not reported on their own.
    if (try_file()) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!try_file()) throw StoreError("Cannot write into the folder " + folder + ": " + std::strerror(errno));
}

WebPageRun::WebPageRun(RecipeStore& store, WebOptions options, std::string root)
    : store_(store), options_(options), root_(as_cookbook_dir(std::move(root))) {}

WebPageRun::~WebPageRun() = default;

std::string WebPageRun::claim_name(const std::string& base) {
    std::string name = base;
    // Duplicate names get " (2)", " (3)" and so on, compared by folded case, so two recipes named
    // "Pie" give "Pie" and "Pie (2)".
    for (int n = 2; used_.count(folded(name)) > 0; ++n) name = base + " (" + std::to_string(n) + ")";
    used_.insert(folded(name));
    return name;
}

void WebPageRun::copy_into(const std::string& folder, const std::string& name) {
    copy_file_into(store_.book().dir(), folder, name);
}

std::string WebPageRun::write_recipe_page() {
    const CurrentRecipe& r = store_.current;
    const int record = r.current_record;
    // A recipe with no record number (0 or less) has no picture or media to read.
    const PictureRecord picture = record > 0 ? store_.book().read_picture(record) : PictureRecord{};
    const MediaRecord media = record > 0 ? store_.book().read_media(record) : MediaRecord{};
    std::string folder, path;
    // Once the combined page is open, later recipes are appended to it and pages_ is not extended.
    if (options_.combine && combined_) {
        folder = combined_folder_;
        path = pages_.back();
        write_all(combined_.get(), recipe_page_block(r, picture, media, true), path);
    } else {
        // The first recipe of a combined run opens either the path given to set_combined_page or a
        // page named after that recipe.
        if (options_.combine && !combined_path_.empty()) {
            path = combined_path_;
            const std::size_t slash = path.find_last_of('/');
            folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
        } else {
            const std::string name = claim_name(page_file_base(r.name));
            folder = options_.own_folder ? root_ + name + "/" : root_;
            path = folder + name + ".html";
        }
        // The folder is checked, and created if needed, before the page is opened.
        prepare_page_folder(folder);
        std::unique_ptr<std::FILE, Closer> f(open_page(path));
        write_all(f.get(), recipe_page_block(r, picture, media, options_.combine), path);
        if (options_.combine) {
            // In combine mode the open file is kept for the next recipes and closed by finish;
            // otherwise the unique_ptr closes it at the end of this block.
            combined_ = std::move(f);
            combined_folder_ = folder;
        }
        pages_.push_back(path);
    }
    // Picture and media files are copied beside the page for each recipe, so a page and its files
    // share a folder.
    copy_into(folder, trimmed(picture.picture_file));
    copy_into(folder, trimmed(media.media_file));
    return path;
}

void WebPageRun::finish() {
    // Without an open combined page there is nothing to close.
    if (!combined_) return;
    std::unique_ptr<std::FILE, Closer> f = std::move(combined_);
    write_all(f.get(), page_end_line(), pages_.back());
}

int write_web_pages(RecipeStore& store, const std::vector<int>& records, WebOptions options, const std::string& root,
                    const Progress& progress, std::string* failed_name, const std::string& combined_path) {
    WebPageRun run(store, options, root);
    if (!combined_path.empty()) run.set_combined_page(combined_path);
    Cookbook::Hold hold(store.book());
    const auto total = static_cast<std::int64_t>(records.size());
    int written = 0;
    for (int record : records) {
        // As in the export, progress is asked before the recipe, and a false answer stops the loop
        // after that recipe is written.
        const bool go_on = !progress || progress(written + 1, total);
        store.read_recipe(record);
        try {
            run.write_recipe_page();
        } catch (const StoreError&) {
            if (failed_name) *failed_name = trimmed(store.current.name);
            throw;
        }
        ++written;
        if (!go_on) break;
    }
    run.finish();
    return written;
}

int write_backup_pages(RecipeStore& store, const std::vector<int>& records, const Progress& progress) {
    Cookbook& book = store.book();
    const std::string folder = book.dir() + std::string(kBackupFolder);
    // The backup folder must be writable before anything of the old backup is touched.
    prepare_page_folder(folder);
    const std::string page = folder + std::string(kBackupPage);
    const std::string pictures = folder + std::string(kBackupPictures);
    // Written beside the old backup first, so a failure leaves that one whole.
    const std::string new_page = page + ".new", new_pictures = pictures + ".new";
    std::error_code ec;
    // A ".new" record file left over from an earlier run is removed first, so it is not reused.
    fs::remove(new_pictures, ec);
    int written = 0;
    {
        std::unique_ptr<std::FILE, void (*)(std::FILE*)> f(open_page(new_page), [](std::FILE* p) { std::fclose(p); });
        RecordFile saved(new_pictures, PictureRecord::kLength, RecordFile::Mode::ReadWrite);
        Cookbook::Hold hold(book);
        // With no records the page still gets its head, so it has both a head and an end.
        if (records.empty()) write_all(f.get(), page_head(), new_page);
        const auto total = static_cast<std::int64_t>(records.size());
        std::uint8_t buf[PictureRecord::kLength];
        for (int record : records) {
            // Progress gets the count done so far, starting from 0, and (total, total) at the end.
            // Its answer is not used, so a backup always runs to the end.
            if (progress) progress(written, total);
            store.read_recipe_as_stored(record);
            const PictureRecord picture = book.read_picture(record);
            const MediaRecord media = book.read_media(record);
            write_all(f.get(), recipe_page_block(store.current, picture, media, true), new_page);
            picture.encode(buf);
            // Picture record k of the record file belongs to the k-th block of the page, counted
            // from 1; attach_page_files reads it back by that position.
            saved.write(++written, buf);
            copy_file_into(book.dir(), folder, trimmed(picture.picture_file));
            copy_file_into(book.dir(), folder, trimmed(media.media_file));
        }
        write_all(f.get(), page_end_line(), new_page);
        saved.flush();
        if (progress) progress(total, total);
    }
    // The previous backup becomes the old one; the one before that goes.
    const std::string old_page = folder + std::string(kBackupOldPage);
    const std::string old_pictures = folder + std::string(kBackupOldPictures);
    // Rotation: the old files go, the current ones become the old ones, then the ".new" ones take
    // their names. The first four steps only clear or move files, and their errors are not
    // checked.
    fs::remove(old_pictures, ec);
    fs::rename(pictures, old_pictures, ec);
    fs::remove(old_page, ec);
    fs::rename(page, old_page, ec);
    fs::rename(new_pictures, pictures, ec);
    // Only the renames of the new files are checked, and each failure throws with the system's
    // message.
    if (ec) throw StoreError("Cannot write " + pictures + ": " + ec.message());
    fs::rename(new_page, page, ec);
    if (ec) throw StoreError("Cannot write " + page + ": " + ec.message());
    return written;
}

} // namespace sap
