/*
 * Deleting and undeleting change only the in-memory RecipeIndex flags and counters, plus the
 * recipe's picture and media slots on disk. Each public entry checks the record's state first and
 * opens the slot files only if there is work to do. Group operations open one SlotFiles and share
 * it across the whole loop. The window-facing functions ask through the Prompter, then rebuild the
 * list or the active categories.
 */
#include "store/deletion.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "store/text.hpp"

namespace sap {

namespace {

// The picture and media slot files, opened once for a whole group. A slot
// past the end of its file is not written: it already reads as having no
// picture and no media, and writing it would fill the gap before it with
// zero bytes that read as garbage names.
class SlotFiles {
public:
    // A slot file that does not exist stays null, so every slot step for it is skipped rather than
    // creating the file.
    explicit SlotFiles(const Cookbook& book)
        : pictures_(open(book.path(kPictureFile), PictureRecord::kLength)),
          media_(open(book.path(kMediaFile), MediaRecord::kLength)) {}

    // The picture slot gets the deletion mark. The media slot is reset to an empty record, but
    // only when `r` lies within the media file, and each write is flushed at once.
    void mark_deleted(int r, bool clear_flags) {
        update_picture(r, [&](PictureRecord& p) {
            p.picture_file = kDeletedPictureMark;
            if (clear_flags) p.picture_flags = 0;
        });
        if (media_ && r <= media_->count()) {
            std::uint8_t buf[MediaRecord::kLength];
            MediaRecord{}.encode(buf);
            media_->write(r, buf);
            media_->flush();
        }
    }

    // Only the name (12 spaces) and flags change; the record is decoded and encoded again, so its
    // other fields are kept.
    void clear_picture(int r) {
        update_picture(r, [](PictureRecord& p) {
            p.picture_file = std::string(12, ' ');
            p.picture_flags = 0;
        });
    }

private:
    static std::unique_ptr<RecordFile> open(const std::string& path, std::size_t length) {
        if (!std::filesystem::exists(path)) return nullptr;
        return std::make_unique<RecordFile>(path, length);
    }

    // When the read fails, for example because `r` is past the end of the file, nothing is
    // written, so no gap is filled.
    template <typename F> void update_picture(int r, F change) {
        std::uint8_t buf[PictureRecord::kLength];
        if (!pictures_ || !pictures_->read(r, buf)) return;
        PictureRecord p = PictureRecord::decode(buf);
        change(p);
        p.encode(buf);
        pictures_->write(r, buf);
        pictures_->flush();
    }

    std::unique_ptr<RecordFile> pictures_;
    std::unique_ptr<RecordFile> media_;
};

// Only a deleted value of exactly 1 counts as deleted; any other value is live.
bool is_live(const Cookbook& book, int r) { return book.has_record(r) && book.record(r).deleted != 1; }

// The slots are written before the flag: when they cannot be, the recipe
// stays as it was.
bool delete_with(Cookbook& book, SlotFiles& slots, int r, bool clear_picture_flags) {
    if (!is_live(book, r)) return false;
    slots.mark_deleted(r, clear_picture_flags);
    IndexRecord& rec = book.record(r);
    rec.deleted = 1;
    if (rec.marked == 1) {
        rec.marked = 0;
        // The guard keeps marked_count from going below zero when the counters and flags disagree.
        if (book.marked_count > 0) --book.marked_count;
    }
    // Both counters move together: 10 live and 2 deleted become 9 and 3.
    --book.total_recipes;
    ++book.deleted_count;
    return true;
}

bool undelete_with(Cookbook& book, SlotFiles& slots, int r) {
    if (!book.has_record(r) || book.record(r).deleted != 1) return false;
    slots.clear_picture(r);
    IndexRecord& rec = book.record(r);
    rec.deleted = 0;
    // Deletion already cleared the mark, so marked_count needs no change here.
    rec.marked = 0;
    --book.deleted_count;
    ++book.total_recipes;
    return true;
}

} // namespace

bool delete_record(Cookbook& book, int r, bool clear_picture_flags) {
    // Checked here too, so a record that is not live never opens the slot files.
    if (!is_live(book, r)) return false;
    SlotFiles slots(book);
    return delete_with(book, slots, r, clear_picture_flags);
}

bool undelete_record(Cookbook& book, int r) {
    if (!book.has_record(r) || book.record(r).deleted != 1) return false;
    SlotFiles slots(book);
    return undelete_with(book, slots, r);
}

DeleteOutcome delete_selected(Cookbook& book, MainList& list, std::size_t row, bool confirm, Prompter& prompter) {
    DeleteOutcome out;
    if (row >= list.rows.size()) return out;
    const ListRow chosen = list.rows[row];
    if (confirm && !prompter.yes("Confirmation", "Delete Recipe: " + chosen.text + "\r\n\r\nAre you sure ?"))
        return out;
    // The rows are removed whether or not the record was still live.
    out.deleted = delete_record(book, chosen.record, false);
    // Every row of the record goes: the duplicate search can list one twice.
    std::size_t before = 0;
    // Rows of the same record above the chosen one shift the selection up. Example: the record is
    // at rows 1 and 4 and row 4 is chosen, so `before` is 1; after both rows are removed, row 3 is
    // selected, or the new last row if fewer remain.
    for (std::size_t i = 0; i < row; ++i)
        if (list.rows[i].record == chosen.record) ++before;
    std::erase_if(list.rows, [&](const ListRow& x) { return x.record == chosen.record; });
    // An emptied list leaves `select` unset.
    if (!list.rows.empty()) out.select = std::min(row - before, list.rows.size() - 1);
    // The active lists must not keep offering a category whose last live
    // recipe went, whichever way the deletion was asked for.
    book.collect_active_categories();
    return out;
}

int delete_multiple(Cookbook& book, MainList& list, const std::vector<int>& selected, Prompter& prompter) {
    int deleted = 0;
    if (prompter.ask(
            {"",
             "You have selected " + std::to_string(selected.size()) + " recipes for deletion.\r\n\r\nAre you SURE ?",
             Icon::Error, Buttons::YesNo}) == Answer::Yes) {
        // Opened only after a Yes; a group deletion also clears the picture flags.
        SlotFiles slots(book);
        for (int r : selected)
            if (delete_with(book, slots, r, true)) ++deleted;
    }
    // Runs even when the user answered No, so the list is always rebuilt.
    relist_after_change(book, list);
    return deleted;
}

bool has_deleted_recipes(const Cookbook& book, Prompter& prompter) {
    if (book.deleted_count > 0) return true;
    prompter.ask({"NOTHING TO DO!", "There are NO Deleted Recipes !", Icon::Error, Buttons::Ok, 0, true});
    return false;
}

std::string undelete_heading(const Cookbook& book) {
    return "There are " + std::to_string(book.deleted_count) + " deleted Recipes";
}

std::vector<ListRow> deleted_rows(const Cookbook& book) {
    std::vector<ListRow> out;
    for (int r = 1; r <= book.record_count(); ++r)
        if (book.record(r).deleted == 1) out.push_back({r, pad_to(book.record(r).name, 40)});
    return out;
}

int undelete_recipes(Cookbook& book, MainList& list, const std::vector<int>& records) {
    int undeleted = 0;
    {
        // The block closes the slot files before the list is rebuilt.
        SlotFiles slots(book);
        for (int r : records)
            if (undelete_with(book, slots, r)) ++undeleted;
    }
    relist_after_change(book, list);
    return undeleted;
}

bool confirm_remove_deleted(const Cookbook& book, Prompter& prompter) {
    // The "nothing deleted" message is shown before the confirmation is asked.
    if (!has_deleted_recipes(book, prompter)) return false;
    return prompter.yes("ARE YOU SURE ?",
                        "This option recovers space in the database that is currently used by deleted recipes.  If "
                        "you answer YES to this option, all current DELETED recipes will be removed from the "
                        "database.  You will not be able to UNDELETE them!",
                        Icon::Error);
}

} // namespace sap
