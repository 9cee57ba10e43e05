// kbxtool picture, media and pictures, and a picture carried into a PDF.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"

namespace sap {
namespace {

using test::run_kbxtool;
using test::slurp;

// Attaching copies this file into the cookbook folder under the same name, pie.jpg.
const std::string kJpeg = std::string(SAPORIA_FIXTURES) + "/printing/pie.jpg";

// Runs a shell command and returns everything it writes to standard output, read in 4096-byte
// pieces until fread returns 0; the exit status is not looked at.
std::string command_output(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
    return out;
}

// Two recipes: pie with directions, stew without; the index is saved after both are added, before
// any tool run reads the folder.
struct Disk : test::Book {
    int pie, stew;
    Disk() {
        pie = add("APPLE PIE", {"6\tcup\tapples"}, "DESSERT", "", false, "Bake 40 minutes.");
        stew = add("STEW", {"2\tlb\tbeef"}, "MAIN DISH");
        book.save_index();
    }
    // Builds the command as name, cookbook folder, record number and then rest when rest is not
    // empty.
    std::string cmd(const std::string& name, int r, const std::string& rest = "") const {
        return name + " " + dir.path() + " " + std::to_string(r) + (rest.empty() ? "" : " " + rest);
    }
};

TEST(KbxtoolPicture, AttachOptionsLockAndRemove) {
    Disk d;
    struct Step {
        std::string rest;
        std::string out;
    };
    // Every attached state prints the same sizes; only the six flag letters and the lock word
    // change.
    const std::string sizes = "\tthumb 1x1 at 1x1\tdirections 20x20\tprint 30x40\n";
    // The steps run in order on one recipe, each seeing the state the one before left: attach, set
    // thumbnail and last page, lock, show with no option, remove.
    for (const Step& s : {
             Step{kJpeg, "pie.jpg\t------\tunlocked" + sizes},
             Step{"--thumbnail --last-page", "pie.jpg\tT--L--\tunlocked" + sizes},
             Step{"--lock", "pie.jpg\tT--L--\tlocked" + sizes},
             Step{"", "pie.jpg\tT--L--\tlocked" + sizes},
             Step{"--remove", "no picture\n"},
         }) {
        auto run = run_kbxtool(d.cmd("picture", d.pie, s.rest));
        EXPECT_EQ(run.status, 0) << s.rest << run.err;
        EXPECT_EQ(run.out, s.out) << s.rest;
    }
    // After all steps, including removal, the copy in the cookbook folder still equals the
    // fixture.
    EXPECT_EQ(slurp(d.dir / "pie.jpg"), slurp(kJpeg));
    // Locking needs a picture, and the stew has none.
    auto refused = run_kbxtool(d.cmd("picture", d.stew, "--lock"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the recipe has no picture"), std::string::npos);
}

TEST(KbxtoolPicture, MediaAndTheSearches) {
    Disk d;
    test::spit(d.dir / "sizzle.wav", "RIFF");
    // --scanned shows as the S in the attribute listing below.
    ASSERT_EQ(run_kbxtool(d.cmd("picture", d.pie, kJpeg + " --scanned")).status, 0);
    auto media = run_kbxtool(d.cmd("media", d.stew, d.dir / "sizzle.wav"));
    EXPECT_EQ(media.out, "sizzle.wav\n");
    const std::string pie = "1\tAPPLE PIE\tDESSERT\t\t4\t\n", stew = "2\tSTEW\tMAIN-DISH\t\t4\t\n";
    // The pie has a picture and the stew only a sound file: modes 1 and 3 match the pie, 4 the
    // stew, 5 both, and 2 neither, as checked next.
    for (const auto& [mode, out] : std::vector<std::pair<std::string, std::string>>{
             {"--mode=1", pie}, {"--mode=3", pie}, {"--mode=4", stew}, {"--mode=5", pie + stew}}) {
        auto run = run_kbxtool("pictures " + d.dir.path() + " " + mode);
        EXPECT_EQ(run.status, 0) << mode;
        EXPECT_EQ(run.out, out) << mode;
    }
    auto none = run_kbxtool("pictures " + d.dir.path() + " --mode=2");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "No matching recipes were found.\n");
    auto attributes = run_kbxtool("pictures " + d.dir.path() + " --attributes");
    // Fixed columns: name padded to 42, then picture flags or media type, then the file name
    // padded (pie.jpg plus 5 spaces makes 12).
    EXPECT_EQ(attributes.out, "APPLE PIE" + std::string(33, ' ') + "- S - -  pie.jpg     \n" + "STEW" +
                                  std::string(38, ' ') + "wav      sizzle.wav" + std::string(20, ' ') + "\n");
    auto too_long =
        run_kbxtool(d.cmd("picture", d.stew, std::string(SAPORIA_FIXTURES) + "/printing/normal_detailed5.txt"));
    EXPECT_EQ(too_long.status, 1);
    EXPECT_NE(too_long.err.find("Picture names cannot exceed 12 characters!"), std::string::npos);
    EXPECT_EQ(run_kbxtool(d.cmd("media", d.stew, "--remove")).out, "no media\n");
}

TEST(KbxtoolPicture, LastPagePictureIsEmbeddedInThePdf) {
    Disk d;
    // --last-page puts the picture on the printed recipe.
    ASSERT_EQ(run_kbxtool(d.cmd("picture", d.pie, kJpeg + " --last-page")).status, 0);
    std::string pdf = d.dir / "out.pdf";
    auto run = run_kbxtool("print " + d.dir.path() + " " + std::to_string(d.pie) + " --pdf " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string images = command_output("pdfimages -list '" + pdf + "'");
    EXPECT_NE(images.find("jpeg"), std::string::npos) << images;
    // pdfimages -list prints width then height, so this looks for a 16 by 12 image.
    EXPECT_NE(images.find("16    12"), std::string::npos) << images;
    std::string text = command_output("pdftotext '" + pdf + "' -");
    EXPECT_NE(text.find("APPLE PIE"), std::string::npos);
}

} // namespace
} // namespace sap
