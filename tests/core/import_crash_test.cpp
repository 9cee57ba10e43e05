// An import stopped by a kill at any byte of what it writes leaves a cookbook
// that opens sound, every recipe it lists complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "exchange/export_block.hpp"
#include "exchange_test_support.hpp"

namespace sap {
namespace {

using test::ImportBook;

struct Stored {
    std::string name;
    std::vector<std::string> lines;
    std::string directions;
    bool operator==(const Stored&) const = default;
};

Stored stored(RecipeStore& store, int r, Problems* problems) {
    store.read_recipe(r, problems);
    const CurrentRecipe& c = store.current;
    Stored s{c.name, {}, c.directions};
    for (int i = 0; i < c.ingredient_count; ++i) s.lines.push_back(c.ingredients[static_cast<std::size_t>(i)]);
    return s;
}

// Recipes of different sizes, so that batches end in different places.
std::string export_file(int count) {
    std::string out;
    CurrentRecipe c;
    for (int k = 1; k <= count; ++k) {
        c.clear();
        c.name = "RECIPE " + std::to_string(k);
        c.category = "SOUP";
        c.subcategory = "WINTER";
        c.serves = std::to_string(k % 7 + 1);
        c.ingredient_count = 1 + (k * 5) % 12;
        for (int i = 0; i < c.ingredient_count; ++i)
            c.ingredients[static_cast<std::size_t>(i)] = std::to_string(i + 1) + "\tcup\tflour no " + std::to_string(k);
        for (int j = 0; j < (k * 3) % 9; ++j) c.directions += "Stir pot " + std::to_string(k) + " for a while. ";
        out += write_export_block(c);
    }
    return out;
}

class Armed {
public:
    explicit Armed(std::int64_t budget) { WriteFault::arm(budget); }
    ~Armed() { WriteFault::disarm(); }
};

TEST(ImportCrash, AKillAtAnyWriteLeavesASoundCookbook) {
    constexpr int kRecipes = 14;
    const std::string text = export_file(kRecipes);
    const std::size_t batches[] = {1, 2500, kBatchBytes};
    for (std::size_t batch : batches) {
        SCOPED_TRACE("batch of " + std::to_string(batch) + " bytes");
        // The whole import once, for the recipes it stores and the ends of its writes.
        ImportBook whole;
        whole.book->batch_bytes = batch;
        std::vector<std::int64_t> ends;
        {
            Armed watch(std::numeric_limits<std::int64_t>::max());
            ASSERT_EQ(whole.import_bytes(text, "recipes.exp").imported, kRecipes);
            ends = WriteFault::boundaries();
        }
        std::vector<Stored> expected;
        for (int r = 1; r <= kRecipes; ++r) expected.push_back(stored(*whole.store, r, nullptr));
        ASSERT_GT(ends.size(), 2u);

        // Every boundary, and the middle of every write: a kill can cut one short.
        std::vector<std::int64_t> stops = {0};
        for (std::size_t i = 0; i < ends.size(); ++i) {
            std::int64_t start = i == 0 ? 0 : ends[i - 1];
            stops.push_back(start + (ends[i] - start) / 2);
            stops.push_back(ends[i]);
        }
        int listed_before = 0;
        for (std::int64_t stop : stops) {
            SCOPED_TRACE("killed after " + std::to_string(stop) + " bytes");
            ImportBook book;
            book.book->batch_bytes = batch;
            ImportSummary summary;
            {
                Armed kill(stop);
                summary = book.import_bytes(text, "recipes.exp");
            }
            const bool finished = stop >= ends.back();
            EXPECT_EQ(summary.failed, !finished);

            Cookbook reopened(book.dir.path());
            Problems load_problems;
            reopened.load_index({}, &load_problems);
            RecipeStore store(reopened);
            const int listed = reopened.total_recipes;
            EXPECT_EQ(listed, reopened.record_count());
            EXPECT_EQ(summary.imported, listed);
            EXPECT_EQ(book.book->record_count(), listed) << "the running program lists what the files hold";
            EXPECT_GE(listed, listed_before);
            listed_before = listed;
            if (finished) {
                EXPECT_EQ(listed, kRecipes);
            }
            for (int r = 1; r <= listed; ++r) {
                Problems problems;
                EXPECT_EQ(stored(store, r, &problems), expected[static_cast<std::size_t>(r - 1)]) << "recipe " << r;
                EXPECT_TRUE(problems.empty()) << "recipe " << r << ": " << problems.front();
            }
            // Only a record cut short at the end of a file may be left over,
            // and it is never counted.
            for (const std::string& p : check_cookbook(book.dir.path()))
                EXPECT_NE(p.find("not a whole number of"), std::string::npos) << p;

            // The cookbook takes the whole file again after the kill.
            ImportSummary again = import_recipe_file(store, book.files / "recipes.exp", {}, book.prompter);
            EXPECT_EQ(again.imported, kRecipes);
            for (int r = listed + 1; r <= listed + kRecipes; ++r) {
                Problems problems;
                EXPECT_EQ(stored(store, r, &problems), expected[static_cast<std::size_t>(r - listed - 1)]);
                EXPECT_TRUE(problems.empty()) << "recipe " << r;
            }
        }
    }
}

} // namespace
} // namespace sap
