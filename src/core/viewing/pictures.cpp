/*
 * Attaches, removes and describes the picture and media clip of a recipe record, and copies the
 * picture options between a PictureRecord's flags and packed sizes and the settings. Attaching
 * runs name checks first, then a copy into the cookbook folder through copy_file_safely, and
 * writes the record last. Names read back from records are trimmed and pass plain_file_name before
 * they are handed out. Only kPictLocked is owned by the record itself: store_picture_settings
 * keeps it, toggle_picture_lock flips it, and the option bits always come from the settings.
 */
#include "viewing/pictures.hpp"

#include <filesystem>
#include <system_error>

#include "printing/print_engine.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

// Any '/', '\\' or NUL rejects the name, so both path separators are refused.
bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

std::string picture_name(const PictureRecord& rec) {
    // The deleted mark is compared before trimming, against the field exactly as stored.
    if (rec.picture_file == kDeletedPictureMark) return {};
    std::string name = trim_spaces(rec.picture_file);
    return plain_file_name(name) ? name : std::string();
}

std::string media_name(const MediaRecord& rec) {
    std::string name = trim_spaces(rec.media_file);
    return plain_file_name(name) ? name : std::string();
}

bool is_locked(const PictureRecord& rec) { return rec.picture_flags & kPictLocked; }

void take_picture_settings(const PictureRecord& rec, Settings& s) {
    PicturePrintOptions::from_record(rec).store_in(s);
}

void store_picture_settings(const Settings& s, PictureRecord& rec) {
    // Only the lock bit survives from the record, and each other bit comes from a setting. The
    // bits are distinct, so the sums equal an OR: locked, thumbnail and scanned give 1 + 4 + 8 =
    // 13.
    int flags = (rec.picture_flags & kPictLocked);
    if (s.pict_last_page) flags += kPictLastPage;
    if (s.pict_thumbnail) flags += kPictThumbnail;
    if (s.pict_scanned) flags += kPictScanned;
    if (s.pict_directions) flags += kPictDirections;
    if (s.pict_user_size) flags += kPictUserSize;
    if (s.pict_print_header) flags += kPictPrintHeader;
    rec.picture_flags = static_cast<std::int16_t>(flags);
    // Each size goes in as height then width, and the position as x then y.
    rec.thumb_size = pack_pair(s.thumb_height, s.thumb_width);
    rec.thumb_position = pack_pair(s.thumb_xpos, s.thumb_ypos);
    rec.directions_picture_size = pack_pair(s.dir_pict_height, s.dir_pict_width);
    rec.print_size = pack_pair(s.pict_height, s.pict_width);
}

PictureRecord attached_picture_record(const std::string& name, const Settings& s) {
    PictureRecord rec = PictureRecord::defaults();
    rec.picture_file = name;
    store_picture_settings(s, rec);
    // Zeroed after store_picture_settings, so a new picture starts unlocked with no option bits
    // but keeps the packed sizes taken from the settings.
    rec.picture_flags = 0;
    return rec;
}

bool copy_file_safely(const std::string& source, const std::string& dest, std::string& error) {
    std::error_code ec;
    std::string temp = dest + ".tmp";
    // The copy goes to dest plus ".tmp", so dest is replaced only by the rename and is never left
    // half written.
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, dest, ec);
    if (ec) {
        // The message is saved before remove, which reuses ec. The remove clears any temporary
        // file the failed copy or rename left.
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

namespace {

std::string base_name(const std::string& source) { return fs::path(source).filename().string(); }

std::optional<Message> name_refused(const std::string& name, std::size_t limit, const char* what,
                                    const char* plural) {
    // The length test comes first: "holiday_roast.jpg" (17 characters) against the picture limit
    // of 12 gives "Picture names cannot exceed 12 characters!". An empty name, from a source path
    // ending in a separator, passes this test and is refused by plain_file_name.
    if (name.size() > limit)
        return Message{"Cannot Complete Task",
                       std::string(plural) + " names cannot exceed " + std::to_string(limit) +
                           " characters!  Please rename the " + what + ", then retry the Attachment.",
                       Icon::Error, Buttons::Ok};
    if (!plain_file_name(name))
        return Message{"Cannot Complete Task", "\"" + name + "\" is not a file that can be attached.", Icon::Error,
                       Buttons::Ok};
    return std::nullopt;
}

// The copy into the cookbook folder, skipped when the chosen file is already
// the one there.
std::optional<Message> copy_in(const Cookbook& book, const std::string& source, const std::string& name) {
    std::string dest = book.path(name);
    std::error_code ec;
    // When dest exists and is the chosen file itself, there is nothing to copy, and the record is
    // written against the file already there.
    if (fs::exists(dest, ec) && fs::equivalent(source, dest, ec)) return std::nullopt;
    std::string error;
    if (copy_file_safely(source, dest, error)) return std::nullopt;
    return Message{"Cannot Complete Task", "Cannot copy \"" + name + "\" into the cookbook folder: " + error,
                   Icon::Error, Buttons::Ok};
}

} // namespace

// Checks, copy and record write run in that order, so a refused name or a failed copy leaves the
// record as it was.
std::optional<Message> attach_picture(Cookbook& book, int r, const std::string& source, const Settings& s) {
    std::string name = base_name(source);
    if (auto refused = name_refused(name, kPictureNameLimit, "picture", "Picture")) return refused;
    if (auto failed = copy_in(book, source, name)) return failed;
    book.write_picture(r, attached_picture_record(name, s));
    return std::nullopt;
}

std::optional<Message> attach_media(Cookbook& book, int r, const std::string& source) {
    std::string name = base_name(source);
    if (auto refused = name_refused(name, kMediaNameLimit, "media", "Media")) return refused;
    if (auto failed = copy_in(book, source, name)) return failed;
    // A fresh MediaRecord with only the name set replaces whatever the slot held.
    MediaRecord rec;
    rec.media_file = name;
    book.write_media(r, rec);
    return std::nullopt;
}

void remove_picture(Cookbook& book, int r) { book.write_picture(r, PictureRecord::defaults()); }

void remove_media(Cookbook& book, int r) { book.write_media(r, MediaRecord{}); }

bool toggle_picture_lock(Cookbook& book, int r) {
    PictureRecord rec = book.read_picture(r);
    // XOR flips only the lock bit and keeps every option bit, and the return value reads the
    // record that was written.
    rec.picture_flags = static_cast<std::int16_t>(rec.picture_flags ^ kPictLocked);
    book.write_picture(r, rec);
    return is_locked(rec);
}

// Example: file "pie.jpg  ", locked and scanned, with recipe "Apple Pie " gives "pie.jpg (Locked)
// - Apple Pie".
std::string picture_caption(const PictureRecord& rec, std::string_view recipe_name) {
    std::string caption = trim_spaces(rec.picture_file);
    if (is_locked(rec)) caption += kLockedSuffix;
    if (rec.picture_flags & kPictScanned) caption += " - " + trim_spaces(recipe_name);
    return caption;
}

} // namespace sap
