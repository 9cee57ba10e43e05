/*
 * Reads, writes, edits and imports the fixed-length food records of a quick ingredient file. Each
 * record holds a 50-byte name and ten nutrient values, three of them 16-bit whole numbers and the
 * rest 32-bit floats, and -1 means unknown. Records are decoded into QuickIngredientRecord and
 * turned into QuickRow text cells for editing. They are turned back through quick_record_from_row
 * and written whole through a save file that is then renamed over the original. A tab-separated
 * text form can be exported, and it can be imported after checking every row.
 */
#include "nutrition/quick_file.hpp"

#include "amounts/amount.hpp"
#include "store/record_file.hpp"
#include "store/records.hpp"
#include "store/text.hpp"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sap {

namespace {

// Byte offsets of the ten values after the 50-byte name.
constexpr std::array<std::size_t, kNutrientCount> kOffsets{50, 52, 56, 58, 60, 64, 68, 72, 76, 80};


// Accepts digits with at most one decimal point and at least one digit, so "3.", ".5" and "12"
// pass, while "-1", "1.2.3" and "." fail.
bool is_number_field(std::string_view s) {
    std::string t = trim_spaces(s);
    if (t.empty()) return false;
    bool digit = false;
    bool point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Rounds half to even and then holds the value in the 16-bit range: 2.5 gives 2, and 40000 gives
// 32767. The -1 of an unknown value passes unchanged.
float clamp_int16(double v) { return static_cast<float>(std::clamp(round_half_even(v), -32768.0, 32767.0)); }

} // namespace

// These three indices are the 16-bit fields at offsets 50, 56 and 58 in kOffsets; the other seven
// are floats.
bool nutrient_is_integer(int n) { return n == 0 || n == 2 || n == 3; }

const char* nutrient_pattern(int n) {
    if (nutrient_is_integer(n)) return "####0";
    return n == static_cast<int>(Nutrient::Cost) ? "#0.000" : "##0.0";
}

QuickIngredientRecord QuickIngredientRecord::decode(const std::uint8_t* p) {
    QuickIngredientRecord r;
    r.name = trim_trailing_spaces(get_text(p, kQuickNameLength));
    for (int n = 0; n < kNutrientCount; ++n) {
        const std::uint8_t* at = p + kOffsets[static_cast<std::size_t>(n)];
        r.values[static_cast<std::size_t>(n)] = nutrient_is_integer(n) ? static_cast<float>(get_i16(at)) : get_f32(at);
    }
    return r;
}

void QuickIngredientRecord::encode(std::uint8_t* p) const {
    put_text(p, kQuickNameLength, pad_to(name, kQuickNameLength));
    for (int n = 0; n < kNutrientCount; ++n) {
        std::uint8_t* at = p + kOffsets[static_cast<std::size_t>(n)];
        const float v = values[static_cast<std::size_t>(n)];
        if (nutrient_is_integer(n)) {
            // The value is rounded and clamped before the cast, so a float outside the 16-bit
            // range is saturated instead of wrapping.
            put_i16(at, static_cast<std::int16_t>(clamp_int16(v)));
        } else {
            put_f32(at, v);
        }
    }
}

std::vector<QuickIngredientRecord> decode_quick_records(std::string_view bytes) {
    // Only whole records are decoded; trailing bytes of a partial record and any records past
    // kMaxQuickIngredients are ignored.
    const std::size_t n = std::min(bytes.size() / kQuickRecordLength, kMaxQuickIngredients);
    std::vector<QuickIngredientRecord> out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 0; i < n; ++i) out.push_back(QuickIngredientRecord::decode(p + i * kQuickRecordLength));
    return out;
}

std::vector<QuickIngredientRecord> read_quick_records(const std::string& path) {
    return decode_quick_records(read_whole_file(path));
}

void write_quick_records(const std::string& path, const std::string& save_path,
                         const std::vector<QuickIngredientRecord>& records) {
    std::string bytes(records.size() * kQuickRecordLength, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
    // The whole file image is built in memory first, so a failing encode cannot leave a
    // half-written file.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].encode(p + i * kQuickRecordLength);
    {
        std::FILE* f = std::fopen(save_path.c_str(), "wb");
        if (!f) throw StoreError("Cannot create " + save_path);
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
        std::fclose(f);
        // On a failed write the save file is removed, and the original file stays untouched
        // because the rename has not happened yet.
        if (!ok) {
            std::remove(save_path.c_str());
            throw StoreError("Cannot write " + save_path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(save_path, path, ec);
    if (ec) throw StoreError("Cannot replace " + path + ": " + ec.message());
}

void append_quick_record(const std::string& path, const QuickIngredientRecord& record) {
    RecordFile file(path, kQuickRecordLength);
    std::uint8_t buf[kQuickRecordLength];
    record.encode(buf);
    // A partial record at the end is overwritten rather than shifting every
    // record after it out of step.
    file.write(file.count() + 1, buf);
    file.flush();
}

std::array<std::string, kNutrientCount + 1> quick_headings(const std::string& user1, const std::string& user2) {
    // The first of the eleven entries heads the name column, and the two user texts take the
    // columns of the eighth and ninth nutrients.
    return {"Ingredient:", "Calories", "Fat", "Chol", "Sodium", "Protein", "Carb.", "Fiber", user1, user2, "Cost"};
}

std::string quick_cell_text(int nutrient, float value) {
    return figure_column(format_pattern(value, nutrient_pattern(nutrient)));
}

QuickRow quick_row(const QuickIngredientRecord& r) {
    QuickRow row;
    row.name = r.name;
    for (int n = 0; n < kNutrientCount; ++n)
        row.cells[static_cast<std::size_t>(n)] = quick_cell_text(n, r.values[static_cast<std::size_t>(n)]);
    return row;
}

QuickIngredientRecord quick_record_from_row(const QuickRow& row) {
    QuickIngredientRecord r;
    // The name loses its trailing spaces and is cut to the record's name length.
    r.name = trim_trailing_spaces(row.name).substr(0, std::min(trim_trailing_spaces(row.name).size(), kQuickNameLength));
    for (int n = 0; n < kNutrientCount; ++n) {
        const std::string& cell = row.cells[static_cast<std::size_t>(n)];
        float v = -1;
        // Any '?' in a cell makes the value unknown (-1), whatever else the cell holds.
        if (cell.find('?') == std::string::npos) {
            double d = leading_number(trim_spaces(cell));
            // Whole-number nutrients are rounded and clamped to 16 bits, and floats are capped at
            // FLT_MAX so that the conversion to float stays finite.
            v = nutrient_is_integer(n) ? clamp_int16(d) : static_cast<float>(std::min(d, static_cast<double>(FLT_MAX)));
        }
        r.values[static_cast<std::size_t>(n)] = v;
    }
    return r;
}

void sort_quick_rows(std::vector<QuickRow>& rows) {
    // The sort is stable and compares bytes, ignoring trailing spaces, so rows with the same name
    // keep their current order.
    std::stable_sort(rows.begin(), rows.end(), [](const QuickRow& a, const QuickRow& b) {
        return trim_trailing_spaces(a.name) < trim_trailing_spaces(b.name);
    });
}

std::string export_quick_text(const std::array<std::string, kNutrientCount + 1>& headings,
                              const std::vector<QuickRow>& rows) {
    std::string out;
    out.reserve((rows.size() + 1) * 90);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (i) out += '\t';
        // The name heading keeps its leading spaces and the figure headings are trimmed on both
        // sides, matching what is done to the row cells below.
        out += i == 0 ? trim_trailing_spaces(headings[i]) : trim_spaces(headings[i]);
    }
    out += "\r\n";
    for (const QuickRow& row : rows) {
        out += trim_trailing_spaces(row.name);
        for (const std::string& c : row.cells) {
            out += '\t';
            out += trim_spaces(c);
        }
        out += "\r\n";
    }
    return out;
}

QuickTextLine parse_quick_text_line(std::string_view line) {
    QuickTextLine out;
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // The line is split at no more than kNutrientCount TABs, so any extra TABs stay in the last
    // field, which then fails the number check.
    while (fields.size() < kNutrientCount) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) break;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(start <= line.size() ? line.substr(start) : std::string_view());

    std::string name(fields[0]);
    for (char& c : name)
        if (c == '"' || static_cast<unsigned char>(c) < 32) c = ' ';
    out.row.name = upper_case_cp1252(trim_spaces(name));
    // The name is still returned when the field count is wrong, so the caller can report it; for
    // example, a blank line has one field and fails.
    if (fields.size() != kNutrientCount + 1) return out;
    for (int n = 0; n < kNutrientCount; ++n) {
        std::string field = trim_spaces(fields[static_cast<std::size_t>(n) + 1]);
        std::string& cell = out.row.cells[static_cast<std::size_t>(n)];
        if (field == "?") {
            cell = figure_column("?");
        } else if (is_number_field(field)) {
            // A number is reformatted with the nutrient's pattern, so an imported cell reads like
            // a cell made by quick_cell_text.
            cell = figure_column(format_pattern(leading_number(field), nutrient_pattern(n)));
        } else {
            return out;
        }
    }
    out.ok = true;
    return out;
}

QuickImport import_quick_text(std::string_view text, std::size_t room, const Progress& progress) {
    QuickImport out;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Both LF and CR LF line ends are accepted. A final line end adds no empty line, because
        // the loop ends once start reaches the end of the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const auto total = static_cast<std::int64_t>(lines.size());
    for (std::size_t i = 1; i < lines.size() && out.rows.size() < room; ++i) {
        QuickTextLine parsed = parse_quick_text_line(lines[i]);
        if (!parsed.ok) {
            // A single bad row discards every row read so far. error_row is the index of the line
            // with the heading counted as 0, so the first data line reports 1.
            out.rows.clear();
            out.error_row = static_cast<int>(i);
            out.error_name = parsed.row.name;
            return out;
        }
        out.rows.push_back(std::move(parsed.row));
        // Progress gets the line index and the total line count, heading included. Returning false
        // keeps the rows already read.
        if (progress && !progress(static_cast<std::int64_t>(i), total)) break;
    }
    return out;
}

float quick_value_from_entry(int nutrient, std::string_view typed) {
    if (typed == "?") return -1;
    // Every typed value is capped at 32767 before conversion, the float nutrients included.
    double v = std::min(leading_number(trim_spaces(typed)), 32767.0);
    return nutrient_is_integer(nutrient) ? clamp_int16(v) : static_cast<float>(v);
}

std::string quick_name_from_entry(std::string_view typed) {
    std::string name(typed);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    name = upper_case_cp1252(trim_spaces(name));
    return name.substr(0, std::min(name.size(), kQuickNameLength));
}

std::string quick_import_error_text(int row, const std::string& name) {
    return "ERROR in Row " + std::to_string(row) + ", Ingredient: " + name + "\n\n\n" +
           "Datafile is not properly formatted for Quicking.ntr data.  Please check that there are no blank values "
           "for this ingredient.  Import will abort and cancel any changes made to the Quicking.ntr file.";
}

} // namespace sap
