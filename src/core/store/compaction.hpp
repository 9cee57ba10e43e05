#pragma once
// Remove Deleted Recipes: every live recipe is copied into fresh files with
// consecutive record numbers, leaving out deleted recipes and every record
// that no recipe names any more.
//
// The copies are written beside the files as *.tmp. Only when all six are
// complete is the marker compact.ok written; from that moment the compaction
// counts as done, and whoever finds the marker (the rest of this run, or the
// next load_index after a crash) moves the copies over the files. Without the
// marker the copies are discarded. A failure or kill at any moment therefore
// leaves either the old cookbook or the compacted one, never a mixture.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "store/cookbook.hpp"

namespace sap {

inline constexpr const char* kCompactionMarker = "compact.ok";

// Bytes recovered per file: old length minus new length.
struct CompactionReport {
    std::int64_t index = 0;
    std::int64_t pointers = 0;
    std::int64_t ingredients = 0;
    std::int64_t directions = 0;
    std::int64_t total() const { return index + pointers + ingredients + directions; }
    // The progress callback asked to stop before anything was replaced.
    bool cancelled = false;
};

// Called with the name of each stage as it is reached: "copied", "committed",
// "renamed <file>" for each file moved into place, and "finished". Tests use
// it to fail or to take a snapshot of the directory at that moment.
using CompactionCheckpoint = std::function<void(const std::string& stage)>;

// Compacts the open cookbook and reads the new index.kbx back into the
// RecipeIndex. The RecipeIndex is written to index.kbx first, so that the
// deletions of this session are on disk whatever happens next. Progress is
// reported as (r, records + 1) after each index record and (records + 1,
// records + 1) at the end; returning false before the end stops the work and
// leaves everything as it was. Throws StoreError when the files cannot be
// copied (nothing is changed then) or when index.kbx holds records beyond the
// RecipeIndex, which a compaction would drop.
CompactionReport compact_cookbook(Cookbook& book, const Progress& progress = {},
                                  const CompactionCheckpoint& checkpoint = {});

// Finishes a compaction whose copies were complete (the marker exists), or
// removes the copies of one that was not. Run by Cookbook::load_index before
// it reads anything. Returns true when it found anything to do, and says what
// in `problems`.
bool finish_interrupted_compaction(const std::string& dir, Problems* problems = nullptr);

// A byte count in the format "#,###,###": thousands separated by commas, and
// 0 as an empty text.
std::string format_thousands(std::int64_t value);

// The rows of "Recovered Space in Bytes:" in the compress window.
struct RecoveredRow {
    const char* label; // "Index.kbx:" ... "Total:"
    std::string bytes; // format_thousands
};
std::array<RecoveredRow, 5> recovered_rows(const CompactionReport& report);

} // namespace sap
