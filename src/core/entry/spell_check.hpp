#pragma once
// The spell checker's decisions: walking the text word by word, the words it
// accepts without asking, the suggestions around an unknown word, carrying a
// word's capitals over to its replacement, adding and deleting words. The
// window shows what this finds and passes the user's replies back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/dictionary.hpp"
#include "shell/prompter.hpp"

namespace sap {

inline constexpr int kMaxIgnoredWords = 100;
// How many records either side of an unknown word the list shows, and either
// side of a word found by look-up.
inline constexpr std::int64_t kSuggestionsAround = 100;
inline constexpr std::int64_t kLookupAround = 400;

inline constexpr const char* kSpellCaption = "Spell Checker";
inline constexpr const char* kSpellUpdating = "Updating the Dictionary. Please Wait...";
inline constexpr const char* kSpellLookupCaption = "Enter word or partial word you wish to find.";
inline constexpr const char* kSavingDictionary = "Saving Spelling Dictionary. Please Wait..";

// The text the checker works on for an ingredient list: every line followed
// by CR LF; and the lines it gives back (each up to a CR, the CR LF between
// lines skipped).
std::string spell_text_from_lines(const std::vector<std::string>& lines);
std::vector<std::string> lines_from_spell_text(std::string_view text);

// The replacement with the capitals of the word it replaces: all capitals
// when the word has no letter a to z, else a capital first letter when the
// word starts with A to Z.
std::string carry_capitals(std::string_view word, std::string_view replacement);

// The records shown around a word and the one highlighted.
struct Suggestions {
    std::vector<std::string> words;
    std::int64_t first_record = 0;   // the record of words[0]
    std::optional<int> highlighted;  // index into words
};
// From 100 before to 100 after where an unknown word would go; the first
// record after the word is highlighted (none when the word sorts last).
Suggestions suggestions_for(Dictionary& dict, std::string_view word);
// From 400 before to 400 after the first record beginning with the prefix,
// that record highlighted; nothing when no record begins with it.
std::optional<Suggestions> lookup_prefix(Dictionary& dict, std::string_view prefix);

class SpellCheck {
public:
    SpellCheck(Dictionary& dict, std::string text) : dict_(dict), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    // 1-based, as the scan goes.
    std::size_t scan_position() const { return scan_; }
    bool in_progress() const { return in_progress_; }

    // An unknown word: where it stands in the text (0-based) and its letters.
    struct Unknown {
        std::size_t start = 0;
        std::size_t length = 0;
        std::string word;
    };
    // Goes on from the scan position to the next word the dictionary does not
    // hold; nothing at the end of the text (the scan then starts over).
    std::optional<Unknown> next();

    // Replaces the unknown word last reported with `replacement`, its capitals
    // carried over; the scan goes on after it. Returns the text put in.
    std::string change(std::string_view replacement);
    // Ignore All: the word is not reported again while the window is open.
    void ignore_all(std::string_view word);
    bool ignored(std::string_view word) const;
    const std::vector<std::string>& ignore_list() const { return ignored_; }

private:
    Dictionary& dict_;
    std::string text_;
    std::size_t scan_ = 1;
    bool in_progress_ = false;
    std::optional<Unknown> current_;
    std::vector<std::string> ignored_;
};

// Add with its messages: the length check, the confirmation (when
// `confirm`), the note for a word already there. `updating(true)` and
// `updating(false)` frame the change of the file, for the window to say so.
enum class AddOutcome { Added, AlreadyThere, TooLong, Declined, Blank };
using Updating = std::function<void(bool)>;
AddOutcome add_word_asking(Dictionary& dict, std::string_view word, bool confirm, Prompter& prompter,
                           const Updating& updating = {});

// Delete Word with its question; `marker_number` is the next number of the
// run's markers and goes up by one when the word is deleted. True when
// deleted.
bool delete_word_asking(Dictionary& dict, std::string_view word, int& marker_number, Prompter& prompter,
                        const Updating& updating = {});

// Opening the window's dictionary: an empty or new file gets the six seed
// words, with the warning.
void seed_dictionary_if_empty(Dictionary& dict, Prompter& prompter);

} // namespace sap
