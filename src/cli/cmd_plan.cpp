// kbxtool plan: a saved week of the meal planner, as text or printed into a
// PDF file as the planner prints it.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "kbxtool.hpp"
#include "planner/meal_plan.hpp"
#include "planner/plan_print.hpp"
#include "printing/pdf_surface.hpp"
#include "search/main_list.hpp"
#include "shell/session.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Reports each message on standard error and goes on.
class ReportingPrompter : public Prompter {
public:
    // Writes each message's title and text to standard error and answers Ok.
    Answer ask(const Message& m) override {
        std::cerr << "kbxtool: " << m.title << ": " << m.text << "\n";
        return Answer::Ok;
    }
};

// Reads a comma-separated list of day numbers into a set of flags. For "1,3", the first pass reads
// "1"; on the second, find returns npos, which is clamped to the size, so "3" is read and at
// becomes 4, which ends the loop. Repeated days are allowed.
std::array<bool, kPlanDays> parse_days(const std::string& list) {
    std::array<bool, kPlanDays> days{};
    std::size_t at = 0;
    // The loop also runs when at equals the size, so an empty list or a trailing comma passes an
    // empty field to parse_int like any other.
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const int d = parse_int(list.substr(at, comma - at), "--days");
        if (d < 0 || d >= kPlanDays) throw UsageError("--days takes day numbers 0 (Sunday) to 6 (Saturday)");
        days[static_cast<std::size_t>(d)] = true;
        at = comma + 1;
    }
    return days;
}

PlanDate today() {
    // The current system_clock time is floored to a whole day, which gives the UTC date.
    return PlanDate(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

// Opens the cookbook, loads the food values and prints the plan on one US Letter PDF surface,
// saved to the pdf path.
void print_plan_pdf(const MealPlan& plan, const std::string& dir, const std::string& pdf, const PlanPrintOptions& o,
                    const std::optional<std::string>& quicking) {
    require_cookbook(dir);
    Cookbook book(as_cookbook_dir(dir));
    load_book(book);
    // The planner finds a slot's recipe among the 40-character names of all
    // recipes.
    std::vector<ListRow> recipes = selection_window_rows(book, SelectionRows::AllRecipes, MainList{});
    RecipeStore store(book);
    // Only a food file chosen with --quicking is checked here; the default path goes straight to
    // FoodFile::load.
    if (quicking && !std::filesystem::is_regular_file(*quicking))
        throw std::runtime_error("no quick ingredient file " + *quicking);
    const FoodFile foods = FoodFile::load(quicking.value_or(program_dir() + kQuickIngredientFile));
    ReportingPrompter prompter;
    // A printer's printable area: the 11220 twips of the layout centred on
    // US Letter, a quarter inch from the top and bottom edges.
    PdfSurface surface(612, 792);
    print_meal_plan(surface, store, foods, plan, recipes, o, prompter, us_date_text,
                    PlanPrintPage{(612 * 20 - 11220) / 2.0, 360, 792 * 20 - 360});
    surface.save(pdf);
}

// The first argument must be the plan file. With no other options the plan is printed as text;
// with --pdf it is printed as the planner prints it.
int cmd_plan(const Args& args) {
    if (args.empty() || args[0].empty() || args[0][0] == '-') throw UsageError("plan takes one meal plan file");
    std::optional<std::string> pdf, dir, week, days, quicking;
    bool summary = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--pdf" || a == "--cookbook" || a == "--week" || a == "--days" || a == "--quicking") &&
            i + 1 < args.size()) {
            const std::string& v = args[++i];
            (a == "--pdf" ? pdf : a == "--cookbook" ? dir : a == "--week" ? week : a == "--days" ? days : quicking) = v;
        } else if (a == "--no-summary") {
            summary = false;
        } else {
            throw UsageError("unknown option for plan: " + a);
        }
    }
    // The plain text form takes only the file, so any PDF-only option given without --pdf is
    // refused.
    if (!pdf && (dir || week || days || quicking || !summary))
        throw UsageError("--cookbook, --week, --days, --no-summary and --quicking go with --pdf");
    if (pdf && !dir) throw UsageError("plan --pdf needs --cookbook DIR, the cookbook the plan was made in");
    PlanPrintOptions o;
    o.summary = summary;
    if (days) o.day_plans = parse_days(*days);
    if (week) {
        const std::optional<PlanDate> start = parse_us_date(*week);
        if (!start) throw UsageError("--week takes a date as MM/DD/YYYY");
        // The date must be a Sunday.
        if (!is_sunday(*start)) throw UsageError("The Week Starting Date MUST Start On a Sunday.");
        o.week_start = *start;
    } else {
        // Without --week the week starts on coming_sunday of today's UTC date.
        o.week_start = coming_sunday(today());
    }
    // With the summary off and no days chosen the PDF would be empty, so this case is refused
    // before the plan is read.
    if (pdf && !o.summary && !days) throw UsageError("plan --pdf --no-summary needs --days: nothing would be printed");

    // The plan is read only after every option has been checked, and a read error is reported with
    // the plan file's name in front of it.
    MealPlanRead read = load_meal_plan(args[0]);
    if (!read.error.empty()) throw std::runtime_error(args[0] + ": " + read.error);
    if (!pdf) {
        // The text form prints the plan as read and ignores the print options.
        print(plan_text(read.plan));
        return 0;
    }
    print_plan_pdf(read.plan, *dir, *pdf, o, quicking);
    return 0;
}

KBXTOOL_COMMAND("plan",
                "  plan FILE               print the week of a meal plan file (.pln): each day\n"
                "                          with recipes, its meals and their recipes\n"
                "  plan FILE --pdf OUT --cookbook DIR [--week MM/DD/YYYY] [--days N,N,...]\n"
                "        [--no-summary] [--quicking FILE]\n"
                "                          print the plan as the planner does, into a PDF file:\n"
                "                          the week summary (unless --no-summary), then a sheet\n"
                "                          for each day numbered in --days (0 Sunday .. 6\n"
                "                          Saturday) with the food values per serving of its\n"
                "                          recipes from DIR; the week starts on the Sunday given\n"
                "                          (default: the coming Sunday); food values from FILE\n"
                "                          (default: quicking.ntr in the program folder)\n",
                cmd_plan, 67);

} // namespace
} // namespace kbxtool
