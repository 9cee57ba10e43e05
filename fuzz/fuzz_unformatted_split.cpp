// The unformatted import's ingredient split rule on arbitrary selections:
// every line it builds keeps the ingredient layout.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "entry/unformatted.hpp"

namespace {

class Silent : public sap::Prompter {
public:
    sap::Answer ask(const sap::Message&) override { return sap::Answer::Ok; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string selection(reinterpret_cast<const char*>(data), size);
    Silent prompter;
    sap::UnformattedRecipe recipe;
    // Bit 0 of the first byte sets confirm_all and bit 1 sets the second flag. Empty input leaves
    // both false.
    const bool confirm_all = size > 0 && (data[0] & 1);
    recipe.take_ingredients(selection, confirm_all, size > 0 && (data[0] & 2), prompter,
                            [](const sap::IngredientParts& p) {
                                return sap::unformatted_ingredient_line(p.amount, p.measure, p.description);
                            });
    if (recipe.lines.size() > 48) std::abort();
    for (const std::string& line : recipe.lines) {
        auto parts = sap::split_ingredient_line(line);
        // Each rebuilt line must split back into columns of at most 7, 6 and 50 characters.
        if (parts.amount.size() > 7 || parts.measure.size() > 6 || parts.description.size() > 50) std::abort();
    }
    recipe.take_directions(selection, prompter);
    if (recipe.directions.size() > 6000) std::abort();
    // Only the first 60 bytes of the selection are offered as the source.
    recipe.put_source(selection.substr(0, 60));
    return 0;
}
