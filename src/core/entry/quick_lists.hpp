#pragma once
// The quick-entry lists of the ingredient editor: the quick amounts, the
// user measures, the quick measure list built from both kinds of measures,
// and the names of the quick ingredient file.
#include <string>
#include <string_view>
#include <vector>

#include "amounts/amount.hpp"
#include "shell/prompter.hpp"
#include "shell/settings.hpp"

namespace sap {

inline constexpr int kMaxQuickAmounts = 30;
inline constexpr int kMaxUserMeasures = 20;
inline constexpr const char* kFreeMeasureSlot = "      ";
inline constexpr std::size_t kQuickRecordLength = 84;
inline constexpr std::size_t kQuickNameLength = 50;
inline constexpr std::size_t kMaxQuickIngredients = 32000;

// The quick amounts that are not empty, in their order.
std::vector<std::string> quick_amount_entries(const Settings& s);

// The Quick Amount Maintenance list.
class QuickAmountList {
public:
    explicit QuickAmountList(const Settings& s) : entries_(quick_amount_entries(s)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    bool full() const { return count() >= kMaxQuickAmounts; }
    std::string count_text() const { return std::to_string(count()) + " Items"; }

    enum class AddResult { Added, SyntaxError, Full, Empty };
    // The entry normalised as an amount field would be.
    AddResult add(std::string_view typed, const AmountOptions& options);
    void remove(int row);
    bool move(int from, int to);
    // OK: the entries in order, the positions after them empty.
    void store(Settings& s) const;

private:
    std::vector<std::string> entries_;
};

// The user measures: 20 slots of 6 characters in the settings, shown as a
// sorted list. Add and Delete change the slots at once; store() (OK) rewrites
// them in the list's order.
class UserMeasureList {
public:
    explicit UserMeasureList(Settings& s);

    const std::vector<std::string>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }
    bool full() const { return count() >= kMaxUserMeasures; }
    std::string count_text() const { return std::to_string(count()) + " of 20 Defined"; }

    enum class AddResult { Added, Duplicate, Empty, Full };
    // A duplicate is refused with its message.
    AddResult add(std::string_view typed, Prompter& prompter);
    // False when the user declined the confirmation.
    bool remove(int row, Prompter& prompter);
    void store();

private:
    void sort_rows();
    Settings& s_;
    std::vector<std::string> rows_;
};

// The quick measure list: six spaces first, then the built-in measures and
// the user measures sorted together.
std::vector<std::string> quick_measure_entries(const Settings& s);

// The names in the quick ingredient file (right-trimmed, sorted by character
// code, at most 32000); none when there is no file.
std::vector<std::string> read_quick_ingredient_names(const std::string& path);

// A name chosen from the quick ingredient list as a description: lower case
// with a capital first letter, and with capitalize_words a capital after
// every space too; trailing spaces removed.
std::string picked_quick_name(std::string_view name, bool capitalize_words);

} // namespace sap
