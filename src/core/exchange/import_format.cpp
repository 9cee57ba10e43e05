#include "exchange/import_format.hpp"

#include <cstring>

#include "store/text.hpp"

#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"
#include "exchange/jsonld_page_parser.hpp"

namespace sap {

const char* import_format_name(ImportFormat format) {
    switch (format) {
    case ImportFormat::Unknown: return "unrecognised";
    case ImportFormat::ForeignWebPage: return "web page not written by this program";
    case ImportFormat::OwnExport: return "export file";
    case ImportFormat::OwnWebPage: return "web page";
    case ImportFormat::RecipeBox: return "Recipe Box 5.5";
    case ImportFormat::MasterCook: return "MasterCook";
    case ImportFormat::MealMaster: return "Meal-Master";
    case ImportFormat::MealMasterV8: return "Meal-Master V8";
    case ImportFormat::JsonLdPage: return "web page with a recipe";
    }
    return "";
}

const char* import_status_text(ImportFormat format) {
    switch (format) {
    case ImportFormat::OwnExport: return "Importing Recipes, KBX Format...";
    case ImportFormat::OwnWebPage: return "Importing Recipes, KBX HTML Format...";
    case ImportFormat::MasterCook: return "Importing Recipes, Mastercook II ...";
    case ImportFormat::MealMaster: return "Importing Recipes, MM Format...";
    case ImportFormat::MealMasterV8: return "Importing Recipes, MM Format V8...";
    case ImportFormat::RecipeBox: return "Importing Recipes, Recipe Box 5.5 Format...";
    case ImportFormat::JsonLdPage: return "Importing Recipes, Web Page...";
    default: return "";
    }
}

ImportFormat detect_import_format(std::string_view path, std::string_view line1, std::string_view line2,
                                  std::string_view line3) {
    if (path.size() >= 4 && upper_case_cp1252(path.substr(path.size() - 4)) == "HTML")
        return line3.find("<!-- Created by The Saporia") != std::string_view::npos ? ImportFormat::OwnWebPage
                                                                                    : ImportFormat::ForeignWebPage;
    if (line_chars(line3, 3, 14) == "Description:") return ImportFormat::RecipeBox;
    if (line1.find("MasterCook") != std::string_view::npos) return ImportFormat::MasterCook;
    // Meal-Master: the first line may be indented by a space, and the title
    // line may follow it directly, without the blank line between. V8 puts
    // the title's label one column further right than the older variant.
    std::string_view head = (line1.starts_with(" ") ? line1.substr(1) : line1).substr(0, 3);
    if (head == "---" || head == "MMM") {
        std::string_view title = line2.find("Title:") != std::string_view::npos ? line2 : line3;
        std::size_t label = title.find("Title:");
        bool v8 = label != std::string_view::npos ? label >= 6 : title.size() >= 7 && title[6] == 'T';
        return v8 ? ImportFormat::MealMasterV8 : ImportFormat::MealMaster;
    }
    if (head == "KBX") return ImportFormat::OwnExport;
    return ImportFormat::Unknown;
}

namespace {

// Blank lines looked past before the first recipe: with the three lines read
// after them and the one that tells the third is not the text's last, every
// line detection reads lies in the first kDetectionLines.
constexpr int kMostBlankLines = 100;
static_assert(kDetectionLines == kMostBlankLines + 4);

// The text up to and with its n-th LF, or all of it (a lone CR ends a line
// too, so there are at least as many lines as LFs): the readers that look
// for the first lines need not go through a long file.
std::string head_lines(const std::string& text, int n) {
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) {
        const void* lf = at < text.size() ? std::memchr(text.data() + at, '\n', text.size() - at) : nullptr;
        if (!lf) return text;
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    return text.substr(0, at);
}

} // namespace

ImportFormat detect_import_format_in_text(std::string_view path, const std::string& text, int* skip) {
    if (skip) *skip = 0;
    const std::string head = head_lines(text, static_cast<int>(kDetectionLines));
    ImportLineReader in(&head);
    std::string_view lines[3] = {in.read(), in.read(), in.read()};
    ImportFormat found = detect_import_format(path, lines[0], lines[1], lines[2]);
    // A page saved from a recipe site, whatever its name: its JSON-LD block
    // tells it from the program's own pages.
    if ((found == ImportFormat::ForeignWebPage || found == ImportFormat::Unknown) && has_json_ld_block(text))
        return ImportFormat::JsonLdPage;
    if (found != ImportFormat::Unknown || !is_blank(lines[0])) return found;
    // Blank lines before the first recipe: look again from the first line with text.
    ImportLineReader again(&head);
    int blank = 0;
    std::string_view first = again.read();
    while (!again.at_end() && is_blank(first) && blank < kMostBlankLines) {
        ++blank;
        first = again.read();
    }
    if (again.at_end() || is_blank(first)) return found;
    std::string_view second = again.read();
    std::string_view third = again.read();
    found = detect_import_format(path, first, second, third);
    if (found != ImportFormat::Unknown && skip) *skip = blank;
    return found;
}

} // namespace sap
