// A long Meal-Master file is read in two parts at once: whatever the file
// holds and however the import ends, the cookbook, the summary and every
// question come out as reading it whole gives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>

#include "exchange/mealmaster_parser.hpp"
#include "exchange_test_support.hpp"
#include "store/record_file.hpp"

namespace sap {
namespace {

using test::ImportBook;

// Everything a parser hands over, in order, as one text.
class Recording : public ImportSink {
public:
    void categories_read(const std::string& category, const std::string& subcategory) override {
        read += "categories " + category + "|" + subcategory + "\n";
    }
    bool finish(ImportedRecipe& r) override {
        read += "recipe " + r.name + "|" + r.serves + "|" + std::string(r.directions.view()) + "\n";
        for (std::string_view line : r.ingredients) (read += line) += "\n";
        return true;
    }
    void not_delimited(const std::string&) override {}
    std::string read;
};

std::string parsed(std::string_view text, bool v8) {
    ImportLineReader in{std::string(text)};
    ImportedRecipe r;
    Recording sink;
    parse_meal_master(in, r, sink, v8);
    return sink.read;
}

const std::string kHeader = "MMMMM----- Recipe via Meal-Master (tm) v8.05";

std::string recipe(const std::string& title, const std::string& body = "      1 ea egg\n \n  Stir it.\n") {
    return kHeader + "\n \n      Title: " + title + "\n Categories: Main dish\n      Yield: 4 Servings\n \n" + body +
           " \nMMMMM\n";
}

TEST(MealMasterSplit, OnlyWhereBothPartsReadAsTheWhole) {
    const std::string before = "ng before\n" + recipe("Before") + " \n";
    struct Case {
        std::string text;
        bool found;
    };
    const Case cases[] = {
        {before + recipe("After"), true},
        // Several blank lines, and CR LF line ends.
        {before + " \n\n" + recipe("After"), true},
        {"x\r\n      1 ea egg\r\n \r\n  Stir it.\r\n \r\nMMMMM\r\n \r\n" + kHeader + "\r\n", true},
        // An older variant's end line and header.
        {"x\n  Stir.\n  More.\n-----\n\n----- Recipe Extracted from Meal-Master\n", true},
        // No blank line between the end and the next recipe.
        {"x\n" + recipe("Before") + recipe("After"), false},
        // No end line: the header ends the recipe before.
        {"x\n  Stir.\n  More.\n \n" + kHeader + "\n", false},
        // The line before the end line begins a marker: the end line may be a title.
        {"x\n  Stir.\nMMMMM-----SAUCE\nMMMMM\n \n" + kHeader + "\n", false},
        // A text's first line could be the one before the end line.
        {"x\n \n  Stir.\nMMMMM\n \n" + kHeader + "\n", false},
        // Lines a reader could split or blank differently.
        {"x\n  Stir.\n  More.\nMMMMM\n \x14\n" + kHeader + "\n", false},
        {"x\n  Stir.\n  Mo\rre.\nMMMMM\n \n" + kHeader + "\n", false},
        {"x\n  Stir.\n  Cr\xE8me.\nMMMMM\n \n" + kHeader + "\n", false},
        {"x\n  Stir.\n  More.\nMMMMM\n \n" + kHeader + "\xE9\n", false},
        // The header's line must end within the stretch.
        {"x\n  Stir.\n  More.\nMMMMM\n \n" + kHeader, false},
        // The stretch's first line may be cut: it is never taken.
        {"  More.\nMMMMM\n \n" + kHeader + "\n", false},
    };
    for (const Case& c : cases) {
        const std::size_t at = meal_master_split(c.text);
        ASSERT_EQ(at != std::string_view::npos, c.found) << c.text;
        if (!c.found) continue;
        EXPECT_TRUE(is_meal_master_header(c.text.substr(at, c.text.find_first_of("\r\n", at) - at))) << c.text;
        for (bool v8 : {false, true}) {
            const std::size_t first_end = c.text.find('\n', at) + 1;
            EXPECT_EQ(parsed(c.text, v8), parsed(c.text.substr(0, first_end), v8) + parsed(c.text.substr(at), v8))
                << c.text;
        }
    }
}

// Recipes of every shape an archive holds, the awkward ones among them, over
// and over: wherever the file is cut, a stretch of them lies around the place.
std::string archive(int recipes, const std::string& odd_one = {}, int odd_at = -1) {
    std::string out;
    std::string directions;
    for (int k = 0; k < recipes; ++k) {
        const std::string n = std::to_string(k);
        std::string body = "      1 ea egg " + n + "\n    1/2 cu milk\n";
        if (k == odd_at) body += "      1 ea " + odd_one + "\n";
        switch (k % 9) {
        case 0: out += recipe("Plain " + n, body + " \n  Stir " + n + ".\n") + " \n"; break;
        // A section heading, and two columns.
        case 1:
            out += recipe("Sauce " + n, body + "MMMMM---------------SAUCE--------------------\n      2 tb butter" +
                                            std::string(26, ' ') + "      1 ts salt\n \n  Melt.\n") +
                   "\n";
            break;
        // Cut short: its end line is read as its categories.
        case 2: out += kHeader + "\n \n      Title: Short " + n + "\nMMMMM\n \n"; break;
        // No end line, and a line between recipes that is none.
        case 3: out += kHeader + "\n      Title: Open " + n + "\n Categories: Soup\n      Yield: 2\n \n" + body; break;
        case 4: out += "Between the recipes\n" + recipe("After text " + n, body) + "\n\n\n"; break;
        // CR LF line ends, a blank line with a TAB.
        case 5: out += kHeader + "\r\n\r\n      Title: Crlf " + n + "\r\n Categories: Bread\r\n      Yield: 1\r\n\r\n" +
                       "      1 ea flour\r\n\r\n  Knead.\r\nMMMMM\r\n \t\r\n";
            break;
        // Too many lines, and directions too long: both asked about.
        case 6: {
            std::string lines;
            for (int i = 0; i < (k % 18 == 6 ? 50 : 3); ++i) lines += "      1 ts spice " + std::to_string(i) + "\n";
            directions.assign(k % 27 == 6 ? 6100 : 10, 'x');
            out += recipe("Long " + n, lines + " \n  " + directions + "\n") + " \n";
            break;
        }
        // The same name again, and the next recipe straight after the end line.
        case 7: out += recipe("Plain " + std::to_string(k - 7)); break;
        default: out += recipe("Last " + n, body) + " \n"; break;
        }
    }
    return out;
}

// One import of the file, its outcome in full.
struct Outcome {
    ImportSummary summary;
    std::map<std::string, std::string> files;
    std::vector<std::string> categories;
    std::vector<std::string> asked;
    std::vector<std::int64_t> progress;
    std::string shown;
    std::string working; // the working copy the import leaves
};

using Script = std::vector<std::pair<std::string, Answer>>;

Outcome import_of(const std::string& path, bool in_two, const ImportOptions& options, const Script& script = {},
                  int cancel_at_report = -1, std::int64_t write_budget = -1) {
    ImportBook b;
    for (const auto& [title, answer] : script) b.prompter.will_answer(title, answer);
    Outcome o;
    Progress progress;
    if (cancel_at_report >= 0 || options.express)
        progress = [&](std::int64_t at, std::int64_t all) {
            o.progress.push_back(at);
            EXPECT_LE(at, all);
            return cancel_at_report < 0 || static_cast<int>(o.progress.size()) < cancel_at_report;
        };
    Importer importer(*b.store, options, b.prompter, progress);
    importer.read_ahead_from(in_two ? 0 : std::numeric_limits<std::size_t>::max());
    if (write_budget >= 0) WriteFault::arm(write_budget);
    o.summary = importer.import_file(path);
    WriteFault::disarm();
    const ImportedRecipe& r = importer.recipe();
    o.shown = r.name + "|" + r.category + "|" + r.subcategory + "|" + r.serves;
    const CurrentRecipe& c = b.store->current;
    o.working = std::to_string(c.current_record) + "|" + c.name + "|" + c.category + "|" + c.subcategory + "|" +
                c.serves + "|" + std::to_string(c.ingredient_count) + "|" + c.directions;
    for (const std::string& line : c.ingredients) o.working += "|" + line;
    for (const auto& entry : std::filesystem::directory_iterator(b.dir.path()))
        o.files[entry.path().filename().string()] = test::slurp(entry.path().string());
    o.categories = b.book->categories;
    // A failed write names the cookbook's folder, which differs from import to import.
    for (const Message& m : b.prompter.asked) {
        std::string text = m.title + ": " + m.text;
        if (const std::size_t at = text.find(b.dir.path()); at != std::string::npos)
            text.replace(at, b.dir.path().size(), "cookbook/");
        o.asked.push_back(text);
    }
    return o;
}

void expect_same(const Outcome& two, const Outcome& whole) {
    EXPECT_EQ(two.summary.imported, whole.summary.imported);
    EXPECT_EQ(two.summary.skipped, whole.summary.skipped);
    EXPECT_EQ(two.summary.truncated, whole.summary.truncated);
    EXPECT_EQ(two.summary.read, whole.summary.read);
    EXPECT_EQ(two.summary.cancelled, whole.summary.cancelled);
    EXPECT_EQ(two.summary.failed, whole.summary.failed);
    EXPECT_EQ(two.summary.encoding, whole.summary.encoding);
    EXPECT_EQ(import_report_text(two.summary, "f"), import_report_text(whole.summary, "f"));
    EXPECT_EQ(two.categories, whole.categories);
    EXPECT_EQ(two.asked, whole.asked);
    EXPECT_EQ(two.progress, whole.progress);
    EXPECT_EQ(two.shown, whole.shown);
    EXPECT_EQ(two.working, whole.working);
    ASSERT_EQ(two.files.size(), whole.files.size());
    for (const auto& [name, bytes] : whole.files) EXPECT_TRUE(two.files.at(name) == bytes) << name;
}

class ReadInTwo : public ::testing::Test {
protected:
    std::string write(const std::string& bytes) {
        const std::string path = dir.path() + "archive.mmf";
        test::spit(path, bytes);
        return path;
    }
    test::TempDir dir;
};

TEST_F(ReadInTwo, ImportsAsReadingWholeDoesWhereverTheFileIsCut) {
    // Lengths that move the place to cut across several kinds of recipe.
    for (int recipes : {2700, 2701, 2703, 2706, 2710, 2715}) {
        SCOPED_TRACE(std::to_string(recipes) + " recipes");
        const std::string path = write(archive(recipes));
        ImportOptions asking;
        asking.stop_on_duplicates = true;
        for (const ImportOptions& options : {ImportOptions{}, asking}) {
            const Outcome whole = import_of(path, false, options);
            EXPECT_GT(whole.summary.imported, 2000);
            expect_same(import_of(path, true, options), whole);
        }
    }
}

TEST_F(ReadInTwo, TextToConvertInEitherPart) {
    // Far past the beginning looked through first, in the first part or in
    // the second: in code page 437, Windows-1252 or UTF-8.
    const std::pair<std::string, TextEncoding> odd_ones[] = {{"cr\x8Ame", TextEncoding::Cp437},
                                                             {"cr\xE8me br\xFBl\xE9", TextEncoding::Windows1252},
                                                             {"cr\xC3\xA8me", TextEncoding::Utf8}};
    for (int at : {900, 2502}) {
        for (const auto& [odd, encoding] : odd_ones) {
            SCOPED_TRACE(std::to_string(at) + " " + odd);
            const std::string path = write(archive(2800, odd, at));
            const Outcome whole = import_of(path, false, {});
            EXPECT_EQ(whole.summary.encoding, encoding);
            expect_same(import_of(path, true, {}), whole);
        }
    }
}

TEST_F(ReadInTwo, QuestionsCancelAndReportsComeInTheirOrder) {
    const std::string path = write(archive(2800));
    ImportOptions asking;
    asking.non_stop = false;
    // Each recipe asked about, some declined, then Cancel in the second part.
    Script script;
    for (int k = 0; k < 2300; ++k) script.emplace_back(std::string(kImportCaption), k % 5 == 3 ? Answer::No : Answer::Yes);
    script.emplace_back(std::string(kImportCaption), Answer::Cancel);
    script.emplace_back(std::string(kTruncationTitle), Answer::No);
    const Outcome whole = import_of(path, false, asking, script);
    EXPECT_TRUE(whole.summary.cancelled);
    expect_same(import_of(path, true, asking, script), whole);

    // Express: a report after each recipe, with the place in the file; the
    // Cancel of one in either part.
    ImportOptions express;
    express.express = true;
    for (int cancel : {-1, 400, 2600}) {
        SCOPED_TRACE(cancel);
        const Outcome express_whole = import_of(path, false, express, {}, cancel);
        EXPECT_EQ(express_whole.summary.cancelled, cancel > 0);
        expect_same(import_of(path, true, express, {}, cancel), express_whole);
    }
}

TEST_F(ReadInTwo, AFailedWriteStopsItAsItStopsReadingWhole) {
    const std::string path = write(archive(2800));
    const Outcome whole = import_of(path, false, {});
    std::int64_t written = 0;
    for (const auto& file : whole.files) written += static_cast<std::int64_t>(file.second.size());
    // In the first part's recipes and in the second's.
    for (std::int64_t budget : {written / 5, written * 4 / 5}) {
        SCOPED_TRACE(budget);
        const Outcome stopped = import_of(path, false, {}, {}, -1, budget);
        EXPECT_TRUE(stopped.summary.failed);
        EXPECT_LT(stopped.summary.imported, whole.summary.imported);
        expect_same(import_of(path, true, {}, {}, -1, budget), stopped);
    }
}

} // namespace
} // namespace sap
