/*
 * Tests the spelling dictionary, a file of fixed 16-byte word records kept sorted, and the checker
 * that walks a text stopping at unknown words. Dictionary numbers its records from 1 and changes
 * the file in place: an add shifts later words down, a delete replaces a word with a zzzzdeleted
 * marker that sorts last, and compact_dictionary drops the markers afterwards. SpellCheck is given
 * one text and asked for next() repeatedly; change and ignore_all act on the word it last stopped
 * at. The prompting helpers and Session shutdown are driven through ScriptedPrompter, which
 * records each question asked.
 */
#include <gtest/gtest.h>

#include "entry/dictionary.hpp"
#include "entry/spell_check.hpp"
#include "scripted_prompter.hpp"
#include "shell/session.hpp"
#include "store/cookbook.hpp"
#include "test_util.hpp"

namespace {

using namespace sap;
using sap::test::ScriptedPrompter;
using sap::test::slurp;
using sap::test::spit;
using sap::test::TempDir;

// The file bytes of a dictionary holding exactly these records.
std::string records(const std::vector<std::string>& words) {
    // Each word is padded into a 16-byte field, so a file of n words is 16 × n bytes.
    std::string out;
    for (const auto& w : words) out += sap::test::field(w, 16);
    return out;
}

// dir is declared before path so the directory exists when path is built from it; the constructor
// writes the words as the whole file.
struct DictFile {
    TempDir dir;
    std::string path = dir / kDictionaryFile;
    explicit DictFile(const std::vector<std::string>& words) { spit(path, records(words)); }
    std::string bytes() const { return slurp(path); }
};

// The words the checker stops at, in order, with Ignore as the reply.
std::vector<std::string> stops(Dictionary& dict, const std::string& text) {
    // Calling next() again without change or ignore_all passes over each word, so the result is
    // every stop in text order.
    SpellCheck check(dict, text);
    std::vector<std::string> out;
    while (auto u = check.next()) out.push_back(u->word);
    return out;
}

// A missing dictionary is created with six seed words and one FILE NOT FOUND warning; seeding
// again once it holds words neither asks nor writes.
TEST(Dictionary, SeedsAnEmptyFileWithTheSixWordsAndAWarning) {
    TempDir d;
    ScriptedPrompter p;
    Dictionary dict(d / kDictionaryFile);
    seed_dictionary_if_empty(dict, p);
    EXPECT_EQ(slurp(d / kDictionaryFile), records({"add", "apple", "book", "cake", "pan", "pie"}));
    ASSERT_EQ(p.titled("FILE NOT FOUND").size(), 1u);
    EXPECT_EQ(p.asked[0].text, "Cannot find the Dict.dct file. Starting a new Dictionary file.");
    seed_dictionary_if_empty(dict, p);
    EXPECT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(dict.count(), 6);
}

TEST(Dictionary, FindsWordsInsertionPointsAndPrefixes) {
    // Seven words in records 1 to 7. find gives the record of an exact match; insertion_point the
    // record just after every word sorting at or before it; find_prefix the first record starting
    // with the word. ap would go at 2 and prefixes apple there; p goes at 6, before pan; a
    // 17-letter word, longer than a record, is never found.
    DictFile f({"add", "apple", "apples", "book", "cake", "pan", "pie"});
    Dictionary dict(f.path);
    struct Case {
        std::string word;
        std::optional<std::int64_t> found;
        std::int64_t insert;
        std::optional<std::int64_t> prefix;
    } cases[] = {
        {"add", 1, 2, 1},           {"apple", 2, 3, 2},        {"pie", 7, 8, 7},
        {"aardvark", std::nullopt, 1, std::nullopt},  {"ap", std::nullopt, 2, 2},
        {"cakes", std::nullopt, 6, std::nullopt},      {"zebra", std::nullopt, 8, std::nullopt},
        {"p", std::nullopt, 6, 6},  {"", std::nullopt, 1, std::nullopt},
        {"abcdefghijklmnopq", std::nullopt, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(dict.find(c.word), c.found);
        EXPECT_EQ(dict.insertion_point(c.word), c.insert);
        EXPECT_EQ(dict.find_prefix(c.word), c.prefix);
    }
}

// add reports through at the record the word took or already holds: egg goes to 3 after aardvark
// and bake, zest to 6 at the end, and flour is found at 4. Only the three added words reach the
// file, kept sorted.
TEST(Dictionary, AddKeepsTheFileSortedAndRefusesDuplicatesAndLongWords) {
    DictFile f({"bake", "flour", "sugar"});
    Dictionary dict(f.path);
    std::int64_t at = 0;
    EXPECT_EQ(dict.add("aardvark", &at), Dictionary::AddResult::Added);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(dict.add("egg", &at), Dictionary::AddResult::Added);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(dict.add("zest", &at), Dictionary::AddResult::Added);
    EXPECT_EQ(at, 6);
    EXPECT_EQ(dict.add("flour", &at), Dictionary::AddResult::AlreadyThere);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(dict.add("abcdefghijklmnopq"), Dictionary::AddResult::TooLong);
    EXPECT_EQ(f.bytes(), records({"aardvark", "bake", "egg", "flour", "sugar", "zest"}));
}

// Removing egg and then bake, each with its own marker number, moves the later words up until
// flour is record 1; the freed records at the end hold the markers, which compact_dictionary
// removes, leaving no temporary file.
TEST(Dictionary, DeleteLeavesMarkersThatCompactionRemoves) {
    TempDir d;
    spit(d / kDictionaryFile, records({"bake", "egg", "flour", "sugar"}));
    {
        Dictionary dict(d / kDictionaryFile);
        ASSERT_TRUE(dict.remove(*dict.find("egg"), 0));
        ASSERT_TRUE(dict.remove(*dict.find("bake"), 1));
        EXPECT_EQ(dict.find("flour"), 1);
        EXPECT_EQ(dict.find("sugar"), 2);
    }
    // The file keeps its length until the end of the run.
    EXPECT_EQ(slurp(d / kDictionaryFile), records({"flour", "sugar", "zzzzdeleted0", "zzzzdeleted1"}));
    compact_dictionary(d.path());
    EXPECT_EQ(slurp(d / kDictionaryFile), records({"flour", "sugar"}));
    EXPECT_FALSE(std::filesystem::exists(d / kDictionaryTempFile));
}

// write_dictionary folds to lower case, trims spaces, and drops the empty word, duplicates after
// folding, words with a hyphen or a leading apostrophe and words over 16 bytes; an inner
// apostrophe as in don't stays. Seven words remain, the count it returns.
TEST(Dictionary, WriteDictionaryFiltersFoldsAndSortsAsBytes) {
    TempDir d;
    const std::vector<std::string> words{"Sugar", "apple", "don't", "APPLE", "ice-cream", "'tis", "x",
                                         "abcdefghijklmnopq", "\xC9" "clair", "zucchini", "  flour  ", ""};
    EXPECT_EQ(write_dictionary(d / "w.dct", words), 7u);
    // E acute (0xE9) sorts after every plain letter.
    EXPECT_EQ(slurp(d / "w.dct"), records({"apple", "don't", "flour", "sugar", "x", "zucchini", "\xE9" "clair"}));
}

// Lookups ignore case; quotes around a word are stripped but an inner apostrophe stays part of it;
// single letters and anything with a digit are skipped; hyphens, plus signs, line ends and
// brackets split words; a word longer than a record is still reported.
TEST(SpellCheck, StopsOnlyAtUnknownWords) {
    DictFile f({"bake", "cups", "don't", "flour", "mix", "of", "quoted", "sugar", "the", "then"});
    Dictionary dict(f.path);
    struct Case {
        std::string text;
        std::vector<std::string> stops;
    } cases[] = {
        {"Mix the flour, then bake.", {}},
        {"2 cups of Sugr", {"Sugr"}},
        {"Don't mix; 'quoted' flour", {}},
        {"a b c 2nd 350F 12oz", {}},
        {"Sugr-flour+Bakke\r\nthe (tthe)", {"Sugr", "Bakke", "tthe"}},
        {"rock'n'roll mix'", {"rock'n'roll"}},
        {"abcdefghijklmnopqrst", {"abcdefghijklmnopqrst"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stops(dict, c.text), c.stops);
    }
}

// The unknown word starts at byte 10, after "2 cups of ". The replacement takes the case of the
// word it replaces when that is capitalised or all capitals; lower or mixed case leave it as
// typed. Scanning then goes on to Slt, and once no word is left scan_position reads 1.
TEST(SpellCheck, ChangeCarriesCapitalsAndTheScanGoesOn) {
    DictFile f({"and", "cups", "of", "salt", "sugar"});
    Dictionary dict(f.path);
    struct Case {
        std::string text, replacement, result;
    } cases[] = {
        {"2 cups of Sugr and Slt", "sugar", "2 cups of Sugar and Slt"},
        {"2 cups of SUGR and Slt", "sugar", "2 cups of SUGAR and Slt"},
        {"2 cups of sugr and Slt", "sugar", "2 cups of sugar and Slt"},
        {"2 cups of sUgr and Slt", "sugar", "2 cups of sugar and Slt"},
        {"2 cups of Sugarr and Slt", "sug", "2 cups of Sug and Slt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SpellCheck check(dict, c.text);
        auto u = check.next();
        ASSERT_TRUE(u);
        EXPECT_EQ(u->start, 10u);
        check.change(c.replacement);
        EXPECT_EQ(check.text(), c.result);
        auto next = check.next();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->word, "Slt");
        EXPECT_FALSE(check.next());
        EXPECT_EQ(check.scan_position(), 1u);
    }
}

// ignore_all skips the word in any case for the rest of that check only; a new SpellCheck over the
// same dictionary stops at it again.
TEST(SpellCheck, IgnoreAllHoldsForOneCheckOnly) {
    DictFile f({"the"});
    Dictionary dict(f.path);
    SpellCheck check(dict, "Tyme the tyme TYME");
    ASSERT_EQ(check.next()->word, "Tyme");
    check.ignore_all("Tyme");
    EXPECT_FALSE(check.next());
    EXPECT_EQ(stops(dict, "tyme"), std::vector<std::string>{"tyme"});
}

TEST(SpellCheck, SuggestionsAndLookupShowTheNeighbours) {
    // 300 words w1000 to w1299 fill records 1 to 300, then a deletion marker at 301. W1150x would
    // go at record 152, after w1150; the suggestions start 100 records earlier at 52, hold 201
    // words and highlight w1151, the word at the insertion point.
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) words.push_back("w" + std::to_string(1000 + i));
    words.push_back("zzzzdeleted0");
    DictFile f(words);
    Dictionary dict(f.path);
    Suggestions s = suggestions_for(dict, "W1150x");
    EXPECT_EQ(s.first_record, 52);
    EXPECT_EQ(s.words.size(), 201u);
    ASSERT_TRUE(s.highlighted);
    EXPECT_EQ(s.words[static_cast<std::size_t>(*s.highlighted)], "w1151");
    // Past the last word: the marker is no suggestion and nothing is highlighted.
    Suggestions last = suggestions_for(dict, "x");
    EXPECT_EQ(last.words.back(), "w1299");
    EXPECT_FALSE(last.highlighted);

    // The prefix W12 first matches w1200, record 201; the list returned starts at record 1, holds
    // all 300 words and highlights w1200. A prefix matching nothing gives no result.
    auto found = lookup_prefix(dict, "W12");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first_record, 1);
    EXPECT_EQ(found->words.size(), 300u);
    EXPECT_EQ(found->words[static_cast<std::size_t>(*found->highlighted)], "w1200");
    EXPECT_FALSE(lookup_prefix(dict, "v"));
}

// The scripted No answers the first confirmation, so nothing is added; the second call adds the
// word, folded to roux. With asking off, FLOUR is reported as already there in lower case with a
// beep, and a 17-letter word gets its own title.
TEST(SpellCheck, AddAndDeleteAskAsTheWindowDoes) {
    DictFile f({"bake", "flour"});
    Dictionary dict(f.path);
    ScriptedPrompter p;
    p.will_answer("Confimation", Answer::No);
    EXPECT_EQ(add_word_asking(dict, "Roux", true, p), AddOutcome::Declined);
    EXPECT_EQ(p.asked.back().text, "Do you want to add the word \"Roux\" to the dictionary?");
    EXPECT_EQ(add_word_asking(dict, "Roux", true, p), AddOutcome::Added);
    EXPECT_EQ(add_word_asking(dict, "FLOUR", false, p), AddOutcome::AlreadyThere);
    EXPECT_EQ(p.asked.back().title, "Information");
    EXPECT_EQ(p.asked.back().text, "The Word \"flour\" is already in dictionary.  No action will be taken.");
    EXPECT_TRUE(p.asked.back().beep);
    EXPECT_EQ(add_word_asking(dict, "abcdefghijklmnopq", false, p), AddOutcome::TooLong);
    EXPECT_EQ(p.asked.back().title, "Word Too Long");
    EXPECT_EQ(f.bytes(), records({"bake", "flour", "roux"}));

    // A confirmed delete uses the current marker number and advances it by one, so the freed
    // record reads zzzzdeleted3.
    int marker = 3;
    p.will_answer("Delete Confirmation", Answer::No);
    EXPECT_FALSE(delete_word_asking(dict, "bake", marker, p));
    EXPECT_EQ(p.asked.back().text, "Delete the following ingredient from the dictionary?\r\n\r\nbake");
    EXPECT_TRUE(delete_word_asking(dict, "bake", marker, p));
    EXPECT_EQ(marker, 4);
    EXPECT_EQ(f.bytes(), records({"flour", "roux", "zzzzdeleted3"}));
}

TEST(SpellCheck, IngredientLinesRoundTripThroughTheText) {
    // Each line is followed by CRLF, and splitting the text on CRLF gives the lines back
    // unchanged, tabs included.
    const std::vector<std::string> lines{"1\tcup\tSugr", "\tSOURCE\tGRANDMA", "2\t\teggs"};
    const std::string text = spell_text_from_lines(lines);
    EXPECT_EQ(text, "1\tcup\tSugr\r\n\tSOURCE\tGRANDMA\r\n2\t\teggs\r\n");
    EXPECT_EQ(lines_from_spell_text(text), lines);
}

// While dictionary_changed is false, shutdown leaves the file at two 16-byte records, marker
// included; once it is set, the dictionary is saved last, after the index, categories and
// preferences, the status is cleared, and the marker is compacted away.
TEST(SpellCheck, ShutdownCompactsTheDictionaryOnlyAfterADeletion) {
    TempDir d;
    create_new_cookbook(d.path());
    spit(d / kDictionaryFile, records({"flour", "zzzzdeleted0"}));
    Session s(d.path());
    s.start_settings();
    ScriptedPrompter p;
    ASSERT_EQ(s.load_cookbook(p), Session::LoadResult::Loaded);
    std::vector<std::string> statuses;
    auto status = [&](const std::string& t) { statuses.push_back(t); };
    EXPECT_TRUE(s.save_on_exit(p, status));
    EXPECT_EQ(slurp(d / kDictionaryFile).size(), 32u);
    s.dictionary_changed = true;
    statuses.clear();
    EXPECT_TRUE(s.save_on_exit(p, status));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Saving Index File...", "Saving Category List...",
                                                   "Saving User Preferences...",
                                                   "Saving Spelling Dictionary. Please Wait..", ""}));
    EXPECT_EQ(slurp(d / kDictionaryFile), records({"flour"}));
}

} // namespace
