#pragma once
// A synthetic cookbook of realistic shape for the benchmarks.
#include <random>
#include <string>

#include "store/recipe.hpp"

namespace sap::bench {

// Fills the working copy with a recipe of realistic length: a name of 10-35
// characters, 6-15 ingredient lines, directions of 300-1500 characters.
inline void make_recipe(CurrentRecipe& c, std::mt19937& rng, int n) {
    static const char* words[] = {"Apple", "Baked", "Chicken", "Spicy", "Garden", "Lemon", "Honey", "Roast",
                                  "Creamy", "Tomato", "Garlic", "Beef", "Pasta", "Salad", "Soup", "Bread",
                                  "Chocolate", "Cake", "Pie", "Stew", "Rice", "Curry", "Fresh", "Grilled"};
    static const char* amounts[] = {"1", "1/2", "2", "1 1/2", "3/4", "1/4", "4", "2/3"};
    static const char* measures[] = {"cup", "Tbsp", "tsp", "lb", "oz", ""};
    auto pick = [&](int k) { return static_cast<std::size_t>(std::uniform_int_distribution<int>(0, k - 1)(rng)); };
    c.clear();
    std::size_t target = 10 + pick(26);
    while (c.name.size() < target) c.name += std::string(words[pick(24)]) + " ";
    c.name = c.name.substr(0, target) + " " + std::to_string(n);
    c.category = "MAIN-DISH";
    c.subcategory = "DINNER";
    c.serves = std::to_string(1 + pick(8));
    c.ingredient_count = 6 + static_cast<int>(pick(10));
    for (int i = 0; i < c.ingredient_count; ++i)
        c.ingredients[static_cast<std::size_t>(i)] =
            std::string(amounts[pick(8)]) + "\t" + measures[pick(6)] + "\t" + words[pick(24)] + " " + words[pick(24)];
    std::size_t dir_len = 300 + pick(1201);
    while (c.directions.size() < dir_len) c.directions += std::string(words[pick(24)]) + " until done. ";
    c.directions.resize(dir_len);
}

// Adds `count` recipes to the cookbook in bulk.
inline void fill_cookbook(Cookbook& book, int count, unsigned seed = 1) {
    std::mt19937 rng(seed);
    Cookbook::Hold hold(book);
    RecipeStore store(book);
    store.bulk_mode = 1;
    for (int i = 0; i < count; ++i) {
        make_recipe(store.current, rng, i);
        store.write_recipe();
    }
    book.collect_active_categories();
}

} // namespace sap::bench
