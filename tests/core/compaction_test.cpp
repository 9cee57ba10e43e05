/*
 * Exercises compact_cookbook, which drops deleted recipes and renumbers the live ones along with
 * their ingredient, direction, picture and media slots. Each test starts from Five, whose index is
 * saved, and compares what open_and_read finds on disk before and after, so only the files are
 * judged. The stage callback lets tests throw, or copy the directory, at each named step. A marker
 * file splits the run into a copy that can be abandoned and a replacement that must finish.
 * Further tests cover byte counts, cancellation, refused inputs, files held open and damaged
 * pointers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "book_fixture.hpp"
#include "store/compaction.hpp"

namespace sap {
namespace {

using test::Book;
using test::slurp;
using test::spit;
using test::TempDir;
namespace fs = std::filesystem;

// The six files a compaction rewrites; tests compare them byte for byte wherever nothing may
// change.
const char* const kFiles[] = {"index.kbx", "pointers.kbx", "ingred.kbx", "direct.kbx", "pictfile.kbx", "media.kbx"};

// Everything the user sees of one live recipe.
struct Content {
    std::string name, category, subcategory;
    int serves = 0, marked = 0;
    std::vector<std::string> lines;
    std::string directions, picture, media;
    bool operator==(const Content&) const = default;
    // Prints a short summary so that gtest failure messages show which recipe differs.
    friend std::ostream& operator<<(std::ostream& o, const Content& c) {
        return o << c.name.substr(0, 12) << "|" << c.lines.size() << " lines|" << c.directions.size() << "|"
                 << c.picture << "|" << c.marked;
    }
};

struct Opened {
    std::vector<Content> live; // in record order
    int deleted = 0;
    Problems problems;
};

// Uses a Cookbook of its own, loaded from the files, so unsaved state in the test's book cannot
// hide a difference.
Opened open_and_read(const std::string& dir) {
    Opened out;
    Cookbook book(dir);
    book.load_index({}, &out.problems);
    RecipeStore store(book);
    for (int r = 1; r <= book.record_count(); ++r) {
        // Only a deleted flag of exactly 1 skips a record. The lines kept are the first
        // ingredient_count entries.
        if (book.record(r).deleted == 1) continue;
        store.read_recipe(r, &out.problems);
        const CurrentRecipe& c = store.current;
        out.live.push_back({c.name,
                            c.category,
                            c.subcategory,
                            book.record(r).serves,
                            book.record(r).marked,
                            {c.ingredients.begin(), c.ingredients.begin() + c.ingredient_count},
                            c.directions,
                            book.read_picture(r).picture_file,
                            book.read_media(r).media_file});
    }
    out.deleted = book.deleted_count;
    return out;
}

// Five recipes with pictures and media, one edited shorter, record 2 deleted.
struct Five : Book {
    Five() {
        add("One", {"1\tcup\tflour", "2\t\teggs"}, "DESSERT", "", false, "Mix.");
        // The 150 characters of directions fill two 100-byte chunks, which the compaction later
        // recovers once this recipe is deleted.
        add("Two", {"1\t\tlemon"}, "", "", false, std::string(150, 'x'));
        add("Three", {"3\tTbsp\tbutter", "1\tpinch\tsalt", "1\tcup\tmilk", "1\t\tonion"}, "MAIN DISH", "", true,
            "Fry.");
        add("Four", {}, "SOUP", "", false, "");
        add("Five", {"1\tlb\tbeef"}, "MAIN DISH", "BEEF", false, "Roast.");
        // Thumb positions 101-105 and the names p1-p5 and m1-m5 make each slot traceable after
        // renumbering.
        for (int r = 1; r <= 5; ++r) {
            PictureRecord p = PictureRecord::defaults();
            p.picture_file = "p" + std::to_string(r) + ".bmp";
            p.thumb_position = static_cast<std::int16_t>(100 + r);
            book.write_picture(r, p);
            MediaRecord m;
            m.media_file = "m" + std::to_string(r) + ".wav";
            book.write_media(r, m);
        }
        // Three keeps two of its four lines: two records of ingred.kbx go unused.
        store.read_recipe(3);
        store.current.ingredient_count = 2;
        // replace_mode 1 rewrites the recipe just read instead of adding a new one.
        store.replace_mode = 1;
        store.write_recipe();
        del(2);
        // As shutdown would: the deletion is on disk, so the cookbook as
        // opened before the compaction shows it.
        book.save_index();
    }
};

TEST(Compaction, LiveRecipesAreRenumberedWithTheirSlots) {
    Five f;
    const Opened before = open_and_read(f.dir.path());
    const auto pict_size = fs::file_size(f.dir / "pictfile.kbx");
    CompactionReport r = compact_cookbook(f.book);
    EXPECT_FALSE(r.cancelled);
    // One 98-byte index record and one 444-byte pointer record are freed, both belonging to the
    // deleted recipe.
    EXPECT_EQ(r.index, 98);
    EXPECT_EQ(r.pointers, 444);
    EXPECT_EQ(r.ingredients, 3 * 65); // the deleted recipe's line and the two left by the edit
    // Two's 150 characters had taken two 100-byte chunks.
    EXPECT_EQ(r.directions, 2 * 100);
    // 98 + 444 + 195 + 200 gives 937 bytes in all.
    EXPECT_EQ(r.total(), 98 + 444 + 195 + 200);

    EXPECT_EQ(f.book.record_count(), 4);
    EXPECT_EQ(f.book.total_recipes, 4);
    EXPECT_EQ(f.book.deleted_count, 0);
    EXPECT_EQ(f.book.marked_count, 1);
    // Old records 3, 4 and 5 become 2, 3 and 4.
    EXPECT_EQ(test::names(f.book, {1, 2, 3, 4}), (std::vector<std::string>{"One", "Three", "Four", "Five"}));
    EXPECT_EQ(f.book.record(4).record_number, 4);
    // Picture slots move down one place but the file keeps its size; the freed last slot is reset
    // to defaults.
    EXPECT_EQ(fs::file_size(f.dir / "pictfile.kbx"), pict_size);
    EXPECT_EQ(f.book.read_picture(2).thumb_position, 103);
    EXPECT_EQ(f.book.read_picture(4).picture_file, test::field("p5.bmp", 12));
    EXPECT_EQ(f.book.read_picture(5), PictureRecord::defaults());
    EXPECT_EQ(f.book.read_media(4).media_file, test::field("m5.wav", 30));
    // One keeps two lines, Three two and Five one: five of the eight lines written, at 65 bytes
    // each.
    EXPECT_EQ(fs::file_size(f.dir / "ingred.kbx"), 5u * 65);
    // Records follow each other in the order of the recipes.
    EXPECT_EQ(slurp(f.dir / "ingred.kbx").substr(2 * 65, 65), test::field("3\tTbsp\tbutter", 65));

    // The index in memory is the one now on disk.
    Cookbook reopened(f.dir.path());
    reopened.load_index();
    ASSERT_EQ(reopened.record_count(), f.book.record_count());
    for (int rec = 1; rec <= reopened.record_count(); ++rec) EXPECT_EQ(f.book.record(rec), reopened.record(rec)) << rec;

    Opened after = open_and_read(f.dir.path());
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.deleted, 0);
    EXPECT_TRUE(check_cookbook(f.dir.path()).empty());
    for (const char* name :
         {"index.tmp", "pointers.tmp", "ingred.tmp", "direct.tmp", "pictfile.tmp", "media.tmp", kCompactionMarker})
        EXPECT_FALSE(fs::exists(f.dir / name)) << name;
}

TEST(Compaction, BytesAreShownWithThousandsSeparators) {
    struct Case {
        std::int64_t v;
        const char* text;
    };
    for (const Case& c : {Case{0, ""}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{260, "260"},
                          Case{1234567, "1,234,567"}, Case{-4440, "-4,440"}})
        EXPECT_EQ(format_thousands(c.v), c.text) << c.v;
    CompactionReport r;
    r.ingredients = 1300;
    r.directions = 4000;
    auto rows = recovered_rows(r);
    EXPECT_STREQ(rows[0].label, "Index.kbx:");
    EXPECT_EQ(rows[0].bytes, "");
    EXPECT_STREQ(rows[1].label, "Pointer.kbx:");
    EXPECT_EQ(rows[2].bytes, "1,300");
    EXPECT_STREQ(rows[4].label, "Total:");
    EXPECT_EQ(rows[4].bytes, "5,300");
}

TEST(Compaction, SlotsFollowTheIndexNotTheMarks) {
    Five f;
    // Recipe 4 lost its deletion in a crash but kept the marked slot; recipe
    // 5 is deleted but its slot was never marked. The media file is longer
    // than the picture file.
    PictureRecord stale = f.book.read_picture(4);
    stale.picture_file = kDeletedPictureMark;
    f.book.write_picture(4, stale);
    // Only the index marks record 5 deleted; the counters are adjusted to match, as a deletion
    // would adjust them.
    f.book.record(5).deleted = 1;
    --f.book.total_recipes;
    ++f.book.deleted_count;
    // The picture file ends in a few bytes of a slot: they stay at its end.
    spit(f.dir / "pictfile.kbx", slurp(f.dir / "pictfile.kbx").substr(0, 4 * 38) + "tail");
    compact_cookbook(f.book);
    // Records 1, 3 and 4 survive, because deletion follows the index and not the picture mark.
    EXPECT_EQ(f.book.record_count(), 3);
    // The truncated file keeps its size and its four trailing bytes.
    EXPECT_EQ(fs::file_size(f.dir / "pictfile.kbx"), 4u * 38 + 4);
    EXPECT_EQ(slurp(f.dir / "pictfile.kbx").substr(4 * 38), "tail");
    // The media file stays at 10000 slots of 30 bytes, however few recipes remain.
    EXPECT_EQ(fs::file_size(f.dir / "media.kbx"), 10000u * 30);
    EXPECT_EQ(f.book.read_picture(2).picture_file, test::field("p3.bmp", 12));
    PictureRecord p = f.book.read_picture(3);
    // Old record 4's slot moves to position 3 with its name blank and its thumb position 104 kept.
    EXPECT_EQ(p.picture_file, std::string(12, ' '));
    EXPECT_EQ(p.thumb_position, 104);
    EXPECT_EQ(f.book.read_picture(4), PictureRecord::defaults());
    EXPECT_EQ(f.book.read_media(3).media_file, test::field("m4.wav", 30));
    // The freed media slot is blanked.
    EXPECT_EQ(f.book.read_media(4).media_file, std::string(30, ' '));
}

// The stages at which a compaction can fail or be killed, in order.
const std::vector<std::string> kStages = {"copying",
                                          "copied",
                                          "committed",
                                          "renamed index.kbx",
                                          "renamed pointers.kbx",
                                          "renamed ingred.kbx",
                                          "renamed direct.kbx",
                                          "renamed pictfile.kbx",
                                          "renamed media.kbx",
                                          "finished"};

// A type of its own lets EXPECT_THROW tell the injected failure apart from a StoreError.
struct Injected : std::runtime_error {
    Injected() : std::runtime_error("injected failure") {}
};

// Each pass builds a new Five and fails at exactly one stage. The progress callback raises the
// "copying" stage once three units are done.
TEST(Compaction, AFailureAtAnyStageLeavesTheOldOrTheNewCookbook) {
    for (std::size_t i = 0; i < kStages.size(); ++i) {
        const std::string& stage = kStages[i];
        const std::size_t open_before = test::open_file_count();
        Five f;
        std::map<std::string, std::string> old_bytes;
        for (const char* name : kFiles) old_bytes[name] = slurp(f.dir / name);
        const Opened before = open_and_read(f.dir.path());
        auto fail = [&](const std::string& at) {
            if (at == stage) throw Injected();
        };
        auto progress = [&](std::int64_t done, std::int64_t) {
            if (done == 3) fail("copying");
            return true;
        };
        // kStages[2] is "committed"; from there on, the compaction must complete instead of
        // throwing.
        const bool committed = i >= 2;
        if (committed) {
            // Once committed, the compaction finishes in spite of the failure.
            EXPECT_NO_THROW(compact_cookbook(f.book, progress, fail)) << stage;
            EXPECT_EQ(f.book.deleted_count, 0) << stage;
        } else {
            EXPECT_THROW(compact_cookbook(f.book, progress, fail), Injected) << stage;
            // Before the commit, every file is left byte for byte as it was, and the in-memory
            // index is untouched.
            for (const char* name : kFiles) EXPECT_EQ(slurp(f.dir / name), old_bytes[name]) << stage << " " << name;
            EXPECT_EQ(f.book.deleted_count, 1);
            EXPECT_EQ(f.book.record(3).record_number, 3);
        }
        for (const auto& e : fs::directory_iterator(f.dir.path()))
            EXPECT_NE(e.path().extension(), ".tmp") << stage << " left " << e.path();
        EXPECT_FALSE(fs::exists(f.dir / kCompactionMarker));
        Opened after = open_and_read(f.dir.path());
        EXPECT_EQ(after.live, before.live) << stage;
        EXPECT_EQ(after.deleted, committed ? 0 : 1) << stage;
        // The fixture's own handles are released first, so the count can match the one taken
        // before Five was built.
        f.book.release_files();
        // The old files held through their replacement are let go, however it ended.
        EXPECT_EQ(test::open_file_count(), open_before) << stage;
    }
}

TEST(Compaction, AKillAtAnyStageLeavesACookbookThatOpensWithNothingLost) {
    Five f;
    const Opened before = open_and_read(f.dir.path());
    TempDir snapshots;
    std::vector<std::string> taken;
    // Each stage callback copies the whole cookbook into a numbered directory, as if the process
    // had died at that point.
    auto snapshot = [&](const std::string& stage) {
        std::string to = snapshots / std::to_string(taken.size());
        fs::copy(f.dir.path(), to);
        taken.push_back(stage);
    };
    compact_cookbook(
        f.book,
        [&](std::int64_t done, std::int64_t) {
            if (done == 3) snapshot("copying");
            return true;
        },
        snapshot);
    // Every stage is reported exactly once and in order.
    ASSERT_EQ(taken, kStages);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const std::string dir = snapshots / std::to_string(i);
        Opened after = open_and_read(dir);
        EXPECT_EQ(after.live, before.live) << taken[i];
        // Up to the marker the old cookbook opens, from it on the new one.
        EXPECT_EQ(after.deleted, i < 2 ? 1 : 0) << taken[i];
        EXPECT_TRUE(check_cookbook(dir).empty()) << taken[i];
        // Each copy taken before "finished" reports one problem when opened; the finished one
        // reports none.
        EXPECT_EQ(after.problems.size(), i + 1 < kStages.size() ? 1u : 0u) << taken[i];
        for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".tmp") << taken[i];
        // No temporary file or marker is left once the copy has been opened.
        EXPECT_FALSE(fs::exists(dir + "/" + kCompactionMarker));
    }
}

TEST(Compaction, AnUnreadableMarkerMovesNothing) {
    Five f;
    spit(f.dir / "index.tmp", "junk");
    spit(f.dir / kCompactionMarker, "index.tmp\t../elsewhere\t4\r\n");
    Problems problems;
    // With this marker, finish_interrupted_compaction returns true but reports the marker as
    // unreadable and moves no file.
    EXPECT_TRUE(finish_interrupted_compaction(f.dir.path(), &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot be read"), std::string::npos);
    EXPECT_EQ(slurp(f.dir / "index.tmp"), "junk");
    // A new compaction is then refused with StoreError, and the in-memory deletion count stays 1.
    EXPECT_THROW(compact_cookbook(f.book), StoreError);
    EXPECT_EQ(f.book.deleted_count, 1);
}

TEST(Compaction, CancelOrRefusalChangesNothing) {
    Five f;
    std::map<std::string, std::string> old_bytes;
    for (const char* name : kFiles) old_bytes[name] = slurp(f.dir / name);
    // Returning false once two units are done cancels the run before anything is replaced.
    CompactionReport r = compact_cookbook(f.book, [](std::int64_t done, std::int64_t) { return done < 2; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.total(), 0);
    for (const char* name : kFiles) EXPECT_EQ(slurp(f.dir / name), old_bytes[name]) << name;
    EXPECT_FALSE(fs::exists(f.dir / "index.tmp"));

    // index.kbx holds a record the RecipeIndex does not (more than it can hold).
    spit(f.dir / "index.kbx", old_bytes["index.kbx"] + old_bytes["index.kbx"].substr(0, 98));
    // An index.kbx holding a sixth record, more than the five in memory, is refused before any
    // file changes.
    EXPECT_THROW(compact_cookbook(f.book), StoreError);
    EXPECT_EQ(fs::file_size(f.dir / "index.kbx"), 6u * 98);
    EXPECT_EQ(slurp(f.dir / "ingred.kbx"), old_bytes["ingred.kbx"]);
}

TEST(Compaction, FilesHeldOpenAreLetGoSoLaterWritesReachTheNewFiles) {
    Five f;
    // Hold keeps the files open, so the compaction must let go of the old handles for the later
    // add to reach the new files.
    Cookbook::Hold hold(f.book);
    f.store.read_recipe(5); // the files are open now
    compact_cookbook(f.book);
    int r = f.add("Six", {"6\t\tfigs"}, "", "", false, "Eat.");
    // Four recipes remain after compaction, so the new one becomes record 5.
    EXPECT_EQ(r, 5);
    Opened after = open_and_read(f.dir.path());
    ASSERT_EQ(after.live.size(), 5u);
    EXPECT_EQ(after.live[4].lines, (std::vector<std::string>{test::field("6\t\tfigs", 65)}));
    // Five's line is still in place, so the new line did not overwrite it.
    EXPECT_EQ(after.live[3].lines, (std::vector<std::string>{test::field("1\tlb\tbeef", 65)}));
    EXPECT_TRUE(check_cookbook(f.dir.path()).empty());
}

TEST(Compaction, DamagedPointersAreCopiedAsRecipesReadThem) {
    Five f;
    // Recipe 1 names a line past the end of ingred.kbx and claims 70 chunks.
    std::string ptrs = slurp(f.dir / "pointers.kbx");
    ptrs.replace(8, 4, test::le32(5000));
    ptrs.replace(196, 4, test::le32(70));
    spit(f.dir / "pointers.kbx", ptrs);
    const Opened before = open_and_read(f.dir.path());
    // The compaction copies what read_recipe produced, so the out-of-range line reads as 65 spaces
    // both before and after.
    compact_cookbook(f.book);
    Opened after = open_and_read(f.dir.path());
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.live[0].lines[1], std::string(65, ' '));
    EXPECT_TRUE(check_cookbook(f.dir.path()).empty());
}

} // namespace
} // namespace sap
