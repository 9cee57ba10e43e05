#pragma once
// The second part of a long Meal-Master file of plain text, read on a thread
// of its own while the import reads the first part and adds its recipes.
// What the parser hands over is kept, in order, for the import to go through
// once it is done with the first part: every question, every record number
// and every line of the report then come as reading the file whole gives
// them. A part that turns out to need converting, or that cannot be read, is
// given up, and the import reads it itself.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exchange/encoding.hpp"
#include "exchange/import_recipe.hpp"
#include "store/system_io.hpp"

namespace sap {

// What the parser reading ahead handed over: the categories of a recipe,
// or the recipe. Its texts lie one after another in storage of the
// reading's own, which lives as long as it does.
struct ReadAheadStep {
    bool categories = false;
    const char* texts = nullptr;
    // The lengths of the name, category, sub-category and serves (of a
    // categories step, of its category and sub-category).
    std::size_t head[4] = {};
    std::size_t directions = 0;
    std::size_t lines = 0;     // ingredient lines
    std::size_t long_text = 0; // the whole texts of the lines longer than a record
    std::size_t directions_length = 0;
    bool truncated = false, lines_dropped = false, compare_upper_case = false;
    std::size_t read = 0; // bytes of the part read by then
};

class ReadAhead : private ImportSink {
public:
    using Step = ReadAheadStep;

    // Starts reading `path` from byte `from` to byte `to` (the start of a
    // recipe's first line that meal_master_split found). `facts` are what is
    // known of the text so far.
    ReadAhead(std::string path, std::size_t from, std::size_t to, const TextFacts& facts, bool v8);
    // Stops the reading, if it still runs, and waits for it.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Waits for the reading to end; true when the whole part was read.
    bool wait();
    // After wait(): what the parser handed over, and its working recipe as
    // the part's end left it.
    const std::deque<Step>& steps() const { return steps_; }
    ImportedRecipe& last() { return recipe_; }
    std::size_t from() const { return from_; }

    // The categories of a step.
    static std::string_view category(const Step& s) { return {s.texts, s.head[0]}; }
    static std::string_view subcategory(const Step& s) { return {s.texts + s.head[0], s.head[1]}; }
    // A recipe's lines as records, one after another; its directions.
    static const char* records(const Step& s) { return s.texts + s.head[0] + s.head[1] + s.head[2] + s.head[3]; }
    static std::string_view directions(const Step& s);
    // The name, categories, serves and what was cut of a recipe, laid into
    // `r`'s own storage; lay() adds its lines and directions.
    static void lay_head(const Step& s, ImportedRecipe& r);
    static void lay(const Step& s, ImportedRecipe& r);

private:
    void run();
    void categories_read(const std::string& category, const std::string& subcategory) override;
    bool finish(ImportedRecipe& recipe) override;
    // The Meal-Master parser tells neither: should one come, the part is
    // given up rather than read differently.
    void not_delimited(const std::string& line) override;
    void attachments(const Attachments& found) override;
    // Room for `n` bytes that stays where it is.
    char* room(std::size_t n);

    std::string path_;
    std::size_t from_, to_;
    TextFacts facts_;
    bool v8_;
    std::deque<Step> steps_;
    // The storage of the steps' texts: large blocks, each filled in turn.
    std::vector<std::unique_ptr<system_io::LargeMemory>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    ImportedRecipe recipe_;
    std::atomic<bool> stop_{false};
    bool whole_ = false;
    std::thread thread_;
};

} // namespace sap
