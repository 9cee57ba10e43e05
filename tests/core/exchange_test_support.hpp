#pragma once
// A fresh cookbook to import into, with a scripted Prompter, for the import
// and export tests.
#include <memory>
#include <string>
#include <vector>

#include "exchange/import_engine.hpp"
#include "scripted_prompter.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"
#include "test_util.hpp"

namespace sap::test {

inline std::string exchange_fixture(const std::string& name) {
    return std::string(SAPORIA_FIXTURES) + "/exchange/" + name;
}

class ImportBook {
public:
    ImportBook() {
        create_new_cookbook(dir.path());
        book = std::make_unique<Cookbook>(dir.path());
        book->load_index();
        book->load_categories();
        store = std::make_unique<RecipeStore>(*book);
    }

    ImportSummary import_file(const std::string& path, const ImportOptions& options = {}) {
        return import_recipe_file(*store, path, options, prompter);
    }
    ImportSummary import_fixture(const std::string& name, const ImportOptions& options = {}) {
        return import_file(exchange_fixture(name), options);
    }
    // Bytes written to a file of the given name in a folder of their own.
    ImportSummary import_bytes(const std::string& bytes, const std::string& name = "recipes.txt",
                               const ImportOptions& options = {}) {
        std::string path = files.path() + name;
        spit(path, bytes);
        return import_file(path, options);
    }

    const CurrentRecipe& recipe(int record) {
        store->read_recipe(record);
        return store->current;
    }
    // The recipe's ingredient lines without their padding.
    std::vector<std::string> lines(int record) {
        const CurrentRecipe& c = recipe(record);
        std::vector<std::string> out;
        for (int i = 0; i < c.ingredient_count; ++i) out.push_back(trim_trailing_spaces(c.ingredients[static_cast<std::size_t>(i)]));
        return out;
    }
    std::string directions(int record) { return trim_trailing_spaces(recipe(record).directions); }
    std::string name(int record) const { return trim_trailing_spaces(book->record(record).name); }
    std::string category(int record) const { return trim_trailing_spaces(book->record(record).category); }
    std::string subcategory(int record) const { return trim_trailing_spaces(book->record(record).subcategory); }
    int serves(int record) const { return book->record(record).serves; }

    TempDir dir;
    TempDir files;
    std::unique_ptr<Cookbook> book;
    std::unique_ptr<RecipeStore> store;
    ScriptedPrompter prompter;
};

// Lines joined with CR LF, each ended by one.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

} // namespace sap::test
