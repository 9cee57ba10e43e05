/*
 * Checks a cookbook directory without changing it and returns every inconsistency it finds as a
 * line of text, with an optional one-line summary. It first checks that the directory and cat.kbx
 * exist and that each record file is a whole number of records long. It then opens the record
 * files read-only and walks the index records from 1 to the index count. For each recipe it checks
 * the index fields and compares the deleted flag with the recipe's picture and media slots. It
 * also checks that the pointer record's counts and references stay within their limits and inside
 * the files they name.
 */
#include <filesystem>
#include <vector>

#include "store/cookbook.hpp"
#include "store/text.hpp"

namespace sap {

namespace fs = std::filesystem;

namespace {

// A file name that is appended to the cookbook directory, and the fixed length of one record in
// that file.
struct FileSpec {
    const char* name;
    std::size_t length;
};

// A size that cannot be read, as for a missing file, is passed over without a report; only a
// remainder is reported. For example, 1000 bytes of 300-byte records gives "(100 bytes left
// over)".
void check_length(const std::string& dir, const FileSpec& f, Problems& out) {
    std::error_code ec;
    auto size = fs::file_size(dir + f.name, ec);
    if (ec) return;
    if (size % f.length != 0)
        out.push_back(std::string(f.name) + ": " + std::to_string(size) + " bytes is not a whole number of " +
                      std::to_string(f.length) + "-byte records (" + std::to_string(size % f.length) +
                      " bytes left over)");
}

// Record numbers count from 1, so each reference must lie in 1..file_records. With 10 records in
// the file, a reference of 0 or 11 is reported as "names record 11 of …, which holds 10 records".
template <std::size_t N>
void check_refs(int r, const char* what, const std::array<std::int32_t, N>& refs, std::int32_t count, int limit,
                std::int64_t file_records, const char* file, Problems& out) {
    if (count < 0 || count > limit) {
        out.push_back("pointers.kbx record " + std::to_string(r) + ": " + std::to_string(count) + " " + what +
                      "s is outside 0.." + std::to_string(limit));
        // The count is clamped after its report: a negative count checks no references, and a
        // count above the limit checks only the first `limit`.
        count = count < 0 ? 0 : limit;
    }
    for (int i = 0; i < count; ++i) {
        std::int32_t ref = refs[static_cast<std::size_t>(i)];
        if (ref < 1 || ref > file_records)
            out.push_back("pointers.kbx record " + std::to_string(r) + ": " + what + " " + std::to_string(i + 1) +
                          " names record " + std::to_string(ref) + " of " + file + ", which holds " +
                          std::to_string(file_records) + " records");
    }
}

} // namespace

// The directory goes through as_cookbook_dir before file names are appended to it. When it is not
// a directory, that is the only problem reported and the summary reads "no cookbook".
Problems check_cookbook(const std::string& dir_in, std::string* summary) {
    const std::string dir = as_cookbook_dir(dir_in);
    Problems out;
    if (!fs::is_directory(dir)) {
        out.push_back(dir + " is not a directory");
        if (summary) *summary = "no cookbook";
        return out;
    }
    if (!fs::is_regular_file(dir + kCategoryFile)) out.push_back("cat.kbx is missing");

    const FileSpec specs[] = {{kIndexFile, IndexRecord::kLength},
                              {kPointersFile, PointerRecord::kLength},
                              {kIngredientsFile, kIngredientLineLength},
                              {kDirectionsFile, kDirectionChunkLength},
                              {kPictureFile, PictureRecord::kLength},
                              {kMediaFile, MediaRecord::kLength}};
    for (const auto& f : specs) check_length(dir, f, out);

    using Mode = RecordFile::Mode;
    RecordFile index(dir + kIndexFile, IndexRecord::kLength, Mode::ReadOnly);
    RecordFile pointers(dir + kPointersFile, PointerRecord::kLength, Mode::ReadOnly);
    RecordFile ingred(dir + kIngredientsFile, kIngredientLineLength, Mode::ReadOnly);
    RecordFile direct(dir + kDirectionsFile, kDirectionChunkLength, Mode::ReadOnly);
    RecordFile pict(dir + kPictureFile, PictureRecord::kLength, Mode::ReadOnly);
    RecordFile media(dir + kMediaFile, MediaRecord::kLength, Mode::ReadOnly);

    const std::int64_t n = index.count();
    if (n > kMaxIndexRecords)
        out.push_back("index.kbx holds " + std::to_string(n) + " records, more than the " +
                      std::to_string(kMaxIndexRecords) + " a cookbook can hold");
    // Too few pointer records is reported here; further down, a recipe's pointer record is checked
    // only when its read succeeds.
    if (pointers.count() < n)
        out.push_back("pointers.kbx holds " + std::to_string(pointers.count()) + " records for " + std::to_string(n) +
                      " recipes");

    // Live and deleted together make n, and marked is counted among live recipes only.
    std::int64_t live = 0, marked = 0, deleted = 0;
    std::vector<std::uint8_t> ibuf(IndexRecord::kLength), pbuf(PointerRecord::kLength), sbuf(PictureRecord::kLength);
    for (std::int64_t r = 1; r <= n; ++r) {
        index.read(r, ibuf.data());
        IndexRecord rec = IndexRecord::decode(ibuf.data());
        const std::string at = "index.kbx record " + std::to_string(r);
        if (rec.record_number != r) out.push_back(at + " carries the number " + std::to_string(rec.record_number));
        if (rec.deleted != 0 && rec.deleted != 1) out.push_back(at + ": deleted flag " + std::to_string(rec.deleted));
        if (rec.marked != 0 && rec.marked != 1) out.push_back(at + ": marked flag " + std::to_string(rec.marked));
        if (trim_spaces(rec.category).find(' ') != std::string::npos)
            out.push_back(at + ": the category holds a space");
        if (trim_spaces(rec.subcategory).find(' ') != std::string::npos)
            out.push_back(at + ": the sub-category holds a space");
        if (rec.serves < 0) out.push_back(at + ": " + std::to_string(rec.serves) + " servings");
        // Only a flag of exactly 1 means deleted. A flag of 2 is reported above and then counted
        // as live.
        const bool is_deleted = rec.deleted == 1;
        if (is_deleted) {
            ++deleted;
            if (rec.marked != 0) out.push_back(at + ": a deleted recipe is marked");
        } else {
            ++live;
            if (rec.marked == 1) ++marked;
        }
        // The deletion mark in the picture slot must agree with the deleted flag in both
        // directions.
        if (pict.read(r, sbuf.data())) {
            bool mark = PictureRecord::decode(sbuf.data()).picture_file == kDeletedPictureMark;
            if (is_deleted && !mark) out.push_back(at + ": deleted, but its picture slot is not marked deleted");
            if (!is_deleted && mark) out.push_back(at + ": live, but its picture slot is marked deleted");
        }
        // Only deleted recipes are checked here: their media slot must be blank once spaces are
        // trimmed.
        if (is_deleted) {
            std::uint8_t mbuf[MediaRecord::kLength];
            if (media.read(r, mbuf) && !trim_spaces(MediaRecord::decode(mbuf).media_file).empty())
                out.push_back(at + ": deleted, but its media slot still names a file");
        }
        if (pointers.read(r, pbuf.data())) {
            PointerRecord p = PointerRecord::decode(pbuf.data());
            check_refs(static_cast<int>(r), "ingredient line", p.ingredient_records, p.ingredient_count,
                       kMaxIngredientLines, ingred.count(), kIngredientsFile, out);
            check_refs(static_cast<int>(r), "direction chunk", p.direction_records, p.direction_count,
                       kMaxDirectionChunks, direct.count(), kDirectionsFile, out);
        }
    }
    // For example, "3 recipes (2 live, 1 marked, 1 deleted); 1 problem", with the singular chosen
    // when exactly one problem was found.
    if (summary)
        *summary = std::to_string(n) + " recipes (" + std::to_string(live) + " live, " + std::to_string(marked) +
                   " marked, " + std::to_string(deleted) + " deleted); " + std::to_string(out.size()) +
                   (out.size() == 1 ? " problem" : " problems");
    return out;
}

} // namespace sap
