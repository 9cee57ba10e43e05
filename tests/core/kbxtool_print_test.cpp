// kbxtool print and print-list: the PDF read back with pdftotext, the text
// files against the engine's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"
#include "nutrition/quick_file.hpp"
#include "shell/settings.hpp"

namespace sap {
namespace {

using test::run_kbxtool;

// Converts with pdftotext -layout into a temporary file; if the command fails it returns a message
// none of the searched strings occur in, so every check fails and shows it.
std::string pdf_text(const std::string& pdf) {
    test::TempDir tmp;
    std::string cmd = "pdftotext -layout '" + pdf + "' '" + (tmp / "out.txt") + "'";
    if (std::system(cmd.c_str()) != 0) return "pdftotext failed";
    return test::slurp(tmp / "out.txt");
}

// The stew name holds byte 0xC9 and the pie directions hold a CR LF; the PDF test expects the name
// back as UTF-8 bytes C3 89.
struct PrintBook : test::Book {
    int pie, stew;
    PrintBook() {
        pie = add("APPLE PIE", {"6\tcup\tapples, peeled and sliced", "3/4\tcup\tsugar"}, "DESSERT", "PIES", false,
                  "Heat the oven to 425 F.\r\nBake 40 minutes, until the crust is brown.");
        stew = add("CAF\xC9 STEW", {"2\tlb\tbeef"}, "MAIN DISH", "", false, "Simmer (slowly) 2 hours.");
    }
};

TEST(KbxtoolPrint, PdfHoldsThePrintedPages) {
    PrintBook b;
    std::string pdf = b.dir / "out.pdf";
    auto run = run_kbxtool("print " + b.dir.path() + " " + std::to_string(b.pie) + " " + std::to_string(b.stew) +
                           " --pdf " + pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    // The file must open with the PDF 1.4 header.
    std::string head = test::slurp(pdf).substr(0, 8);
    EXPECT_EQ(head, "%PDF-1.4");
    std::string text = pdf_text(pdf);
    // pdftotext separates pages with a form feed, so finding one shows there is more than one
    // page.
    for (const char* expected : {"APPLE PIE", "(PIES)", "DESSERT", "Ingredients:",
                                 "apples, peeled and sliced", "Directions:", "Heat the oven to 425 F.",
                                 "Bake 40 minutes, until the crust is brown.", "CAF\xC3\x89 STEW",
                                 "Simmer (slowly) 2 hours.", "\f"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The second recipe starts a page of its own.
    EXPECT_LT(text.find("APPLE PIE"), text.find('\f'));
    EXPECT_GT(text.find("STEW"), text.find('\f'));
}

TEST(KbxtoolPrint, TextFileAndMistakes) {
    PrintBook b;
    std::string out = b.dir / "pie.txt";
    // --format 1 with --text writes a text file instead of a PDF.
    auto run = run_kbxtool("print " + b.dir.path() + " " + std::to_string(b.pie) + " --format 1 --text " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = test::slurp(out);
    EXPECT_EQ(text.find("****"), std::string::npos); // Index format
    EXPECT_NE(text.find(" APPLE PIE                               DESSERT"), std::string::npos) << text;
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"print " + b.dir.path() + " 1", 2},
        {"print " + b.dir.path() + " 1 --pdf a.pdf --text a.txt", 2},
        {"print " + b.dir.path() + " 1 --format 7 --text a.txt", 2},
        {"print " + b.dir.path() + " 99 --text " + (b.dir / "x.txt"), 1},
    };
    // Status 2 for no output given, both --pdf and --text, or --format 7; status 1 for record 99,
    // which does not exist.
    for (const auto& c : cases) EXPECT_EQ(run_kbxtool(c.args).status, c.status) << c.args;
}

TEST(KbxtoolPrint, NutritionBlocksFromTheFoodFile) {
    PrintBook b;
    constexpr float U = -1;
    // Two food records named after the pie's ingredients, apples and sugar; U fills the eighth and
    // ninth values of each.
    write_quick_records(b.dir / "foods.ntr", b.dir / "q.ntr",
                        {{"APPLES", {15, 0.1F, 0, 0, 0.1F, 4, 0.7F, U, U, 0.1F}},
                         {"SUGAR", {110, 0, 0, 0, 0, 28, 0, U, U, 0.02F}}});
    std::filesystem::create_directories(b.dir / "prog");
    const std::string base = "print " + b.dir.path() + " " + std::to_string(b.pie) + " --program-dir " + (b.dir / "prog");
    // The default Ingredient Section becomes Detailed 5 Column in the text file.
    auto run = run_kbxtool(base + " --text " + (b.dir / "pie.txt") + " --quicking " + (b.dir / "foods.ntr"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string fixture = std::string(SAPORIA_FIXTURES) + "/printing/kbxtool_detailed5.txt";
    // With SAPORIA_UPDATE_FIXTURES set, the expected file is rewritten from this run, so the
    // comparison after it always holds.
    if (std::getenv("SAPORIA_UPDATE_FIXTURES")) test::spit(fixture, test::slurp(b.dir / "pie.txt"));
    EXPECT_EQ(test::slurp(b.dir / "pie.txt"), test::slurp(fixture));
    // By default the program folder's food values.
    std::filesystem::copy_file(b.dir / "foods.ntr", b.dir / "prog/quicking.ntr",
                               std::filesystem::copy_options::overwrite_existing);
    // Without --quicking the food file comes from the program folder, here the copy just made, so
    // the output must match the same fixture.
    ASSERT_EQ(run_kbxtool(base + " --text " + (b.dir / "own.txt")).status, 0);
    EXPECT_EQ(test::slurp(b.dir / "own.txt"), test::slurp(fixture));
    // A food file that does not exist makes the print fail with status 1.
    EXPECT_EQ(run_kbxtool(base + " --text " + (b.dir / "x.txt") + " --quicking " + (b.dir / "none.ntr")).status, 1);

    // The Summary on the printed page: 1380 calories for 4 servings.
    Settings s = make_default_settings(b.dir.path());
    // Only this setting differs from the defaults; the file reaches the tool through --settings.
    s.nutrition_print_option = 1;
    write_settings_file(s, b.dir / "summary.ini");
    const std::string pdf = b.dir / "pie.pdf";
    ASSERT_EQ(run_kbxtool(base + " --pdf " + pdf + " --settings " + (b.dir / "summary.ini")).status, 0);
    const std::string text = pdf_text(pdf);
    // 345 is the 1380 calories divided by the 4 servings.
    for (const char* expected : {"Cal", "Fat", "Chol", "Sod", "Cost", "Totals Per Serving:", "345", "1.2", "1.230",
                                 "%Fat:", "3.13", "Chol. and Sodium shown in mgs, Fat in grams."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(KbxtoolPrint, RecipeListBothOrders) {
    PrintBook b;
    std::string pdf = b.dir / "list.pdf";
    // print-list writes the recipe list to the PDF; with --text and --by-category it writes
    // category.txt into the cookbook folder, one heading per category.
    ASSERT_EQ(run_kbxtool("print-list " + b.dir.path() + " --pdf " + pdf).status, 0);
    std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("Recipe list"), std::string::npos) << text;
    EXPECT_NE(text.find("APPLE PIE"), std::string::npos);
    EXPECT_NE(text.find("Page   1"), std::string::npos) << text;
    auto run = run_kbxtool("print-list " + b.dir.path() + " --text --by-category");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string cats = test::slurp(b.dir / "category.txt");
    EXPECT_NE(cats.find("* * * DESSERT * * *"), std::string::npos) << cats;
    // MAIN DISH was stored with a space and prints with a hyphen, as list shows it.
    EXPECT_NE(cats.find("* * * MAIN-DISH * * *"), std::string::npos) << cats;
}

// The sample cookbook as one PDF: cover, contents, recipes, index. Every page
// number the contents and the index give is the page the recipe starts on.
TEST(KbxtoolPrint, CookbookPageNumbersMatchThePages) {
    test::TempDir tmp;
    const std::string dir = tmp / "sample/";
    // Copying a folder without options copies only the entries directly inside it into dir.
    std::filesystem::copy(std::string(SAPORIA_SHARE_DIR) + "/sample", dir);
    std::filesystem::create_directories(tmp / "prog");
    // Short pages, so that recipes run over several of them.
    Settings settings = make_default_settings(dir);
    settings.page_length = 5;
    write_settings_file(settings, tmp / "kbx.ini");
    const std::string pdf = tmp / "book.pdf";
    auto run = run_kbxtool("print " + dir + " --cookbook --pdf " + pdf + " --settings " + (tmp / "kbx.ini") +
                           " --program-dir " + (tmp / "prog"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Recipe pages printed:"), std::string::npos) << run.out;

    std::vector<std::string> pages;
    std::stringstream text(pdf_text(pdf));
    // Splitting on form feeds gives one string per page; a last piece of only spaces and newlines
    // after the final form feed is dropped.
    for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    // At least a cover, the contents, one recipe page and the index.
    ASSERT_GE(pages.size(), 4u);
    EXPECT_NE(pages.front().find("Put your COOKBOOK title on this line"), std::string::npos) << pages.front();
    EXPECT_NE(pages[1].find("Table Of Contents"), std::string::npos);
    EXPECT_NE(pages.back().find("Recipe Index by Category"), std::string::npos);

    // The recipe pages by the number in their header; the listed entries.
    std::map<int, std::string> recipe_page;
    std::vector<std::pair<std::string, int>> contents, index;
    // page_no matches a line holding only Page and a number; entry takes the text before a run of
    // three or more dots and the number after it.
    const std::regex page_no(R"(^\s*Page\s+(\d+)\s*$)"), entry(R"(^(\S.*?)\s*\.{3,}\s*(\d+)\s*$)");
    for (const auto& page : pages) {
        bool in_contents = page.find("Table Of Contents") != std::string::npos;
        bool in_index = page.find("Recipe Index by Category") != std::string::npos;
        std::stringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            // Contents and index pages are left out, and only the first page showing a number is
            // kept, so recipe_page maps each header number to its page text.
            if (!in_contents && !in_index && std::regex_match(line, m, page_no) && !recipe_page.count(std::stoi(m[1])))
                recipe_page[std::stoi(m[1])] = page;
            // The index puts the category in a column of its own: the entry is
            // what comes before the dots.
            if ((in_contents || in_index) && std::regex_search(line, m, entry))
                (in_contents ? contents : index).emplace_back(m[1], std::stoi(m[2]));
        }
    }
    // Both lists must be found, or the loop below would check nothing.
    ASSERT_FALSE(contents.empty());
    ASSERT_FALSE(index.empty());
    for (const auto* list : {&contents, &index})
        for (const auto& [name, number] : *list) {
            ASSERT_TRUE(recipe_page.count(number)) << name << " " << number;
            // The recipe's name must appear on the page its entry gives.
            EXPECT_NE(recipe_page[number].find(name), std::string::npos) << name << " on page " << number;
            // It starts there: the page before belongs to another recipe.
            if (recipe_page.count(number - 1)) {
                EXPECT_EQ(recipe_page[number - 1].find(name), std::string::npos) << name << " before " << number;
            }
        }
    EXPECT_GT(recipe_page.size(), contents.size()) << "some recipes take more than one page";
    // Every recipe page number the headers give is used, from 1 on.
    EXPECT_EQ(recipe_page.begin()->first, 1);
    // Map keys are distinct and sorted, so a first key of 1 and a last key equal to the count
    // means no page number is missing.
    EXPECT_EQ(recipe_page.rbegin()->first, static_cast<int>(recipe_page.size()));

    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"--range 12 9", 2}, {"--toc-only --recipes-only", 2}, {"--marked --category SOUP", 2}, {"--nonsense", 2}};
    // Each of these option sets ends the print with status 2.
    for (const auto& c : cases)
        EXPECT_EQ(run_kbxtool("print " + dir + " --cookbook --pdf " + (tmp / "x.pdf") + " " + c.args).status,
                  c.status)
            << c.args;
}

} // namespace
} // namespace sap
