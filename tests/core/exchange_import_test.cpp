/*
 * Checks the import pipeline from bytes to cookbook. It covers ImportLineReader line splitting
 * (given a whole string, a borrowed string, or a source fed a piece at a time, with or without
 * conversion part way), TextFacts byte flags, ImportedRecipe and ImportedText storage, and format
 * detection. It also drives the Importer end to end through test::ImportBook and its scripted
 * prompter. Most reader tests hold one invariant: a piece-fed reader must return, call for call,
 * exactly what the same text read whole returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "exchange/import_format.hpp"
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::crlf;
using test::ImportBook;

// Calls read_import_line a fixed number of times, so results after the text runs out are visible
// too; those keep coming back as "EOF".
std::vector<std::string> read_all(const std::string& text, int calls) {
    ImportLineReader in(text);
    std::vector<std::string> out;
    for (int i = 0; i < calls; ++i) out.emplace_back(read_import_line(in));
    return out;
}

TEST(ImportLines, TheLastLineIsReadAsEof) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // CR LF, LF and a lone CR each end a line. The text's last line, even an empty one, reads as
    // "EOF", as does every later call. Only a line's first character 20 becomes a space:
    // "x\x14y\x14z" gives "x y\x14z".
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "EOF", "EOF"}},
        {"a\nb\nc", {"a", "b", "EOF", "EOF"}},
        {"a\rb\r\n\r\n", {"a", "b", "EOF", "EOF"}},
        {"only\r\n", {"EOF", "EOF", "EOF", "EOF"}},
        {"", {"EOF", "EOF", "EOF", "EOF"}},
        {"x\x14y\x14z\r\nend", {"x y\x14z", "EOF", "EOF", "EOF"}},
        {"\x14" "a\x14\rb\x14\x14\nc\n", {" a\x14", "b \x14", "EOF", "EOF"}},
    };
    // The text doubles as the failure message.
    for (const Case& c : cases) EXPECT_EQ(read_all(c.text, 4), c.lines) << c.text;
}

// Every call a parser can make, in turn, with what each returned (copied at
// once: a reader that reads a piece at a time keeps a line only until the
// next call).
std::vector<std::string> every_call(ImportLineReader& in) {
    // Records, per line, what peek_past_blank, peek, next_is_end, read and position return, in
    // that order. It ends with one read past at_end, so piece-fed and whole readers are compared
    // on every query a parser can make.
    std::vector<std::string> out;
    while (!in.at_end()) {
        out.emplace_back(in.peek_past_blank());
        out.emplace_back(in.peek());
        // The boolean is turned into a marker so that it can share the string list.
        out.push_back(in.next_is_end() ? "<end>" : "<more>");
        out.emplace_back(in.read());
        out.push_back(std::to_string(in.position()));
    }
    out.emplace_back(in.read());
    return out;
}

// A reader given the text `piece` bytes at a time, knowing its facts.
std::unique_ptr<ImportLineReader> reader_in_pieces(const std::string& text, std::size_t piece) {
    // Facts cover the whole text before any byte is fed, and the total size is passed in. The
    // lambda copies min(piece, most, rest) bytes and returns that count, which is 0 once the text
    // is used up. It captures text by reference, so the text must outlive the returned reader.
    TextFacts facts;
    facts.add(text);
    return std::make_unique<ImportLineReader>(
        [&text, piece, at = std::size_t{0}](char* into, std::size_t most) mutable {
            const std::size_t n = std::min({piece, most, text.size() - at});
            std::copy_n(text.data() + at, n, into);
            at += n;
            return n;
        },
        text.size(), facts);
}

TEST(ImportLines, ReadAPieceAtATimeAsWhole) {
    const std::string long_line(300, 'x');
    // The 300-character lines are longer than every small piece, so one line spans many feeds.
    // "\r\r\n\n\r" is nothing but line ends.
    const std::string texts[] = {
        "a\r\nb\r\nc\r\n", "a\nb\nc", "a\rb\r\n\r\n", "only\r\n", "", "\n", "\r",
        "x\x14y\x14z\r\nend", "\x14" "a\x14\rb\x14\x14\nc\n", "one\n\n  \t\n\nlast\nEOF\nend\n",
        "\r\r\n\n\r", long_line + "\r\n" + long_line + "\x14\n\n" + long_line,
    };
    for (const std::string& text : texts) {
        ImportLineReader whole(text);
        const std::vector<std::string> expected = every_call(whole);
        // A piece of 1 feeds byte by byte; 1000 is larger than each text here, so the text arrives
        // in one feed.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1000}}) {
            const std::unique_ptr<ImportLineReader> pieces = reader_in_pieces(text, piece);
            EXPECT_EQ(every_call(*pieces), expected) << piece << " " << text;
            // size is the total given at construction, whatever the piece size.
            EXPECT_EQ(pieces->size(), text.size());
        }
    }
}

TEST(ImportLines, TextThatNeedsConvertingPartWayReadsAsTheWholeConverted) {
    // Each byte with its high bit set becomes two characters, so that every
    // later place moves.
    auto convert = [](std::string_view s) {
        std::string out;
        // For example, "caf\xE9" becomes "caf<>": one byte more, so every later offset shifts by
        // one.
        for (char c : s) out += static_cast<unsigned char>(c) >= 0x80 ? std::string("<>") : std::string(1, c);
        return out;
    };
    const std::string texts[] = {
        "one\ntwo\nth\xE9ree\nfour\n",
        "a\r\nb\r\n\xE9\r\nc\r\nend",
        "x\x14y\nplain\x14\n\xE9\x14z\x14\nlast\n",
        "line\rlone\r\xE9\rmore\r",
        "\xE9 first\nnext\n",
        std::string(300, 'a') + "\n" + std::string(50, 'b') + "\xE9\n\n" + std::string(300, 'c') + "\xE9\nd",
    };
    for (const std::string& text : texts) {
        // The expected calls come from the already converted text, read whole.
        ImportLineReader whole(convert(text));
        const std::vector<std::string> expected = every_call(whole);
        // Each text holds \xE9, so first_high is always found. For "\xE9 first\nnext\n" it is 0,
        // and all three known values are 0.
        const std::size_t first_high = text.find_first_of("\xE9");
        // The facts describe only a prefix with no high byte, ending before, halfway to, or right
        // at the first one. The piece-fed reader must still match reading the converted text as a
        // whole.
        for (std::size_t known : {std::size_t{0}, first_high / 2, first_high}) {
            TextFacts facts;
            facts.add(std::string_view(text).substr(0, known));
            for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1000}}) {
                ImportLineReader pieces(
                    [&text, piece, at = std::size_t{0}](char* into, std::size_t most) mutable {
                        const std::size_t n = std::min({piece, most, text.size() - at});
                        std::copy_n(text.data() + at, n, into);
                        at += n;
                        return n;
                    },
                    text.size(), facts, known, convert);
                EXPECT_EQ(every_call(pieces), expected) << known << " " << piece << " " << text;
                // After the final read the position has reached size.
                EXPECT_EQ(pieces.position(), pieces.size()) << known << " " << piece << " " << text;
            }
        }
    }
}

// The lines as the reader's rules give them, written out the plain way: a
// line ends at CR LF, LF or a lone CR, loses its first character 20, and the
// text's last line reads as "EOF".
std::vector<std::string> plain_lines(const std::string& text) {
    // For example, "a\r\nb" gives {"a", "b"}, and then the last is replaced to give {"a", "EOF"}.
    // An empty text gives a single empty line, so {"EOF"}.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string line = text.substr(at, end - at);
        // Only the first character 20 of each line is blanked.
        if (const std::size_t dc4 = line.find('\x14'); dc4 != std::string::npos) line[dc4] = ' ';
        lines.push_back(line);
        // A CR LF pair is stepped over as one end. At the text's end, compare fails and the step
        // of 1 takes at past size, which ends the loop.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (lines.empty()) lines.emplace_back();
    lines.back() = "EOF";
    return lines;
}

TEST(ImportLines, RandomTextsReadByTheRules) {
    // A fixed seed makes every run draw the same texts.
    std::mt19937 random(20261217);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\x14'};
    for (int n = 0; n < 20050; ++n) {
        // The last few are long, of long lines, without the character 20
        // (and half of them without CR): the line ends are looked for many
        // bytes at a time, a stretch at a time.
        const bool is_long = n >= 20000;
        const std::string_view rare = n % 2 ? "ab \n" : "ab \r\n";
        // Short texts are 0 to 23 characters drawn from the six-character alphabet. Long texts are
        // up to 39999 characters, mostly 'a', with about one in 30 drawn from `rare`.
        std::string text(is_long ? random() % 40000 : random() % 24, ' ');
        for (char& c : text)
            c = !is_long ? alphabet[random() % std::size(alphabet)] : random() % 30 ? 'a' : rare[random() % rare.size()];
        const std::vector<std::string> expected = plain_lines(text);
        // Piece 0: the whole text at once.
        for (std::size_t piece : {std::size_t{0}, std::size_t{1} + random() % (is_long ? 20000 : 5)}) {
            const std::unique_ptr<ImportLineReader> reader =
                piece == 0 ? std::make_unique<ImportLineReader>(text) : reader_in_pieces(text, piece);
            ImportLineReader& in = *reader;
            std::vector<std::string> got;
            // do-while reads at least once, so the empty text yields {"EOF"} as plain_lines
            // expects.
            do got.emplace_back(in.read());
            while (!in.at_end());
            ASSERT_EQ(got, expected) << piece << " [" << text << "]";
        }
    }
}

TEST(ImportRecipe, IngredientLinesHoldTheirPartsWhateverTheirLengths) {
    std::string letters;
    // The letters run a to z three times and then a to b (80 characters), so each substring used
    // below stays in range: 7 + 70 = 77.
    for (int i = 0; i < 80; ++i) letters += static_cast<char>('a' + i % 26);
    ImportedRecipe r;
    for (std::size_t a = 0; a <= 40; ++a)
        for (std::size_t m : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{6}, std::size_t{9}})
            for (std::size_t d : {std::size_t{0}, std::size_t{3}, std::size_t{5}, std::size_t{8}, std::size_t{15},
                                  std::size_t{16}, std::size_t{17}, std::size_t{31}, std::size_t{32}, std::size_t{33},
                                  std::size_t{70}}) {
                const std::string amount = letters.substr(0, a), measure = letters.substr(26, m),
                                  description = letters.substr(7, d);
                const std::string expected = amount + "\t" + measure + "\t" + description;
                // ingredient_line joins the three parts with tabs, keeping empty parts, so
                // all-empty gives "\t\t".
                ASSERT_EQ(ingredient_line(amount, measure, description), expected);
                // In the storage of the lines of the recipe before, long or short.
                r.clear();
                r.add_ingredient(amount, measure, description);
                // The stored line keeps its full length even when that exceeds the record length.
                ASSERT_EQ(r.ingredients[0], expected);
                // Its record: cut or padded.
                ASSERT_EQ(std::string_view(r.ingredients.records(), kIngredientLineLength),
                          pad_to(expected, kIngredientLineLength));
            }
}

// Lines of the text being read are moved in whole words where the reader
// holds enough after them: the directions come out as any other text makes them.
TEST(ImportRecipe, DirectionLinesOfTheTextReadAddUpAsAnyOthers) {
    std::string text;
    // Each line is one repeated letter, with lengths around 16, 64 and 128. The 0 gives an empty
    // line.
    for (std::size_t n : {0, 1, 15, 16, 64, 100, 127, 128, 129, 300, 3, 70})
        (text += std::string(n, static_cast<char>('a' + n % 26))) += '\n';
    // The dash line stops the loop, so at least one line always follows each directions line read.
    // The final "EOF" line then reads as the end.
    text += std::string(130, '-') + "\nEOF\n";
    ImportLineReader in(text);
    ImportedRecipe quick, general;
    // Only quick is given the reader as its source; general adds the same lines without it. After
    // each line, both the text and directions_length must agree.
    quick.source = &in;
    for (std::string_view line = in.read(); !line.starts_with("-"); line = in.read()) {
        quick.add_directions_line(line, " ");
        general.add_directions_line(line, " ");
        ASSERT_EQ(quick.directions.view(), general.directions.view()) << line.size();
        ASSERT_EQ(quick.directions_length, general.directions_length) << line.size();
    }
}

TEST(ImportRecipe, DirectionsGrowAsAStringDoes) {
    ImportedText text;
    std::string expected;
    // The 3000 and 5000 parts force the text to grow well past its earlier size; 0 appends only
    // the newline.
    for (std::size_t n : {0, 1, 7, 8, 9, 16, 100, 3000, 2, 5000}) {
        const std::string part(n, static_cast<char>('a' + n % 26));
        text.append(part);
        text.push_back('\n');
        (expected += part) += '\n';
        ASSERT_EQ(text.view(), expected) << n;
    }
    ImportedText copy = text;
    // cut(3) keeps the first three characters. The copy taken before must not change, so the two
    // texts do not share storage.
    text.cut(3);
    EXPECT_EQ(text.view(), expected.substr(0, 3));
    EXPECT_EQ(copy.view(), expected);
    // Copy-assigning a shorter text replaces the old, longer contents.
    copy = text;
    EXPECT_EQ(copy.view(), expected.substr(0, 3));
    text.clear();
    EXPECT_TRUE(text.view().empty());
    // A text moved from starts again empty.
    ImportedText moved = std::move(copy);
    EXPECT_EQ(moved.view(), expected.substr(0, 3));
    copy.append("again");
    EXPECT_EQ(copy.view(), "again");
}

TEST(ImportLines, TextFactsWhereverTheByteStandsAndHoweverTheTextIsCut) {
    // Bytes are looked at in blocks (of 16, 32 or 64): each byte stands at a
    // block's first and last place, in the short rest after the blocks, and
    // alone.
    struct Case {
        char byte;
        TextFacts facts;
    };
    // LF sets no flag, so the newlines placed every 20 bytes leave each case's expected facts
    // unchanged. Character 20 also counts as a control, and a zero byte sets both zero and
    // controls.
    const Case cases[] = {
        {'\n', {}},
        {'\r', {.cr = true}},
        {'\t', {.controls = true}},
        {'\x0B', {.controls = true}},
        {'\x0C', {.controls = true}},
        {'\x0E', {.controls = true}},
        {'\x1F', {.controls = true}},
        {'\x14', {.dc4 = true, .controls = true}},
        {'\0', {.zero = true, .controls = true}},
        {'\x80', {.high = true}},
        {'\xFF', {.high = true}},
        {' ', {}},
    };
    for (const Case& c : cases) {
        // No position here is a multiple of 20, so the case byte never replaces one of the placed
        // newlines.
        for (std::size_t at : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{127}, std::size_t{150},
                               std::size_t{159}}) {
            std::string text(160, 'a');
            for (std::size_t i = 20; i < text.size(); i += 20) text[i] = '\n';
            text[at] = c.byte;
            for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{50}, std::size_t{64}, text.size()}) {
                TextFacts got;
                // Flags build up across add calls. A piece of 160 passes the whole text at once; 7
                // and 50 split the blocks off their edges.
                for (std::size_t from = 0; from < text.size(); from += piece) got.add(std::string_view(text).substr(from, piece));
                const std::string where = std::to_string(static_cast<unsigned char>(c.byte)) + " at " +
                                          std::to_string(at) + " in pieces of " + std::to_string(piece);
                EXPECT_EQ(got.zero, c.facts.zero) << where;
                EXPECT_EQ(got.high, c.facts.high) << where;
                EXPECT_EQ(got.cr, c.facts.cr) << where;
                EXPECT_EQ(got.dc4, c.facts.dc4) << where;
                EXPECT_EQ(got.controls, c.facts.controls) << where;
            }
        }
    }
}

TEST(ImportLines, BorrowedTextStaysAsItIsAndLinesStayValid) {
    const std::string text = "a\x14" "b\nsecond\nthird\nlast";
    // Given a pointer, the reader reads the string in place.
    ImportLineReader in(&text);
    const std::string_view first = in.read();
    const std::string_view second = in.read();
    // peek_past_blank shows the next non-blank line without consuming it; the following read still
    // returns "third".
    EXPECT_EQ(in.peek_past_blank(), "third");
    EXPECT_EQ(in.read(), "third");
    EXPECT_EQ(in.read(), "EOF");
    // Earlier views still hold their lines after later reads. The first shows its character 20 as
    // a space, while the string itself stays untouched.
    EXPECT_EQ(first, "a b");
    EXPECT_EQ(second, "second");
    EXPECT_EQ(text, "a\x14" "b\nsecond\nthird\nlast");
}

TEST(ImportLines, PeekAndStopping) {
    ImportLineReader in("one\ntwo\nthree\n");
    EXPECT_EQ(in.peek(), "one");
    EXPECT_EQ(in.read(), "one");
    EXPECT_EQ(in.peek(), "two");
    EXPECT_FALSE(in.at_end());
    int calls = 0;
    // The callback returns true on its first call and false on its second. After that the read
    // gives "EOF", and stopped() reports the refusal.
    in.set_between_lines([&] { return ++calls < 2; });
    EXPECT_EQ(in.read(), "two");
    EXPECT_EQ(in.read(), "EOF");
    EXPECT_TRUE(in.stopped());
    EXPECT_TRUE(in.at_end());
    // A line that reads "EOF" in the middle of a file is not the end.
    ImportLineReader mid("EOF\nmore\nlast\n");
    EXPECT_EQ(mid.read(), "EOF");
    EXPECT_FALSE(mid.at_end());
}

TEST(ImportFormat, DetectionByNameAndFirstLines) {
    struct Case {
        const char* path;
        const char* l1;
        const char* l3;
        ImportFormat format;
    };
    // The extension is compared case-blind: ".HTML" still counts as a web page. ".htm" with the
    // same lines that make a ".html" file OwnWebPage gives Unknown.
    const Case cases[] = {
        {"a.html", "<HTML>", "<!-- Created by The Saporia 2000 v 4.0 -->", ImportFormat::OwnWebPage},
        {"a.HTML", "<HTML>", "<title>", ImportFormat::ForeignWebPage},
        {"a.htm", "<HTML>", "<!-- Created by The Saporia 2000 v 4.0 -->", ImportFormat::Unknown},
        {"a.txt", "Recipe Box", "  Description: x", ImportFormat::RecipeBox},
        {"a.mxp", "* Exported from MasterCook *", "", ImportFormat::MasterCook},
        {"a.mmf", "MMMMM----- Recipe via Meal-Master (tm) v8.05", "      Title: X", ImportFormat::MealMasterV8},
        {"a.mmf", "---------- Recipe via Meal-Master (tm) v7.07", "     Title: X", ImportFormat::MealMaster},
        {"a.exp", "KBX---", "Name", ImportFormat::OwnExport},
        {"a.txt", "Hello", "World", ImportFormat::Unknown},
    };
    // The second line is passed empty in every case.
    for (const Case& c : cases) EXPECT_EQ(detect_import_format(c.path, c.l1, "", c.l3), c.format) << c.path << c.l1;
    int skip = -1;
    // A line of spaces counts as blank. Both leading lines are skipped before the MasterCook line,
    // and skip reports 2.
    EXPECT_EQ(detect_import_format_in_text("a.mxp", "   \n\n* Exported from MasterCook *\n\nName\n", &skip),
              ImportFormat::MasterCook);
    EXPECT_EQ(skip, 2);
    // Up to 100 blank lines are looked past, however the lines end; a lone
    // CR ends a line as an LF does. The title line must not be the text's
    // last: that line reads as the end of the text.
    const std::string mm = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: X\n Categories: Main dish\n";
    std::string after;
    for (int k = 0; k < 200; ++k) after += "  Stir.\n";
    struct Blank {
        std::string text;
        ImportFormat format;
        int skip;
    };
    // 100 blank lines are allowed and 101 are not; a failed detection also sets skip to 0. Fifty
    // LF and fifty lone CR endings make exactly 100 lines.
    const Blank blanks[] = {
        {std::string(100, '\n') + mm, ImportFormat::MealMasterV8, 100},
        {std::string(100, '\n') + mm + after, ImportFormat::MealMasterV8, 100},
        {std::string(101, '\n') + mm + after, ImportFormat::Unknown, 0},
        {std::string(100, '\r') + mm + after, ImportFormat::MealMasterV8, 100},
        {std::string(50, '\n') + std::string(50, '\r') + mm + after, ImportFormat::MealMasterV8, 100},
        {std::string(50, '\n') + std::string(51, '\r') + mm + after, ImportFormat::Unknown, 0},
        {std::string(99, '\n') + mm.substr(0, mm.find(" Categories")), ImportFormat::MealMaster, 99},
    };
    for (const Blank& b : blanks) {
        skip = -1;
        EXPECT_EQ(detect_import_format_in_text("a.mmf", b.text, &skip), b.format) << b.text.size();
        EXPECT_EQ(skip, b.skip) << b.text.size();
    }
    EXPECT_EQ(import_status_text(ImportFormat::MealMasterV8), std::string("Importing Recipes, MM Format V8..."));
}

TEST(ImportEngine, AFileReadInPiecesImportsAsItsBytesDo) {
    // The characters that change how a text is read (line ends, character
    // 20, a zero byte, the code page) stand only in a recipe that begins
    // after the first pieces of the file. A line of three spaces and a
    // character 20 is the blank line that ends the ingredients only once the
    // character is blanked.
    // Lines enough that the file's first piece tells its format.
    std::string filler;
    while (filler.size() < (200 << 10)) filler += std::string(63, '.') + "\n";
    // Each recipe has a title, categories and yield, then an ingredient, a line of three spaces
    // plus the text, directions, and the MMMMM closing line.
    auto recipe = [](const std::string& title, const std::string& text) {
        return "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: " + title +
               "\n Categories: Main dish\n      Yield: 4 Servings\n \n      1 ea " + text + "\n   " + text +
               "\n  Stir " + text + ".\n \nMMMMM\n";
    };
    std::vector<std::string> files;
    // Each tail brings one kind of byte: character 20, a lone CR, a tab, an escape, a zero, or
    // high bytes in single-byte and two-byte forms.
    for (const std::string& tail : {std::string("\x14"), std::string("a\x14" "b"), std::string("a\rb"),
                                    std::string("a\tb"), std::string("a\x1B[2Jb"),
                                    std::string("a\0b", 3), std::string("caf\xE9"), std::string("caf\x82"),
                                    std::string("caf\xC3\xA9"), std::string("plain")})
        files.push_back(recipe("First", "egg") + filler + "\n" + recipe("Second " + tail, tail) + "\n");
    // Each recipe of an archive in the code page that fits it, the first
    // such recipe far into the file.
    files.push_back(recipe("First", "egg") + filler + "\n" + recipe("Second", "caf\x82 cr\x88me") +
                    recipe("Third", "caf\xE9 cr\xE8me") + "\n\xEF\xBB\xBF" "after\n" + recipe("Fourth", "\xE9t\xE9") + "\n");
    // UTF-16 without a byte-order mark: told by its zero bytes, even after a
    // plain beginning of up to a fifth of the file; past that it is no
    // longer UTF-16.
    auto utf16 = [&](const std::string& text) {
        std::string out;
        // Each byte gets a zero high byte, which is plain little-endian UTF-16 for the ASCII text
        // used.
        for (char c : text) (out += c) += '\0';
        return out;
    };
    files.push_back(utf16(recipe("First", "egg") + recipe("Second", "milk") + "\n"));
    const std::string wide = utf16(recipe("Second", "milk") + std::string(400 << 10, ' ') + "\n");
    std::vector<std::string> garbled, only_first;
    // With plain = wide/4, the plain part is exactly a fifth of head + wide. The first value falls
    // just under that, so the file stays UTF-16 and lands in garbled. The other two are past it
    // and land in only_first.
    for (std::size_t plain : {wide.size() / 4 - 64, wide.size() / 4 + 64, wide.size() / 3}) {
        // An even length keeps the wide text's byte pairs aligned.
        plain -= plain % 2; // the wide text stays in step
        std::string head = recipe("First", "egg");
        // The dots plus the final newline bring head to exactly plain bytes.
        head += std::string(plain - head.size() - 1, '.') + "\n";
        (plain < wide.size() / 4 ? garbled : only_first).push_back(head + wide);
    }
    // Read as UTF-16, the plain beginning is no recipe at all; past it, the
    // wide text is none.
    for (const std::string& bytes : garbled) {
        ImportBook from_file;
        EXPECT_EQ(from_file.import_bytes(bytes, "recipes.mmf").encoding, TextEncoding::Utf16LE);
    }
    files.insert(files.end(), garbled.begin(), garbled.end());
    files.insert(files.end(), only_first.begin(), only_first.end());
    for (const std::string& bytes : files) {
        const std::string shown = bytes.substr(bytes.size() > 300 ? bytes.size() - 300 : 0);
        ImportBook from_file, from_memory;
        ImportSummary a = from_file.import_bytes(bytes, "recipes.mmf");
        // The same bytes go through an Importer on a second, separate book, and both results must
        // agree recipe by recipe.
        Importer importer(*from_memory.store, {}, from_memory.prompter);
        ImportSummary b = importer.import_bytes(bytes, "recipes.mmf");
        auto among = [&](const std::vector<std::string>& some) {
            return std::find(some.begin(), some.end(), bytes) != some.end();
        };
        // The minimum count differs by kind: garbled files may import nothing, only_first files at
        // least the first recipe, and all others both recipes.
        EXPECT_GE(a.imported, among(garbled) ? 0 : among(only_first) ? 1 : 2) << shown;
        ASSERT_EQ(a.imported, b.imported) << shown;
        EXPECT_EQ(a.encoding, b.encoding) << shown;
        for (int r = 1; r <= a.imported; ++r) {
            EXPECT_EQ(from_file.name(r), from_memory.name(r)) << shown;
            EXPECT_EQ(from_file.lines(r), from_memory.lines(r)) << shown;
            EXPECT_EQ(from_file.directions(r), from_memory.directions(r)) << shown;
        }
    }
}

TEST(ImportEngine, UnknownFilesAndForeignPagesImportNothing) {
    struct Case {
        const char* name;
        const char* bytes;
        ImportFormat format;
        const char* title;
    };
    // A ".htm" file carrying the comment is still Unknown. A foreign web page gets its own format
    // and its own error title.
    const Case cases[] = {
        {"notes.txt", "Hello\r\nWorld\r\n\r\n", ImportFormat::Unknown, "ERROR"},
        {"recipes.htm", "<HTML>\r\n<HEAD>\r\n<!-- Created by The Saporia 2000 v 4.0 -->\r\n", ImportFormat::Unknown, "ERROR"},
        {"page.html", "<html>\r\n<head>\r\n<title>x</title>\r\n", ImportFormat::ForeignWebPage, "File Format Error"},
    };
    for (const Case& c : cases) {
        ImportBook b;
        ImportSummary s = b.import_bytes(c.bytes, c.name);
        EXPECT_EQ(s.format, c.format);
        EXPECT_TRUE(s.failed);
        EXPECT_EQ(b.book->total_recipes, 0);
        // Each failure raises exactly one error prompt, and the book stays empty.
        ASSERT_EQ(b.prompter.asked.size(), 1u) << c.name;
        EXPECT_EQ(b.prompter.asked[0].title, c.title);
        EXPECT_EQ(b.prompter.asked[0].icon, Icon::Error);
    }
    ImportBook b;
    b.import_bytes("Hello\r\nWorld\r\n\r\n", "notes.txt");
    // The message names the file by its full path under b.files.
    EXPECT_EQ(b.prompter.asked[0].text, b.files / "notes.txt" +
                                            " is not a recognized formatted recipe file.  Import operation will abort.");
}

std::string two_recipes() {
    // The separator is "KBX" followed by 74 dashes, 77 characters in all.
    const std::string sep = "KBX" + std::string(74, '-');
    return crlf({sep, "", "Apple Pie", "Dessert Pies", "8", "", "1\tcup\tsugar", "", "Bake.", "+++", sep, "", "Toast",
                 "Breakfast ", "1", "", "1\tslice\tbread", "", "Toast it.", "+++"});
}

TEST(ImportEngine, PerRecipeQuestionInTheResponsiveModes) {
    ImportBook b;
    // The answers are taken in order: No skips Apple Pie and Yes imports Toast, which becomes
    // recipe 1, stored with its name in capitals.
    b.prompter.will_answer("Import Recipes", Answer::No);
    b.prompter.will_answer("Import Recipes", Answer::Yes);
    ImportOptions o;
    o.non_stop = false;
    ImportSummary s = b.import_bytes(two_recipes(), "r.exp", o);
    EXPECT_EQ(s.line(), "imported 1, skipped 1, truncated 0");
    EXPECT_EQ(b.name(1), "TOAST");
    auto asked = b.prompter.titled("Import Recipes");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Import this Recipe ?");
    EXPECT_EQ(asked[0].buttons, Buttons::YesNoCancel);

    // Cancel stops at once; what was added stays.
    ImportBook c;
    // Yes imports Apple Pie; Cancel on Toast ends the import with one recipe kept.
    c.prompter.will_answer("Import Recipes", Answer::Yes);
    c.prompter.will_answer("Import Recipes", Answer::Cancel);
    s = c.import_bytes(two_recipes(), "r.exp", o);
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.imported, 1);
    EXPECT_EQ(c.book->total_recipes, 1);
}

TEST(ImportEngine, ExpressAsksNothingAndReportsPerRecipe) {
    ImportBook b;
    b.prompter.strict = true;
    ImportOptions o;
    o.express = true;
    o.non_stop = false;
    o.stop_on_duplicates = true;
    int calls = 0;
    Importer importer(*b.store, o, b.prompter, [&](std::int64_t, std::int64_t) {
        ++calls;
        return true;
    });
    // Importing the same file beforehand puts duplicate names in the book. The second import is
    // then built with stop_on_duplicates on.
    b.import_bytes(two_recipes(), "r.exp"); // the same recipes already there
    std::string path = b.files / "r.exp";
    ImportSummary s = importer.import_file(path);
    // Express still imports both duplicates, so the book holds 4, consistent with effective()
    // turning stop_on_duplicates off. The progress callback ran twice.
    EXPECT_EQ(s.imported, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.book->total_recipes, 4);
}

TEST(ImportEngine, ProgressBetweenLinesCanCancel) {
    ImportBook b;
    int lines = 0;
    Importer importer(*b.store, ImportOptions{}, b.prompter, [&](std::int64_t done, std::int64_t total) {
        EXPECT_LE(done, total);
        // done must never pass total. The callback returns false on its 14th call.
        return ++lines < 14; // Cancel while the second recipe is read
    });
    test::spit(b.files / "r.exp", two_recipes());
    ImportSummary s = importer.import_file(b.files / "r.exp");
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.imported, 1);
    EXPECT_EQ(b.book->total_recipes, 1);
}

TEST(ImportEngine, DuplicateNamesAskAndTheAnswerDecides) {
    struct Case {
        Answer answer;
        int total;
        bool cancelled;
    };
    // Yes adds the duplicate (3 recipes), No skips it (2), and Cancel skips it and marks the
    // import cancelled.
    for (const Case& c : {Case{Answer::Yes, 3, false}, Case{Answer::No, 2, false}, Case{Answer::Cancel, 2, true}}) {
        ImportBook b;
        b.import_bytes(two_recipes(), "r.exp");
        ImportOptions o;
        o.stop_on_duplicates = true;
        // Own formats compare the name as read, case and all.
        const std::string sep = "KBX" + std::string(74, '-');
        b.prompter.will_answer("CONFIRMATION", c.answer);
        // The block has no ingredient line, only the blank line before the directions.
        ImportSummary s = b.import_bytes(crlf({sep, "", "APPLE PIE", "Dessert ", "8", "", "", "Bake.", "+++"}), "d.exp", o);
        EXPECT_EQ(b.book->total_recipes, c.total);
        EXPECT_EQ(s.cancelled, c.cancelled);
        auto asked = b.prompter.titled("CONFIRMATION");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, "The Recipe \"APPLE PIE\" is Already Defined.\r\n\r\nAdd this recipe anyway ?");
        EXPECT_EQ(asked[0].buttons, Buttons::YesNoCancel);
        EXPECT_TRUE(asked[0].beep);
    }
    // Without the option nobody is asked.
    ImportBook b;
    b.import_bytes(two_recipes(), "r.exp");
    b.import_bytes(two_recipes(), "r.exp");
    EXPECT_TRUE(b.prompter.asked.empty());
    EXPECT_EQ(b.book->total_recipes, 4);
    // Trailing spaces are ignored when comparing names, but case is not: "Apple Pie" does not
    // match the stored "APPLE PIE".
    EXPECT_TRUE(is_duplicate_name(*b.book, "APPLE PIE   "));
    EXPECT_FALSE(is_duplicate_name(*b.book, "Apple Pie"));
}

TEST(ImportEngine, TrackingMarksOnlyTheNewRecipes) {
    ImportBook b;
    b.import_bytes(two_recipes(), "r.exp");
    // Recipe 1 is marked by hand before the tracked import.
    b.book->record(1).marked = 1;
    b.book->marked_count = 1;
    ImportOptions o;
    o.track = true;
    b.import_bytes(two_recipes(), "r.exp", o);
    // Tracking clears the earlier mark and marks only recipes 3 and 4, the new ones. The store's
    // mark_new and bulk_mode are back at 0 afterwards.
    EXPECT_EQ(b.book->marked_count, 2);
    EXPECT_EQ(b.book->record(1).marked, 0);
    EXPECT_EQ(b.book->record(3).marked, 1);
    EXPECT_EQ(b.book->record(4).marked, 1);
    EXPECT_EQ(b.store->mark_new, 0);
    EXPECT_EQ(b.store->bulk_mode, 0);
}

TEST(ImportEngine, CategoryListUpdates) {
    ImportBook b;
    Cookbook& book = *b.book;
    // The name is trimmed, capitalized, and its inner space becomes a hyphen, so "  side dish "
    // gives "SIDE-DISH".
    EXPECT_TRUE(update_category_list(book, "  side dish ", "SIDE DISH"));
    EXPECT_EQ(book.categories.back(), "SIDE-DISH");
    EXPECT_FALSE(update_category_list(book, "MAIN DISH", "")); // MAIN-DISH is there already
    // Both arguments blank: nothing is added.
    EXPECT_FALSE(update_category_list(book, "", "   "));
    while (static_cast<int>(book.categories.size()) < kCategoryListLimit)
        book.categories.push_back("C" + std::to_string(book.categories.size()));
    // Once the list holds kCategoryListLimit entries, nothing more is added.
    EXPECT_FALSE(update_category_list(book, "ONE MORE", ""));
    // Switched off in the options: the list stays as it is.
    ImportBook c;
    const std::vector<std::string> before = c.book->categories;
    ImportOptions o;
    o.update_categories = false;
    c.import_bytes(two_recipes(), "r.exp", o);
    EXPECT_EQ(c.book->categories, before);
    // Recipes in a row under the same categories, or changing only one of them.
    ImportBook d;
    std::string file;
    // The five recipes name ZETA and ETA twice, then THETA, then IOTA twice. Each new name is
    // appended once, in order of first appearance, four in all.
    for (const char* cats : {"Zeta, Eta", "Zeta, Eta", "Zeta, Theta", "Iota, Theta", "Iota, Theta"})
        file += std::string("MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: R\n Categories: ") + cats +
                "\n      Yield: 4 Servings\n \n      1 ea Egg\n \n  Stir.\n \nMMMMM\n\n";
    const std::size_t had = d.book->categories.size();
    d.import_bytes(file, "r.mmf");
    ASSERT_EQ(d.book->categories.size(), had + 4);
    EXPECT_EQ(std::vector<std::string>(d.book->categories.end() - 4, d.book->categories.end()),
              (std::vector<std::string>{"ZETA", "ETA", "THETA", "IOTA"}));
}

TEST(ImportEngine, BackupPagesOnlyIntoAnEmptyCookbook) {
    ImportBook b;
    b.import_bytes(two_recipes(), "r.exp");
    EXPECT_TRUE(is_backup_page_path("/x/Recipe Backup/Recipe_Backup_old.html"));
    EXPECT_FALSE(is_backup_page_path("/x/Apple Pie.html"));
    // The book already holds recipes, so a backup page is refused.
    EXPECT_TRUE(refuses_backup_page(*b.book, "/x/Recipe_Backup.html"));
    ImportSummary s = b.import_bytes("<HTML>\r\n", "Recipe_Backup.html");
    EXPECT_TRUE(s.failed);
    auto m = b.prompter.titled("Recipes Exist! Cannot Import Backup File!");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].icon, Icon::Error);
}

TEST(ImportEngine, ConflictAndTrackingTexts) {
    EXPECT_EQ(kConflictText, "\"Stop On Duplicate Names\" will be TURNED OFF if you use Express Import.");
    ImportOptions o;
    o.express = true;
    o.stop_on_duplicates = true;
    o.non_stop = false;
    // With express on, effective() forces non_stop on and stop_on_duplicates off, and keeps
    // update_categories on, whatever o asked for.
    ImportOptions e = o.effective();
    EXPECT_TRUE(e.non_stop);
    EXPECT_FALSE(e.stop_on_duplicates);
    EXPECT_TRUE(e.update_categories);
}

} // namespace
} // namespace sap
