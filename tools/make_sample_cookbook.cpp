// Writes the sample cookbook shipped with the program by importing the sample
// export file (data/sample-cookbook.exp) into a new cookbook, the same way a
// user's import runs, so that a first start has something to show.
#include <iostream>
#include <string>

#include "exchange/import_engine.hpp"
#include "store/cookbook.hpp"
#include "store/recipe.hpp"
#include "store/text.hpp"

namespace {

// Any question or message means the sample file is broken: say so and stop.
class Refuse : public sap::Prompter {
public:
    sap::Answer ask(const sap::Message& m) override {
        std::cerr << "make_sample_cookbook: " << sap::cp1252_to_utf8(m.title + ": " + m.text) << "\n";
        failed = true;
        return m.buttons == sap::Buttons::Ok ? sap::Answer::Ok : sap::Answer::Cancel;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_sample_cookbook DIR EXPORT-FILE\n";
        return 2;
    }
    try {
        sap::create_new_cookbook(argv[1]);
        sap::Cookbook book(argv[1]);
        book.load_index();
        book.load_categories();
        sap::RecipeStore store(book);
        Refuse prompter;
        sap::ImportOptions options;
        options.express = true;
        sap::ImportSummary s = sap::import_recipe_file(store, argv[2], options, prompter);
        if (prompter.failed || s.failed || s.format != sap::ImportFormat::OwnExport || s.imported == 0 ||
            s.skipped != 0 || s.truncated != 0) {
            std::cerr << "make_sample_cookbook: " << argv[2] << ": " << s.line() << "\n";
            return 1;
        }
        book.save_categories(book.categories);
    } catch (const std::exception& e) {
        std::cerr << "make_sample_cookbook: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
