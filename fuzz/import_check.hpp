#pragma once
// The checking sink the import fuzz targets parse into: whatever the bytes,
// every recipe a parser hands over must fit what a cookbook can store.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"

namespace fuzz {

class CheckingSink : public sap::ImportSink {
public:
    void categories_read(const std::string& category, const std::string& subcategory) override {
        no_controls(category, "");
        no_controls(subcategory, "");
    }
    bool finish(sap::ImportedRecipe& r) override {
        if (r.ingredients.size() > static_cast<std::size_t>(sap::kMaxIngredientLines)) __builtin_trap();
        no_controls(r.name, "");
        no_line_ends(r.serves);
        for (std::string_view line : r.ingredients) {
            no_controls(line, "\t");
            if (std::count(line.begin(), line.end(), '\t') != 2) __builtin_trap();
        }
        std::string directions(r.directions.view());
        no_controls(directions, "\t\r\n");
        // The length counts the text taken; line breaks only add to it.
        if (r.directions.size() < r.directions_length) __builtin_trap();
        ++recipes;
        // Everything read, so that two ways of reading can be compared.
        for (const std::string* part : {&r.name, &r.category, &r.subcategory, &r.serves, &directions})
            (read += *part) += '\0';
        for (std::string_view line : r.ingredients) (read += line) += '\0';
        return true;
    }
    void not_delimited(const std::string& line) override { no_line_ends(line); }
    void attachments(const Attachments& found) override {
        for (const std::string* name : {&found.picture, &found.media})
            if (name->find_first_of("/\\") != std::string::npos) __builtin_trap();
    }

    int recipes = 0;
    std::string read;

private:
    static void no_line_ends(const std::string& s) {
        if (s.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    }
    // No text the import hands on may carry control characters (a terminal
    // would run their escape sequences) but those `kept`.
    static void no_controls(std::string_view s, std::string_view kept) {
        for (char c : s)
            if (static_cast<unsigned char>(c) < 0x20 && kept.find(c) == std::string_view::npos) __builtin_trap();
    }
};

inline std::string text_of(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The bytes, taken as Windows-1252 text, through one parser; what it read.
template <typename Parse> std::string parse_bytes(const std::uint8_t* data, std::size_t size, Parse parse) {
    sap::ImportLineReader in(text_of(data, size));
    sap::ImportedRecipe recipe;
    // Lines far enough from the end of the whole text take the quicker ways,
    // which a reader given a few bytes at a time seldom allows.
    recipe.source = &in;
    CheckingSink sink;
    parse(in, recipe, sink);
    return sink.read;
}

// Each byte with its high bit set as two characters: a conversion that
// moves every later place.
inline std::string widened(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<unsigned char>(c) >= 0x80 ? std::string("<>") : std::string(1, c);
    return out;
}

// The same through a reader that is given the bytes `piece` at a time. With
// `known`, the reader is told the facts of only the bytes before it (which
// hold no byte with its high bit set) and converts the rest with widened()
// should such a byte come after them.
template <typename Parse>
std::string parse_pieces(const std::uint8_t* data, std::size_t size, std::size_t piece, Parse parse,
                         std::size_t known = std::string::npos) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    sap::TextFacts facts;
    facts.add(bytes.substr(0, known));
    std::size_t at = 0;
    sap::ImportLineReader in(
        [&](char* into, std::size_t most) {
            const std::size_t n = std::min({piece, most, size - at});
            std::copy_n(data + at, n, reinterpret_cast<std::uint8_t*>(into));
            at += n;
            return n;
        },
        size, facts, known, [](std::string_view rest) { return widened(rest); });
    sap::ImportedRecipe recipe;
    // As the import does: lines known to hold no control character are not looked through.
    recipe.source = &in;
    CheckingSink sink;
    parse(in, recipe, sink);
    return sink.read;
}

} // namespace fuzz
