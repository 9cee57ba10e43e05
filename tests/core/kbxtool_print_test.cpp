// kbxtool print and print-list: the PDF read back with pdftotext, the text
// files against the engine's own.
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"

namespace sap {
namespace {

using test::run_kbxtool;

std::string pdf_text(const std::string& pdf) {
    test::TempDir tmp;
    std::string cmd = "pdftotext -layout '" + pdf + "' '" + (tmp / "out.txt") + "'";
    if (std::system(cmd.c_str()) != 0) return "pdftotext failed";
    return test::slurp(tmp / "out.txt");
}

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
    std::string head = test::slurp(pdf).substr(0, 8);
    EXPECT_EQ(head, "%PDF-1.4");
    std::string text = pdf_text(pdf);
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
    for (const auto& c : cases) EXPECT_EQ(run_kbxtool(c.args).status, c.status) << c.args;
}

TEST(KbxtoolPrint, RecipeListBothOrders) {
    PrintBook b;
    std::string pdf = b.dir / "list.pdf";
    ASSERT_EQ(run_kbxtool("print-list " + b.dir.path() + " --pdf " + pdf).status, 0);
    std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("Recipe list"), std::string::npos) << text;
    EXPECT_NE(text.find("APPLE PIE"), std::string::npos);
    EXPECT_NE(text.find("Page   1"), std::string::npos) << text;
    auto run = run_kbxtool("print-list " + b.dir.path() + " --text --by-category");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string cats = test::slurp(b.dir / "category.txt");
    EXPECT_NE(cats.find("* * * DESSERT * * *"), std::string::npos) << cats;
    EXPECT_NE(cats.find("* * * MAIN-DISH * * *"), std::string::npos) << cats;
}

} // namespace
} // namespace sap
