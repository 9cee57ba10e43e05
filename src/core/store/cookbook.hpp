#pragma once
// One open cookbook: its directory, the in-memory RecipeIndex with its
// counters, the category lists, and access to its record files.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_file.hpp"
#include "store/records.hpp"

namespace sap {

// Called with (done, total) during long loops; returning false asks the loop
// to stop after the item in hand.
using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Things found wrong with the files, described for the user. Reading goes on
// past them; nothing is thrown away because of them.
using Problems = std::vector<std::string>;

inline constexpr const char* kIndexFile = "index.kbx";
inline constexpr const char* kPointersFile = "pointers.kbx";
inline constexpr const char* kIngredientsFile = "ingred.kbx";
inline constexpr const char* kDirectionsFile = "direct.kbx";
inline constexpr const char* kPictureFile = "pictfile.kbx";
inline constexpr const char* kMediaFile = "media.kbx";
inline constexpr const char* kCategoryFile = "cat.kbx";
inline constexpr int kCategoryCapacity = 500;
inline constexpr int kActiveCategorySlots = 500;
// How much a batch of writes gathers before it goes to the files.
inline constexpr std::size_t kBatchBytes = 1u << 20;

// The eight categories of a new cookbook, as written to its cat.kbx.
const std::vector<std::string>& default_categories();

// The main list's row for a recipe name: the name cut or padded to 40
// characters, then " *" when marked or two spaces.
std::string list_row_text(std::string_view name, bool marked);

// Adds a trailing '/' when it is missing.
std::string as_cookbook_dir(std::string dir);

class Cookbook {
public:
    explicit Cookbook(std::string dir);
    ~Cookbook();
    Cookbook(const Cookbook&) = delete;
    Cookbook& operator=(const Cookbook&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& file) const { return dir_ + file; }

    // --- RecipeIndex -------------------------------------------------------
    // Reads index.kbx into the RecipeIndex and sets the counters. Records whose
    // own number disagrees with their position are renumbered in memory, and a
    // partial record at the end of a record file is kept aside in a copy of the
    // file (name + ".damaged") before anything can overwrite it.
    void load_index(const Progress& progress = {}, Problems* problems = nullptr);
    // Writes every record of the RecipeIndex at its own record number.
    void save_index();
    // The RecipeIndex as a compaction leaves index.kbx: the deleted records
    // gone, the others numbered from 1 in their order. Saves reading it again.
    void drop_deleted_records();

    int record_count() const { return static_cast<int>(index_.size()); }
    bool has_record(int r) const { return r >= 1 && r <= record_count(); }
    IndexRecord& record(int r) { return index_.at(static_cast<std::size_t>(r - 1)); }
    const IndexRecord& record(int r) const { return index_.at(static_cast<std::size_t>(r - 1)); }
    // Appends a record at the end of the RecipeIndex (used by write_recipe).
    void append_record(const IndexRecord& rec);

    int total_recipes = 0;
    int marked_count = 0;
    int deleted_count = 0;

    // Live records in the order of the main list: names compared ignoring
    // case, then by record number.
    std::vector<int> sorted_live_records() const;
    // Any records (deleted ones and repeats included) put in that order.
    std::vector<int> in_list_order(std::vector<int> records) const;
    // The main list's row: the 40-character name, then " *" or two spaces.
    std::string list_row(int r) const;

    // --- categories --------------------------------------------------------
    std::vector<std::string> categories;
    std::vector<std::string> active_categories;
    std::vector<std::string> active_subcategories;

    // Reads cat.kbx value by value: each quoted value (several may share a
    // line, an empty one counts) trimmed, its spaces turned into "-", the
    // first 500 only. Throws StoreError when the file is missing (no cookbook here).
    void load_categories();
    void save_categories(const std::vector<std::string>& list);
    void collect_active_categories();

    // --- slot files --------------------------------------------------------
    void ensure_slot_files();
    PictureRecord read_picture(int r) const;
    MediaRecord read_media(int r) const;
    void write_picture(int r, const PictureRecord& rec);
    void write_media(int r, const MediaRecord& rec);

    // --- record files ------------------------------------------------------
    // While a hold is alive the four recipe files stay open between calls
    // (a bulk import, reading every recipe); otherwise each operation opens
    // and closes them. Every operation flushes what it wrote before
    // returning, except in a batch. A hold that keeps blocks has the files
    // read in large blocks that stay in memory while it lasts: for reading
    // many recipes in an order other than the files'.
    class Hold {
    public:
        explicit Hold(Cookbook& book, bool keep_blocks = false) : book_(&book) {
            if (book_->holds_++ == 0) book_->keep_blocks_ = keep_blocks;
        }
        ~Hold() {
            if (--book_->holds_ == 0) book_->close_files();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Cookbook* book_;
    };

    // A hold whose writes are gathered in memory and reach the files in
    // batches of about batch_bytes. A batch goes to the files in an order
    // that makes a kill at any moment harmless: the ingredient lines, the
    // direction chunks and the pointer records first, the index records that
    // make them part of the cookbook last. Until then a recipe of the batch
    // is not in the files, but the cookbook read back is always sound.
    class Batch {
    public:
        explicit Batch(Cookbook& book);
        // Writes what is left, unless an error already stopped the work
        // (then only what can be written in order).
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Writes what is left now, reporting any failure.
        void finish();

    private:
        Cookbook* book_;
        Hold hold_;
    };
    std::size_t batch_bytes = kBatchBytes;

    enum class FileId { Index, Pointers, Ingredients, Directions };
    // Inline: a pass over many recipes asks for a file several times a recipe.
    RecordFile& file(FileId id) {
        const auto& f = files_[static_cast<std::size_t>(id)];
        return f ? *f : open_file(id);
    }
    // Ends one operation: flushes (in a batch, once enough has gathered), and
    // closes the files unless a Hold is alive. When a batch cannot be
    // written, the RecipeIndex is cut back to the records in index.kbx, so
    // that it never names a recipe the files do not hold.
    void end_operation();
    // Closes the record files even while a Hold is alive; the next access
    // opens them again. Whoever replaces the files on disk calls this first,
    // so that nothing is read from or written to the replaced ones.
    void release_files();

    // Reads the given records of one recipe file into out, one after another
    // (the file's record length each), joining consecutive numbers into one
    // read. A number outside the file reads as a record of `blank` bytes.
    void read_many(FileId id, const std::int32_t* numbers, std::size_t n, std::uint8_t* out, std::uint8_t blank);

private:
    void close_files();
    // Writes everything gathered, in the order that keeps a kill harmless.
    // `go_on`: the work goes on meanwhile, and the writes are handed to a
    // thread of their own, to be waited for by the next call.
    void write_gathered(bool go_on = false);
    // Waits for the writes handed over last, and throws what stopped them.
    void settle_writes();
    void count_records();

    std::string dir_;
    std::vector<IndexRecord> index_;
    std::unique_ptr<RecordFile> files_[4];
    std::shared_ptr<WriteBatch> writing_; // the batch handed over last, until waited for
    RecordFile& open_file(FileId id);
    int holds_ = 0;
    int batches_ = 0;
    bool keep_blocks_ = false;
};

// Writes the files of a new cookbook into dir (which is created when absent):
// cat.kbx with the eight default categories and an empty index.kbx. An
// existing index.kbx is never emptied; an existing cat.kbx is left alone.
void create_new_cookbook(const std::string& dir);

// Converts an older pictfile.kbx of the given length to the current layout,
// keeping the old file as pictfile.old.
void upgrade_picture_file(const std::string& dir, std::int64_t length);

// Checks every invariant of the files of the cookbook in dir without changing
// anything. Returns the problems found; `summary` receives a one-line count.
Problems check_cookbook(const std::string& dir, std::string* summary = nullptr);

} // namespace sap
