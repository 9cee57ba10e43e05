// Real files written by other programs: every recipe must arrive as a recipe
// of its own, with its name, servings, ingredient lines and directions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "exchange_test_support.hpp"

namespace sap {
namespace {

namespace fs = std::filesystem;
using test::ImportBook;

// Builds a path under the SAPORIA_SAMPLES directory. Each test that uses it skips when the file or
// folder is absent, so the suite still passes on a machine without the sample archives.
std::string sample(const std::string& name) { return std::string(SAPORIA_SAMPLES) + "/" + name; }

// Splits the whole file from test::slurp on '\n' and drops one trailing '\r' from each line. CRLF
// and LF files therefore give the same lines, which the tests then compare with what the importer
// stored.
std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream in(test::slurp(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Upper-cases only ASCII a–z by subtracting 32 ('b' 98 becomes 'B' 66). Bytes above 0x7F stay as
// they are, so accented names compare byte for byte with the importer's upper-case names.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// What every imported recipe must look like.
void expect_whole(ImportBook& b, int r, const std::string& boundary) {
    // Record r is passed to the stream so a failure names the recipe even when it has no name.
    EXPECT_FALSE(b.name(r).empty()) << r;
    // Every stored ingredient line holds exactly two TABs, one each side of the measure. For
    // example, "4\tOunces\tDanish blue cheese" has two.
    for (const std::string& line : b.lines(r)) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << b.name(r);
    // A recipe may lack ingredients or lack directions, but not both.
    EXPECT_FALSE(b.lines(r).empty() && b.directions(r).empty()) << b.name(r);
    // The boundary is the text that opens a recipe in the source format. Finding it in the
    // directions means the next recipe was swallowed into this one.
    EXPECT_EQ(b.directions(r).find(boundary), std::string::npos) << b.name(r) << " holds the start of another recipe";
}

TEST(RealArchives, MealMasterThousand) {
    const std::string path = sample("mealmaster/1000.mmf");
    if (!fs::exists(path)) GTEST_SKIP() << "no sample files at " << path;
    ImportBook b;
    ImportSummary s = b.import_file(path);
    EXPECT_EQ(s.format, ImportFormat::MealMasterV8);
    EXPECT_EQ(s.encoding, TextEncoding::Cp437);
    EXPECT_EQ(s.line(), "imported 1000, skipped 0, truncated 0");
    std::vector<std::string> titles, yields;
    for (const std::string& line : file_lines(path)) {
        // "      Title: " is 13 characters, so the name starts at offset 13. It is capped at 40
        // characters, then trimmed and upper-cased the way the importer stores it. The yield keeps
        // only three characters: "4 Servings" gives "4 S", and atoi reads that as 4.
        if (line.starts_with("      Title: ")) titles.push_back(upper(trim_spaces(line.substr(13, 40))));
        if (line.starts_with("      Yield: ")) yields.push_back(line.substr(13, 3));
    }
    // These must hold before the loop indexes titles[r-1] for r up to 1000.
    ASSERT_EQ(titles.size(), 1000u);
    ASSERT_EQ(b.book->total_recipes, 1000);
    int with_ingredients = 0;
    // Records are numbered from 1 in file order, so record r pairs with the (r-1)th title and
    // yield.
    for (int r = 1; r <= 1000; ++r) {
        EXPECT_EQ(b.name(r), titles[static_cast<std::size_t>(r - 1)]);
        EXPECT_EQ(b.serves(r), std::atoi(yields[static_cast<std::size_t>(r - 1)].c_str())) << b.name(r);
        expect_whole(b, r, "Title:");
        if (!b.lines(r).empty()) ++with_ingredients;
    }
    EXPECT_GE(with_ingredients, 950);
    EXPECT_EQ(b.name(2), "\"BLUE\" FETTUCCINE");
    // The second line has an empty amount. In this V8 file a blank measure comes out as "Each".
    EXPECT_EQ(b.lines(2)[0], "4\tOunces\tDanish blue cheese or 8 oz.");
    EXPECT_EQ(b.lines(2)[1], "\tEach\tDanish blue Castello cheese,");
    // Directions keep the source's CRLF breaks and the trailing space before them.
    EXPECT_TRUE(b.directions(2).starts_with("On waxed paper, divide cheese into 10 - 12 pieces; set aside.  Drain \r\n"));
    EXPECT_TRUE(b.directions(2).ends_with("Day Meals in Minutes."));
}

TEST(RealArchives, MasterCookFiles) {
    const std::string dir = sample("mastercook");
    if (!fs::exists(dir)) GTEST_SKIP() << "no sample files at " << dir;
    ImportBook b;
    std::vector<std::string> names;
    std::vector<std::string> files;
    // directory_iterator gives no fixed order. Sorting makes the import order, and so the record
    // numbers, match the order in which names are collected below.
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        ImportSummary s = b.import_file(f);
        EXPECT_EQ(s.format, ImportFormat::MasterCook) << f;
        EXPECT_FALSE(s.failed) << f;
        std::vector<std::string> lines = file_lines(f);
        // The bound i + 2 < size keeps lines[i + 2] in range. The recipe name stands two lines
        // below each "Exported from" line.
        for (std::size_t i = 0; i + 2 < lines.size(); ++i)
            if (lines[i].find("Exported from") != std::string::npos)
                names.push_back(trim_spaces(upper(trim_spaces(lines[i + 2])).substr(0, 40))); // names hold 40 characters
    }
    ASSERT_EQ(names.size(), 114u);
    ASSERT_EQ(b.book->total_recipes, 114);
    int with_ingredients = 0;
    for (int r = 1; r <= 114; ++r) {
        EXPECT_EQ(b.name(r), names[static_cast<std::size_t>(r - 1)]);
        expect_whole(b, r, "Exported from");
        if (!b.lines(r).empty()) ++with_ingredients;
    }
    EXPECT_EQ(with_ingredients, 113); // one recipe is all directions
    // The single recipe that uses every field, and right-aligned measures.
    const int all_fields = 104;
    EXPECT_EQ(b.name(all_fields), "TITLEFIELD");
    EXPECT_EQ(b.serves(all_fields), 111);
    EXPECT_EQ(b.category(all_fields), "CATEGORY1");
    EXPECT_EQ(b.subcategory(all_fields), "CATGEORY2");
    EXPECT_EQ(b.lines(all_fields), (std::vector<std::string>{"1\tcan\tIngredient -- Preparation",
                                                             "2\ttbsp\tsugar -- preparation-2"}));
    // Blank direction lines survive as " \r\n" between the two directions.
    EXPECT_TRUE(b.directions(all_fields).find("Direction-1 \r\n \r\nDirection-2") != std::string::npos);
}

} // namespace
} // namespace sap
