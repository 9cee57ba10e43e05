/*
 * Runs the kbxtool binary against an on-disk cookbook fixture and checks its exact stdout and
 * stderr and its exit status. The searches, deletes, undeletes, compaction and duplicate marking
 * are all covered. Each test builds a fresh Disk, and each tool call reads only what the fixture
 * saved. Rows print as record number, name, category, subcategory, serves and a '*' mark column.
 * Expected results follow name order: Meringue, Omelette, Scones, with equal names by record
 * number.
 */
#include <gtest/gtest.h>

#include "book_fixture.hpp"
#include "kbxtool_run.hpp"

namespace sap {
namespace {

using test::Book;
using test::ToolRun;

ToolRun tool(const std::string& args) { return test::run_kbxtool(args); }

// Five recipes on disk; "Flan" is deleted and "Scones" marked.
struct Disk : Book {
    // Records are numbered 1 to 5 in the order added. The last argument to add marks Scones, and
    // the two Meringues share a name so the duplicates check has a pair to find.
    Disk() {
        add("Scones", {"2\tcup\tflour", "1/2\tcup\tmilk"}, "BREAKFAST", "BAKED", true);
        add("Meringue", {"4\t\tegg whites", "1\tcup\tsugar"}, "DESSERT", "BAKED");
        add("Omelette", {"3\t\teggs"}, "BREAKFAST", "EGGS");
        add("Flan", {"2\t\teggs", "1\tcup\tsugar"}, "DESSERT", "");
        add("Meringue", {"3\t\tegg whites"}, "DESSERT", "");
        // Flan is record 4, so every expected result leaves it out even where it would match, as
        // with its egg and sugar lines.
        del(4);
        // kbxtool runs as a separate process that reads the cookbook from disk, so the index has
        // to be saved before any tool call.
        book.save_index();
    }
    std::string d() const { return dir.path(); }
};

// Each constant is one full output row, newline included, so expected outputs can be joined in
// list order.
const std::string kScones = "1\tScones\tBREAKFAST\tBAKED\t4\t*\n";
const std::string kMeringue2 = "2\tMeringue\tDESSERT\tBAKED\t4\t\n";
const std::string kOmelette = "3\tOmelette\tBREAKFAST\tEGGS\t4\t\n";
const std::string kMeringue5 = "5\tMeringue\tDESSERT\t\t4\t\n";

TEST(KbxtoolSearch, EachModePrintsTheMatchingRowsInListOrder) {
    Disk k;
    struct Case {
        std::string args;
        std::string out;
    };
    for (const Case& c : {
             // Matching ignores case, so SUGAR finds sugar, and the order of --exclude and
             // --ingredient does not matter. --whole-word drops Omelette's "eggs". With --decimal
             // 0.00, amounts are matched as shown, so "1/2" no longer matches but "0.50" does.
             // Without a leading '*', a wildcard matches only the start of a name, so "me" skips
             // Omelette. Separate --category and --subcategory terms join with OR unless --and is
             // given.
             Case{"--ingredient egg", kMeringue2 + kMeringue5 + kOmelette},
             Case{"--ingredient egg --whole-word", kMeringue2 + kMeringue5},
             Case{"--ingredient SUGAR --exclude egg", ""},
             Case{"--exclude sugar --ingredient egg", kMeringue5 + kOmelette},
             Case{"--ingredient milk --ingredient whites --or", kMeringue2 + kMeringue5 + kScones},
             Case{"--ingredient 1/2", kScones},
             Case{"--ingredient 1/2 --decimal 0.00", ""},
             Case{"--ingredient 0.50 --decimal 0.00", kScones},
             Case{"--wildcard me", kMeringue2 + kMeringue5},
             Case{"--wildcard '*LET'", kOmelette},
             Case{"--category BREAKFAST", kOmelette + kScones},
             Case{"--category DESSERT --subcategory EGGS", kMeringue2 + kMeringue5 + kOmelette},
             Case{"--category DESSERT --subcategory BAKED --and", kMeringue2},
             Case{"--subcategory BAKED", kMeringue2 + kScones},
             Case{"--marked", kScones},
         }) {
        ToolRun r = tool("search " + k.d() + " " + c.args);
        EXPECT_EQ(r.status, 0) << c.args << r.err;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST(KbxtoolSearch, MistakesInTheSearchAreUsageErrors) {
    Disk k;
    // Each argument set breaks one rule of the search options, such as an over-long term, options
    // that cannot be combined, a lone --or, or no search at all. Each must give status 2, print no
    // rows, and put a one-line "kbxtool: " message on stderr.
    for (const std::string& args : std::vector<std::string>{
             "--ingredient a --ingredient b --exclude c --ingredient d --exclude e",
             "--ingredient " + std::string(51, 'x'),
             "--ingredient a --marked",
             "--or",
             "--marked --short-form",
             "--ingredient a --short-form --decimal .00",
             "--category X --and",
             "--wildcard ' '",
             "--frobnicate",
             "",
         }) {
        ToolRun r = tool("search " + k.d() + " " + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.substr(0, 9), "kbxtool: ") << args;
    }
}

TEST(KbxtoolTidy, DeleteUndeleteAndTheirChecks) {
    Disk k;
    // Flan is already deleted, so deleting 1 and 3 leaves only the two Meringues live and three
    // records deleted.
    ToolRun r = tool("delete " + k.d() + " 1 3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Deleted 2 recipes; the cookbook holds 2 live and 3 deleted recipes\n");
    EXPECT_EQ(tool("list " + k.d()).out, kMeringue2 + kMeringue5);
    EXPECT_TRUE(check_cookbook(k.d()).empty());

    // One bad number: nothing changes.
    r = tool("undelete " + k.d() + " 4 2");
    // The error names record 2 even though record 4 comes first in the list. The deletion check
    // below shows record 1 is still deleted afterwards.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kbxtool: recipe 2 is not deleted\n");
    EXPECT_EQ(tool("delete " + k.d() + " 9").err, "kbxtool: there is no recipe with record number 9\n");
    EXPECT_EQ(tool("delete " + k.d() + " 1").err, "kbxtool: recipe 1 is already deleted\n");
    // Leaving out the record numbers is a usage error (2), not a runtime error (1).
    EXPECT_EQ(tool("delete " + k.d()).status, 2);

    r = tool("undelete " + k.d() + " 1");
    EXPECT_EQ(r.out, "Undeleted 1 recipe; the cookbook holds 3 live and 2 deleted recipes\n");
    // Undeleted recipes come back unmarked.
    EXPECT_EQ(tool("search " + k.d() + " --wildcard SC").out, "1\tScones\tBREAKFAST\tBAKED\t4\t\n");
}

TEST(KbxtoolTidy, CompactPrintsTheBytesRecovered) {
    Disk k;
    ToolRun r = tool("compact " + k.d());
    EXPECT_EQ(r.status, 0) << r.err;
    // The per-file figures add up to the total: 98 + 444 + 130 + 100 = 772.
    EXPECT_EQ(r.out, "Recovered space in bytes:\nindex.kbx\t98\npointers.kbx\t444\ningred.kbx\t130\n"
                     "direct.kbx\t100\ntotal\t772\n");
    // Compaction drops deleted Flan and renumbers the records after it, so the second Meringue
    // moves from 5 to 4. The marks and other fields stay as they were.
    EXPECT_EQ(tool("list " + k.d()).out,
              "2\tMeringue\tDESSERT\tBAKED\t4\t\n4\tMeringue\tDESSERT\t\t4\t\n" + kOmelette + kScones);
    // A second compaction finds nothing to recover, which shows the first one left no deleted
    // records behind.
    r = tool("compact " + k.d());
    EXPECT_EQ(r.out, "Recovered space in bytes:\nindex.kbx\t0\npointers.kbx\t0\ningred.kbx\t0\ndirect.kbx\t0\n"
                     "total\t0\n");
    EXPECT_TRUE(check_cookbook(k.d()).empty());
}

TEST(KbxtoolTidy, DuplicatesListsPairsAndMarksOnlyWhenAsked) {
    Disk k;
    ToolRun r = tool("duplicates " + k.d());
    EXPECT_EQ(r.status, 1);
    // The duplicates check refuses to run while deleted records remain. It exits with status 1 and
    // tells the user to compact first.
    EXPECT_EQ(r.err, "kbxtool: the cookbook holds 1 deleted recipes; remove them first with kbxtool compact\n");
    tool("compact " + k.d());
    r = tool("duplicates " + k.d());
    EXPECT_EQ(r.status, 0) << r.err;
    // Each duplicate pair prints as both record numbers and the shared name.
    EXPECT_EQ(r.out, "2\t4\tMeringue\n");
    EXPECT_EQ(tool("search " + k.d() + " --marked").out, kScones);
    r = tool("duplicates " + k.d() + " --mark");
    EXPECT_EQ(r.out, "2\t4\tMeringue\n");
    // After --mark, only record 2, the first of the pair, carries a mark. Scones' earlier mark is
    // gone, so marking replaces the old marks instead of adding to them.
    EXPECT_EQ(tool("search " + k.d() + " --marked").out, "2\tMeringue\tDESSERT\tBAKED\t4\t*\n");
    // A misspelled option is rejected as a usage error.
    EXPECT_EQ(tool("duplicates " + k.d() + " --marks").status, 2);
}

} // namespace
} // namespace sap
