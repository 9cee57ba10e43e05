/*
 * Matches recipes against the ingredient terms of the search window by reading their ingredient
 * lines straight from the cookbook files. IngredientMatcher holds the case-folded terms and the
 * per-recipe found flags. A caller runs begin, then add_line for each display-form line, then
 * finish if add_line gave no verdict. find_by_ingredients feeds the matcher from block reads of
 * pointer and ingredient records. ingredient_search applies prepare_whole_word, runs the search
 * over all live recipes or the listed rows, and updates the MainList and its caption.
 */
#include "search/ingredient_search.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

namespace {

// Holds 256 entries of fold_case_cp1252 built once, so folding costs one lookup per character;
// indexing through unsigned char keeps bytes above 127 in range.
struct FoldTable {
    std::array<char, 256> to{};
    FoldTable() {
        for (int b = 0; b < 256; ++b) to[static_cast<std::size_t>(b)] = fold_case_cp1252(static_cast<char>(b));
    }
    char operator()(char c) const { return to[static_cast<unsigned char>(c)]; }
};
const FoldTable fold;

// Assigning into an existing string reuses its buffer across lines and terms.
void fold_into(std::string& out, std::string_view s) {
    out.assign(s);
    for (char& c : out) c = fold(c);
}

// The first occurrence of `term` (not empty) in `line`. Lines are short: a
// plain scan beats a library call per line.
std::size_t first_occurrence(std::string_view line, std::string_view term) {
    const std::size_t m = term.size();
    // Precondition: term is not empty, since term[0] is read. A term longer than the line cannot
    // occur in it.
    if (m > line.size()) return std::string_view::npos;
    const char head = term[0];
    // last is the final start position that leaves room for the whole term; for a 10-character
    // line and a 3-character term it is 7.
    for (std::size_t i = 0, last = line.size() - m; i <= last; ++i)
        if (line[i] == head && line.compare(i + 1, m - 1, term.substr(1)) == 0) return i;
    return std::string_view::npos;
}

// Recipes are read in blocks: one read of their pointer records, one of their
// ingredient lines (both usually lie in consecutive records).
constexpr std::size_t kBlock = 2048;

} // namespace

void prepare_whole_word(IngredientTerms& terms) {
    if (!terms.whole_word) return;
    for (auto& t : terms.text)
        if (!t.empty()) t = trim_spaces(t) + " ";
}

IngredientMatcher::IngredientMatcher(const IngredientTerms& terms)
    : whole_word_(terms.whole_word), use_or_(terms.use_or) {
    for (std::size_t i = 0; i < kIngredientTerms; ++i) {
        // Empty boxes are skipped, so terms_ indices do not line up with box numbers.
        if (terms.text[i].empty()) continue;
        terms_.push_back({{}, terms.exclude[i]});
        fold_into(terms_.back().folded, terms.text[i]);
        any_excluded_ = any_excluded_ || terms.exclude[i];
    }
    begin();
}

void IngredientMatcher::begin() {
    found_.assign(terms_.size(), false);
    found_count_ = 0;
}

IngredientMatcher::Verdict IngredientMatcher::add_line(std::string_view shown) {
    fold_into(line_, shown);
    for (std::size_t t = 0; t < terms_.size(); ++t) {
        // A term already found on an earlier line is not looked for again.
        if (found_[t]) continue;
        const std::size_t at = first_occurrence(line_, terms_[t].folded);
        if (at == std::string::npos) continue;
        // Only the first occurrence is tested: if it follows a printable character, the term
        // counts as not found on this line even when a later occurrence starts a word. It may
        // still be found on a later line.
        if (whole_word_ && at > 0 && static_cast<unsigned char>(line_[at - 1]) > 32) continue;
        found_[t] = true;
        ++found_count_;
        // An included term settles Or; an excluded one settles And.
        if (use_or_ && !terms_[t].exclude) return Verdict::Match;
        if (!use_or_ && terms_[t].exclude) return Verdict::NoMatch;
    }
    // With And and no excluded terms, the recipe is settled once every term has been found; an
    // excluded term could still turn up on a later line, so with one present the answer waits for
    // finish.
    if (!use_or_ && !any_excluded_ && found_count_ == terms_.size()) return Verdict::Match;
    return Verdict::Open;
}

bool IngredientMatcher::finish() const {
    std::size_t hits = 0;
    for (std::size_t t = 0; t < terms_.size(); ++t)
        if (found_[t] != terms_[t].exclude) ++hits;
    // With no terms, Or gives false and And gives true.
    return use_or_ ? hits > 0 : hits == terms_.size();
}

bool IngredientMatcher::matches(std::span<const std::string> lines) const {
    // A copy keeps the test free of the state of a search in progress.
    IngredientMatcher m(*this);
    m.begin();
    for (const std::string& line : lines) {
        Verdict v = m.add_line(line);
        if (v != Verdict::Open) return v == Verdict::Match;
    }
    return m.finish();
}

std::vector<int> find_by_ingredients(Cookbook& book, const IngredientTerms& terms, const AmountOptions& display,
                                     const std::vector<int>& records, const Progress& progress, bool* cancelled) {
    if (cancelled) *cancelled = false;
    IngredientMatcher matcher(terms);
    std::vector<int> out;
    // Hold keeps the cookbook files open for the whole search.
    Cookbook::Hold hold(book);
    std::vector<std::uint8_t> pbuf, lbuf;
    std::vector<std::int32_t> refs;
    std::vector<std::size_t> first_line;
    for (std::size_t start = 0; start < records.size(); start += kBlock) {
        const std::size_t n = std::min(kBlock, records.size() - start);
        const std::int32_t* block = records.data() + start;
        pbuf.resize(n * PointerRecord::kLength);
        book.read_many(Cookbook::FileId::Pointers, block, n, pbuf.data(), 0);
        refs.clear();
        // first_line holds prefix offsets into refs: counts 3, 0 and 2 give {0, 3, 3, 5}, so
        // recipe i owns lines first_line[i] up to first_line[i+1].
        first_line.assign(1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* p = pbuf.data() + i * PointerRecord::kLength;
            // A count out of range is read as read_recipe reads it.
            const int count = std::clamp(get_i32(p), 0, kMaxIngredientLines);
            // The ingredient record numbers follow the 4-byte count in the pointer record, at 4
            // bytes each.
            for (int k = 0; k < count; ++k) refs.push_back(get_i32(p + 4 + 4 * k));
            first_line.push_back(refs.size());
        }
        lbuf.resize(refs.size() * kIngredientLineLength);
        // All ingredient lines of the block come in one read, each kIngredientLineLength bytes
        // long, at the same positions they have in refs.
        book.read_many(Cookbook::FileId::Ingredients, refs.data(), refs.size(), lbuf.data(), ' ');
        for (std::size_t i = 0; i < n; ++i) {
            matcher.begin();
            auto verdict = IngredientMatcher::Verdict::Open;
            // The loop stops at the first verdict, so the remaining lines are never converted to
            // display form.
            for (std::size_t k = first_line[i]; k < first_line[i + 1] && verdict == IngredientMatcher::Verdict::Open;
                 ++k) {
                std::string_view stored(reinterpret_cast<const char*>(lbuf.data()) + k * kIngredientLineLength,
                                        kIngredientLineLength);
                verdict = matcher.add_line(prepare_line_for_display(stored, display));
            }
            const bool match = verdict == IngredientMatcher::Verdict::Open
                                   ? matcher.finish()
                                   : verdict == IngredientMatcher::Verdict::Match;
            if (match) out.push_back(block[i]);
            // Progress is reported after each record; a false answer returns the matches found so
            // far, in the order given.
            if (progress &&
                !progress(static_cast<std::int64_t>(start + i + 1), static_cast<std::int64_t>(records.size()))) {
                if (cancelled) *cancelled = true;
                return out;
            }
        }
    }
    return out;
}

IngredientSearchOutcome ingredient_search(Cookbook& book, MainList& list, IngredientTerms& terms, SearchScope scope,
                                          const AmountOptions& display, Prompter& prompter, const Progress& progress) {
    IngredientSearchOutcome outcome;
    // The terms are changed in place, so the caption and the window see the prepared text,
    // trailing space included.
    prepare_whole_word(terms);
    // Only the first box decides whether a search runs; filled later boxes alone do nothing.
    if (terms.text[0].empty()) return outcome;
    outcome.ran = true;
    const std::string caption = "(" + terms.text[0] + ")";
    list.mode = SearchMode::Ingredients;
    if (scope == SearchScope::AllRecipes) {
        std::vector<int> live;
        for (int r = 1; r <= book.record_count(); ++r)
            if (book.record(r).deleted != 1) live.push_back(r);
        list.rows = rows_for(book, find_by_ingredients(book, terms, display, live, progress, &outcome.cancelled));
    } else {
        std::vector<int> found =
            find_by_ingredients(book, terms, display, list.records(), progress, &outcome.cancelled);
        // A cancelled search over listed rows leaves the rows untouched.
        if (outcome.cancelled) return outcome;
        std::sort(found.begin(), found.end());
        // The filter keeps the list's own order and any repeated rows of a matching record; found
        // is sorted only so binary_search can be used.
        std::erase_if(list.rows,
                      [&](const ListRow& row) { return !std::binary_search(found.begin(), found.end(), row.record); });
    }
    // A cancelled search that found nothing gets no message and keeps its empty list.
    if (!outcome.cancelled && list.rows.empty()) {
        prompter.ask({"No Matching Recipes", "No recipes found containing the ingredient: " + terms.text[0] + ".",
                      Icon::Warning, Buttons::Ok, 0, true});
        list_all(book, list);
    }
    // The caption is set after list_all, which empties it, so it shows even when nothing matched.
    list.lbl_search = caption;
    return outcome;
}

} // namespace sap
