/*
 * Builds a fresh cookbook in a temporary directory and writes recipes through RecipeStore, so
 * tests start from files the program itself produced. dir, book and store are declared in that
 * order because each is built from the one before it. add loads store.current from scratch and
 * returns the record number that write_recipe gives back. shown and names turn list rows and
 * records into short strings for comparisons.
 */
#pragma once
// A small cookbook built through the store, for the search, deletion and
// compaction tests.
#include <string>
#include <vector>

#include "search/main_list.hpp"
#include "store/deletion.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"
#include "test_util.hpp"

namespace sap::test {

struct Book {
    TempDir dir;
    Cookbook book{dir.path()};
    RecipeStore store{book};

    Book() {
        create_new_cookbook(dir.path());
        book.ensure_slot_files();
        book.load_index();
        book.load_categories();
    }

    int add(const std::string& name, const std::vector<std::string>& lines = {}, const std::string& cat = "",
            const std::string& sub = "", bool marked = false, const std::string& directions = "") {
        store.current.clear();
        store.current.name = name;
        store.current.category = cat;
        store.current.subcategory = sub;
        store.current.serves = "4";
        for (std::size_t i = 0; i < lines.size(); ++i) store.current.ingredients[i] = lines[i];
        store.current.ingredient_count = static_cast<int>(lines.size());
        store.current.directions = directions;
        // With replace_mode 0, write_recipe adds a new record, so the first add returns 1, the
        // next 2, and so on.
        store.replace_mode = 0;
        store.mark_new = marked ? 1 : 0;
        int r = store.write_recipe();
        // Reset so that a later write through store outside add is not marked.
        store.mark_new = 0;
        return r;
    }

    void del(int r) { delete_record(book, r, true); }
};

// Rows as "name" or "name *" for a marked row.
inline std::vector<std::string> shown(const std::vector<ListRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
        std::string s = trim_trailing_spaces(r.text.substr(0, 40));
        // Columns 0-39 hold the name and column 41 the mark, so a marked row for "Tart" shows as
        // "Tart *".
        if (r.text.size() > 41 && r.text[41] == '*') s += " *";
        out.push_back(s);
    }
    return out;
}

inline std::vector<std::string> names(const Cookbook& book, const std::vector<int>& records) {
    std::vector<std::string> out;
    for (int r : records) out.push_back(trim_trailing_spaces(book.record(r).name));
    return out;
}

} // namespace sap::test
