/*
 * Tests writing recipes out as HTML pages and reading them back. The Recipe struct and add() fill
 * an ImportBook, which supplies the store, the cookbook, its folder, a source folder for imported
 * files and per-record readers: each recipe is written as a new record and its picture or media
 * file is placed beside the cookbook with marker text. The tests cover the exact block layout and
 * escaping, page titles and file names, separate, per-folder and combined pages, pages written
 * into the cookbook's own folder, a full round trip, older pages without escaping, file-name
 * clashes on import and rotating backups.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/own_webpage_parser.hpp"
#include "exchange/web_pages.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

namespace fs = std::filesystem;
using test::ImportBook;
using test::slurp;
using test::spit;
using Lines = std::vector<std::string>;

// Each test recipe names only the fields it needs; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct Recipe {
    std::string name;
    // Defaults let each test name only what it checks.
    std::string category = "Dessert";
    std::string subcategory = "Pies";
    std::string serves = "4";
    Lines lines;
    std::string directions;
    std::string picture;
    std::string media;
};

// Writes r as a new record and returns its number; the current recipe is cleared first so fields
// from the previous recipe do not carry over.
int add(ImportBook& b, const Recipe& r) {
    CurrentRecipe& c = b.store->current;
    c.clear();
    c.name = r.name;
    c.category = r.category;
    c.subcategory = r.subcategory;
    c.serves = r.serves;
    std::copy(r.lines.begin(), r.lines.end(), c.ingredients.begin());
    c.ingredient_count = static_cast<int>(r.lines.size());
    c.directions = r.directions;
    // Mode 0 adds a record, where later code uses 1 to overwrite the one just read.
    b.store->replace_mode = 0;
    const int record = b.store->write_recipe();
    if (!r.picture.empty()) {
        PictureRecord p = PictureRecord::defaults();
        p.picture_file = pad_to(r.picture, 12);
        // Flags of record times three give each picture record a distinct value, so comparing
        // records in the backup test is meaningful.
        p.picture_flags = static_cast<std::int16_t>(record * 3);
        b.book->write_picture(record, p);
        // The file holds "PICTURE " and its name so that a copy can be checked by content.
        spit(b.dir / r.picture, "PICTURE " + r.picture);
    }
    if (!r.media.empty()) {
        MediaRecord m;
        m.media_file = pad_to(r.media, 30);
        b.book->write_media(record, m);
        spit(b.dir / r.media, "CLIP " + r.media);
    }
    return record;
}

std::string crlf(const Lines& lines) { return test::crlf(lines); }

TEST(WebPages, ABlockHasTheLayoutTheImportReads) {
    CurrentRecipe c;
    // The name is padded to 40, and the padding stays inside the H2 after the quotes are escaped.
    c.name = pad_to("WHAT? \"QUICK\" PIE", 40);
    c.category = "Main Dish";
    c.subcategory = " Ground Beef ";
    c.serves = "12";
    c.ingredients[0] = "1 1/2\tcup\tflour";
    c.ingredients[1] = std::string(65, ' ');
    c.ingredients[2] = "2\tteaspo\tsalt & pepper";
    c.ingredients[3] = "1\tpackage\t<b>yeast</b>";
    c.ingredient_count = 4;
    c.directions = "Mix.\r\nBake.";
    MediaRecord media;
    media.media_file = pad_to("song.wav", 30);
    // Category spaces become hyphens, the subcategory is trimmed first, the all-blank ingredient
    // is skipped, amount and measure are padded to 8 columns with the measure cut to 6 ("package"
    // to "packag"), and HTML characters in text are escaped.
    const std::string block = recipe_page_block(c, PictureRecord{}, media, false);
    EXPECT_EQ(block,
              crlf({"<HTML>", "<HEAD>", "<!-- Created by The Saporia 2000 v 4.0 -->", "</HEAD>", "<BODY>", "<P>",
                    "<H2>WHAT? &quot;QUICK&quot; PIE                       </H2>", "Category: Main-Dish", "<BR>",
                    "Sub Category: Ground-Beef", "<BR>", "Serves:  12", "<BR>", "<P>", "<B>INGREDIENTS:</B><BR>",
                    "<BR>", "<TABLE WIDTH=85%  CELLSPACING=0>",
                    "<TR><TD WIDTH=12%>1 1/2   <TD WIDTH=12%>cup     <TD WIDTH=76%>flour",
                    "<TR><TD WIDTH=12%>2       <TD WIDTH=12%>teaspo  <TD WIDTH=76%>salt &amp; pepper",
                    "<TR><TD WIDTH=12%>1       <TD WIDTH=12%>packag  <TD WIDTH=76%>&lt;b&gt;yeast&lt;/b&gt;",
                    "</TABLE><BR>", "<B>DIRECTIONS:</B><BR>", "<BR>", "<P>", "Mix.", "Bake.", "<P>",
                    " <!-- media:song.wav--> <A HREF=\"song.wav\">song.wav</A>", "</BODY></HTML>"}));
    // In a combined page the block ends with 98 dashes, and a recipe without
    // picture or media has no line for them.
    const std::string combined = recipe_page_block(c, PictureRecord{}, MediaRecord{}, true);
    // This is the second argument set to true in the call.
    EXPECT_TRUE(combined.ends_with("Bake.\r\n<P>\r\n" + std::string(98, '-') + "\r\n"));
}

TEST(WebPages, PictureAndMediaNamesAreEscapedToo) {
    CurrentRecipe c;
    c.name = "X";
    PictureRecord p;
    p.picture_file = pad_to("a\"b>c.jpg", 12);
    MediaRecord m;
    m.media_file = pad_to("x-->y<z>.wav", 30);
    // Escaping "-->" and the angle brackets keeps the media name from ending the comment early or
    // opening a tag.
    const std::string block = recipe_page_block(c, p, m, false);
    EXPECT_NE(block.find("<IMG SRC=\"a&quot;b&gt;c.jpg\" ALIGN=\"TOP\"><BR> <!-- media:x--&gt;y&lt;z&gt;.wav-->"),
              std::string::npos);
}

TEST(WebPages, TitlesAndFileNames) {
    struct Case {
        const char* name;
        const char* title;
        const char* file;
    };
    const Case cases[] = {
        {"WHAT? \"QUICK\" PIE   ", "WHAT QUICK PIE", "WHAT QUICK PIE"},
        {"A/B\\C:D*E?F<G>H|I", "ABCDEFGHI", "ABCDEFGHI"},
        {"..", "..", "Recipe"},
        {"???", "", "Recipe"},
        {" .hidden ", ".hidden", "hidden"},
        {"Tab\there.", "Tab\there.", "Tabhere"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(web_page_title(c.name), c.title) << c.name;
        EXPECT_EQ(page_file_base(c.name), c.file) << c.name;
    }
}

TEST(WebPages, SeparatePagesOwnFoldersAndCombinedPages) {
    ImportBook b;
    // Two recipes share a name and one holds a slash, so the file naming has both a clash and a
    // forbidden character to deal with.
    const std::vector<int> records = {
        add(b, {.name = "APPLE PIE", .lines = {"1\tcup\tflour"}, .directions = "Bake.", .picture = "apple.jpg"}),
        add(b, {.name = "APPLE/PIE", .directions = "Bake again."}),
        add(b, {.name = "APPLE PIE", .directions = "Third.", .media = "pie.wav"}),
    };
    const std::string root = b.dir / "Recipe Webpages/";
    struct Case {
        WebOptions options;
        Lines files;
    };
    // Separate pages give the second "APPLE PIE" a " (2)" suffix; per-folder pages put each page
    // and its files in a folder of the page's name; the combined page is named after the first
    // recipe.
    const Case cases[] = {
        {{false, false}, {"APPLE PIE.html", "APPLEPIE.html", "APPLE PIE (2).html", "apple.jpg", "pie.wav"}},
        {{false, true},
         {"APPLE PIE/APPLE PIE.html", "APPLE PIE/apple.jpg", "APPLEPIE/APPLEPIE.html", "APPLE PIE (2)/APPLE PIE (2).html",
          "APPLE PIE (2)/pie.wav"}},
        {{true, false}, {"APPLE PIE.html", "apple.jpg", "pie.wav"}},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        // Every mode is written twice into the same folder, and the file count below still
        // matches, so a second run replaces files rather than adding suffixed copies.
        for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(write_web_pages(*b.store, records, c.options, root), 3);
        std::size_t files = 0;
        for (const auto& e : fs::recursive_directory_iterator(root)) files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, c.files.size());
        for (const std::string& f : c.files) EXPECT_TRUE(fs::exists(root + f)) << f;
    }
    // The combined page: three blocks, then the end; writing it again replaced it.
    const std::string page = slurp(root + "APPLE PIE.html");
    std::size_t blocks = 0;
    // Each recipe block starts with its own "<HTML>" line, so counting those counts the recipes on
    // the combined page.
    for (std::size_t at = page.find("<HTML>"); at != std::string::npos; at = page.find("<HTML>", at + 1)) ++blocks;
    EXPECT_EQ(blocks, 3u);
    EXPECT_TRUE(page.ends_with(std::string(98, '-') + "\r\n</BODY></HTML>\r\n"));
    EXPECT_EQ(slurp(root + "apple.jpg"), "PICTURE apple.jpg");
}

TEST(WebPages, PagesBesideTheCookbookLeaveItsPicturesAlone) {
    ImportBook b;
    add(b, {.name = "TOAST", .picture = "toast.jpg", .media = "crunch.wav"});
    // Default options, with the cookbook folder as the target: the page is added while the picture
    // and media files already there keep their content.
    EXPECT_EQ(write_web_pages(*b.store, {1}, {}, b.dir.path()), 1);
    EXPECT_EQ(slurp(b.dir / "toast.jpg"), "PICTURE toast.jpg");
    EXPECT_EQ(slurp(b.dir / "crunch.wav"), "CLIP crunch.wav");
    EXPECT_TRUE(fs::exists(b.dir / "TOAST.html"));
}

TEST(WebPages, AFolderTestNeverTouchesTheUsersFiles) {
    test::TempDir d;
    spit(d / "test123.html", "mine");
    // Checking the folder creates no file in it and leaves existing ones as they were, and a
    // missing nested folder is created.
    prepare_page_folder(d.path());
    EXPECT_EQ(slurp(d / "test123.html"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
    prepare_page_folder(d / "new/deeper/");
    EXPECT_TRUE(fs::is_directory(d / "new/deeper"));
}

TEST(WebPages, PagesImportBackAsTheyWere) {
    ImportBook from;
    add(from, {.name = "FISH & <CHIPS>",
               .category = "Main Dish",
               .subcategory = "ABCDEFGHIJKLMNOPQRSTUVWXY",
               .serves = "12345",
               .lines = {"\tSOURCE\tGran's <kitchen>", "\t******\tBatter", "1 1/2\tcup\tflour & salt",
                         "1/4\tteaspo\tpepper"},
               .directions = "Fry.\r\n<P>\r\nEOF\r\n-----\r\n<script>alert(1)</script>",
               .picture = "fish.jpg"});
    const std::string root = from.dir / "Recipe Webpages/";
    write_web_pages(*from.store, {1}, {}, root);
    // The "<" and ">" are dropped from the file name, and the page itself contains neither the raw
    // script tag nor "<CHIPS>".
    const std::string page = slurp(root + "FISH & CHIPS.html");
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<CHIPS>"), std::string::npos);

    ImportBook to;
    ASSERT_EQ(to.import_file(root + "FISH & CHIPS.html").imported, 1);
    EXPECT_EQ(to.name(1), "FISH & <CHIPS>");
    // On import the category is uppercased with its space turned into a hyphen, and the
    // 25-character subcategory and the 5-digit serves survive whole.
    EXPECT_EQ(to.category(1), "MAIN-DISH");
    EXPECT_EQ(to.subcategory(1), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(to.serves(1), 12345);
    EXPECT_EQ(to.lines(1), from.lines(1));
    EXPECT_EQ(to.directions(1), from.directions(1));
    // The picture is copied next to the new cookbook and recorded under its name padded to 12.
    EXPECT_EQ(to.book->read_picture(1).picture_file, "fish.jpg    ");
    EXPECT_EQ(slurp(to.dir / "fish.jpg"), "PICTURE fish.jpg");
}

// Builds a page by hand with no escaping, in the layout of an older export, ending each block with
// "<P>" and a line of 98 dashes.
TEST(WebPages, OlderUnescapedPagesKeepDirectionsThatLookLikeMarkers) {
    const Lines head = {"<HTML>", "<HEAD>", "<!-- Created by The Saporia 2000 v 4.0 -->", "</HEAD>", "<BODY>", "<P>"};
    auto block = [&head](const std::string& name, const Lines& directions, const std::string& last) {
        Lines l = head;
        for (const std::string& s :
             {"<H2>" + name + "</H2>", std::string("Category: ABCDEFGHIJKLMNOPQRSTUVWXY"), std::string("<BR>"),
              std::string("Sub Category: Pies"), std::string("<BR>"), std::string("Serves:  12345"),
              std::string("<BR>"), std::string("<P>"), std::string("<B>INGREDIENTS:</B><BR>"), std::string("<BR>"),
              std::string("<TABLE WIDTH=85%  CELLSPACING=0>"), std::string("</TABLE><BR>"),
              std::string("<B>DIRECTIONS:</B><BR>"), std::string("<BR>"), std::string("<P>")})
            l.push_back(s);
        l.insert(l.end(), directions.begin(), directions.end());
        l.push_back("<P>");
        l.push_back(last);
        return l;
    };
    Lines page = block("ONE", {"Mix.", "<P>", "EOF", "Bake."}, std::string(98, '-'));
    Lines two = block("TWO", {"EOF"}, std::string(98, '-'));
    page.insert(page.end(), two.begin(), two.end());
    page.push_back("</BODY></HTML>");
    ImportBook b;
    // The "<P>" and "EOF" lines inside the first recipe's directions stay part of them, and the
    // second recipe's only direction line, "EOF", is read as text.
    ASSERT_EQ(b.import_bytes(crlf(page), "old.html").imported, 2);
    EXPECT_EQ(b.directions(1), "Mix.\r\n<P>\r\nEOF\r\nBake.");
    EXPECT_EQ(b.category(1), "ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(b.serves(1), 12345);
    EXPECT_EQ(b.name(2), "TWO");
    EXPECT_EQ(b.directions(2), "EOF");
}

TEST(WebPages, ImportedFilesAndTheirRecordsAgree) {
    // A name longer than a picture record holds is copied under the name
    // recorded; a different file already in the cookbook keeps its name.
    const std::string page = crlf({"<HTML>", "<HEAD>", "<!-- Created by The Saporia 2000 v 4.0 -->", "</HEAD>",
                                   "<BODY>", "<P>", "<H2>PIE</H2>", "Category: X", "<BR>", "Sub Category: Y", "<BR>",
                                   "Serves:  1", "<BR>", "<P>", "<B>INGREDIENTS:</B><BR>", "<BR>", "<TABLE>",
                                   "</TABLE><BR>", "<B>DIRECTIONS:</B><BR>", "<BR>", "<P>", "Bake.", "<P>",
                                   "<IMG SRC=\"a-very-long-picture-name.jpeg\" ALIGN=\"TOP\"><BR> <!-- media:clip.wav--> "
                                   "<A HREF=\"clip.wav\">clip.wav</A>",
                                   "</BODY></HTML>"});
    ImportBook b;
    // The files to import sit in b.files; a different clip.wav already in the cookbook folder
    // forces a new name.
    spit(b.files / "a-very-long-picture-name.jpeg", "LONG");
    spit(b.files / "clip.wav", "THEIRS");
    spit(b.dir / "clip.wav", "MINE");
    ASSERT_EQ(b.import_bytes(page, "pie.html").imported, 1);
    const std::string pict = trim_trailing_spaces(b.book->read_picture(1).picture_file);
    // The picture name is too long for the 12-character field, so it is stored as its first six
    // characters plus the extension and the copy is made under that name.
    EXPECT_EQ(pict, "a-very.jpeg");
    EXPECT_EQ(slurp(b.dir / pict), "LONG");
    const std::string clip = trim_trailing_spaces(b.book->read_media(1).media_file);
    // The clashing clip is stored as "clip~1.wav" while the cookbook's own "clip.wav" keeps its
    // content.
    EXPECT_EQ(clip, "clip~1.wav");
    EXPECT_EQ(slurp(b.dir / clip), "THEIRS");
    EXPECT_EQ(slurp(b.dir / "clip.wav"), "MINE");
    // The same file imported again is the one already there.
    ASSERT_EQ(b.import_bytes(page, "pie.html").imported, 1);
    // The second import reuses both files already copied rather than making new names.
    EXPECT_EQ(trim_trailing_spaces(b.book->read_picture(2).picture_file), "a-very.jpeg");
    EXPECT_EQ(trim_trailing_spaces(b.book->read_media(2).media_file), "clip~1.wav");
}

TEST(WebPages, BackupsRotateAndRestoreExactly) {
    ImportBook from;
    // The display setting must not change what is written to the backup.
    from.store->display.decimals = true; // what the user sees must not change what is saved
    from.book->ensure_slot_files();
    add(from, {.name = "Apple pie", .lines = {"1 1/2\tcup\tflour", "1/3\tcup\tsugar"}, .directions = "Bake.",
               .picture = "apple.jpg"});
    add(from, {.name = "tea", .category = "Drinks", .subcategory = "", .serves = "2", .lines = {"0.25\tcup\tleaves"},
               .media = "kettle.wav"});
    add(from, {.name = "Jam on Toast", .picture = "jam.bmp"});
    const std::string folder = from.dir / "Recipe Backup/";
    // The backup lists recipes in this sorted order, so imported record k matches order[k-1].
    const std::vector<int> order = from.book->sorted_live_records();
    for (int pass = 1; pass <= 3; ++pass) {
        // Each backup is told from the others by the first recipe's directions.
        from.store->read_recipe(1);
        from.store->current.directions = "Bake " + std::to_string(pass) + ".";
        from.store->replace_mode = 1;
        from.store->write_recipe();
        // Three passes with different directions show that the newest backup is kept with the one
        // before it renamed to "_old", and that the older ones are gone.
        EXPECT_EQ(write_backup_pages(*from.store, order), 3);
    }
    EXPECT_NE(slurp(folder + "Recipe_Backup.html").find("Bake 3."), std::string::npos);
    EXPECT_NE(slurp(folder + "Recipe_Backup_old.html").find("Bake 2."), std::string::npos);
    // The picture data holds one record per recipe, including "tea", which has no picture.
    EXPECT_EQ(slurp(folder + "pictfile.dat").size(), 3 * PictureRecord::kLength);
    EXPECT_EQ(slurp(folder + "pictfile_old.dat").size(), 3 * PictureRecord::kLength);

    ImportBook to;
    to.book->ensure_slot_files();
    ASSERT_EQ(to.import_file(folder + "Recipe_Backup.html").imported, 3);
    for (int k = 1; k <= 3; ++k) {
        const int r = order[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(to.book->record(k).name, from.book->record(r).name);
        EXPECT_EQ(to.book->record(k).category, from.book->record(r).category);
        EXPECT_EQ(to.book->record(k).subcategory, from.book->record(r).subcategory);
        EXPECT_EQ(to.serves(k), from.serves(r));
        // Both sides are read as stored, so the display setting set above does not affect the
        // comparison of ingredients.
        from.store->read_recipe_as_stored(r);
        const CurrentRecipe was = from.store->current;
        to.store->read_recipe_as_stored(k);
        EXPECT_EQ(to.store->current.ingredients, was.ingredients);
        EXPECT_EQ(trim_trailing_spaces(to.store->current.directions), trim_trailing_spaces(was.directions));
        EXPECT_EQ(to.book->read_picture(k), from.book->read_picture(r));
        EXPECT_EQ(to.book->read_media(k), from.book->read_media(r));
    }
    EXPECT_EQ(slurp(to.dir / "apple.jpg"), "PICTURE apple.jpg");
    EXPECT_EQ(slurp(to.dir / "jam.bmp"), "PICTURE jam.bmp");
    EXPECT_EQ(slurp(to.dir / "kettle.wav"), "CLIP kettle.wav");
}

TEST(WebPages, AnEmptyCookbooksBackupIsAWholePageOfItsOwn) {
    ImportBook b;
    const std::string folder = b.dir / "Recipe Backup/";
    fs::create_directories(folder);
    spit(folder + "Recipe_Backup.html", "OLDER");
    // With no records the backup is the bare page head and end, the earlier file moves to "_old",
    // and the picture data is empty.
    EXPECT_EQ(write_backup_pages(*b.store, {}), 0);
    EXPECT_EQ(slurp(folder + "Recipe_Backup.html"),
              crlf({"<HTML>", "<HEAD>", "<!-- Created by The Saporia 2000 v 4.0 -->", "</HEAD>", "<BODY>",
                    "</BODY></HTML>"}));
    EXPECT_EQ(slurp(folder + "Recipe_Backup_old.html"), "OLDER");
    EXPECT_EQ(slurp(folder + "pictfile.dat"), "");
    // Importing such a page succeeds with nothing imported.
    ImportSummary s = b.import_file(folder + "Recipe_Backup.html");
    EXPECT_FALSE(s.failed);
    EXPECT_EQ(s.imported, 0);
}

} // namespace
} // namespace sap
