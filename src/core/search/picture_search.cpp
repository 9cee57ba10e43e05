/*
 * Searches a cookbook's records for attached pictures and media clips, and builds the attributes
 * listing. find_by_picture_attributes scans the searched records' media slots, picture slots or
 * both, depending on the mode, and hands the sorted rows to the main list. picture_attribute_lines
 * turns the same slots into fixed-width text lines, which attribute_print_pages splits into
 * printed pages.
 */
#include "search/picture_search.hpp"

#include <algorithm>
#include <cctype>

#include "search/search_modes.hpp"
#include "store/text.hpp"
#include "viewing/pictures.hpp"

namespace sap {

namespace {

// Deleted recipes never match: their media slot is blank and their picture
// slot holds the deleted mark, which picture_name() drops.
int searched_records(const Cookbook& book) {
    // The count is live plus deleted records, capped by how many records the book holds; e.g. 10
    // live, 2 deleted and 15 stored gives 12.
    return std::min(book.total_recipes + book.deleted_count, book.record_count());
}

// Cuts or space-pads to exactly width characters so the columns line up; e.g. ("Pie", 5) gives
// "Pie  ".
std::string padded(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, std::min(s.size(), width)));
    out.resize(width, ' ');
    return out;
}

} // namespace

bool find_by_picture_attributes(Cookbook& book, MainList& list, PictureFind mode, Prompter& prompter) {
    std::vector<ListRow> rows;
    int n = searched_records(book);
    if (mode == PictureFind::Media || mode == PictureFind::Everything)
        for (int r = 1; r <= n; ++r)
            if (!media_name(book.read_media(r)).empty()) rows.push_back(list_record(book, r));
    // Scanned keeps only pictures with kPictScanned set, and Pictures keeps only those without it;
    // AnyPicture and Everything keep both.
    if (mode != PictureFind::Media)
        for (int r = 1; r <= n; ++r) {
            PictureRecord rec = book.read_picture(r);
            if (picture_name(rec).empty()) continue;
            bool scanned = rec.picture_flags & kPictScanned;
            if ((mode == PictureFind::Scanned && !scanned) || (mode == PictureFind::Pictures && scanned)) continue;
            rows.push_back(list_record(book, r));
        }
    if (rows.empty()) {
        prompter.ask({"INFORMATION", kNoPictureMatches, Icon::Warning, Buttons::Ok, 0, true});
        list_all(book, list);
        return false;
    }
    // The rows are sorted before they replace the list, and the old rows stay in place when
    // nothing matched.
    sort_rows(book, rows);
    list.rows = std::move(rows);
    return true;
}

std::vector<std::string> picture_attribute_lines(const Cookbook& book) {
    std::vector<std::string> lines;
    int n = searched_records(book);
    for (int r = 1; r <= n; ++r) {
        std::string name = padded(book.record(r).name, 40) + "  ";
        PictureRecord pict = book.read_picture(r);
        if (!picture_name(pict).empty()) {
            int f = pict.picture_flags;
            // The flag columns come in T S D L order with a dash for each unset flag, followed by
            // the picture file cut or padded to 12.
            lines.push_back(name + (f & kPictThumbnail ? "T " : "- ") + (f & kPictScanned ? "S " : "- ") +
                            (f & kPictDirections ? "D " : "- ") + (f & kPictLastPage ? "L  " : "-  ") +
                            padded(pict.picture_file, 12));
        }
        MediaRecord media = book.read_media(r);
        std::string clip = media_name(media);
        if (!clip.empty()) {
            // The kind is the last three characters of the clip name in lower case, e.g.
            // "SOUP.WAV" gives "wav"; a shorter name is used whole.
            std::string kind = clip.size() >= 3 ? clip.substr(clip.size() - 3) : clip;
            for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            lines.push_back(name + kind + "      " + padded(media.media_file, 30));
        }
    }
    return sorted_ignoring_case(std::move(lines));
}

std::vector<std::vector<std::string>> attribute_print_pages(const std::vector<std::string>& lines) {
    constexpr std::size_t kPageLines = 60;
    std::vector<std::vector<std::string>> pages;
    for (const auto& line : lines) {
        // The three heading lines count toward the 60, so a page holds 57 entries; e.g. 120 lines
        // give pages of 57, 57 and 6 entries, and no lines give no pages.
        if (pages.empty() || pages.back().size() >= kPageLines)
            pages.push_back({"", kAttributePrintLegend, std::string(80, '-')});
        pages.back().push_back(line);
    }
    return pages;
}

} // namespace sap
