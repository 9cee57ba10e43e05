#pragma once
// Synthetic cookbooks and recipe files of realistic shape for the benchmarks.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "amounts/amount.hpp"
#include "shell/prompter.hpp"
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
    Cookbook::Batch batch(book);
    RecipeStore store(book);
    store.bulk_mode = 1;
    for (int i = 0; i < count; ++i) {
        make_recipe(store.current, rng, i);
        store.write_recipe();
    }
    batch.finish();
    book.collect_active_categories();
}

// A path in the temporary directory.
inline std::string temp_path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// An empty new cookbook in the temporary directory (anything there before is removed).
inline std::string fresh_cookbook(const char* name) {
    std::string d = temp_path(name) + "/";
    std::filesystem::remove_all(d);
    create_new_cookbook(d);
    return d;
}

// The largest cookbook (32,767 recipes, with its picture and media slots),
// built once per run and shared by every benchmark that only reads it.
inline const std::string& largest_cookbook() {
    static const std::string dir = [] {
        std::string d = fresh_cookbook("saporia-bench-largest");
        Cookbook book(d);
        book.load_index();
        book.ensure_slot_files();
        fill_cookbook(book, kMaxIndexRecords);
        return d;
    }();
    return dir;
}

// One synthetic recipe in the Meal-Master V8 layout, directions wrapped at 70.
inline std::string meal_master_recipe(const CurrentRecipe& c) {
    std::string out = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n \n      Title: " + c.name +
                      "\n Categories: Main dish, Dinner\n      Yield: " + c.serves + " Servings\n \n";
    for (int i = 0; i < c.ingredient_count; ++i) {
        IngredientParts p = split_ingredient_line(c.ingredients[static_cast<std::size_t>(i)]);
        std::string amount = p.amount.substr(0, 7);
        out += std::string(7 - amount.size(), ' ') + amount + " " + (p.measure + "  ").substr(0, 2) + " " +
               p.description + "\n";
    }
    out += " \n";
    for (std::size_t at = 0; at < c.directions.size(); at += 70) out += "  " + c.directions.substr(at, 70) + "\n";
    return out + " \nMMMMM\n \n";
}

// A Meal-Master file of 10,000 recipes, written once per run.
inline const std::string& ten_thousand_meal_master() {
    static const std::string path = [] {
        std::string p = temp_path("saporia-bench-10000.mmf");
        std::mt19937 rng(11);
        CurrentRecipe c;
        std::string text;
        for (int i = 0; i < 10000; ++i) {
            make_recipe(c, rng, i);
            text += meal_master_recipe(c);
        }
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

// Answers every question Yes.
class Silent : public Prompter {
public:
    Answer ask(const Message&) override { return Answer::Yes; }
};

} // namespace sap::bench
