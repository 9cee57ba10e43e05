// Writes the sample cookbook shipped with the program: a handful of everyday
// recipes so that a first start has something to show.
#include <iostream>
#include <string>
#include <vector>

#include "store/cookbook.hpp"
#include "store/recipe.hpp"

namespace {

struct Sample {
    const char* name;
    const char* category;
    const char* subcategory;
    const char* serves;
    std::vector<const char*> lines;
    const char* directions;
};

const std::vector<Sample>& samples() {
    static const std::vector<Sample> list = {
        {"Buttermilk Pancakes", "BREAKFAST", "GRIDDLE", "4",
         {"   \tSOURCE\tThe Saporia kitchen", "2\tcup\tflour", "2\tTbsp\tsugar", "2\ttsp\tbaking powder",
          "1/2\ttsp\tbaking soda", "1/2\ttsp\tsalt", "2\tcup\tbuttermilk", "2\t\teggs", "3\tTbsp\tbutter, melted"},
         "Whisk the dry ingredients in a large bowl.\r\nBeat the buttermilk, eggs and butter together and stir them "
         "into the flour until just mixed; a few lumps are fine.\r\nCook 1/4 cup at a time on a hot greased griddle "
         "until bubbles break on top, then turn once and cook until golden."},
        {"Apple Pie", "DESSERT", "PIES", "8",
         {"6\tcup\tapples, peeled and sliced", "3/4\tcup\tsugar", "2\tTbsp\tflour", "1\ttsp\tcinnamon",
          "1/4\ttsp\tnutmeg", "1\tTbsp\tlemon juice", "2\t\tpie crusts (9 inch)", "2\tTbsp\tbutter"},
         "Heat the oven to 425 F.\r\nToss the apples with the sugar, flour, spices and lemon juice. Fill the lower "
         "crust, dot with butter and cover with the top crust; seal the edge and cut slits in the top.\r\nBake 40 to "
         "45 minutes, until the crust is brown and the juice bubbles through the slits."},
        {"Chicken Noodle Soup", "SOUP", "CHICKEN", "6",
         {"\t******\tBroth", "8\tcup\tchicken stock", "1\t\tonion, chopped", "2\t\tcarrots, sliced",
          "2\t\tcelery stalks, sliced", "\t******\tTo finish", "2\tcup\tcooked chicken, diced",
          "2\tcup\tegg noodles", "2\tTbsp\tparsley, chopped"},
         "Simmer the stock with the onion, carrots and celery for 15 minutes.\r\nAdd the chicken and noodles and "
         "cook until the noodles are tender, about 8 minutes. Season and stir in the parsley."},
        {"Garden Salad", "SALAD", "GREEN", "4",
         {"1\t\thead romaine, torn", "1\tcup\tcherry tomatoes, halved", "1\t\tcucumber, sliced",
          "1/4\tcup\tolive oil", "2\tTbsp\tred wine vinegar", "1\ttsp\tDijon mustard", "1/4\ttsp\tsalt"},
         "Shake the oil, vinegar, mustard and salt in a jar.\r\nToss with the vegetables just before serving."},
        {"Beef Chili", "MAIN DISH", "GROUND BEEF", "6",
         {"1 1/2\tlb\tground beef", "1\t\tonion, chopped", "2\t\tgarlic cloves, minced", "2\tTbsp\tchili powder",
          "1\ttsp\tcumin", "28\toz\tcrushed tomatoes", "2\tcup\tkidney beans, drained", "1\tcup\twater"},
         "Brown the beef with the onion and garlic; pour off the fat.\r\nStir in the spices, tomatoes, beans and "
         "water. Simmer uncovered for 45 minutes, stirring now and then."},
        {"Deviled Eggs", "APPETIZER", "EGGS", "12",
         {"6\t\thard-cooked eggs", "1/4\tcup\tmayonnaise", "1\ttsp\tmustard", "1/8\ttsp\tsalt", "\t\tpaprika"},
         "Halve the eggs and mash the yolks with the mayonnaise, mustard and salt.\r\nFill the whites and dust with "
         "paprika. Chill until served."},
        {"Grilled Cheese Sandwich", "LUNCH", "SANDWICHES", "1",
         {"2\tslices\tbread", "2\tslices\tcheddar cheese", "1\tTbsp\tbutter, soft"},
         "Butter the outsides of the bread and put the cheese between.\r\nCook in a skillet over medium heat until "
         "golden on both sides and the cheese melts."},
        {"Steamed Vegetable Medley", "LOWCAL", "VEGETABLES", "4",
         {"2\tcup\tbroccoli florets", "1\tcup\tcarrots, sliced", "1\tcup\tgreen beans", "1\tTbsp\tlemon juice",
          "1/4\ttsp\tpepper"},
         "Steam the carrots 3 minutes, add the broccoli and beans and steam 5 minutes more.\r\nToss with lemon juice "
         "and pepper."},
        {"Banana Bread", "BREAKFAST", "BREADS", "10",
         {"3\t\tripe bananas, mashed", "1/3\tcup\tbutter, melted", "3/4\tcup\tsugar", "1\t\tegg",
          "1\ttsp\tvanilla", "1\ttsp\tbaking soda", "1 1/2\tcup\tflour"},
         "Heat the oven to 350 F.\r\nMix the bananas and butter, then the sugar, egg and vanilla. Stir in the soda "
         "and flour.\r\nBake in a greased loaf pan for 60 minutes."},
        {"Chocolate Chip Cookies", "DESSERT", "COOKIES", "36",
         {"1\tcup\tbutter, soft", "3/4\tcup\tsugar", "3/4\tcup\tbrown sugar", "2\t\teggs", "2 1/4\tcup\tflour",
          "1\ttsp\tbaking soda", "1\ttsp\tsalt", "2\tcup\tchocolate chips"},
         "Heat the oven to 375 F. Cream the butter and sugars, beat in the eggs, then the dry ingredients and the "
         "chips.\r\nDrop by rounded spoonfuls onto ungreased sheets and bake 9 to 11 minutes."},
    };
    return list;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_cookbook DIR\n";
        return 2;
    }
    try {
        sap::create_new_cookbook(argv[1]);
        sap::Cookbook book(argv[1]);
        book.load_index();
        sap::RecipeStore store(book);
        for (const Sample& s : samples()) {
            store.current.clear();
            store.current.name = s.name;
            store.current.category = s.category;
            store.current.subcategory = s.subcategory;
            store.current.serves = s.serves;
            for (std::size_t i = 0; i < s.lines.size(); ++i) store.current.ingredients[i] = s.lines[i];
            store.current.ingredient_count = static_cast<int>(s.lines.size());
            store.current.directions = s.directions;
            store.write_recipe();
        }
    } catch (const std::exception& e) {
        std::cerr << "make_sample_cookbook: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
