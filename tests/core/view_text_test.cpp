/*
 * Checks the text helpers used when a recipe is shown: capitals for the first letter after a full
 * stop in directions and in ingredient lines, uppercase for single-byte accented letters, CR and
 * LF blanking that keeps every offset, the clipboard text, a wrapping step index and the delete
 * question. Each helper is a pure function of its arguments, so the tests are tables of input and
 * expected output.
 */
#include "viewing/view_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sap;

// Text starts capitalised, and a full stop, with or without spaces, a tab or brackets and quotes
// after it, capitalises the next letter; every other letter is lowered. "!" and a bare line break
// do not count, and a digit after the stop takes the capital so "EGGS" becomes "eggs".
TEST(ViewText, FirstLetterCapitalsInDirections) {
    struct Row {
        std::string text, expected;
    };
    const Row rows[] = {
        {"mix well. bake.", "Mix well. Bake."},
        {"MIX WELL.BAKE AT 350.", "Mix well.Bake at 350."},
        {"don't stir. (then) serve", "Don't stir. (Then) serve"},
        {"stir\r\nserve. \r\n\"hot\" and READY!  yes", "Stir\r\nserve. \r\n\"Hot\" and ready!  yes"},
        {"chill.\tbake.", "Chill.\tBake."},
        {"bake. 2 EGGS then", "Bake. 2 eggs then"}, // a digit takes the capital
        {"\xE9t\xE9. cr\xC8ME", "\xC9t\xE9. Cr\xE8me"},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(first_letter_capitals_directions(r.text), r.expected) << r.text;
}

// Each tab-separated field starts fresh, the SOURCE line and the "******" line are left as they
// are, and whether the next line starts capitalised depends on how the line before it ended.
TEST(ViewText, FirstLetterCapitalsInLinesCarriesTheFlag) {
    const std::vector<std::string> lines = {
        "   \tSOURCE\tmom's KITCHEN", "1\tcup\tbrown sugar", "\t******\tthe SAUCE",
        "2\tTBSP\tBUTTER, SOFTENED   ", "lemon zest", "\t\tsalt to taste.", "fresh HERBS",
    };
    const std::vector<std::string> expected = {
        "   \tSOURCE\tmom's KITCHEN", "1\tCup\tBrown sugar", "\t******\tthe SAUCE",
        "2\tTbsp\tButter, softened   ",
        "lemon zest",  // the line before ended mid-word
        "\t\tSalt to taste.",
        "Fresh herbs", // the full stop carries over
    };
    EXPECT_EQ(first_letter_capitals_lines(lines), expected);
    // On its own the same line is the first of the list, so it does take a capital.
    EXPECT_EQ(first_letter_capitals_lines({"lemon zest"}), std::vector<std::string>{"Lemon zest"});
}

TEST(ViewText, AllCapitalsKnowsTheAccentedLetters) {
    // Accented lowercase bytes gain their capitals, while the fraction, other high bytes, digits
    // and tabs pass through unchanged.
    EXPECT_EQ(all_capitals("cr\xE8me br\xFBl\xE9" "e \x9A\x9C\x9E\xFF 1/2\t\xBD \xDF\xB5 \xF7"),
              "CR\xC8ME BR\xDBL\xC9" "E \x8A\x8C\x8E\x9F 1/2\t\xBD \xDF\xB5 \xF7");
    // Unlike the first-letter helpers, this also raises the case of the SOURCE line.
    EXPECT_EQ(all_capitals("   \tSOURCE\tmom"), "   \tSOURCE\tMOM");
}

TEST(ViewText, StripCrlfKeepsEveryOtherCharacterInPlace) {
    struct Row {
        std::string text, expected;
    };
    // A CR and the byte right after it both become spaces, even when that byte is not LF, so
    // "lone\rx" loses its x; an LF with no CR before it stays.
    const Row rows[] = {
        {"Simmer.\r\nServe hot.", "Simmer.  Serve hot."},
        {"a\r\n\r\nb", "a    b"},
        {"ends\r", "ends "},
        {"lone\rx", "lone  "},
        {"\n stays", "\n stays"},
        {"", ""},
    };
    for (const Row& r : rows) {
        std::string stripped = strip_crlf(r.text);
        EXPECT_EQ(stripped, r.expected);
        // The window restores from the text it set aside, which this never touches.
        ASSERT_EQ(stripped.size(), r.text.size());
        for (std::size_t i = 0; i < r.text.size(); ++i)
            if (stripped[i] != r.text[i]) {
                // Each changed position must be a CR or the byte following one.
                EXPECT_TRUE(r.text[i] == '\r' || r.text[i - 1] == '\r') << i;
            }
    }
}

TEST(ViewText, ClipboardText) {
    CurrentRecipe r;
    r.name = "Soup";
    r.category = "MAIN DISH";
    r.subcategory = "BEEF";
    r.serves = "4";
    // The name is padded to 40 characters (4 plus 36 spaces) and the subcategory is not included;
    // the head ends with a blank line.
    const std::string head = "Recipe Name: Soup" + std::string(36, ' ') + "\r\nCategory: MAIN DISH\r\nServes: 4\r\n\r\n";
    // An empty ingredient list still leaves a blank line before the directions, and empty
    // directions leave the text ending in that CRLF.
    EXPECT_EQ(clipboard_text(r, "Simmer.\r\nServe."), head + "\r\nSimmer.\r\nServe.");
    EXPECT_EQ(clipboard_text(r, ""), head + "\r\n");

    r.ingredients[0] = "   \tSOURCE\tMom";
    r.ingredients[1] = "1\tcup\tmilk   ";
    r.ingredients[2] = "not counted";
    r.ingredient_count = 2;
    // Only the first ingredient_count lines are copied, trailing spaces included, each ending in
    // CRLF.
    EXPECT_EQ(clipboard_text(r, "Stir."), head + "   \tSOURCE\tMom\r\n1\tcup\tmilk   \r\n\r\nStir.");
}

TEST(ViewText, StepIndexWrapsAround) {
    struct Row {
        int index, count;
        bool forward;
        int expected;
    };
    const Row rows[] = {
        {0, 3, true, 1}, {2, 3, true, 0},  {0, 3, false, 2}, {1, 3, false, 0}, {0, 1, true, 0},
        {0, 1, false, 0}, {0, 0, true, 0}, {0, 0, false, 0}, {5, 3, true, 0},  {5, 3, false, 2},
    };
    // Forward from the last index wraps to 0 and back from 0 wraps to count minus 1; a count of 0
    // gives 0, and an index past the end, 5 of 3, goes to 0 forward and to 2 back.
    for (const Row& r : rows)
        EXPECT_EQ(step_index(r.index, r.count, r.forward), r.expected)
            << r.index << " of " << r.count << (r.forward ? " forward" : " back");
}

TEST(ViewText, QuickEditDeleteQuestion) {
    EXPECT_EQ(quick_edit_delete_question("1\tcup\tmilk"), "Delete the ingredient: \r\n\r\n1\tcup\tmilk\r\n");
}
