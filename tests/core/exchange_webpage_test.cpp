/*
 * Imports recipe web pages and checks what the cookbook holds afterwards: names, categories,
 * ingredient lines, directions, and the picture and sound files a page names, which are copied
 * into the cookbook's folder. Each test builds a fresh ImportBook, so record numbers start at 1 in
 * every test. One test calls decode_html_text directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/own_webpage_parser.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

namespace fs = std::filesystem;
using test::ImportBook;
using test::slurp;
using test::spit;
using Lines = std::vector<std::string>;

TEST(WebPage, HtmlTextIsDecoded) {
    struct Case {
        const char* html;
        const char* text;
    };
    // Named and numeric references are decoded, &#x2153; to the text 1/3. An unknown name, a bare
    // ampersand, and numbers out of range (zero or eight nines) stay as written.
    const Case cases[] = {
        {"Fish &amp; Chips", "Fish & Chips"}, {"&lt;P&gt;", "<P>"},        {"&quot;hot&quot;", "\"hot\""},
        {"caf&#233;", "caf\xE9"},             {"&#x2153; cup", "1/3 cup"}, {"AT&T &unknown; &", "AT&T &unknown; &"},
        {"&#0;&#99999999;", "&#0;&#99999999;"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_html_text(c.html), c.text) << c.html;
}

TEST(WebPage, ASinglePage) {
    ImportBook b;
    // The summary names the format it recognised. Name, category and subcategory come back in
    // capitals, and each ingredient line is amount, unit and text split by tabs.
    ImportSummary s = b.import_fixture("webpage/Apple Pie.html");
    EXPECT_EQ(s.format, ImportFormat::OwnWebPage);
    ASSERT_EQ(s.imported, 1);
    EXPECT_EQ(b.name(1), "APPLE PIE");
    EXPECT_EQ(b.category(1), "DESSERT");
    EXPECT_EQ(b.subcategory(1), "PIES");
    EXPECT_EQ(b.serves(1), 8);
    EXPECT_EQ(b.lines(1), (Lines{"6\tcup\tapples, sliced", "3/4\tcup\tsugar"}));
    EXPECT_EQ(b.directions(1), "Bake.");
}

TEST(WebPage, ACombinedPageWithItsFiles) {
    ImportBook b;
    test::TempDir pages;
    // The page and its files sit in a folder of their own, so the import must copy fish.jpg and
    // fry.wav into the cookbook's folder, b.dir.
    fs::copy_file(test::exchange_fixture("webpage/Combined.html"), pages / "Combined.html");
    spit(pages / "fish.jpg", "JPEG");
    spit(pages / "fry.wav", "RIFF");
    spit(b.dir / "fry.wav", "MINE"); // a file of the cookbook is never overwritten, nor named for another
    ImportSummary s = b.import_file(pages / "Combined.html");
    ASSERT_EQ(s.imported, 3);
    EXPECT_EQ(b.name(1), "FISH & CHIPS");
    EXPECT_EQ(b.category(1), "MAIN-DISH");
    EXPECT_EQ(b.lines(1), (Lines{"\tSOURCE\tThe Saporia kitchen", "\t******\tBatter", "1 1/2\tcup\tflour & salt"}));
    EXPECT_EQ(b.directions(1), "Fry in hot oil.\r\n<P>\r\nServe with lemon.");
    // The picture name is stored padded with spaces to twelve characters, and the thumbnail size
    // is left at its default.
    EXPECT_EQ(b.book->read_picture(1).picture_file, "fish.jpg    ");
    EXPECT_EQ(b.book->read_picture(1).thumb_size, PictureRecord::defaults().thumb_size);
    // fry.wav already exists in the cookbook, so the imported sound is copied as fry~1.wav, and
    // the record names that copy.
    EXPECT_EQ(trim_trailing_spaces(b.book->read_media(1).media_file), "fry~1.wav");
    EXPECT_EQ(slurp(b.dir / "fish.jpg"), "JPEG");
    EXPECT_EQ(slurp(b.dir / "fry.wav"), "MINE");
    EXPECT_EQ(slurp(b.dir / "fry~1.wav"), "RIFF");
    // A name that points elsewhere keeps only its last part.
    EXPECT_EQ(trim_trailing_spaces(b.book->read_media(2).media_file), "secret.wav");
    EXPECT_EQ(b.name(2), "GREEN SALAD");
    EXPECT_EQ(b.name(3), "LEMONADE");
    EXPECT_EQ(b.subcategory(3), "COLD");
    // The third recipe names no picture, so its picture record holds an empty name.
    EXPECT_EQ(trim_trailing_spaces(b.book->read_picture(3).picture_file), "");
}

TEST(WebPage, SkippedRecipesLeaveTheirFilesBehind) {
    ImportBook b;
    test::TempDir pages;
    fs::copy_file(test::exchange_fixture("webpage/Combined.html"), pages / "Combined.html");
    spit(pages / "fish.jpg", "JPEG");
    // With non_stop off, the prompter asks before each recipe. The scripted No declines the first,
    // Fish & Chips, so Green Salad becomes record 1 and fish.jpg is never copied.
    b.prompter.will_answer("Import Recipes", Answer::No);
    ImportOptions o;
    o.non_stop = false;
    ImportSummary s = b.import_file(pages / "Combined.html", o);
    EXPECT_EQ(s.line(), "imported 2, skipped 1, truncated 0");
    EXPECT_EQ(b.name(1), "GREEN SALAD");
    EXPECT_FALSE(fs::exists(b.dir / "fish.jpg"));
    EXPECT_EQ(trim_trailing_spaces(b.book->read_picture(1).picture_file), "");
}

TEST(WebPage, RestoringABackupTakesTheSavedPictureRecords) {
    ImportBook b;
    test::TempDir backup;
    fs::copy_file(test::exchange_fixture("webpage/backup/Recipe_Backup.html"), backup / "Recipe_Backup.html");
    std::string saved;
    // Three encoded PictureRecords with distinct flags (4, 8, 12) and widths make up pictfile.dat,
    // so the checks below can tell saved values from defaults. The second record has no picture
    // name.
    for (int i = 1; i <= 3; ++i) {
        PictureRecord rec = PictureRecord::defaults();
        rec.picture_file = pad_to(i == 1 ? "toast.bmp" : i == 3 ? "jam.bmp" : "", 12);
        rec.picture_flags = static_cast<std::int16_t>(i * 4);
        rec.window_width = 1000.0f * static_cast<float>(i);
        std::uint8_t buf[PictureRecord::kLength];
        rec.encode(buf);
        saved.append(reinterpret_cast<const char*>(buf), PictureRecord::kLength);
    }
    spit(backup / "pictfile.dat", saved);
    spit(backup / "toast.bmp", "BM1");
    spit(backup / "jam.bmp", "BM3");
    ImportSummary s = b.import_file(backup / "Recipe_Backup.html");
    ASSERT_EQ(s.imported, 3);
    EXPECT_EQ(b.name(2), "Tea"); // a backup gives names back as they were
    EXPECT_EQ(b.book->read_picture(1).picture_flags, 4);
    EXPECT_EQ(b.book->read_picture(1).window_width, 1000.0f);
    EXPECT_EQ(b.book->read_picture(3).picture_flags, 12);
    EXPECT_EQ(b.book->read_picture(3).picture_file, "jam.bmp     ");
    EXPECT_EQ(slurp(b.dir / "toast.bmp"), "BM1");
    EXPECT_EQ(slurp(b.dir / "jam.bmp"), "BM3");
}

} // namespace
} // namespace sap
