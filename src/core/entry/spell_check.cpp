/*
 * Holds the spell checker's word scan and the dictionary steps around it. SpellCheck keeps the
 * text and a 1-based scan position. next() moves to the next word the dictionary lacks and
 * remembers it; change() replaces that word and shifts the scan by the change in length, so it
 * acts only after a next() that found a word. suggestions_for and lookup_prefix both build their
 * list of records through around(). Adding and deleting run the dictionary change inside an
 * UpdateFrame, so the updating callback gets true and then false even when the change throws.
 */
#include "entry/spell_check.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

namespace {

// substr clamps to the word's length, so a word shorter than the marker start simply compares
// unequal.
bool is_marker(std::string_view word) {
    return word.substr(0, kDeletedMarkerStart.size()) == kDeletedMarkerStart;
}

// Records first..last as a list, the marker records of deleted words left out
// (they stand at the end and are no words).
Suggestions around(Dictionary& dict, std::int64_t centre, std::int64_t reach) {
    Suggestions s;
    // Records are numbered from 1, so the window is clamped there: centre 50 and reach 100 start
    // at record 1, not at -50.
    s.first_record = std::max<std::int64_t>(1, centre - reach);
    // The end is capped at the record count, so near either end the list is shorter than 2 × reach
    // + 1.
    s.words = dict.words(s.first_record, std::min(dict.count(), centre + reach));
    while (!s.words.empty() && is_marker(s.words.back())) s.words.pop_back();
    // For example, centre 50 and first record 1 give index 49. A centre past the last record, such
    // as an insertion point after every word or a marker popped above, falls outside the list and
    // leaves nothing highlighted.
    const std::int64_t at = centre - s.first_record;
    if (at >= 0 && at < static_cast<std::int64_t>(s.words.size())) s.highlighted = static_cast<int>(at);
    return s;
}

} // namespace

// The last line also gets CR LF; an empty list gives an empty string.
std::string spell_text_from_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// Only a CR splits lines; a lone LF stays inside its line. A trailing CR LF adds no empty line:
// "a\r\nb\r\n" gives {"a","b"}, while "a\r\n\r\n" gives {"a",""}.
std::vector<std::string> lines_from_spell_text(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t cr = text.find('\r', i);
        if (cr == std::string_view::npos) {
            out.emplace_back(text.substr(i));
            break;
        }
        out.emplace_back(text.substr(i, cr - i));
        i = cr + 1;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return out;
}

std::string carry_capitals(std::string_view word, std::string_view replacement) {
    // Only ASCII a to z counts as lower case. A word of capitals or digits has none, so "TEH" with
    // "the" gives "THE", while "Teh" gives "The".
    const bool has_lower = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!has_lower) return upper_case_cp1252(replacement);
    std::string out(replacement);
    // Only the first character is raised; the rest of the replacement stays as given.
    if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z' && !out.empty()) out[0] = upper_case_cp1252(out[0]);
    return out;
}

Suggestions suggestions_for(Dictionary& dict, std::string_view word) {
    return around(dict, dict.insertion_point(dictionary_form(word)), kSuggestionsAround);
}

std::optional<Suggestions> lookup_prefix(Dictionary& dict, std::string_view prefix) {
    std::optional<std::int64_t> r = dict.find_prefix(dictionary_form(prefix));
    // A prefix that lands on a deleted-word marker counts as not found, because markers are not
    // words.
    if (!r || is_marker(dict.word(*r))) return std::nullopt;
    return around(dict, *r, kLookupAround);
}

std::optional<SpellCheck::Unknown> SpellCheck::next() {
    in_progress_ = true;
    // Cleared first, so a change() after a scan that found nothing does nothing.
    current_.reset();
    const std::size_t n = text_.size();
    for (;;) {
        // The scan is 1-based, so the 0-based index is one less. Apostrophes are skipped with the
        // word ends, so a word never starts with one.
        std::size_t i = scan_ - 1;
        while (i < n && (ends_word(text_[i]) || text_[i] == '\'')) ++i;
        // The next call starts again from the beginning.
        if (i >= n) {
            scan_ = 1;
            in_progress_ = false;
            return std::nullopt;
        }
        std::size_t j = i;
        while (j < n && !ends_word(text_[j])) ++j;
        // j is the 0-based index of the ending character, so j + 2 is the 1-based position after
        // it. At the end of the text j is n, and the next call finds i ≥ n and stops.
        scan_ = j + 2; // past the character that ended the word
        std::string word = text_.substr(i, j - i);
        // A trailing apostrophe is dropped ("cooks'" gives "cooks"). The stored length then leaves
        // it in the text when the word is changed.
        if (word.back() == '\'') word.pop_back();
        // Single letters, words starting with a digit and ignored words are never reported.
        if (word.size() == 1 || (word[0] >= '0' && word[0] <= '9') || ignored(word)) continue;
        if (dict_.find(dictionary_form(word))) continue;
        current_ = Unknown{i, word.size(), word};
        return current_;
    }
}

std::string SpellCheck::change(std::string_view replacement) {
    if (!current_) return {};
    std::string put = carry_capitals(current_->word, replacement);
    text_.replace(current_->start, current_->length, put);
    // The scan stays just past the word, which is now of the new length.
    scan_ = scan_ + put.size() - current_->length;
    // A second change() without a new next() returns an empty string.
    current_.reset();
    return put;
}

void SpellCheck::ignore_all(std::string_view word) {
    std::string form = dictionary_form(word);
    // Duplicates are skipped, and after 100 words further ones are dropped silently.
    if (ignored(form) || static_cast<int>(ignored_.size()) >= kMaxIgnoredWords) return;
    ignored_.push_back(form);
}

bool SpellCheck::ignored(std::string_view word) const {
    // The list holds dictionary forms, so the match is made on the dictionary form and not on the
    // letters as typed.
    const std::string form = dictionary_form(word);
    return std::find(ignored_.begin(), ignored_.end(), form) != ignored_.end();
}

namespace {
// Frames a change of the file, closing the frame however the change ends.
struct UpdateFrame {
    // Holds a reference, so the callback must outlive the frame; an empty callback is never
    // called.
    const Updating& updating;
    explicit UpdateFrame(const Updating& u) : updating(u) {
        if (updating) updating(true);
    }
    ~UpdateFrame() {
        if (updating) updating(false);
    }
    UpdateFrame(const UpdateFrame&) = delete;
    UpdateFrame& operator=(const UpdateFrame&) = delete;
};
} // namespace

AddOutcome add_word_asking(Dictionary& dict, std::string_view word, bool confirm, Prompter& prompter,
                           const Updating& updating) {
    const std::string typed = trim_spaces(word);
    if (typed.empty()) return AddOutcome::Blank;
    // The length is that of the trimmed text as typed, checked before asking the user.
    if (typed.size() > kMaxDictionaryWord) {
        prompter.inform("Word Too Long", "Cannot add words that contain more then 16 characters.", Icon::Error);
        return AddOutcome::TooLong;
    }
    if (confirm && !prompter.yes("Confimation", "Do you want to add the word \"" + typed + "\" to the dictionary?"))
        return AddOutcome::Declined;
    const std::string form = dictionary_form(typed);
    Dictionary::AddResult added;
    {
        // Scoped to the add alone, so the updating state ends before the already-there message is
        // shown.
        UpdateFrame frame(updating);
        added = dict.add(form);
    }
    if (added == Dictionary::AddResult::AlreadyThere) {
        Message m{"Information",
                  "The Word \"" + form + "\" is already in dictionary.  No action will be taken.", Icon::Information,
                  Buttons::Ok};
        m.beep = true;
        prompter.ask(m);
        return AddOutcome::AlreadyThere;
    }
    return AddOutcome::Added;
}

bool delete_word_asking(Dictionary& dict, std::string_view word, int& marker_number, Prompter& prompter,
                        const Updating& updating) {
    // An empty word returns false without asking.
    if (word.empty()) return false;
    if (!prompter.yes("Delete Confirmation",
                      "Delete the following ingredient from the dictionary?\r\n\r\n" + std::string(word)))
        return false;
    // Covers both locate and remove, and closes on every return below.
    UpdateFrame frame(updating);
    std::optional<std::int64_t> r = dict.locate(word);
    // Not found: nothing changes and marker_number stays as it was.
    if (!r) return false;
    // Passes the current number, then raises the caller's counter by one.
    dict.remove(*r, marker_number++);
    return true;
}

void seed_dictionary_if_empty(Dictionary& dict, Prompter& prompter) {
    // A dictionary with any record is left as it is.
    if (!dict.empty()) return;
    prompter.inform("FILE NOT FOUND", "Cannot find the Dict.dct file. Starting a new Dictionary file.", Icon::Warning);
    dict.seed();
}

} // namespace sap
