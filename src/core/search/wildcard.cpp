/*
 * Matches recipe names against the text of a wildcard box, in upper case: by prefix, or by
 * substring when the box holds an asterisk. wildcard_search either narrows the rows already listed
 * or rebuilds the list from all live recipes.
 */
#include "search/wildcard.hpp"

#include <algorithm>

#include "store/text.hpp"

namespace sap {

WildcardPattern parse_wildcard(std::string_view box) {
    WildcardPattern p;
    p.upper = upper_case_cp1252(box);
    p.substring = p.upper.find('*') != std::string::npos;
    return p;
}

bool wildcard_matches(const WildcardPattern& pattern, std::string_view name) {
    const std::string wanted = pattern.wanted();
    const std::string upper = upper_case_cp1252(name);
    // E.g. the box "*PIE" gives wanted "PIE", which is found anywhere in "APPLE PIE", while the
    // box "APP" must begin the name.
    return pattern.substring ? upper.find(wanted) != std::string::npos : upper.starts_with(wanted);
}

std::string wildcard_box_text(std::string_view typed, bool allow_lower_case) {
    return allow_lower_case ? std::string(typed) : upper_case_cp1252(typed);
}

WildcardOutcome wildcard_search(Cookbook& book, MainList& list, std::string_view box, SearchScope scope,
                                Prompter& prompter) {
    if (trim_spaces(box).empty()) return WildcardOutcome::Ignored;
    const WildcardPattern p = parse_wildcard(box);
    auto no_match = [&] {
        prompter.ask({"INFORMATION", "Wildcard \"" + p.wanted() + "\" has no MATCHING recipes!", Icon::Warning,
                      Buttons::Ok, 0, true});
    };
    if (scope == SearchScope::ListedRows) {
        // Every row is tested before any is erased, so when nothing matches the listed rows stay
        // untouched.
        if (std::none_of(list.rows.begin(), list.rows.end(),
                         [&](const ListRow& r) { return wildcard_matches(p, r.text); })) {
            no_match();
            return WildcardOutcome::KeepOpen;
        }
        std::erase_if(list.rows, [&](const ListRow& r) { return !wildcard_matches(p, r.text); });
        list.mode = SearchMode::Wildcard;
        return WildcardOutcome::Close;
    }
    list.mode = SearchMode::Wildcard;
    list.lbl_search = "(" + p.upper + ")";
    list.rows =
        live_rows_where(book, [&](const IndexRecord& rec) { return wildcard_matches(p, pad_to(rec.name, 40)); });
    if (list.rows.empty()) {
        no_match();
        list_all(book, list);
    }
    return WildcardOutcome::Close;
}

} // namespace sap
