#pragma once
// Category Maintenance (the master list of categories that cat.kbx is
// written from) and Global Category Replacement.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/prompter.hpp"
#include "store/cookbook.hpp"

namespace sap {

inline constexpr const char* kCategoryMaintenanceCaption = "Category Maintenance";
inline constexpr const char* kCategoryReplacementCaption = "Global Category Replacement";
// The maintenance list refuses a new row once it holds this many.
inline constexpr std::size_t kMaxMaintainedCategories = 499;
inline constexpr std::size_t kCategoryLength = 25;
inline constexpr const char* kGenericCategory = "GENERIC";
// Global replacement offers only the first slots of each list.
inline constexpr std::size_t kReplacementSlots = 200;

// What typing in the category box makes of a text: upper case, each space a
// dash, at most 25 characters.
std::string typed_category(std::string_view typed);

// The master copy of the categories while the program runs. It is loaded
// once from the cookbook's Categories and lives on when the window closes;
// shutdown and cookbook switching save its rows.
class CategoryMaintenance {
public:
    explicit CategoryMaintenance(const std::vector<std::string>& categories);

    // Sorted ignoring case.
    const std::vector<std::string>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    enum class AddResult {
        Added,     // clear the box
        Full,      // the box keeps its text
        Duplicate, // clear the box
        Empty,     // nothing to add
    };
    // "&Add Cat" with the box text; the messages are shown here.
    AddResult add(std::string_view box, Prompter& prompter);
    // "&Edit Cat": takes the row out of the list and returns it for the box.
    std::string edit(std::size_t row);
    // "&Delete Cat": removes the row without asking; an emptied list gets the
    // single row GENERIC. Recipes keep their categories.
    void remove(std::size_t row);
    // Removes every row equal to `value`.
    void remove_value(std::string_view value);
    // "&Save and Close": a text left in the box is added first, then cat.kbx
    // and the cookbook's Categories become the rows.
    void save(Cookbook& book, std::string_view box, Prompter& prompter);

private:
    std::vector<std::string> rows_;
};

enum class ReplaceAction { CategoryOnly, SubcategoryOnly, Both };

struct ReplacementLists {
    std::vector<std::string> from; // "Change From:", sorted ignoring case
    std::vector<std::string> to;   // "Change To:", sorted ignoring case
};

// The two lists of the globcat window for an action: the first 200 slots of
// the active lists or of Categories, empty ones skipped.
ReplacementLists replacement_lists(const Cookbook& book, ReplaceAction action);

// "&Ok" is enabled once a row was clicked in each list and they differ.
bool replacement_ready(const std::optional<std::string>& from, const std::optional<std::string>& to);

// "&Ok" of globcat. Asks for confirmation (nullopt when the user says No:
// the window stays open); replaces the value in every record, deleted ones
// included; with Both, offers to delete `from` from the category list (which
// then rewrites cat.kbx); rebuilds the active lists and reports the count.
// Returns the number of fields changed.
std::optional<int> replace_category(Cookbook& book, CategoryMaintenance& maintenance, ReplaceAction action,
                                    const std::string& from, const std::string& to, Prompter& prompter);

// The replacement alone: every record whose field, trimmed of spaces, equals
// `from` trimmed gets `to`. Both does the sub-category and then the category
// of each record. Returns the number of fields changed.
int replace_in_records(Cookbook& book, ReplaceAction action, std::string_view from, std::string_view to);

} // namespace sap
