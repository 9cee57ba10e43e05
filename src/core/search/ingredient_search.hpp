#pragma once
// The ingredient search: up to four terms looked for in the ingredient lines
// of each recipe as they are shown (the display form), with exclusion,
// And/Or and whole-word matching, over all recipes or over the listed rows.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "amounts/amount.hpp"
#include "search/main_list.hpp"
#include "shell/prompter.hpp"

namespace sap {

inline constexpr std::size_t kIngredientTerms = 4;
// The first box takes at most this many characters.
inline constexpr std::size_t kFirstTermLength = 50;

// The contents of the ingsrch window.
struct IngredientTerms {
    std::array<std::string, kIngredientTerms> text; // the four boxes; "" = unused
    std::array<bool, kIngredientTerms> exclude{};   // "Exclude Recipes Containing Ingredient(s)"
    bool whole_word = false;                        // "Whole Word Match Only"
    bool use_or = false;                            // "&Or" rather than "&And"
};

// With whole-word matching every non-empty box is trimmed and given one
// trailing space; the window shows the boxes changed.
void prepare_whole_word(IngredientTerms& terms);

// The term test for one recipe.
class IngredientMatcher {
public:
    explicit IngredientMatcher(const IngredientTerms& terms);
    // `lines` are the recipe's ingredient lines 1..count in display form. A
    // term is found when some line contains it ignoring case; with whole-word
    // matching only when its first occurrence in that line starts the line
    // or follows a character of code 32 or less. Only the first occurrence in
    // each line counts. An excluded term counts as found when it is not.
    bool matches(std::span<const std::string> lines) const;

    // The same test a line at a time, so that a search can stop working out
    // display forms once the answer is known: begin(), then add_line() until
    // it returns a verdict or the lines run out, then finish().
    enum class Verdict { Open, Match, NoMatch };
    void begin();
    Verdict add_line(std::string_view shown);
    bool finish() const;

private:
    struct Term {
        std::string folded;
        bool exclude;
    };

    std::vector<Term> terms_;
    std::vector<bool> found_; // per term, for the recipe in hand
    std::size_t found_count_ = 0;
    bool any_excluded_ = false;
    std::string line_; // the line in hand, case folded
    bool whole_word_;
    bool use_or_;
};

// The records among `records` whose ingredient lines match, in the order
// given. Reads only the pointer and ingredient records, in large runs, with
// the files held open. Progress is (records tested, records given); when it
// returns false the search stops after that record, `cancelled` is set and
// what was found so far is returned.
std::vector<int> find_by_ingredients(Cookbook& book, const IngredientTerms& terms, const AmountOptions& display,
                                     const std::vector<int>& records, const Progress& progress = {},
                                     bool* cancelled = nullptr);

struct IngredientSearchOutcome {
    bool ran = false;       // false when the first box is empty
    bool cancelled = false; // Cancel during the search
};

// "&Search" of the ingsrch window. All recipes: the list becomes the matching
// live recipes. Listed rows: the rows that do not match are removed. When
// nothing matches the user is told and all recipes are listed; the caption is
// the first box in round brackets either way. Cancelled, the list keeps what
// was found so far (all recipes) or stays as it was (listed rows).
IngredientSearchOutcome ingredient_search(Cookbook& book, MainList& list, IngredientTerms& terms, SearchScope scope,
                                          const AmountOptions& display, Prompter& prompter,
                                          const Progress& progress = {});

} // namespace sap
