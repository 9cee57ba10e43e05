/*
 * Tests the cookbook's storage: fixed-length record files for the index (98 bytes a recipe),
 * ingredient lines (65), direction chunks (100) and per-recipe pointer records (444), with the
 * text helpers, the record layer beneath them and the category and picture files. Book builds a
 * fresh cookbook through create_new_cookbook, load_index and load_categories, then adds recipes by
 * filling RecipeStore::current and calling write_recipe, which returns the record number;
 * read_recipe fills current back by following the pointers. RecordFile can gather writes in memory
 * until flush or keep blocks for reads in place, and Cookbook::Batch and Hold group work over many
 * recipes. Damaged files are read within limits, with faults reported in Problems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "store/cookbook.hpp"
#include "store/recipe.hpp"
#include "store/records.hpp"
#include "store/text.hpp"
#include "test_util.hpp"

namespace sap {
namespace {

using test::field;
using test::le16;
using test::le32;
using test::slurp;
using test::spit;
using test::TempDir;
namespace fs = std::filesystem;

// Lays out a pointer record: a 32-bit little-endian count and 48 ingredient record numbers, then a
// count and 61 direction chunk numbers, unused slots zero, 4 + 192 + 4 + 244 = 444 bytes; the
// chunk count thus sits at offset 196 and the first chunk number at 200.
std::string pointer_bytes(std::vector<long> ingred, std::vector<long> direct) {
    std::string s = le32(static_cast<long>(ingred.size()));
    for (int i = 0; i < 48; ++i) s += le32(i < static_cast<int>(ingred.size()) ? ingred[static_cast<std::size_t>(i)] : 0);
    s += le32(static_cast<long>(direct.size()));
    for (int i = 0; i < 61; ++i) s += le32(i < static_cast<int>(direct.size()) ? direct[static_cast<std::size_t>(i)] : 0);
    return s;
}

// Lays out an index record: 40-byte name, 16-bit record number, two 25-byte category fields and
// 16-bit marked, serves and deleted values, 98 bytes in all.
std::string index_bytes(const std::string& name, int number, const std::string& cat, const std::string& sub, int marked,
                        int serves, int deleted) {
    return field(name, 40) + le16(number) + field(cat, 25) + field(sub, 25) + le16(marked) + le16(serves) + le16(deleted);
}

// A fresh cookbook with its store, the way start-up leaves one.
struct Book {
    // Declared in this order so the directory exists before the cookbook and the store are built
    // on it.
    TempDir dir;
    Cookbook book{dir.path()};
    RecipeStore store{book};
    Book() {
        create_new_cookbook(dir.path());
        book.load_index();
        book.load_categories();
    }
    // Replaces current with the given recipe and writes it as new, replace_mode 0, returning the
    // record number write_recipe gives; only the first lines.size() ingredient slots are set here.
    int add(const std::string& name, const std::vector<std::string>& lines, const std::string& directions,
            const std::string& serves = "4", const std::string& cat = "", const std::string& sub = "") {
        store.current.clear();
        store.current.name = name;
        store.current.category = cat;
        store.current.subcategory = sub;
        store.current.serves = serves;
        for (std::size_t i = 0; i < lines.size(); ++i) store.current.ingredients[i] = lines[i];
        store.current.ingredient_count = static_cast<int>(lines.size());
        store.current.directions = directions;
        store.replace_mode = 0;
        return store.write_recipe();
    }
    std::int64_t size(const char* f) const { return static_cast<std::int64_t>(fs::file_size(dir / f)); }
};

TEST(Text, ByteBelowIsFoundAtEveryPlaceAndLength) {
    // Lengths past two blocks of 64, the longest look.
    struct Case {
        // The cases fit a byte being found when it XOR flip is below below: with flip 0xBC the
        // fractions 0xBC to 0xBE become 0 to 2, under 3, while 0xBB and 0xBF become 7 and 3; with
        // flip 0x80 every byte with its high bit set falls under 0x80.
        unsigned char below, flip, hit, miss;
    };
    // Control characters; the three fraction characters, which are
    // neighbours; and bytes with their high bit set.
    const Case cases[] = {{0x20, 0, 0x1F, 0x20}, {0x20, 0, 0x00, 0xFF},   {0x20, 0, 0x09, 0xA0},
                          {3, 0xBC, 0xBC, 0xBB}, {3, 0xBC, 0xBE, 0xBF},   {3, 0xBC, 0xBD, 0x3C},
                          {0x80, 0x80, 0x80, 0x7F}, {0x80, 0x80, 0xFF, 0x00}};
    for (const Case& c : cases)
        for (std::size_t len = 1; len <= 140; ++len) {
            // A string wholly of the miss byte must report nothing, and the hit byte placed at
            // each position in turn must be found, covering every offset inside and across the
            // 64-byte blocks.
            std::string s(len, static_cast<char>(c.miss));
            EXPECT_FALSE(has_byte_below(s, c.below, c.flip)) << int(c.miss) << " " << len;
            for (std::size_t at = 0; at < len; ++at) {
                std::string t = s;
                t[at] = static_cast<char>(c.hit);
                EXPECT_TRUE(has_byte_below(t, c.below, c.flip)) << int(c.hit) << " at " << at << " of " << len;
            }
        }
    // An empty string holds no byte, whatever the limit.
    EXPECT_FALSE(has_byte_below("", 0x20));
}

TEST(Text, UpperCaseOfTheWindows1252Letters) {
    struct Pair {
        unsigned char lower, upper;
    };
    const Pair pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xF6, 0xD6}, {0xF8, 0xD8},
                          {0xFE, 0xDE}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    // The two functions must undo each other on each listed pair, including letters whose capitals
    // lie elsewhere in the code page, such as 0xFF and 0x9F.
    for (const Pair& p : pairs) {
        EXPECT_EQ(upper_case_cp1252(static_cast<char>(p.lower)), static_cast<char>(p.upper)) << int(p.lower);
        EXPECT_EQ(fold_case_cp1252(static_cast<char>(p.upper)), static_cast<char>(p.lower)) << int(p.upper);
    }
    // Capitals (A, Z, S caron, Y diaeresis, A grave), the neighbours of a-z, digits,
    // controls, the sharp s, the micro and division signs stay as they are.
    for (int same : {0x41, 0x5A, 0x40, 0x5B, 0x60, 0x7B, 0x30, 0x00, 0x7F, 0x80, 0x8A, 0x9F, 0xB5, 0xC0, 0xDF, 0xF7})
        EXPECT_EQ(upper_case_cp1252(static_cast<char>(same)), static_cast<char>(same)) << int(same);
    EXPECT_EQ(upper_case_cp1252(std::string_view("cr\xE8" "me br\xFB" "l\xE9" "e \x9C" "uf \xDF")),
              "CR\xC8" "ME BR\xDB" "L\xC9" "E \x8C" "UF \xDF");
    // A whole text, eight characters at a time or one: every byte at every
    // place of texts of every length as each byte alone would be.
    for (int b = 0; b < 256; ++b)
        for (std::size_t len = 1; len <= 20; ++len)
            for (std::size_t at = 0; at < len; ++at) {
                // Lengths up to 20 cover texts shorter than eight bytes, exact groups of eight and
                // groups with bytes left over, so the in-place version must agree with the
                // single-byte one at every position.
                std::string text(len, 'q');
                text[at] = static_cast<char>(b);
                std::string expected = text;
                for (char& c : expected) c = upper_case_cp1252(c);
                upper_case_cp1252_in_place(text);
                ASSERT_EQ(text, expected) << b << " at " << at << " of " << len;
            }
}

// spaces_trimmed removes only space characters from both ends, so a tab or 0xA0 in the core stays;
// trailing_spaces_trimmed keeps the leading run. An input of spaces alone gives an empty string
// from both.
TEST(Text, SpacesAreTrimmedWhateverTheirRunsLength) {
    for (std::size_t lead = 0; lead <= 9; ++lead)
        for (std::size_t trail = 0; trail <= 25; ++trail)
            for (const std::string core : {"", "x", "a  b\t", "\xA0 long text "}) {
                const std::string s = std::string(lead, ' ') + core + std::string(trail, ' ');
                const std::string kept = core.empty() ? "" : core.substr(0, core.find_last_not_of(' ') + 1);
                EXPECT_EQ(spaces_trimmed(s), kept) << lead << "+" << trail;
                EXPECT_EQ(trailing_spaces_trimmed(s), core.empty() ? "" : std::string(lead, ' ') + kept)
                    << lead << "+" << trail;
            }
}

// 258 sets both bytes of the 16-bit record number and serves -2 checks a negative value survives
// the round trip; the decoded name keeps its padding to 40.
TEST(Records, IndexRecordLayoutIsByteExact) {
    IndexRecord r;
    r.name = "Apple Pie";
    r.record_number = 258;
    r.category = "DESSERT";
    r.subcategory = "PIES";
    r.marked = 1;
    r.serves = -2;
    r.deleted = 0;
    std::uint8_t buf[98];
    r.encode(buf);
    std::string got(reinterpret_cast<char*>(buf), 98);
    EXPECT_EQ(got, index_bytes("Apple Pie", 258, "DESSERT", "PIES", 1, -2, 0));
    EXPECT_EQ(IndexRecord::decode(buf).serves, -2);
    EXPECT_EQ(IndexRecord::decode(buf).name, field("Apple Pie", 40));
}

// A 45-character name is cut to 40 and nothing spills into the record number that follows.
TEST(Records, LongTextIsCutAtTheFieldWidth) {
    IndexRecord r;
    r.name = std::string(45, 'x');
    std::uint8_t buf[98];
    r.encode(buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 40), std::string(40, 'x'));
    EXPECT_EQ(get_i16(buf + 40), 0);
}

// The 38 bytes are a 12-byte file name, four 32-bit values and five 16-bit values. A packed pair
// holds two numbers as first × 100 + second: 6704 unpacks to 67 and 4, and 5 with 12 packs to 512.
TEST(Records, PictureDefaultsAndPackedPairs) {
    std::uint8_t buf[38];
    PictureRecord::defaults().encode(buf);
    // Float32 4000 is 0x457A0000.
    std::string expected = std::string(12, ' ') + le32(0) + le32(0) + le32(0x457A0000) + le32(0x457A0000) + le16(0) +
                           le16(1212) + le16(6704) + le16(2525) + le16(4040);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 38), expected);
    EXPECT_EQ(unpack_pair(6704), (PackedPair{67, 4}));
    EXPECT_EQ(pack_pair(5, 12), 512);
}

// Records of four bytes, for the record layer's own tests.
std::string read_all_records(RecordFile& f) {
    // Reads records 1 to count into one buffer; the '?' filler would show wherever a record was
    // left unfilled.
    std::string out(static_cast<std::size_t>(f.count()) * 4, '?');
    f.read(1, reinterpret_cast<std::uint8_t*>(out.data()), f.count());
    return out;
}

void write_record(RecordFile& f, int r, const std::string& four) {
    f.write(r, reinterpret_cast<const std::uint8_t*>(four.data()));
}

// The file starts with two records, aaaa and bbbb. While gathering, writes stay in memory: reads
// and count see them, the file does not change, and the gap at record 6 reads as zeros.
TEST(RecordLayer, GatheredWritesAreReadAtOnceAndReachTheFileAtFlush) {
    TempDir dir;
    const std::string p = dir / "r.kbx";
    spit(p, "aaaabbbb");
    RecordFile f(p, 4);
    EXPECT_EQ(f.gather_room(3, 1), nullptr) << "nothing is gathered yet";
    f.gather_writes(true);
    struct Write {
        int record;
        const char* bytes;
        bool room; // laid down in the room gather_room gives
    };
    const Write writes[] = {
        {3, "cccc", false},
        {4, "dddd", false}, // joins the one before
        {2, "BBBB", false}, // over a record in the file
        {4, "DDDD", false}, // over a gathered one
        {5, "eeee", true},  // joins the one before
        {7, "gggg", true},  // past a gap, which reads as zeros
        {8, "hhhh", false},
        {3, "CCCC", true},  // over a gathered one, as a piece of its own
    };
    auto write_all = [&] {
        for (const auto& [r, bytes, room] : writes) {
            if (room) std::memcpy(f.gather_room(r, 1), bytes, 4);
            else write_record(f, r, bytes);
        }
    };
    write_all();
    const std::string expected = std::string("aaaaBBBBCCCCDDDDeeee") + std::string(4, '\0') + "gggghhhh";
    EXPECT_EQ(f.count(), 8);
    EXPECT_EQ(read_all_records(f), expected);
    EXPECT_EQ(slurp(p), "aaaabbbb");
    // Dropping the gathered writes discards all of them, record 9 too, so the count returns to the
    // file's two records.
    write_record(f, 9, "iiii");
    f.drop_gathered();
    EXPECT_EQ(f.count(), 2);
    EXPECT_EQ(slurp(p), "aaaabbbb");

    // Repeating the writes and flushing puts exactly what was read into the file and leaves
    // nothing gathered.
    write_all();
    f.flush();
    EXPECT_EQ(slurp(p), expected);
    EXPECT_EQ(f.gathered_bytes(), 0u);
}

// With blocks kept but nothing gathered, each write reaches the file at once, so a second,
// read-only RecordFile on the path sees the change and the new record 3.
TEST(RecordLayer, KeptBlocksFollowWhatIsWritten) {
    TempDir dir;
    const std::string p = dir / "r.kbx";
    spit(p, "aaaabbbb");
    RecordFile f(p, 4);
    f.keep_blocks(true);
    EXPECT_EQ(read_all_records(f), "aaaabbbb");
    write_record(f, 1, "AAAA");
    write_record(f, 3, "cccc");
    EXPECT_EQ(read_all_records(f), "AAAAbbbbcccc");
    RecordFile other(p, 4, RecordFile::Mode::ReadOnly);
    EXPECT_EQ(read_all_records(other), "AAAAbbbbcccc");
}

// A pass over a file of many blocks is read ahead on a thread of its own:
// whatever the order of the reads, and whatever is written meanwhile, every
// record reads as the file holds it.
TEST(RecordLayer, KeptBlocksReadAheadGiveTheRecordsOfTheFile) {
    TempDir dir;
    const std::string p = dir / "r.kbx";
    constexpr std::size_t kLength = 4096;
    constexpr int kRecords = 20 * 256; // twenty blocks of a megabyte
    // Each record is 4096 copies of mark with its number in eight digits at the front; snprintf
    // also leaves a zero byte after the digits, which every expected copy holds as well since both
    // come from this lambda.
    auto record = [](int r, char mark) {
        std::string s(kLength, mark);
        std::snprintf(s.data(), 16, "%08d", r);
        return s;
    };
    {
        std::string all;
        for (int r = 1; r <= kRecords; ++r) all += record(r, 'a');
        spit(p, all);
    }
    auto check = [&](RecordFile& f, int r, char mark) {
        const std::uint8_t* at = f.seen(r, 1);
        ASSERT_NE(at, nullptr) << r;
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(at), kLength), record(r, mark)) << r;
    };
    // The fixed seed makes the shuffled order the same on every run.
    std::vector<int> shuffled(kRecords);
    for (int r = 1; r <= kRecords; ++r) shuffled[static_cast<std::size_t>(r - 1)] = r;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    struct Order {
        const char* name;
        std::vector<int> records;
    };
    std::vector<int> forward(kRecords);
    for (int r = 1; r <= kRecords; ++r) forward[static_cast<std::size_t>(r - 1)] = r;
    for (const Order& order : {Order{"front to back", forward}, Order{"shuffled", shuffled}}) {
        SCOPED_TRACE(order.name);
        RecordFile f(p, kLength);
        f.keep_blocks(true);
        for (int r : order.records) check(f, r, 'a');
    }
    // A write half-way through a pass, into blocks being read ahead, and
    // past the end.
    RecordFile f(p, kLength);
    f.keep_blocks(true);
    for (int r = 1; r <= kRecords / 2; ++r) check(f, r, 'a');
    // After the first 2560 records are read, record 2860 is changed, inside blocks being read
    // ahead but not yet looked at, and record 5121 is added past the end; each later record must
    // read with its new contents.
    const std::string changed = record(kRecords / 2 + 300, 'b'), added = record(kRecords + 1, 'c');
    f.write(kRecords / 2 + 300, reinterpret_cast<const std::uint8_t*>(changed.data()));
    f.write(kRecords + 1, reinterpret_cast<const std::uint8_t*>(added.data()));
    for (int r = kRecords / 2 + 1; r <= kRecords + 1; ++r)
        check(f, r, r == kRecords / 2 + 300 ? 'b' : r > kRecords ? 'c' : 'a');
    // Closed in the middle of a pass, with reads still handed over.
    RecordFile partly(p, kLength);
    partly.keep_blocks(true);
    // This file is destroyed after three of its twenty blocks, while reading ahead is still under
    // way.
    for (int r = 1; r <= 3 * 256; ++r) check(partly, r, 'a');
}

// Records looked at in place are the records read, and never stale: nothing
// is shown while a gathered write could lie over it or blocks are not kept.
TEST(RecordLayer, RecordsSeenInPlaceAreNeverStale) {
    TempDir dir;
    const std::string p = dir / "r.kbx";
    spit(p, "aaaabbbbcccc");
    RecordFile f(p, 4);
    // Returns the bytes seen() points at for n records from first, or (none) when it gives a null
    // pointer.
    auto seen = [&](std::int64_t first, std::int64_t n) {
        const std::uint8_t* at = f.seen(first, n);
        return at ? std::string(reinterpret_cast<const char*>(at), static_cast<std::size_t>(n) * 4) : "(none)";
    };
    EXPECT_EQ(seen(1, 2), "(none)") << "blocks not kept";
    f.keep_blocks(true);
    EXPECT_EQ(seen(2, 2), "bbbbcccc");
    EXPECT_EQ(seen(3, 2), "(none)") << "past the end";
    EXPECT_EQ(seen(0, 1), "(none)");
    write_record(f, 2, "BBBB");
    // With blocks kept, the written record 2 shows in place at once.
    EXPECT_EQ(seen(1, 3), "aaaaBBBBcccc");
    f.gather_writes(true);
    write_record(f, 4, "dddd");
    EXPECT_EQ(seen(1, 1), "(none)") << "a gathered write waits";
    // After flush the gathered record 4 is in the file and can be looked at in place again.
    f.flush();
    EXPECT_EQ(seen(3, 2), "ccccdddd");
}

// Copies to a new file give what read_many reads, however the runs are
// copied: straight from the file's view (in more than one write when they
// add up to more than a block), and records past the end (blank) and
// gathered writes through the program.
TEST(RecordLayer, CopiedRecordsAreTheRecordsRead) {
    TempDir dir;
    const std::string p = dir / "r.kbx";
    constexpr int kRecords = 300000; // 1.2 MB
    std::string bytes;
    // Each four-byte record is the last four digits of 10000 + r % 9000, so record 1 is 0001 and
    // record 8999 is 8999.
    for (int r = 1; r <= kRecords; ++r) bytes += std::to_string(10000 + r % 9000).substr(1);
    spit(p, bytes);
    std::vector<std::int32_t> everything(kRecords);
    for (int r = 1; r <= kRecords; ++r) everything[static_cast<std::size_t>(r - 1)] = r;
    // Leaving out every 7001st record breaks the list into long runs.
    std::vector<std::int32_t> gaps; // long runs with a record left out now and then
    for (int r = 1; r <= kRecords; ++r)
        if (r % 7001 != 0) gaps.push_back(r);
    const std::vector<std::int32_t> cases[] = {
        everything,
        gaps,
        {5, 3, 9, 9, 1},                     // short runs, out of order, a repeat
        {kRecords - 1, kRecords, kRecords + 1, 0}, // past the end and before the start
    };
    // Each case is copied once from the plain file and once with record 2 gathered as GGGG, which
    // the copy must take from memory rather than the file.
    for (bool gathered : {false, true}) {
        RecordFile f(p, 4);
        if (gathered) {
            f.gather_writes(true);
            write_record(f, 2, "GGGG");
        }
        for (const auto& numbers : cases) {
            // read_many gives the expected bytes, filling records outside the file with the space
            // byte passed in.
            std::string expected(numbers.size() * 4, '?');
            f.read_many(numbers.data(), numbers.size(), reinterpret_cast<std::uint8_t*>(expected.data()), ' ');
            const std::string copy = dir / "copy.kbx";
            // The head and tail around the copy check that copy_many appends at the appender's
            // current end and that size counts every byte added.
            FileAppender out(copy);
            out.add("head", 4);
            f.copy_many(numbers.data(), numbers.size(), out, ' ');
            out.add("tail", 4);
            out.close();
            EXPECT_EQ(out.size(), static_cast<std::int64_t>(expected.size() + 8));
            EXPECT_EQ(slurp(copy), "head" + expected + "tail") << numbers.size() << " records, gathered " << gathered;
        }
        f.drop_gathered();
    }
}

// Writes started on the background thread every few megabytes change
// nothing of what the file holds, and leave nothing open behind them.
TEST(RecordLayer, AnAppenderWritingBackAsItGoesWritesEveryByte) {
    TempDir dir;
    const std::size_t open_before = test::open_file_count();
    std::string expected;
    {
        FileAppender out(dir / "big.kbx");
        out.write_back_as_it_goes();
        std::string piece(300 << 10, ' ');
        // Pieces with i % 3 == 0 are 1000 bytes and the rest 300 KiB: 14 small and 26 large,
        // 8,001,200 bytes in all.
        for (int i = 0; i < 40; ++i) { // 8 MB, in pieces large and small
            std::fill(piece.begin(), piece.end(), static_cast<char>('a' + i % 26));
            out.add(piece.data(), i % 3 == 0 ? 1000 : piece.size());
            expected.append(piece.data(), i % 3 == 0 ? 1000 : piece.size());
        }
        out.close();
    }
    EXPECT_EQ(slurp(dir / "big.kbx"), expected);
    // The count of open files must match the one taken before the appender was made.
    EXPECT_EQ(test::open_file_count(), open_before);
}

// Adding stores the half character in its long form 1/2, one 65-byte ingredient record per line,
// one 100-byte chunk for Bake. and a pointer record naming them.
TEST(Store, AddingWritesEveryFileByteExact) {
    Book b;
    std::string half = "\xBD";
    int r = b.add("Apple Pie", {"1\tcup\tflour", half + "\tcup\tsugar"}, "Bake.", "8", "DESSERT", "PIES");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(slurp(b.dir / "index.kbx"), index_bytes("Apple Pie", 1, "DESSERT", "PIES", 0, 8, 0));
    EXPECT_EQ(slurp(b.dir / "ingred.kbx"), field("1\tcup\tflour", 65) + field("1/2\tcup\tsugar", 65));
    EXPECT_EQ(slurp(b.dir / "direct.kbx"), field("Bake.", 100));
    EXPECT_EQ(slurp(b.dir / "pointers.kbx"), pointer_bytes({1, 2}, {1}));

    // A second recipe takes the next records of every file.
    int r2 = b.add("Soup", {"2\tqt\twater"}, std::string(150, 'd'), "2 1/2", "MAIN DISH", "");
    EXPECT_EQ(r2, 2);
    std::string idx = slurp(b.dir / "index.kbx");
    // The category's space is stored as a hyphen and serves 2 1/2 as 2; the 150 characters of
    // directions take chunks 2 and 3, the second padded, and the one line takes ingredient record
    // 3.
    EXPECT_EQ(idx.substr(98), index_bytes("Soup", 2, "MAIN-DISH", "", 0, 2, 0));
    EXPECT_EQ(slurp(b.dir / "pointers.kbx").substr(444), pointer_bytes({3}, {2, 3}));
    EXPECT_EQ(slurp(b.dir / "direct.kbx").substr(100), std::string(100, 'd') + field(std::string(50, 'd'), 100));
    EXPECT_EQ(b.book.total_recipes, 2);
    EXPECT_EQ(b.store.replace_mode, 0);
}

// Each line is put in its long form before being cut to 65 bytes. In the first, 6 bytes of number
// and measure plus 58 x's put the fraction at byte 64, the last kept, so only the 1 of 1/2 is
// stored; in the second it falls beyond; the third starts with 3/4 at offset 130.
TEST(Store, FractionCharactersAreStoredInTheLongFormWhereverTheyStand) {
    // Made long, then cut to the record: a fraction character at the last
    // stored place, one past it, and one before a later one.
    const std::string x(58, 'x');
    const std::vector<std::string> lines = {"1\tcup\t" + x + "\xBD" + "yz", "1\tcup\t" + x + "ab\xBC",
                                            "\xBE\tcup\t" + x + "ab\xBD", "2\tcup\tmilk"};
    Book b;
    b.add("Fractions", lines, "Mix.", "4", "", "");
    std::string expected;
    for (const std::string& line : lines) expected += field(to_long_form(line).substr(0, 65), 65);
    EXPECT_EQ(slurp(b.dir / "ingred.kbx"), expected);
    EXPECT_EQ(expected.substr(64, 1), "1");
    EXPECT_EQ(expected.substr(65 + 64, 1), "a");
    EXPECT_EQ(expected.substr(130, 3), "3/4");
}

// Reading in short form turns 1 1/2 back into one fraction character, so the 65-byte record
// becomes 63; stored hyphens in categories read as spaces; unused slots read as 65 spaces.
// read_second_recipe gives serves as a number.
TEST(Store, ReadBackShowsCategoriesWithSpacesAndTheChosenForm) {
    Book b;
    b.add("Apple Pie", {"1 1/2\tcup\tmilk", "\tSOURCE\tGran"}, "Mix.", "8", "MAIN DISH", "GROUND BEEF");
    b.store.display.short_form = true;
    b.store.read_recipe(1);
    const CurrentRecipe& c = b.store.current;
    EXPECT_EQ(c.current_record, 1);
    EXPECT_EQ(c.name, field("Apple Pie", 40));
    EXPECT_EQ(c.category, field("MAIN DISH", 25));
    EXPECT_EQ(c.subcategory, field("GROUND BEEF", 25));
    EXPECT_EQ(c.serves, "8");
    EXPECT_EQ(c.ingredient_count, 2);
    EXPECT_EQ(c.ingredients[0], field("1 \xBD\tcup\tmilk", 63));
    EXPECT_EQ(c.ingredients[1], field("\tSOURCE\tGran", 65));
    EXPECT_EQ(c.ingredients[2], std::string(65, ' '));
    EXPECT_EQ(c.directions, field("Mix.", 100));

    b.store.display.short_form = false;
    b.store.read_second_recipe(1);
    EXPECT_EQ(b.store.second.serves, 8);
    EXPECT_EQ(b.store.second.ingredients[0], field("1 1/2\tcup\tmilk", 65));
}

// The cases fit length / 100 + 1 chunks, capped at 60: 99 characters take one, 200 take three, and
// 6000 or more take 60, so only the first 6000 characters are kept; reading gives whole chunks
// padded with spaces.
TEST(Store, DirectionChunks) {
    struct Case {
        std::size_t length;
        std::int64_t chunks;
    };
    for (Case c : {Case{0, 1}, Case{99, 1}, Case{200, 3}, Case{5999, 60}, Case{6000, 60}, Case{6050, 60}}) {
        Book b;
        b.add("R", {}, std::string(c.length, 'x'));
        EXPECT_EQ(b.size("direct.kbx"), c.chunks * 100) << c.length;
        b.store.read_recipe(1);
        EXPECT_EQ(b.store.current.directions.size(), static_cast<std::size_t>(c.chunks) * 100) << c.length;
        std::size_t kept = std::min<std::size_t>(c.length, 6000);
        EXPECT_EQ(b.store.current.directions.substr(0, kept), std::string(kept, 'x'));
        EXPECT_EQ(trim_trailing_spaces(b.store.current.directions).size(), kept);
    }
}

std::vector<std::string> numbered_lines(int n, const std::string& tag) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i) + "\tcup\t" + tag + std::to_string(i));
    return v;
}

// Two recipes of 10 and 2 lines fill ingredient records 1 to 12.
TEST(Store, ReplacingRewritesOwnedRecordsAndAppendsOnlyWhatItNeeds) {
    Book b;
    b.add("First", numbered_lines(10, "a"), "short");
    b.add("Second", numbered_lines(2, "b"), "short");
    ASSERT_EQ(b.size("ingred.kbx"), 12 * 65);

    // 10 lines down to 6: the same six records, nothing appended.
    b.store.read_recipe(1);
    auto six = numbered_lines(6, "c");
    for (int i = 0; i < 48; ++i) b.store.current.ingredients[static_cast<std::size_t>(i)] = i < 6 ? six[static_cast<std::size_t>(i)] : std::string(65, ' ');
    b.store.current.ingredient_count = 6;
    // replace_mode 1 rewrites the recipe just read instead of adding a new one.
    b.store.replace_mode = 1;
    EXPECT_EQ(b.store.write_recipe(), 1);
    EXPECT_EQ(b.size("ingred.kbx"), 12 * 65);
    std::string ing = slurp(b.dir / "ingred.kbx");
    EXPECT_EQ(ing.substr(5 * 65, 65), field("6\tcup\tc6", 65));
    EXPECT_EQ(ing.substr(6 * 65, 65), field("7\tcup\ta7", 65)); // left unused until compaction
    EXPECT_EQ(slurp(b.dir / "pointers.kbx").substr(0, 4), le32(6));

    // 6 lines up to 10: the six rewritten in place, four appended after the second recipe's.
    b.store.read_recipe(1);
    auto ten = numbered_lines(10, "d");
    std::copy(ten.begin(), ten.end(), b.store.current.ingredients.begin());
    b.store.current.ingredient_count = 10;
    b.store.replace_mode = 1;
    b.store.write_recipe();
    EXPECT_EQ(b.size("ingred.kbx"), 16 * 65);
    b.store.read_recipe(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b.store.current.ingredients[static_cast<std::size_t>(i)], field(ten[static_cast<std::size_t>(i)], 65));
    EXPECT_EQ(b.store.current.pointers.ingredient_records[5], 6);
    EXPECT_EQ(b.store.current.pointers.ingredient_records[6], 13);
    b.store.read_recipe(2);
    EXPECT_EQ(b.store.current.ingredients[1], field("2\tcup\tb2", 65));
    EXPECT_EQ(b.book.total_recipes, 2);
    EXPECT_EQ(b.size("index.kbx"), 2 * 98);
}

// Servings are the leading number after any spaces: 4-6 gives 4; 2.5 gives 2 and 3.5 gives 4,
// halves going to the even number; no leading number gives 0; 99999 is clamped to 32767, the
// largest 16-bit value.
TEST(Store, ServingsAreTheLeadingNumberHalvesToEven) {
    struct Case {
        const char* typed;
        int stored;
    };
    for (Case c : {Case{"4-6", 4}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"about 4", 0}, Case{"  6 people", 6},
                   Case{"", 0}, Case{"99999", 32767}})
        EXPECT_EQ(stored_servings(c.typed), c.stored) << c.typed;
}

// With mark_new set, adding marks the recipe and counts it once; rewriting it in replace mode
// leaves the count at 1.
TEST(Store, MarkNewMarksOnceAndCountsOnce) {
    Book b;
    b.store.mark_new = 1;
    b.add("A", {}, "");
    EXPECT_EQ(b.book.record(1).marked, 1);
    EXPECT_EQ(b.book.marked_count, 1);
    b.store.read_recipe(1);
    b.store.replace_mode = 1;
    b.store.write_recipe();
    EXPECT_EQ(b.book.marked_count, 1);
}

// A Cookbook loaded afresh from the files gives the eighth recipe record 8, so the pointer file
// grows to 8 × 444 bytes.
TEST(Store, AddingFollowsTheRecordsAlreadyInTheIndex) {
    Book b;
    for (int i = 0; i < 7; ++i) b.add("R" + std::to_string(i), {"1\t\tx"}, "");
    Cookbook again(b.dir.path());
    again.load_index();
    RecipeStore store(again);
    store.current.name = "Eighth";
    EXPECT_EQ(store.write_recipe(), 8);
    EXPECT_EQ(b.size("pointers.kbx"), 8 * 444);
}

// With kMaxIndexRecords records listed, adding one more throws StoreError, leaving the index file
// as it was and replace_mode at 0.
TEST(Store, ACookbookHoldsAtMost32767Recipes) {
    TempDir d;
    create_new_cookbook(d.path());
    std::string idx;
    for (int r = 1; r <= kMaxIndexRecords; ++r) idx += index_bytes("R", r, "", "", 0, 1, 0);
    spit(d / "index.kbx", idx);
    Cookbook book(d.path());
    book.load_index();
    EXPECT_EQ(book.total_recipes, kMaxIndexRecords);
    RecipeStore store(book);
    store.current.name = "One too many";
    EXPECT_THROW(store.write_recipe(), StoreError);
    EXPECT_EQ(slurp(d / "index.kbx"), idx);
    EXPECT_EQ(store.replace_mode, 0);
}

// Records 3 and 5 are deleted and 2 and 4 marked, so four recipes count. Apple pie (4) and apple
// Pie (6) compare equal ignoring case and go by number, ahead of banana bread and Zucchini. A
// marked row ends in " *", an unmarked one in two spaces; progress never reports done above total.
TEST(Index, CountsRowsAndOrderIgnoringCase) {
    TempDir d;
    create_new_cookbook(d.path());
    spit(d / "index.kbx", index_bytes("banana bread", 1, "", "", 0, 1, 0) + index_bytes("Zucchini", 2, "", "", 1, 1, 0) +
                              index_bytes("apple", 3, "", "", 0, 1, 1) + index_bytes("Apple pie", 4, "", "", 1, 1, 0) +
                              index_bytes("\xC9" "clair", 5, "", "", 0, 1, 1) + index_bytes("apple Pie", 6, "", "", 0, 1, 0));
    Cookbook book(d.path());
    int calls = 0;
    book.load_index([&](std::int64_t done, std::int64_t total) {
        ++calls;
        EXPECT_LE(done, total);
        return true;
    });
    EXPECT_GT(calls, 0);
    EXPECT_EQ(book.total_recipes, 4);
    EXPECT_EQ(book.deleted_count, 2);
    EXPECT_EQ(book.marked_count, 2);
    EXPECT_EQ(book.sorted_live_records(), (std::vector<int>{4, 6, 1, 2}));
    EXPECT_EQ(book.list_row(4), field("Apple pie", 40) + " *");
    EXPECT_EQ(book.list_row(6).substr(40), "  ");
}

// A cookbook whose index holds the names, record i + 1 named names[i].
void write_names(const TempDir& d, const std::vector<std::string>& names) {
    // Writes each name as a live, unmarked index record, numbered from 1 in order.
    create_new_cookbook(d.path());
    std::string bytes;
    for (std::size_t i = 0; i < names.size(); ++i)
        bytes += index_bytes(names[i], static_cast<int>(i + 1), "", "", 0, 1, 0);
    spit(d / "index.kbx", bytes);
}

// The list order, one comparison at a time: names ignoring case, then
// record numbers; numbers with no name last.
auto listed_before(const std::vector<std::string>& names) {
    // The comparator keeps a reference to names, which must outlive it. Numbers naming a record go
    // before those that do not, which keep number order among themselves; named ones compare as
    // 40-byte padded names ignoring case, ties going by number.
    return [&names](int a, int b) {
        auto named = [&](int r) { return r >= 1 && r <= static_cast<int>(names.size()); };
        if (named(a) != named(b)) return named(a);
        if (named(a)) {
            int c = compare_ignoring_case(pad_to(names[static_cast<std::size_t>(a - 1)], 40),
                                          pad_to(names[static_cast<std::size_t>(b - 1)], 40));
            if (c != 0) return c < 0;
        }
        return a < b;
    };
}

// The list order is the order of the names compared ignoring case, whatever
// bytes the names hold and wherever: the letters' neighbours, accents, a
// difference far into the name or in the padding.
TEST(Index, ListOrderFollowsTheNamesIgnoringCaseByteForByte) {
    // The characters next to the letters, @ [ ` and {, check that folding moves only letters; the
    // accented pairs differ only by case, and some names differ only near or past their end.
    const std::vector<std::string> names = {
        "@home stew",  "Apple pie",  "apple PIE",       "[bracketed]", "`tick",        "zucchini",
        "{brace}",     "ZUCCHINI A", "Bread and butter pudding 1", "bread and butter pudding 2",
        "BREAD AND BUTTER PUDDING 10", "Cr\xC8me br\xFBl\xE9" "e", "CR\xE8ME", "\x8A" "auce",
        "\x9A" "AUCE",     "Apple pie\x7F", "applE piE!", "Z",   "z",           "Y\x9F",
    };
    TempDir d;
    write_names(d, names);
    Cookbook book(d.path());
    book.load_index();
    std::vector<int> expected(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) expected[i] = static_cast<int>(i + 1);
    std::sort(expected.begin(), expected.end(), listed_before(names));
    EXPECT_EQ(book.sorted_live_records(), expected);
}

// A large list sorts in passes over the names' first bytes: every way
// names can be alike must still come out as one comparison at a time puts
// them. Names share starts of every length, up to and past sixteen bytes
// and to the whole name; case and accents differ where the passes look;
// the list holds a recipe twice, and numbers with no recipe.
TEST(Index, ALargeListFollowsTheNamesAsComparedOneByOne) {
    // 3000 names made from a start and two ends, each byte randomly upper- or lower-cased, cut to
    // 40; the fixed seed keeps them the same on every run.
    const std::vector<std::string> starts = {"", "a", "Bread and butter", "BREAD AND BUTTER PUDDING",
                                             "Cr\xC8me br\xFBl\xE9" "e ", "\x8A" "auce ", "Bread and butter pudding w"};
    const std::vector<std::string> ends = {"",  " ", "1", "10", "Pie", "pie", "\x9A", "zz",
                                           "_", "{", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"};
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) {
        std::string name =
            starts[random() % starts.size()] + ends[random() % ends.size()] + ends[random() % ends.size()];
        for (char& c : name)
            c = random() % 2 ? upper_case_cp1252(c) : fold_case_cp1252(c);
        names.push_back(name.substr(0, 40));
    }
    TempDir d;
    write_names(d, names);
    Cookbook book(d.path());
    book.load_index();
    std::vector<int> list;
    for (int r = 1; r <= static_cast<int>(names.size()); ++r) list.push_back(r);
    // Records 17 and 2500 appear twice, and 0, -3, 3001 and 99999 name no recipe, so they must
    // come last in number order.
    for (int r : {17, 2500, 0, -3, 3001, 99999}) list.push_back(r);
    std::shuffle(list.begin(), list.end(), random);
    std::vector<int> expected = list;
    std::sort(expected.begin(), expected.end(), listed_before(names));
    EXPECT_EQ(book.in_list_order(list), expected);
}

// Marking record 2 and saving writes the change into its 98 bytes.
TEST(Index, SaveWritesTheWorkingCopyBack) {
    Book b;
    b.add("A", {}, "");
    b.add("B", {}, "");
    b.book.record(2).marked = 1;
    b.book.save_index();
    EXPECT_EQ(slurp(b.dir / "index.kbx").substr(98), index_bytes("B", 2, "", "", 1, 4, 0));

    // Saving what the file already holds writes nothing: with no byte
    // allowed to reach the disk it still succeeds; a change does not.
    WriteFault::arm(0);
    EXPECT_NO_THROW(b.book.save_index());
    b.book.record(1).serves = 7;
    EXPECT_THROW(b.book.save_index(), StoreError);
    WriteFault::disarm();
    b.book.save_index();
    EXPECT_EQ(slurp(b.dir / "index.kbx").substr(0, 98), index_bytes("A", 1, "", "", 0, 7, 0));

    // A change past the first thousand records: what it changes reaches the
    // file, and no more than the block of records that holds it is written.
    {
        // Records 3 to 1100 are added inside one Batch, which ends at the closing brace.
        Cookbook::Batch batch(b.book);
        for (int r = 3; r <= 1100; ++r) b.add("R", {}, "");
    }
    b.book.record(1050).marked = 1;
    // A budget of 76 records' bytes, 76 × 98 = 7448, must be enough to save the change at record
    // 1050.
    WriteFault::arm(76 * 98);
    EXPECT_NO_THROW(b.book.save_index());
    WriteFault::disarm();
    EXPECT_EQ(slurp(b.dir / "index.kbx").substr(1049 * 98, 98), index_bytes("R", 1050, "", "", 1, 4, 0));
}

// A batch's writes reach the files on another thread while the next batch
// gathers: what is on its way reads back as written, and a write that fails
// there stops the work at the next batch, with only whole recipes listed.
TEST(Batch, WritesOnTheirWayReadBackAndAFailureListsOnlyWholeRecipes) {
    // Recipe k has k % 5 + 1 lines and 40 + (k × 53) % 700 direction characters, so sizes vary
    // across batches of 3000 bytes.
    auto lines_of = [](int k) {
        std::vector<std::string> lines;
        for (int i = 0; i <= k % 5; ++i) lines.push_back(std::to_string(i + 1) + "\tcup\tflour " + std::to_string(k));
        return lines;
    };
    auto directions_of = [](int k) { return std::string(static_cast<std::size_t>(40 + (k * 53) % 700), 'a' + k % 26); };
    auto add = [&](Book& b, int k) { b.add("R" + std::to_string(k), lines_of(k), directions_of(k)); };
    // whole checks that recipe k reads back with its name, directions, line count and every line
    // padded to 65.
    auto whole = [&](RecipeStore& store, int k) {
        store.read_recipe(k);
        const CurrentRecipe& c = store.current;
        bool same = trim_trailing_spaces(c.name) == "R" + std::to_string(k) &&
                    trim_trailing_spaces(c.directions) == directions_of(k) &&
                    c.ingredient_count == static_cast<int>(lines_of(k).size());
        for (int i = 0; same && i < c.ingredient_count; ++i)
            same = c.ingredients[static_cast<std::size_t>(i)] == field(lines_of(k)[static_cast<std::size_t>(i)], 65);
        return same;
    };
    {
        Book b;
        b.book.batch_bytes = 3000;
        Cookbook::Batch batch(b.book);
        for (int k = 1; k <= 60; ++k) {
            add(b, k);
            // Recipe k - 2 is read while its writes may still be on their way.
            if (k > 2) {
                EXPECT_TRUE(whole(b.store, k - 2)) << k - 2;
            }
        }
        // After finish, a Cookbook loaded afresh must find all 60 recipes whole.
        batch.finish();
        Cookbook again(b.dir.path());
        again.load_index();
        RecipeStore store(again);
        ASSERT_EQ(again.record_count(), 60);
        for (int k = 1; k <= 60; ++k) EXPECT_TRUE(whole(store, k)) << k;
    }
    // Each budget runs out in a different batch; the error must surface, then the index on disk
    // and the record count agree, at least one recipe is there, and each listed one reads whole.
    for (std::int64_t budget : {std::int64_t{5000}, std::int64_t{20000}, std::int64_t{41000}}) {
        Book b;
        b.book.batch_bytes = 3000;
        WriteFault::arm(budget);
        bool stopped = false;
        try {
            Cookbook::Batch batch(b.book);
            for (int k = 1; k <= 60; ++k) add(b, k);
            batch.finish();
        } catch (const StoreError&) {
            stopped = true;
        }
        WriteFault::disarm();
        EXPECT_TRUE(stopped) << budget;
        const auto on_disk = static_cast<int>(fs::file_size(b.dir / "index.kbx") / IndexRecord::kLength);
        EXPECT_EQ(b.book.record_count(), on_disk) << budget;
        EXPECT_GT(on_disk, 0) << budget;
        for (int k = 1; k <= on_disk; ++k) EXPECT_TRUE(whole(b.store, k)) << budget << " " << k;
    }
}

// A new cookbook has eight default categories, each quoted on its own CRLF line, and an empty
// index. Reading trims spaces inside the quotes at the ends, turns inner spaces into hyphens and
// skips a blank line.
TEST(Categories, NewCookbookFileAndReading) {
    TempDir d;
    create_new_cookbook(d.path());
    EXPECT_EQ(slurp(d / "cat.kbx"), "\"BREAKFAST\"\r\n\"DESSERT\"\r\n\"MAIN DISH\"\r\n\"APPETIZER\"\r\n\"SALAD\"\r\n"
                                    "\"SOUP\"\r\n\"LUNCH\"\r\n\"LOWCAL\"\r\n");
    EXPECT_EQ(slurp(d / "index.kbx"), "");
    spit(d / "cat.kbx", "\"  MAIN DISH \"\r\n\"SOUP\"\r\n\r\n\"SIDE, DISHES\"\r\n");
    Cookbook book(d.path());
    book.load_categories();
    EXPECT_EQ(book.categories, (std::vector<std::string>{"MAIN-DISH", "SOUP", "SIDE,-DISHES"}));
    book.save_categories({"A", "B-C"});
    EXPECT_EQ(slurp(d / "cat.kbx"), "\"A\"\r\n\"B-C\"\r\n");
}

// Values split on commas as well as lines, and a space before a quote is allowed; a quoted empty
// or blank value is kept as an empty category, a blank unquoted line is skipped, and the last line
// needs no line end.
TEST(Categories, ValueByValueAtMostFiveHundred) {
    std::string many;
    for (int i = 1; i <= 501; ++i) many += "\"C" + std::to_string(i) + "\"\r\n";
    struct Case {
        std::string file;
        std::vector<std::string> categories;
    };
    const Case cases[] = {
        {"\"SOUP\",\"MAIN DISH\", \"SIDE, DISHES\"\r\n\"PIES\"\r\n", {"SOUP", "MAIN-DISH", "SIDE,-DISHES", "PIES"}},
        {"\"SOUP\"\r\n\"\"\r\n\"   \"\r\n\"PIES\"\r\n", {"SOUP", "", "", "PIES"}},
        {"\"SOUP\"\r\n\r\n   \r\n\"PIES\"", {"SOUP", "PIES"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        TempDir d;
        spit(d / "cat.kbx", c.file);
        Cookbook book(d.path());
        book.load_categories();
        EXPECT_EQ(book.categories, c.categories) << c.file;
    }
    TempDir d;
    spit(d / "cat.kbx", many);
    Cookbook book(d.path());
    book.load_categories();
    // Of 501 categories only the first 500 are read.
    ASSERT_EQ(book.categories.size(), 500u);
    EXPECT_EQ(book.categories.back(), "C500");
    // An empty category is saved as it was read.
    book.save_categories({"A", "", "B"});
    book.load_categories();
    EXPECT_EQ(book.categories, (std::vector<std::string>{"A", "", "B"}));
}

// Without cat.kbx, load_categories throws StoreError.
TEST(Categories, MissingFileMeansNoCookbook) {
    TempDir d;
    Cookbook book(d.path());
    EXPECT_THROW(book.load_categories(), StoreError);
}

// create_new_cookbook writes the missing category file again but leaves the one-recipe index at
// its 98 bytes.
TEST(Categories, NewCookbookNeverEmptiesAnExistingIndex) {
    Book b;
    b.add("Keep me", {}, "");
    fs::remove(b.dir / "cat.kbx");
    create_new_cookbook(b.dir.path());
    EXPECT_EQ(b.size("index.kbx"), 98);
    EXPECT_TRUE(fs::exists(b.dir / "cat.kbx"));
}

// 505 distinct categories with record 3 deleted, so the first 499 live ones are C1, C2 and C4 to
// C500. Subcategories are listed once each in order first seen, spaces shown as hyphens, and
// record 506 still adds MAIN-DISH though its category is already listed.
TEST(Categories, ActiveListsStopAt499) {
    TempDir d;
    create_new_cookbook(d.path());
    std::string idx;
    for (int r = 1; r <= 505; ++r)
        idx += index_bytes("R", r, "C" + std::to_string(r), r % 2 ? "ODD" : "EVEN", 0, 1, r == 3 ? 1 : 0);
    idx += index_bytes("R", 506, "C1", "MAIN DISH", 0, 1, 0);
    spit(d / "index.kbx", idx);
    Cookbook book(d.path());
    book.load_index();
    book.collect_active_categories();
    ASSERT_EQ(book.active_categories.size(), 499u);
    EXPECT_EQ(book.active_categories[0], "C1");
    EXPECT_EQ(book.active_categories[1], "C2");
    EXPECT_EQ(book.active_categories[2], "C4"); // record 3 is deleted
    EXPECT_EQ(book.active_categories[498], "C500");
    EXPECT_EQ(book.active_subcategories, (std::vector<std::string>{"ODD", "EVEN", "MAIN-DISH"}));
}

// The slot files hold 10000 records from the start: 38-byte picture records and 30-byte media
// records. Record 10000 reads as defaults and 10001, past the end, as an empty PictureRecord;
// calling ensure_slot_files again keeps a written record.
TEST(SlotFiles, NewSlotsAndUntouchedExistingOnes) {
    Book b;
    b.book.ensure_slot_files();
    EXPECT_EQ(b.size("pictfile.kbx"), 380000);
    EXPECT_EQ(b.size("media.kbx"), 300000);
    EXPECT_EQ(b.book.read_picture(10000), PictureRecord::defaults());
    EXPECT_EQ(b.book.read_picture(10001), PictureRecord{});
    EXPECT_EQ(b.book.read_media(1).media_file, std::string(30, ' '));
    PictureRecord p = PictureRecord::defaults();
    p.picture_file = "pie.jpg";
    b.book.write_picture(3, p);
    b.book.ensure_slot_files();
    EXPECT_EQ(b.book.read_picture(3).picture_file, field("pie.jpg", 12));
}

// Old files have 12-byte records, the file name alone, or 30-byte ones adding four 32-bit window
// values and a 16-bit flags value; each case gives the record count the upgraded file must hold,
// 179982 bytes still giving 6000.
TEST(SlotFiles, UpgradeOfOlderPictureFiles) {
    struct Case {
        std::size_t old_length;
        int records;
        bool window_values;
    };
    for (Case c : {Case{15000, 500, true}, Case{6000, 500, false}, Case{45000, 1500, true}, Case{180000, 6000, true},
                   Case{179982, 6000, true}, Case{18000, 1500, false}}) {
        TempDir d;
        std::size_t len = c.window_values ? 30 : 12;
        std::string old(c.old_length, ' ');
        std::string rec = field("pic2.bmp", 12);
        // These four values read back as 10, 20, 100 and 200, as the expected record below sets.
        if (c.window_values) rec += le32(0x41200000) + le32(0x41A00000) + le32(0x42C80000) + le32(0x43480000) + le16(9);
        // Record 2 starts one record length in, at offset len.
        old.replace(len, len, rec);
        spit(d / "pictfile.kbx", old);
        upgrade_picture_file(d.path(), static_cast<std::int64_t>(c.old_length));
        // The old file is kept as pictfile.old, the temporary pictfile.new is gone, and the new
        // file has 38 bytes a record.
        EXPECT_EQ(slurp(d / "pictfile.old"), old);
        EXPECT_FALSE(fs::exists(d / "pictfile.new"));
        EXPECT_EQ(fs::file_size(d / "pictfile.kbx"), static_cast<std::uintmax_t>(c.records) * 38) << c.old_length;
        Cookbook book(d.path());
        PictureRecord expect = PictureRecord::defaults();
        expect.picture_file = field("pic2.bmp", 12);
        if (c.window_values) {
            expect.window_top = 10;
            expect.window_left = 20;
            expect.window_height = 100;
            expect.window_width = 200;
            expect.picture_flags = 9;
        }
        EXPECT_EQ(book.read_picture(2), expect) << c.old_length;
        EXPECT_EQ(book.read_picture(1).picture_file, std::string(12, ' '));
    }
}

// --- damaged files ----------------------------------------------------------

TEST(Damage, PointerCountsOutOfRangeAreReadWithinTheirLimits) {
    struct Case {
        long lines;
        long chunks;
        int want_lines;
        int want_chunks;
    };
    // Counts outside their range are clamped when read, lines to 0..48 and chunks to 0..60, and
    // the clamping is reported.
    for (Case c : {Case{-5, 1, 0, 1}, Case{49, 1, 48, 1}, Case{2, 61, 2, 60}, Case{2, -1, 2, 0}, Case{1000000, 99999, 48, 60}}) {
        Book b;
        b.add("R", numbered_lines(48, "x"), std::string(6000, 'y'));
        std::string p = slurp(b.dir / "pointers.kbx");
        // Offset 0 holds the line count and 196 the chunk count.
        p.replace(0, 4, le32(c.lines));
        p.replace(196, 4, le32(c.chunks));
        spit(b.dir / "pointers.kbx", p);
        // Read record by record, and in a pass over many that looks at records in place.
        for (bool kept : {false, true}) {
            // Each case is read once plainly and once inside a Hold with blocks kept, where
            // records are looked at in place.
            Cookbook::Hold hold(b.book, kept);
            Problems problems;
            b.store.read_recipe(1, &problems);
            EXPECT_EQ(b.store.current.ingredient_count, c.want_lines);
            EXPECT_EQ(b.store.current.ingredients[0], c.want_lines > 0 ? field("1\tcup\tx1", 65) : std::string(65, ' '))
                << kept;
            EXPECT_EQ(b.store.current.directions, std::string(static_cast<std::size_t>(c.want_chunks) * 100, 'y'));
            EXPECT_FALSE(problems.empty());
        }
    }
}

TEST(Damage, RecordsBeyondTheFilesReadBlankAndAreNeverWrittenInPlace) {
    Book b;
    b.add("R", numbered_lines(3, "x"), "Stir.");
    std::string p = slurp(b.dir / "pointers.kbx");
    p.replace(4 + 4, 4, le32(2000000000)); // line 2
    p.replace(4 + 8, 4, le32(-7));         // line 3
    p.replace(200, 4, le32(99));           // chunk 1
    spit(b.dir / "pointers.kbx", p);
    Problems problems;
    b.store.read_recipe(1, &problems);
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(b.store.current.ingredients[0], field("1\tcup\tx1", 65));
    EXPECT_EQ(b.store.current.ingredients[1], std::string(65, ' '));
    EXPECT_EQ(b.store.current.directions, std::string(100, ' '));

    // Saving it again appends fresh records rather than writing at the bad numbers.
    b.store.current.ingredients[1] = "2\tcup\tfixed";
    b.store.replace_mode = 1;
    b.store.write_recipe();
    EXPECT_EQ(b.size("ingred.kbx"), 5 * 65);
    // The directions read back at their full 100 characters, so they now take two chunks.
    EXPECT_EQ(b.size("direct.kbx"), 3 * 100);
    problems.clear();
    b.store.read_recipe(1, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(b.store.current.ingredients[1], field("2\tcup\tfixed", 65));
    EXPECT_EQ(b.store.current.ingredients[0], field("1\tcup\tx1", 65));
}

TEST(Damage, SharedRecordsAreNotOverwrittenTwice) {
    Book b;
    b.add("R", numbered_lines(2, "x"), "");
    std::string p = slurp(b.dir / "pointers.kbx");
    p.replace(8, 4, le32(1)); // line 2 claims line 1's record
    spit(b.dir / "pointers.kbx", p);
    Problems problems;
    b.store.read_recipe(1, &problems);
    EXPECT_EQ(problems.size(), 1u);
    b.store.current.ingredients[0] = "one";
    b.store.current.ingredients[1] = "two";
    b.store.replace_mode = 1;
    b.store.write_recipe();
    b.store.read_recipe(1);
    EXPECT_EQ(b.store.current.ingredients[0], field("one", 65));
    EXPECT_EQ(b.store.current.ingredients[1], field("two", 65));
}

// Thirteen extra bytes leave a partial index record; the file is copied to index.kbx.damaged,
// named in the single problem, the two whole recipes still load, and the next one added takes
// record 3.
TEST(Damage, PartialIndexRecordIsKeptAndTheRestStillWorks) {
    Book b;
    b.add("A", {"1\t\tx"}, "");
    b.add("B", {"2\t\ty"}, "");
    std::string torn = slurp(b.dir / "index.kbx") + std::string("half a record");
    spit(b.dir / "index.kbx", torn);
    Cookbook book(b.dir.path());
    Problems problems;
    book.load_index({}, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("index.kbx.damaged"), std::string::npos);
    EXPECT_EQ(slurp(b.dir / "index.kbx.damaged"), torn);
    EXPECT_EQ(book.total_recipes, 2);
    RecipeStore store(book);
    store.current.name = "C";
    EXPECT_EQ(store.write_recipe(), 3);
    store.read_recipe(2);
    EXPECT_EQ(store.current.ingredients[0], field("2\t\ty", 65));
}

// Record 2 holding number 7 is renumbered to its position, and saving writes 2 into its number
// field at offset 98 + 40.
TEST(Damage, RecordNumbersThatDisagreeWithTheirPositionAreRenumbered) {
    TempDir d;
    create_new_cookbook(d.path());
    spit(d / "index.kbx", index_bytes("A", 1, "", "", 0, 1, 0) + index_bytes("B", 7, "", "", 0, 1, 0));
    Cookbook book(d.path());
    Problems problems;
    book.load_index({}, &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(book.record(2).record_number, 2);
    book.save_index();
    EXPECT_EQ(slurp(d / "index.kbx").substr(98 + 40, 2), le16(2));
}

// An index record with no pointer record behind it reads as a recipe with no lines and one
// problem; a record number beyond the index throws instead.
TEST(Damage, MissingPointerRecordReadsAsAnEmptyRecipe) {
    TempDir d;
    create_new_cookbook(d.path());
    spit(d / "index.kbx", index_bytes("A", 1, "", "", 0, 1, 0));
    Cookbook book(d.path());
    book.load_index();
    RecipeStore store(book);
    Problems problems;
    store.read_recipe(1, &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(store.current.ingredient_count, 0);
    EXPECT_THROW(store.read_recipe(2), StoreError);
}

// A line count of 60 adds one problem for the count and 46 for the missing lines (48 read, 2
// written), and one more byte leaves direct.kbx no multiple of 100, 48 in all.
TEST(Check, SoundAndDamagedCookbooks) {
    Book b;
    b.book.ensure_slot_files();
    b.add("A", numbered_lines(2, "x"), "Stir.");
    std::string summary;
    EXPECT_TRUE(check_cookbook(b.dir.path(), &summary).empty());
    EXPECT_EQ(summary, "1 recipes (1 live, 0 marked, 0 deleted); 0 problems");

    std::string p = slurp(b.dir / "pointers.kbx");
    p.replace(0, 4, le32(60));
    spit(b.dir / "pointers.kbx", p);
    spit(b.dir / "direct.kbx", slurp(b.dir / "direct.kbx") + "x");
    Problems problems = check_cookbook(b.dir.path(), &summary);
    // The count, its 46 missing lines and the odd length of direct.kbx.
    EXPECT_EQ(problems.size(), 48u);
    EXPECT_EQ(summary, "1 recipes (1 live, 0 marked, 0 deleted); 48 problems");
}

} // namespace
} // namespace sap
