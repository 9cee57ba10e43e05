#pragma once
// The quick ingredient file quicking.ntr: one 84-byte record per food with ten
// values per ounce (or per whole item), -1 meaning unknown. Also the grid's
// cell texts, the text export quickout.txt and its import.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/number_pattern.hpp"

#include "entry/quick_lists.hpp"
#include "shell/prompter.hpp"
#include "store/cookbook.hpp"

namespace sap {

inline constexpr const char* kQuickSaveFile = "q.ntr";
inline constexpr const char* kQuickExportFile = "quickout.txt";
inline constexpr int kNutrientCount = 10;

// The ten values in file and grid order.
enum class Nutrient { Calories, Fat, Cholesterol, Sodium, Protein, Carbohydrate, Fiber, User1, User2, Cost };

// Calories, cholesterol and sodium are whole numbers (Int16 on disk).
bool nutrient_is_integer(int n);
// The grid's number pattern of each value: "####0", "##0.0" or "#0.000".
const char* nutrient_pattern(int n);

struct QuickIngredientRecord {
    static constexpr std::size_t kLength = kQuickRecordLength;
    std::string name; // trailing spaces removed
    std::array<float, kNutrientCount> values{};

    static QuickIngredientRecord decode(const std::uint8_t* p);
    void encode(std::uint8_t* p) const;
};

// Records 1..n of the file in file order, at most 32000; a missing file and a
// partial record at the end read as nothing more.
std::vector<QuickIngredientRecord> read_quick_records(const std::string& path);
// Parses the bytes of a whole file the same way (for tests and fuzzing).
std::vector<QuickIngredientRecord> decode_quick_records(std::string_view bytes);
// Writes the records to `save_path` (q.ntr) and renames it over `path`.
void write_quick_records(const std::string& path, const std::string& save_path,
                         const std::vector<QuickIngredientRecord>& records);
// Writes one record after the last whole record of the file.
void append_quick_record(const std::string& path, const QuickIngredientRecord& record);

// --- the maintenance grid -------------------------------------------------------------

// One grid row: the name and the ten value cells as the grid shows them.
struct QuickRow {
    std::string name;
    std::array<std::string, kNutrientCount> cells;
};

// The headings of the grid's row 0 (the user nutrient names as given).
std::array<std::string, kNutrientCount + 1> quick_headings(const std::string& user1, const std::string& user2);

// A value as a grid cell: the figure right-aligned in 6 columns, "?" when unknown.
std::string quick_cell_text(int nutrient, float value);
QuickRow quick_row(const QuickIngredientRecord& r);
// Save's reading of a row: a cell with "?" is unknown; whole-number values
// are rounded halves to even and kept within 16 bits.
QuickIngredientRecord quick_record_from_row(const QuickRow& row);

// Character-code order of the names, as the exact search expects.
void sort_quick_rows(std::vector<QuickRow>& rows);

// quickout.txt: the headings line, then one line per row; TAB-separated,
// cells trimmed, CR LF line ends.
std::string export_quick_text(const std::array<std::string, kNutrientCount + 1>& headings,
                              const std::vector<QuickRow>& rows);

struct QuickTextLine {
    bool ok = false;
    QuickRow row; // the name cleaned and upper-cased even when a value is bad
};
// One line of an import file (without its line end).
QuickTextLine parse_quick_text_line(std::string_view line);

struct QuickImport {
    std::vector<QuickRow> rows;
    // Set when a line was not in the format: its 1-based row number and name.
    std::optional<int> error_row;
    std::string error_name;
};
// All rows of an import file's text after its heading line, at most `room`.
QuickImport import_quick_text(std::string_view text, std::size_t room, const Progress& progress = {});

// The add window's reading of a typed value: exactly "?" is unknown;
// otherwise the number, at most 32767, whole-number values rounded.
float quick_value_from_entry(int nutrient, std::string_view typed);
// The add window's name: upper case, control characters as spaces, trimmed.
std::string quick_name_from_entry(std::string_view typed);

// --- messages -------------------------------------------------------------------------

inline constexpr const char* kQuickChangedTitle = "File Contents have been Changed";
inline constexpr const char* kQuickChangedText =
    "The contents of the Quicking.ntr file have changed.  Do you want to save the changes?";
inline constexpr const char* kQuickFullTitle = "Sorry";
inline constexpr const char* kQuickFullText =
    "The Quick Ingredient File is full.  It holds at most 32000 ingredients.";
inline constexpr const char* kQuickImportErrorTitle = "Fatal Error";
std::string quick_import_error_text(int row, const std::string& name);

} // namespace sap
