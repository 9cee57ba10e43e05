#pragma once
// The ingredient editor's working list and the state its Add button shows:
// append, insert before the selected line, or put an edited line back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/amount.hpp"
#include "shell/prompter.hpp"
#include "store/records.hpp"

namespace sap {

inline constexpr std::size_t kMaxMeasureLength = 6;
inline constexpr std::size_t kMaxDescriptionLength = 50;
inline constexpr std::size_t kHeaderTitleAsked = 40;
inline constexpr const char* kHeaderMeasure = "******";

// Takes the entry at `from` out and puts it in at `to`; the entries between
// shift by one. False when nothing moves (same place, or out of range).
bool move_entry(std::vector<std::string>& list, int from, int to);

// empty amount, "******", the title.
std::string make_header_line(std::string_view title);

// Replaces every occurrence of `search` (exact case) in every line, the search
// going on after the inserted text. A line the replacement would make longer
// than an ingredient record (65 characters) is left as it is: its end would be
// cut off when the recipe is stored.
struct LineReplacement {
    int replacements = 0;
    int lines_left_alone = 0;
};
LineReplacement replace_in_lines(std::vector<std::string>& lines, std::string_view search,
                                 std::string_view replacement);

// The Ok of Find/Replace with its messages; the count of replacements, or
// nothing when the texts were refused.
std::optional<int> find_replace(std::vector<std::string>& lines, std::string_view search,
                                std::string_view replacement, Prompter& prompter);

// A binary search of the quick ingredient names (sorted, upper case) for the
// description: a probed name containing the upper-cased description anywhere
// counts as found.
bool quick_ingredient_found(const std::vector<std::string>& sorted_names, std::string_view description);

class IngredientList {
public:
    enum class Caption { Add, Insert, Replace };

    explicit IngredientList(std::vector<std::string> lines = {});

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string>& lines() { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    bool full() const { return count() >= kMaxIngredientLines; }

    Caption caption() const;
    static const char* caption_text(Caption c);
    std::optional<int> selected() const { return selected_; }
    bool editing() const { return edit_position_.has_value(); }

    // A click on a line (or nothing to deselect).
    void select(std::optional<int> row);
    // The Add button: puts the line where the caption says. Returns the row it
    // went to, or nothing when the list already holds 48 lines.
    std::optional<int> add(std::string line);
    // The Edit button: the line leaves the list, to come back through add();
    // its pieces in long form (short_form: the list holds the short form).
    IngredientParts take_for_edit(int row, bool short_form);
    void remove(int row);
    // A completed drag; refused while an edit is pending.
    bool drag(int from, int to);

private:
    std::vector<std::string> lines_;
    std::optional<int> selected_;
    std::optional<int> edit_position_;
};

// The line the entry fields make, in the list's form.
std::string entry_line(std::string_view amount, std::string_view measure, std::string_view description,
                       bool short_form);

} // namespace sap
