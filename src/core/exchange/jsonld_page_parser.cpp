/*
 * Reads recipes out of the JSON-LD blocks of a web page and hands each to an ImportSink. Each
 * ld+json script block is cut from the page, turned into UTF-8 and parsed without exceptions; the
 * Recipe objects in it are collected in order, and each fills the one reused ImportedRecipe before
 * sink.finish decides whether to go on. Every text taken from the JSON goes back to Windows-1252
 * and loses its markup through web_plain_text. Ingredient strings are split into amount, measure
 * and description by web_ingredient_lines, and instructions are walked recursively, with kMaxDepth
 * bounding every recursion.
 */
#include "exchange/jsonld_page_parser.hpp"

#include <nlohmann/json.hpp>

#include "entry/ingredient_list.hpp"
#include "entry/recipe_header.hpp"
#include "entry/unformatted.hpp"
#include "exchange/encoding.hpp"
#include "exchange/own_webpage_parser.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

using Json = nlohmann::json;

// Deeper nesting than any real page uses is not followed.
constexpr int kMaxDepth = 24;

// 0xA0 is the no-break space of Windows-1252; it counts as a blank like the ASCII ones.
bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0'; }

// Both sides are upper-cased, so the match ignores case; npos when absent.
std::size_t find_no_case(std::string_view text, std::string_view what, std::size_t from = 0) {
    const std::string upper = upper_case_cp1252(text);
    return upper.find(upper_case_cp1252(what), from);
}

// The contents of every <script type="application/ld+json"> block.
std::vector<std::string_view> json_ld_blocks(std::string_view page) {
    std::vector<std::string_view> out;
    // Offsets are found in the upper-cased copy but used to slice `page`, so the two must line up
    // character for character.
    const std::string upper = upper_case_cp1252(page);
    std::size_t at = 0;
    // A block whose closing tag is missing runs to the end of the page; `at = end` then makes the
    // next search fail and ends the loop.
    while ((at = upper.find("<SCRIPT", at)) != std::string::npos) {
        const std::size_t tag_end = upper.find('>', at);
        if (tag_end == std::string::npos) break;
        const std::size_t close = upper.find("</SCRIPT", tag_end);
        const std::size_t end = close == std::string::npos ? upper.size() : close;
        // The type is looked for only inside the opening tag, so "ld+json" written in a script's
        // body does not make it a block.
        if (std::string_view(upper).substr(at, tag_end - at).find("APPLICATION/LD+JSON") != std::string_view::npos)
            out.push_back(page.substr(tag_end + 1, end - tag_end - 1));
        at = end;
    }
    return out;
}

// A JSON string (UTF-8) as Windows-1252; fraction characters after a digit
// get a space first, so that "1½" reads as the amount "1 1/2".
std::string to_windows1252(const std::string& utf8) {
    // Example: "1½" is 31 C2 BD and becomes 31 20 C2 BD before the conversion, so it reads "1 ½".
    std::string spaced;
    spaced.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Only an ASCII digit in the byte just before counts; "a½" gets no space.
        const bool after_digit = i > 0 && utf8[i - 1] >= '0' && utf8[i - 1] <= '9';
        // U+00BC..U+00BE are C2 BC..BE; U+2150..U+215E are E2 85 90..9E.
        const bool fraction = (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xBC &&
                               static_cast<unsigned char>(utf8[i + 1]) <= 0xBE) ||
                              (b == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x85 &&
                               static_cast<unsigned char>(utf8[i + 2]) >= 0x90 &&
                               static_cast<unsigned char>(utf8[i + 2]) <= 0x9E);
        if (fraction && after_digit) spaced += ' ';
        spaced += utf8[i];
    }
    return convert_to_windows1252(spaced, TextEncoding::Utf8);
}

// The text of a value: a string, a number, the name or text of an object,
// or the first such value of a list.
std::string value_text(const Json& v, int depth = 0) {
    // Past the depth limit the value gives no text at all.
    if (depth > kMaxDepth) return {};
    if (v.is_string()) return web_plain_text(to_windows1252(v.get<std::string>()));
    // Integers are written in decimal; other numbers as the JSON writer prints them, for example
    // 2.5 as "2.5".
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) return web_plain_text(v.dump());
    // The first element with a non-empty text wins; an all-empty list gives empty.
    if (v.is_array()) {
        for (const Json& e : v) {
            std::string t = value_text(e, depth + 1);
            if (!t.empty()) return t;
        }
        return {};
    }
    if (v.is_object()) {
        // The first of these keys that is present is used even when its text is empty; the later
        // keys are not tried then.
        for (const char* key : {"name", "text", "@value"}) {
            auto it = v.find(key);
            if (it != v.end()) return value_text(*it, depth + 1);
        }
    }
    // Booleans, null and objects without any of the keys give empty.
    return {};
}

// Every text of a value that may be one or a list.
std::vector<std::string> value_texts(const Json& v) {
    // Empty texts are dropped; an element that is itself a list gives only its first text.
    std::vector<std::string> out;
    if (v.is_array()) {
        for (const Json& e : v) {
            std::string t = value_text(e);
            if (!t.empty()) out.push_back(t);
        }
    } else {
        std::string t = value_text(v);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

// A member set to null counts as missing, so callers never follow a null.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

bool has_type(const Json& object, std::string_view type) {
    const Json* t = member(object, "@type");
    if (!t) return false;
    auto is = [&](const Json& v) {
        if (!v.is_string()) return false;
        const std::string& s = v.get_ref<const std::string&>();
        return s == type || s.ends_with("/" + std::string(type)) || s.ends_with(":" + std::string(type));
    };
    if (t->is_array()) {
        for (const Json& e : *t)
            if (is(e)) return true;
        return false;
    }
    return is(*t);
}

// The Recipe objects of a block, in order: the block itself, a list, an
// "@graph", or an object whose main entity is the recipe.
void collect_recipes(const Json& v, std::vector<const Json*>& out, int depth) {
    // A Recipe object is not searched further, so recipes nested inside it are not collected; the
    // container keys are followed in the order listed.
    if (depth > kMaxDepth) return;
    if (v.is_array()) {
        for (const Json& e : v) collect_recipes(e, out, depth + 1);
        return;
    }
    if (!v.is_object()) return;
    if (has_type(v, "Recipe")) {
        out.push_back(&v);
        return;
    }
    for (const char* key : {"@graph", "mainEntity", "mainEntityOfPage", "itemListElement", "item"})
        if (const Json* m = member(v, key)) collect_recipes(*m, out, depth + 1);
}

// Category fields hold the stored form: upper case, dashes for spaces, 25 characters.
std::string category_field(const std::string& text) {
    // Order: upper-case, trim, cut to 25, spaces to dashes, then controls blanked. Example: " Main
    // Dish " gives "MAIN-DISH".
    return blank_controls(replace_char(trim_spaces(upper_case_cp1252(text)).substr(0, 25), ' ', '-'));
}

// The first number of the yield ("4 servings", "Makes 12"), up to five digits.
std::string serves_field(const Json& yield) {
    // Texts without a digit are skipped. Example: "Makes 12 cookies" gives "12", "123456" gives
    // "12345"; no digit anywhere gives empty.
    for (const std::string& t : value_texts(yield)) {
        std::size_t a = t.find_first_of("0123456789");
        if (a == std::string::npos) continue;
        std::size_t b = t.find_first_not_of("0123456789", a);
        return t.substr(a, std::min<std::size_t>((b == std::string::npos ? t.size() : b) - a, 5));
    }
    return {};
}

// Directions: a text, a list of texts or HowToSteps, HowToSections with
// their own steps (the section's name stands on a line before them).
void add_instructions(const Json& v, ImportedRecipe& r, int depth) {
    // Past the depth limit the rest of the instructions is dropped.
    if (depth > kMaxDepth) return;
    if (v.is_string()) {
        // Markup between steps is kept as line breaks.
        std::string text = to_windows1252(v.get<std::string>());
        text = decode_html_text(text);
        // Only all-lower or all-upper tags are matched; "<Br" still disappears in web_plain_text
        // but makes no line break.
        for (const char* tag : {"<br", "<BR", "</p", "</P", "</li", "</LI"}) {
            std::size_t at = 0;
            while ((at = text.find(tag, at)) != std::string::npos) {
                text.insert(at, "\n");
                // Skipping two steps past the inserted "\n" and the '<', so the same tag is not
                // found again.
                at += 2;
            }
        }
        std::size_t start = 0;
        // `<=` lets the piece after the last "\n" be read; the loop ends when start passes size.
        // Example: "Mix.<br>Bake." gives the lines "Mix." and "Bake."; empty pieces add nothing.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = web_plain_text(std::string_view(text).substr(start, end - start));
            if (!line.empty()) r.add_directions_line(line);
            start = end + 1;
        }
        return;
    }
    if (v.is_array()) {
        for (const Json& e : v) add_instructions(e, r, depth + 1);
        return;
    }
    if (!v.is_object()) return;
    // A section's name stands as its own line ending in ':', followed by the section's
    // itemListElement steps.
    if (has_type(v, "HowToSection")) {
        std::string name = value_text(v.contains("name") ? v["name"] : Json());
        if (!name.empty()) r.add_directions_line(name + ":");
        if (const Json* items = member(v, "itemListElement")) add_instructions(*items, r, depth + 1);
        return;
    }
    // Only one of these is used, in this order of preference, for a HowToStep or similar object.
    if (const Json* text = member(v, "text")) {
        add_instructions(*text, r, depth + 1);
    } else if (const Json* name = member(v, "name")) {
        add_instructions(*name, r, depth + 1);
    } else if (const Json* items = member(v, "itemListElement")) {
        add_instructions(*items, r, depth + 1);
    }
}

std::string source_text(const Json& recipe) {
    // The first key whose names join to something non-empty is used; several names read "A, B".
    for (const char* key : {"author", "publisher", "sourceOrganization"}) {
        if (const Json* m = member(recipe, key)) {
            std::vector<std::string> names = value_texts(*m);
            std::string joined;
            for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
            if (!joined.empty()) return joined;
        }
    }
    return {};
}

// The measure words the program stores for the spellings pages use.
const char* program_measure(std::string_view word) {
    // The word is wrapped in bars so that only whole entries match: "TBSP" finds tbsp, "TB" finds
    // nothing. The first matching row wins, so "T" is tbsp, "C" Cup and "L" liter; an empty word
    // gives "||", which no row holds, hence nullptr.
    struct Spelling {
        const char* words; // upper case, each between '|'
        const char* measure;
    };
    static constexpr Spelling kMeasures[] = {
        {"|TABLESPOON|TABLESPOONS|TBSP|TBSP.|TBS|TBS.|TBL|TBLS|T|", "tbsp"},
        {"|TEASPOON|TEASPOONS|TSP|TSP.|TSPS|", "tsp"},
        {"|CUP|CUPS|C|C.|", "Cup"},
        {"|POUND|POUNDS|LB|LB.|LBS|LBS.|", "Pound"},
        {"|OUNCE|OUNCES|OZ|OZ.|", "Ounces"},
        {"|QUART|QUARTS|QT|QT.|QTS|", "Quart"},
        {"|PINT|PINTS|PT|PT.|PTS|", "Pint"},
        {"|GRAM|GRAMS|G|G.|GR|", "Gram"},
        {"|PACKAGE|PACKAGES|PKG|PKG.|PKGS|PACK|PACKS|", "Pack"},
        {"|CAN|CANS|", "can"},
        {"|CLOVE|CLOVES|", "Cloves"},
        {"|LARGE|", "Large"},
        {"|MEDIUM|", "Medium"},
        {"|SMALL|", "Small"},
        {"|WHOLE|", "Whole"},
        {"|KG|KILOGRAM|KILOGRAMS|", "kg"},
        {"|ML|MILLILITER|MILLILITERS|MILLILITRE|MILLILITRES|", "ml"},
        {"|L|LITER|LITERS|LITRE|LITRES|", "liter"},
        {"|PINCH|PINCHES|", "pinch"},
        {"|DASH|DASHES|", "dash"},
        {"|SLICE|SLICES|", "slice"},
        {"|STICK|STICKS|", "stick"},
    };
    const std::string key = "|" + upper_case_cp1252(word) + "|";
    for (const Spelling& s : kMeasures)
        if (std::string_view(s.words).find(key) != std::string_view::npos) return s.measure;
    return nullptr;
}

// A description cut into pieces of at most `width`, at spaces where it can.
std::vector<std::string> wrap_words(std::string_view text, std::size_t width) {
    // rfind finds the last space at or before index `width`; with none, or one at 0, the cut falls
    // hard at `width`. Example with width 10: "fresh basil leaves" gives "fresh", "basil",
    // "leaves". An empty text still gives one empty piece, so the caller makes one line.
    std::vector<std::string> out;
    std::string rest = trim_spaces(text);
    while (rest.size() > width) {
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) cut = width;
        out.push_back(trim_spaces(std::string_view(rest).substr(0, cut)));
        rest = trim_spaces(std::string_view(rest).substr(cut));
    }
    if (!rest.empty() || out.empty()) out.push_back(rest);
    return out;
}

} // namespace

// Entities are decoded first, then tags dropped. Each run of blanks, control characters and tags
// becomes one space, never at the start or the end. Example: "<p>Mix  well</p>" gives "Mix well",
// and "a<br>b" gives "a b".
std::string web_plain_text(std::string_view cp1252) {
    const std::string decoded = decode_html_text(cp1252);
    std::string out;
    out.reserve(decoded.size());
    bool in_tag = false;
    bool blank = false;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        if (in_tag) {
            if (c == '>') in_tag = false;
            continue;
        }
        // Only a '<' that opens a tag is markup: "x < 5" stays text.
        const char next = i + 1 < decoded.size() ? decoded[i + 1] : ' ';
        // At the end of the text `next` is a space, so a final '<' stays text; a tag left open
        // swallows the rest of the text.
        if (c == '<' && (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!')) {
            in_tag = true;
            blank = true;
            continue;
        }
        // Every character below 0x20 counts as a blank, not only the ones is_blank_char names.
        if (is_blank_char(c) || static_cast<unsigned char>(c) < 0x20) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Example: "1½ cups, flour" becomes "1 1/2 cups, flour", giving the amount "1 1/2", the measure
// "Cup" and the description "flour".
std::vector<std::string> web_ingredient_lines(std::string_view text) {
    std::string s = web_plain_text(text);
    // The fraction characters Windows-1252 holds become the typed form.
    std::string typed;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // 0xBC to 0xBE are ¼, ½ and ¾ in Windows-1252; a space goes first only after a digit.
        if (b >= 0xBC && b <= 0xBE) {
            if (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') typed += ' ';
            typed += b == 0xBC ? "1/4" : b == 0xBD ? "1/2" : "3/4";
        } else {
            typed += s[i];
        }
    }
    // The amount is the leading number, with a fraction after it ("1 1/2");
    // the next word is the measure when it is one of the program's. The rest
    // stays as the page wrote it, commas and all.
    std::size_t pos = 0;
    auto word_at = [&](std::size_t from) {
        std::size_t end = typed.find(' ', from);
        return std::string_view(typed).substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    auto digit = [](std::string_view w) { return !w.empty() && w[0] >= '0' && w[0] <= '9'; };
    std::string amount;
    // The second word joins the amount only if it starts with a digit and holds a '/': "2 3 eggs"
    // gives the amount "2" and the description "3 eggs".
    if (digit(word_at(0))) {
        amount = std::string(word_at(0));
        // When the amount is the whole text, pos lands past the end; the later `pos <
        // typed.size()` checks keep it from being read.
        pos = amount.size() + 1;
        std::string_view second = pos < typed.size() ? word_at(pos) : std::string_view();
        if (digit(second) && second.find('/') != std::string_view::npos) {
            amount += " " + std::string(second);
            pos += second.size() + 1;
        }
    }
    std::string measure;
    // A measure is looked for only after an amount. A trailing comma is left out of the lookup,
    // but pos skips it too, so it does not start the description.
    if (!amount.empty() && pos < typed.size()) {
        std::string_view w = word_at(pos);
        if (const char* m = program_measure(w.ends_with(',') ? w.substr(0, w.size() - 1) : w)) {
            measure = m;
            pos += w.size() + 1;
        }
    }
    std::string description = pos < typed.size() ? trim_spaces(std::string_view(typed).substr(pos)) : std::string();
    // Then the whole typed text, amount included, is the description.
    if (amount.size() > kMaxUnformattedAmount) {
        // An amount the field cannot hold stays whole in the description.
        description = typed;
        amount.clear();
        measure.clear();
    }
    std::vector<std::string> out;
    bool first = true;
    // Only the first piece carries the amount and measure; the following ones continue the
    // description with both empty.
    for (const std::string& piece : wrap_words(description, kMaxDescriptionLength)) {
        out.push_back(first ? ingredient_line(amount, measure, piece) : ingredient_line("", "", piece));
        first = false;
    }
    return out;
}

// The text may stand anywhere on the page, so true does not promise that parse_json_ld_page finds
// a recipe.
bool has_json_ld_block(std::string_view page) {
    return find_no_case(page, "application/ld+json") != std::string::npos;
}

// Returns the number of Recipe objects reached, counted before finish, so the one whose finish
// stops the import counts too.
int parse_json_ld_page(std::string_view page, ImportedRecipe& r, ImportSink& sink) {
    int found = 0;
    for (std::string_view block : json_ld_blocks(page)) {
        // The page is Windows-1252 by now; the JSON reader wants UTF-8.
        std::string utf8 = cp1252_to_utf8(block);
        // Some sites wrap the block in a comment or CDATA marker.
        for (std::string_view wrapper : {"<!--", "-->", "<![CDATA[", "]]>", "//<![CDATA[", "//]]>"}) {
            std::size_t at = utf8.find(wrapper);
            if (at != std::string::npos) utf8.replace(at, wrapper.size(), std::string(wrapper.size(), ' '));
        }
        // With exceptions off, invalid JSON gives a discarded value and the block is skipped
        // instead of throwing.
        const Json doc = Json::parse(utf8, nullptr, false);
        if (doc.is_discarded()) continue;
        std::vector<const Json*> recipes;
        collect_recipes(doc, recipes, 0);
        for (const Json* found_recipe : recipes) {
            const Json& j = *found_recipe;
            ++found;
            r.clear();
            // Set after clear() for every recipe, so duplicates are looked for by the upper-cased
            // name.
            r.compare_upper_case = true;
            // The name is cut to 40 characters before its controls are blanked.
            if (const Json* name = member(j, "name")) r.name = blank_controls(value_text(*name).substr(0, 40));
            const Json* category = member(j, "recipeCategory");
            const Json* cuisine = member(j, "recipeCuisine");
            // Category texts come first, then cuisine texts; the first two become the two fields.
            // Example: ["Dessert"] and "French" give "DESSERT" and "FRENCH".
            std::vector<std::string> cats = category ? value_texts(*category) : std::vector<std::string>{};
            if (cuisine)
                for (const std::string& c : value_texts(*cuisine)) cats.push_back(c);
            if (!cats.empty()) r.category = category_field(cats[0]);
            if (cats.size() > 1) r.subcategory = category_field(cats[1]);
            // Called for every recipe, even with both fields empty, and before finish.
            sink.categories_read(r.category, r.subcategory);
            if (const Json* yield = member(j, "recipeYield")) r.serves = serves_field(*yield);

            const std::string source = source_text(j);
            // The source is the first ingredient line, measure "SOURCE", upper-cased and cut to
            // kSourceLength.
            if (!source.empty())
                r.add_ingredient(ingredient_line("", "SOURCE", upper_case_cp1252(source).substr(0, kSourceLength)));
            const Json* ingredients = member(j, "recipeIngredient");
            // "ingredients" is read only when "recipeIngredient" is missing or null.
            if (!ingredients) ingredients = member(j, "ingredients");
            if (ingredients)
                for (const std::string& t : value_texts(*ingredients))
                    for (std::string& line : web_ingredient_lines(t)) r.add_ingredient(std::move(line));
            if (const Json* steps = member(j, "recipeInstructions")) add_instructions(*steps, r, 0);
            // False stops at once: later recipes of this block and later blocks are not read.
            if (!sink.finish(r)) return found;
        }
    }
    return found;
}

} // namespace sap
