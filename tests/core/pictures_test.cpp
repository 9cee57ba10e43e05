/*
 * Exercises picture and media attachments on recipe records. It covers copying a file into the
 * cookbook folder and filling the picture record from the settings, and refusing over-long or
 * unusable names. It also covers removing and locking, moving the picture options between settings
 * and record, and the search by picture attributes with its listing and printed pages. Cases that
 * need a cookbook build their own through the Book fixture, so nothing passes between them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "book_fixture.hpp"
#include "scripted_prompter.hpp"
#include "search/picture_search.hpp"
#include "viewing/pictures.hpp"

namespace sap {
namespace {

using test::Book;
using test::ScriptedPrompter;
using test::shown;
using test::slurp;
using test::spit;
using test::TempDir;
using Strings = std::vector<std::string>;

TEST(Pictures, AttachCopiesInUnderItsOwnNameAndTakesTheSettingsSizes) {
    Book b;
    int r = b.add("Cake");
    TempDir elsewhere;
    spit(elsewhere / "cake.jpg", "JPEG bytes");
    Settings s;
    s.thumb_height = 12, s.thumb_width = 11, s.thumb_xpos = 67, s.thumb_ypos = 4;
    s.pict_last_page = 1; // flags start at 0 whatever the settings say
    // attach_picture returns an error only on refusal, so an empty result means the copy and the
    // record were written.
    EXPECT_FALSE(attach_picture(b.book, r, elsewhere / "cake.jpg", s));
    EXPECT_EQ(slurp(b.dir / "cake.jpg"), "JPEG bytes");
    PictureRecord rec = b.book.read_picture(r);
    // The file name is stored padded with spaces to 12 characters.
    EXPECT_EQ(rec.picture_file, "cake.jpg    ");
    EXPECT_EQ(rec.picture_flags, 0);
    EXPECT_EQ(rec.window_width, 4000);
    // Sizes pack two settings as first × 100 + second: thumb height 12 and width 11 give 1211,
    // thumb x 67 and y 4 give 6704. Print size 3040 comes the same way from the default Settings
    // picture height and width.
    EXPECT_EQ(rec.thumb_size, 1211);
    EXPECT_EQ(rec.thumb_position, 6704);
    EXPECT_EQ(rec.print_size, 3040);

    // Attaching the file that already lies in the cookbook leaves it alone.
    auto before = std::filesystem::last_write_time(b.dir / "cake.jpg");
    EXPECT_FALSE(attach_picture(b.book, r, b.dir / "cake.jpg", s));
    // An unchanged write time shows the file was not copied onto itself.
    EXPECT_EQ(std::filesystem::last_write_time(b.dir / "cake.jpg"), before);

    remove_picture(b.book, r);
    EXPECT_EQ(b.book.read_picture(r), PictureRecord::defaults());
}

TEST(Pictures, RefusedNamesChangeNothing) {
    struct Case {
        std::string file;
        bool media;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"thirteen.jpeg", false,
         "Picture names cannot exceed 12 characters!  Please rename the picture, then retry the Attachment."},
        {std::string(27, 'm') + ".wav", true,
         "Media names cannot exceed 30 characters!  Please rename the media, then retry the Attachment."},
        {"..", false, "\"..\" is not a file that can be attached."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Book b;
        int r = b.add("Soup");
        TempDir elsewhere;
        // For ".." the path is built by appending text to the folder path and nothing is written,
        // so the attach meets a name that is no file.
        std::string src = c.file == ".." ? elsewhere.path() + ".." : elsewhere / c.file;
        if (c.file != "..") spit(src, "x");
        auto error = c.media ? attach_media(b.book, r, src) : attach_picture(b.book, r, src, Settings{});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->title, "Cannot Complete Task");
        EXPECT_EQ(error->text, c.text);
        // A refusal leaves both the picture and the media record at their defaults and copies
        // nothing into the cookbook folder.
        EXPECT_EQ(b.book.read_picture(r), PictureRecord::defaults());
        EXPECT_EQ(b.book.read_media(r), MediaRecord{});
        if (c.file != "..") {
            EXPECT_FALSE(std::filesystem::exists(b.dir / c.file));
        }
    }
}

TEST(Pictures, NamesThatLeaveTheCookbookFolderAreNotUsed) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"cake.jpg", true}, {"../x.bmp", false}, {"/etc/passwd", false}, {"..", false},
        {"a\\b.gif", false}, {"", false},          {".", false},
    };
    for (const auto& [name, plain] : cases) {
        // Only a bare name counts as plain: parent steps, absolute paths, backslashes, the empty
        // name and "." are rejected, and picture_name then returns empty.
        EXPECT_EQ(plain_file_name(name), plain) << name;
        PictureRecord p;
        p.picture_file = name;
        EXPECT_EQ(picture_name(p).empty(), !plain) << name;
    }
    PictureRecord deleted;
    deleted.picture_file = kDeletedPictureMark;
    // The deleted mark also reads as no picture.
    EXPECT_EQ(picture_name(deleted), "");
}

TEST(Pictures, MediaAttachAndRemove) {
    Book b;
    int r = b.add("Stew");
    TempDir elsewhere;
    spit(elsewhere / "Sizzle.WAV", "RIFF");
    EXPECT_FALSE(attach_media(b.book, r, elsewhere / "Sizzle.WAV"));
    // The media name keeps its case, upper-case extension included.
    EXPECT_EQ(media_name(b.book.read_media(r)), "Sizzle.WAV");
    EXPECT_EQ(slurp(b.dir / "Sizzle.WAV"), "RIFF");
    remove_media(b.book, r);
    // Removing blanks the 30-character media field with spaces.
    EXPECT_EQ(b.book.read_media(r).media_file, std::string(30, ' '));
}

TEST(Pictures, LockFlipsOnlyItsBitAndShowsInTheCaption) {
    Book b;
    int r = b.add("Scanned Pie");
    PictureRecord rec = attached_picture_record("pie.bmp", Settings{});
    rec.picture_flags = kPictScanned | kPictThumbnail;
    b.book.write_picture(r, rec);
    // The toggle returns the new lock state, locked after the first call and unlocked after the
    // second, with the scanned and thumbnail bits untouched.
    EXPECT_TRUE(toggle_picture_lock(b.book, r));
    EXPECT_EQ(b.book.read_picture(r).picture_flags, kPictScanned | kPictThumbnail | kPictLocked);
    EXPECT_EQ(picture_caption(b.book.read_picture(r), "Scanned Pie"), "pie.bmp (Locked) - Scanned Pie");
    EXPECT_FALSE(toggle_picture_lock(b.book, r));
    EXPECT_EQ(picture_caption(b.book.read_picture(r), "Scanned Pie"), "pie.bmp - Scanned Pie");
}

TEST(Pictures, OptionsRoundTripThroughTheRecordKeepingTheLock) {
    Settings s;
    s.pict_last_page = 1, s.pict_thumbnail = 1, s.pict_scanned = 0, s.pict_directions = 1;
    s.pict_user_size = 1, s.pict_print_header = 1;
    s.thumb_height = 9, s.thumb_width = 8, s.thumb_xpos = 67, s.thumb_ypos = 4;
    s.dir_pict_height = 35, s.dir_pict_width = 1, s.pict_height = 90, s.pict_width = 80;
    PictureRecord rec = PictureRecord::defaults();
    rec.picture_flags = kPictLocked | kPictScanned;
    // The five options set to 1 go into the flags, the scanned bit is cleared because pict_scanned
    // is 0, and the lock is kept: 1 + 2 + 4 + 16 + 32 + 64.
    store_picture_settings(s, rec);
    EXPECT_EQ(rec.picture_flags, 1 + 2 + 4 + 16 + 32 + 64);
    EXPECT_EQ(rec.thumb_size, 908);
    EXPECT_EQ(rec.thumb_position, 6704);
    // dir_pict_height 35 and dir_pict_width 1 pack to 35 × 100 + 1 = 3501.
    EXPECT_EQ(rec.directions_picture_size, 3501);
    EXPECT_EQ(rec.print_size, 9080);
    Settings back;
    // take_picture_settings unpacks the record back into settings, so each value stored above
    // comes back.
    take_picture_settings(rec, back);
    EXPECT_EQ(back.pict_last_page, 1);
    EXPECT_EQ(back.pict_scanned, 0);
    EXPECT_EQ(back.thumb_xpos, 67);
    EXPECT_EQ(back.thumb_ypos, 4);
    EXPECT_EQ(back.dir_pict_height, 35);
    EXPECT_EQ(back.pict_width, 80);
}

// Apple: scanned picture and a clip, marked. Bread: plain picture. Corn: a
// clip. Dates: nothing. Eggs: scanned picture, then deleted.
struct Attached : Book {
    // Apple is added marked, which the list shows as " *" after its name.
    Attached() {
        int apple = add("Apple", {}, "", "", true);
        int bread = add("Bread");
        int corn = add("Corn");
        add("Dates");
        int eggs = add("Eggs");
        // Each picture starts from the record an attach would write with default settings, then
        // takes the given flags.
        auto picture = [&](int r, const char* name, int flags) {
            PictureRecord rec = attached_picture_record(name, Settings{});
            rec.picture_flags = static_cast<std::int16_t>(flags);
            book.write_picture(r, rec);
        };
        auto clip = [&](int r, const char* name) {
            MediaRecord m;
            m.media_file = name;
            book.write_media(r, m);
        };
        picture(apple, "apple.jpg", kPictScanned | kPictThumbnail);
        clip(apple, "crunch.WAV");
        picture(bread, "bread.bmp", kPictDirections | kPictLastPage);
        clip(corn, "pop.avi");
        picture(eggs, "eggs.gif", kPictScanned);
        // Eggs is deleted after its scanned picture is stored, so no search should list it.
        del(eggs);
    }
    MainList list;
    ScriptedPrompter prompter;
};

TEST(PictureSearch, FiveModes) {
    const std::vector<std::pair<PictureFind, Strings>> cases = {
        {PictureFind::Scanned, {"Apple *"}},
        {PictureFind::Pictures, {"Bread"}},
        {PictureFind::AnyPicture, {"Apple *", "Bread"}},
        {PictureFind::Media, {"Apple *", "Corn"}},
        {PictureFind::Everything, {"Apple *", "Apple *", "Bread", "Corn"}},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        Attached a;
        a.list.mode = SearchMode::Marked;
        // Everything lists Apple twice, once for its picture and once for its clip. The list keeps
        // its Marked mode, and no prompt appears.
        EXPECT_TRUE(find_by_picture_attributes(a.book, a.list, mode, a.prompter));
        EXPECT_EQ(shown(a.list.rows), expected);
        EXPECT_EQ(a.list.mode, SearchMode::Marked);
        EXPECT_TRUE(a.prompter.asked.empty());
    }
}

TEST(PictureSearch, NothingFoundSaysSoAndListsAll) {
    Book b;
    b.add("Plain");
    MainList list;
    ScriptedPrompter prompter;
    // With no match the call returns false, beeps one INFORMATION message, and the list falls back
    // to every recipe.
    EXPECT_FALSE(find_by_picture_attributes(b.book, list, PictureFind::Scanned, prompter));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].title, "INFORMATION");
    EXPECT_EQ(prompter.asked[0].text, "No matching recipes were found.");
    EXPECT_TRUE(prompter.asked[0].beep);
    EXPECT_EQ(shown(list.rows), Strings{"Plain"});
}

TEST(PictureSearch, AttributeLinesAndTheirPrintedPages) {
    Attached a;
    auto lines = picture_attribute_lines(a.book);
    std::string pad = std::string(35, ' ') + "  ";
    // Each line is the name padded to 40 and two spaces. A picture then has the flags T, S, D and
    // L or "-" and the file padded to 12. A clip has its lower-case extension in the same nine
    // columns and the file padded to 30.
    EXPECT_EQ(lines, (Strings{"Apple" + pad + "T S - -  apple.jpg   ", "Apple" + pad + "wav      crunch.WAV" +
                                                                          std::string(20, ' '),
                              "Bread" + pad + "- - D L  bread.bmp   ", "Corn " + pad + "avi      pop.avi" +
                                                                          std::string(23, ' ')}));
    std::vector<std::string> many(130, "x");
    // Every page holds 57 lines after three head lines, seen on the second page as an empty line,
    // the legend and 80 dashes. So 130 lines split 57, 57 and 16, and the pages are 60, 60 and 19
    // long.
    auto pages = attribute_print_pages(many);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 60u);
    EXPECT_EQ(pages[2].size(), 3u + 130 - 2 * 57);
    EXPECT_EQ(pages[1][0], "");
    EXPECT_EQ(pages[1][1], kAttributePrintLegend);
    EXPECT_EQ(pages[1][2], std::string(80, '-'));
}

} // namespace
} // namespace sap
