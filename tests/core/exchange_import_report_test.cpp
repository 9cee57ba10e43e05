/*
 * Checks the per-recipe import report and its text rendering. The first test builds an export file
 * from five blocks with `block` and imports it under two option sets, with prompt answers queued
 * in advance. It then compares each report entry's position, name and reason in order. The second
 * test renders a hand-made summary through import_report_text.
 */
#include <gtest/gtest.h>

#include "exchange/export_block.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::ImportBook;

// An export file block: name, lines, directions.
std::string block(const std::string& name, int lines, const std::string& directions) {
    // Block layout: separator, blank line, name, the fixed line "DESSERT ", "4", blank line, then
    // numbered tab-separated ingredient lines, blank line, directions and "+++". test::crlf joins
    // all of these with CR LF.
    std::vector<std::string> out = {export_separator(), "", name, "DESSERT ", "4", ""};
    for (int i = 1; i <= lines; ++i) out.push_back(std::to_string(i) + "\tcup\tflour");
    out.push_back("");
    out.push_back(directions);
    out.push_back("+++");
    return test::crlf(out);
}

TEST(ImportReport, ListsExactlyTheSkippedAndTruncatedRecipes) {
    // Report positions count blocks from 1 in file order. Long List (50 lines against a 48-line
    // limit) is 2, Long Text (6100 characters against 6000) is 3, and the second CAKE is 4.
    const std::string file = block("CAKE", 2, "Bake.") + block("Long List", 50, "Mix.") +
                             block("Long Text", 1, std::string(6100, 'x')) + block("CAKE", 1, "Again.") +
                             block("Bread", 1, "Knead.");
    struct Case {
        const char* what;
        ImportOptions options;
        std::vector<std::pair<std::string, Answer>> answers;
        std::vector<ImportReportEntry> report;
    };
    ImportOptions duplicates;
    duplicates.stop_on_duplicates = true;
    // In the second case, the two answers to the truncation question are queued in order. No
    // declines Long List, so it is reported as skipped. Yes keeps Long Text, so it stays
    // truncated.
    const Case cases[] = {
        {"truncated ones taken",
         {},
         {},
         {{2, "Long List", "truncated: more than 48 ingredient lines"},
          {3, "Long Text", "truncated: directions longer than 6000 characters"}}},
        {"a truncated one declined, a duplicate skipped",
         duplicates,
         {{std::string(kTruncationTitle), Answer::No}, {std::string(kTruncationTitle), Answer::Yes}},
         {{2, "Long List", "skipped: it would have been truncated (more than 48 ingredient lines)"},
          {3, "Long Text", "truncated: directions longer than 6000 characters"},
          {4, "CAKE", "skipped: a recipe of this name is already in the cookbook"}}},
    };
    for (const Case& c : cases) {
        ImportBook b;
        // The duplicate answer is queued in every case. It only matters where stop_on_duplicates
        // is set, which is why the first case reports no CAKE.
        b.prompter.will_answer(std::string(kDuplicateTitle), Answer::No);
        for (const auto& [title, answer] : c.answers) b.prompter.will_answer(title, answer);
        ImportSummary s = b.import_bytes(file, "recipes.exp", c.options);
        // Every block counts as read, whether it was imported, skipped or truncated.
        EXPECT_EQ(s.read, 5) << c.what;
        ASSERT_EQ(s.report.size(), c.report.size()) << c.what;
        for (std::size_t i = 0; i < c.report.size(); ++i) {
            EXPECT_EQ(s.report[i].position, c.report[i].position) << c.what;
            EXPECT_EQ(s.report[i].name, c.report[i].name) << c.what;
            EXPECT_EQ(s.report[i].reason, c.report[i].reason) << c.what;
        }
        // Each report entry is either a skip or a truncation. In the second case, two skipped plus
        // one truncated gives three entries.
        EXPECT_EQ(s.skipped + s.truncated, static_cast<int>(s.report.size())) << c.what;
    }
}

TEST(ImportReport, Text) {
    ImportSummary s;
    s.imported = 1;
    // Lines end in CR LF. With an empty report, the fixed sentence replaces the entry list.
    EXPECT_EQ(import_report_text(s, "a.exp"),
              "Import of a.exp: imported 1, skipped 0, truncated 0\r\nNo recipe was skipped or truncated.\r\n");
    s.skipped = 1;
    // Each entry renders as "position. name - reason".
    s.report.push_back({2, "CAKE", "skipped: not chosen for import"});
    EXPECT_EQ(import_report_text(s, "a.exp"),
              "Import of a.exp: imported 1, skipped 1, truncated 0\r\n2. CAKE - skipped: not chosen for import\r\n");
}

} // namespace
} // namespace sap
