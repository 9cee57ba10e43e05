#include "exchange/import_engine.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "amounts/amount.hpp"
#include "exchange/import_ahead.hpp"
#include "exchange/jsonld_page_parser.hpp"
#include "exchange/mastercook_parser.hpp"
#include "exchange/mealmaster_parser.hpp"
#include "exchange/own_export_parser.hpp"
#include "exchange/own_webpage_parser.hpp"
#include "exchange/recipebox_parser.hpp"
#include "store/text.hpp"

namespace sap {

ImportOptions ImportOptions::effective() const {
    ImportOptions o = *this;
    if (o.express) {
        o.non_stop = true;
        o.stop_on_duplicates = false;
    }
    return o;
}

std::string ImportSummary::line() const {
    return "imported " + std::to_string(imported) + ", skipped " + std::to_string(skipped) + ", truncated " +
           std::to_string(truncated);
}

std::string import_report_text(const ImportSummary& s, std::string_view path) {
    std::string out = "Import of " + std::string(path) + ": " + s.line() + "\r\n";
    if (s.report.empty()) return out + "No recipe was skipped or truncated.\r\n";
    for (const ImportReportEntry& e : s.report)
        out += std::to_string(e.position) + ". " + e.name + " - " + e.reason + "\r\n";
    return out;
}

std::string duplicate_question(std::string_view name) {
    return "The Recipe \"" + trim_trailing_spaces(name) + "\" is Already Defined.\r\n\r\nAdd this recipe anyway ?";
}

std::string not_delimited_message(std::string_view line) {
    return std::string(line) +
           "\r\n\r\nAbove Ingredient is not comma delimited.  There must be a COMMA between the amount and the "
           "measure, and a COMMA between the measure and ingredient description.\r\n\r\nThe Import operation will "
           "abort.";
}

std::string unrecognised_file_message(std::string_view path) {
    return std::string(path) + " is not a recognized formatted recipe file.  Import operation will abort.";
}

std::string import_error_message(std::string_view error) {
    // The error's description stands where a numbered error system would put its number.
    return "Error " + std::string(error) + " Occured during import.  Aborting Operation.";
}

bool is_backup_page_path(std::string_view path) {
    return path.find("Recipe_Backup.html") != std::string_view::npos ||
           path.find("Recipe_Backup_old.html") != std::string_view::npos;
}

bool refuses_backup_page(const Cookbook& book, std::string_view path) {
    return is_backup_page_path(path) && book.total_recipes > 0;
}

bool is_duplicate_name(const Cookbook& book, std::string_view name) {
    const std::string wanted = trim_trailing_spaces(name);
    for (int r = 1; r <= book.record_count(); ++r) {
        const IndexRecord& rec = book.record(r);
        if (rec.deleted == 0 && trim_trailing_spaces(rec.name) == wanted) return true;
    }
    return false;
}

bool update_category_list(Cookbook& book, std::string_view category, std::string_view subcategory) {
    // The list holds categories in stored form (spaces as dashes), so an
    // imported "MAIN DISH" is the "MAIN-DISH" already there.
    auto add = [&](std::string_view value) {
        std::string stored = replace_char(trim_spaces(value), ' ', '-');
        if (stored.empty()) return false;
        if (std::find(book.categories.begin(), book.categories.end(), stored) != book.categories.end()) return false;
        if (static_cast<int>(book.categories.size()) >= kCategoryListLimit) return false;
        book.categories.push_back(stored);
        return true;
    };
    bool added = add(category);
    if (trim_spaces(subcategory) != trim_spaces(category)) added = add(subcategory) || added;
    return added;
}

Importer::Importer(RecipeStore& store, const ImportOptions& options, Prompter& prompter, Progress progress)
    : store_(store), options_(options.effective()), prompter_(prompter), progress_(std::move(progress)) {}

namespace {

constexpr std::size_t kPiece = 128 << 10;

// Whether the text starts like a Meal-Master file (its first line with text
// begins with "MMM" or "---").
bool meal_master_like(std::string_view bytes) {
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos &&
           (bytes.substr(start).starts_with("MMM") || bytes.substr(start).starts_with("---"));
}

// Hands the rest of the file to `use` a piece at a time, for as long as it
// returns true. A read that fails part-way ends there, as the file's end
// does. True when the file's end was reached.
template <typename Use> bool each_piece(std::FILE* f, Use use) {
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<char> piece(kPiece);
    std::size_t n;
    while ((n = std::fread(piece.data(), 1, kPiece, f)) > 0)
        if (!use(std::string_view(piece.data(), n))) return false;
    return true;
}

// How the import reads a text of the encoding detection found: its bytes as
// they stand, or converted (`per_recipe`: each recipe in the code page that
// fits it, as in a Meal-Master archive gathered from many machines).
struct Reading {
    TextEncoding encoding;
    bool as_they_stand;
    bool per_recipe;
};

Reading reading_of(std::string_view bytes, bool mm_like, const TextFacts* facts) {
    bool plain_ascii = false;
    const TextEncoding encoding = detect_text_encoding(bytes, mm_like, &plain_ascii, facts);
    const bool single_byte = encoding == TextEncoding::Cp437 || encoding == TextEncoding::Windows1252;
    const bool per_recipe = mm_like && single_byte && !plain_ascii;
    return {encoding, !per_recipe && (plain_ascii || converts_unchanged(bytes, encoding)), per_recipe};
}

std::string converted(std::string_view bytes, const Reading& how) {
    return how.per_recipe ? convert_parts_to_windows1252(bytes, meal_master_recipe_starts(bytes), how.encoding)
                          : convert_to_windows1252(bytes, how.encoding);
}

// The whole file, each piece looked through for the text's facts while it is
// still in the cache. False when it cannot be opened.
bool read_import_file(const std::string& path, std::string& out, TextFacts& facts) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) out.reserve(static_cast<std::size_t>(size));
    each_piece(f, [&](std::string_view piece) {
        facts.add(piece);
        out.append(piece);
        return true;
    });
    std::fclose(f);
    return true;
}

struct FileCloser {
    std::FILE* f;
    ~FileCloser() { std::fclose(f); }
};

// The first part of a file read in two takes about this share of it: its
// reader also adds every recipe to the cookbook, which takes about as long
// as reading the rest takes the other.
constexpr std::size_t kFirstPartPercent = 46;

// Where a Meal-Master file of `length` bytes is cut in two (see
// meal_master_split): the start of the recipe line that begins the second
// part and the end of that line, which ends the first. {0, 0} when the
// stretch looked through holds no such place.
std::pair<std::size_t, std::size_t> split_place(std::FILE* f, std::size_t length) {
    const std::size_t from = length / 100 * kFirstPartPercent;
    std::vector<char> stretch(kPiece);
    if (std::fseek(f, static_cast<long>(from), SEEK_SET) != 0) return {0, 0};
    const std::size_t n = std::fread(stretch.data(), 1, stretch.size(), f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return {0, 0};
    const std::string_view bytes(stretch.data(), n);
    const std::size_t at = meal_master_split(bytes);
    if (at == std::string_view::npos) return {0, 0};
    // The place's line ends in the stretch: the finder took whole lines only.
    return {from + at, from + bytes.find('\n', at) + 1};
}

} // namespace

ImportSummary Importer::import_file(const std::string& path) {
    std::string bytes;
    TextFacts facts;
    auto read_whole = [&] {
        facts = {};
        bytes.clear();
        if (read_import_file(path, bytes, facts)) return import_from(bytes, &bytes, path, &facts);
        start(path);
        summary_.failed = true;
        prompter_.ask({std::string(kImportErrorTitle), import_error_message("(" + path + " cannot be read)"),
                       Icon::Error, Buttons::Ok, 0, true});
        return summary_;
    };
    std::error_code ec;
    // Only a file that can be read twice is looked through before it is read.
    std::FILE* f = std::filesystem::is_regular_file(path, ec) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!f) return read_whole();
    FileCloser closer{f};
    // A Meal-Master file of plain ASCII, the common archive, needs no
    // conversion: it is read twice, once for its facts and once through the
    // reader a piece at a time, and never held whole. Whether the file may be
    // such is told by its first lines; every other file is read whole at once.
    enum class Way { Deciding, Whole, Piecewise } way = Way::Deciding;
    ImportFormat format = ImportFormat::Unknown;
    int skip = 0;
    std::size_t total = 0, lines = 0;
    auto decide = [&] {
        format = detect_import_format_in_text(path, bytes, &skip);
        const bool piecewise =
            meal_master_like(bytes) && (format == ImportFormat::MealMaster || format == ImportFormat::MealMasterV8);
        way = piecewise ? Way::Piecewise : Way::Whole;
        if (piecewise) std::string().swap(bytes);
    };
    // Before the recipes are read, only so much of a piecewise file is looked
    // through that a NUL byte past it could no longer make it UTF-16: more
    // than a fifth of its pairs of bytes must hold none (see looks_utf16).
    // Whatever else the rest holds comes to light as it is read.
    const std::size_t size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
    if (ec) return read_whole();
    auto enough = [&] { return 5 * (total / 2) > size / 2; };
    const bool to_end = each_piece(f, [&](std::string_view got) {
        facts.add(got);
        total += got.size();
        if (way == Way::Piecewise) return !enough();
        bytes.append(got);
        if (way == Way::Whole) return true;
        for (const char* at = got.data(); lines < kDetectionLines; ++lines) {
            at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(got.data() + got.size() - at)));
            if (!at) break;
            ++at;
        }
        if (lines >= kDetectionLines) decide();
        return way != Way::Piecewise || !enough();
    });
    if (way == Way::Deciding) decide();
    if (way == Way::Whole) return import_from(bytes, &bytes, path, &facts);
    // Text to convert after all: read whole, as any other file.
    if (facts.high || facts.zero || std::fseek(f, 0, SEEK_SET) != 0) return read_whole();
    start(path);
    summary_.encoding = TextEncoding::Windows1252;
    if (!may_run(path)) return summary_;
    summary_.format = format;
    // No more than the bytes the length above counted, should the file have grown.
    const std::size_t length = to_end ? total : std::max(size, total);
    std::size_t left = length;
    auto pull = [&](char* into, std::size_t most) {
        const std::size_t got = std::fread(into, 1, std::min(most, left), f);
        left -= got;
        return got;
    };
    auto convert = [&](std::string_view rest) {
        // Everything before the rest is plain ASCII, which every encoding
        // reads alike and which holds no byte of UTF-8: the rest is read as
        // the whole file would be. Its NUL bytes cannot make it UTF-16 (see
        // above).
        TextFacts seen;
        seen.high = true;
        const Reading how = reading_of(rest, true, &seen);
        summary_.encoding = how.encoding;
        return how.as_they_stand ? std::string(rest) : converted(rest, how);
    };
    // A long file, when nothing is reported between lines, is read in two
    // parts at once: the second on another thread, its recipes added after
    // those of the first.
    std::unique_ptr<ReadAhead> ahead;
    std::size_t first_end = length;
    const bool v8 = format == ImportFormat::MealMasterV8;
    if (!to_end && length >= read_ahead_from_ && (options_.express || !progress_) &&
        std::thread::hardware_concurrency() > 1) {
        const auto [second, end] = split_place(f, length);
        if (second > 0) {
            try {
                ahead = std::make_unique<ReadAhead>(path, second, length, facts, v8);
                first_end = left = end;
            } catch (const std::exception&) {
                // No thread to be had: the file is read here, whole, as a short one is.
            }
        }
    }
    ImportLineReader in(pull, length, facts, total, [&](std::string_view rest) {
        if (!ahead) return convert(rest);
        // Text to convert before the second part: the file is read here to
        // its end, as it would be without one.
        ahead.reset();
        left = length - first_end;
        std::string all(rest);
        for (std::size_t at = all.size(), got = 1; got > 0; at = all.size()) {
            all.resize(at + kPiece);
            got = pull(all.data() + at, kPiece);
            all.resize(at + got);
        }
        return convert(all);
    });
    read_recipes(in, skip, std::string(), [&] {
        if (!ahead || summary_.cancelled) return;
        const std::size_t from = ahead->from();
        if (go_through(*ahead)) return;
        ahead.reset();
        // Given up: read here, from where it starts.
        left = length - from;
        if (std::fseek(f, static_cast<long>(from), SEEK_SET) != 0) left = 0;
        ImportLineReader rest(pull, left, facts, 0, convert);
        reader_ = &rest;
        reader_from_ = from;
        recipe_.source = &rest;
        struct Back {
            Importer& importer;
            const ImportLineReader& in;
            ~Back() {
                importer.reader_ = &in;
                importer.reader_from_ = 0;
                importer.recipe_.source = &in;
            }
        } back{*this, in};
        parse_meal_master(rest, recipe_, *this, v8);
    });
    return summary_;
}

bool Importer::go_through(ReadAhead& ahead) {
    if (!ahead.wait()) return false;
    std::string category, subcategory;
    for (const ReadAhead::Step& step : ahead.steps()) {
        if (step.categories) {
            category.assign(ReadAhead::category(step));
            subcategory.assign(ReadAhead::subcategory(step));
            categories_read(category, subcategory);
            continue;
        }
        // The recipe being added is the one shown, as when it is read here;
        // its lines and directions are added from where they were read.
        ReadAhead::lay_head(step, recipe_);
        ahead_at_ = ahead.from() + step.read;
        const bool on = add_imported(recipe_, &step);
        ahead_at_ = std::string::npos;
        if (!on) {
            // Stopped here: the recipe shown is this one, whole.
            ReadAhead::lay(step, recipe_);
            keep_laid();
            return true;
        }
    }
    keep_laid();
    recipe_.swap(ahead.last());
    return true;
}

ImportSummary Importer::import_bytes(std::string_view bytes, const std::string& path) {
    return import_from(bytes, nullptr, path, nullptr);
}

void Importer::start(const std::string& path) {
    summary_ = {};
    owed_record_ = 0;
    categories_seen_ = false;
    recipe_.clear();
    filled_lines_ = kMaxIngredientLines;
    path_ = path;
    last_added_ = 0;
}

ImportSummary Importer::import_from(std::string_view bytes, std::string* owned, const std::string& path,
                                    const TextFacts* facts) {
    start(path);
    const Reading how = reading_of(bytes, meal_master_like(bytes), facts);
    summary_.encoding = how.encoding;
    if (owned && how.as_they_stand) run(std::move(*owned), path, facts);
    else run(converted(bytes, how), path);
    return summary_;
}

bool Importer::report() {
    if (!progress_ || !reader_) return true;
    const std::size_t at = ahead_at_ != std::string::npos ? ahead_at_ : reader_from_ + reader_->position();
    if (!progress_(static_cast<std::int64_t>(at), static_cast<std::int64_t>(reader_from_ + reader_->size()))) {
        summary_.cancelled = true;
        return false;
    }
    return true;
}

bool Importer::may_run(const std::string& path) {
    Cookbook& book = store_.book();
    if (refuses_backup_page(book, path)) {
        summary_.failed = true;
        prompter_.inform(std::string(kBackupRefusedTitle), std::string(kBackupRefusedText), Icon::Error);
        return false;
    }
    if (options_.track) {
        for (int r = 1; r <= book.record_count(); ++r) book.record(r).marked = 0;
        book.marked_count = 0;
    }
    return true;
}

void Importer::run(std::string text, const std::string& path, const TextFacts* facts) {
    if (!may_run(path)) return;
    int skip = 0;
    summary_.format = detect_import_format_in_text(path, text, &skip);
    if (summary_.format == ImportFormat::Unknown) {
        summary_.failed = true;
        prompter_.inform(std::string(kUnrecognisedTitle), unrecognised_file_message(path), Icon::Error);
        return;
    }
    if (summary_.format == ImportFormat::ForeignWebPage) {
        summary_.failed = true;
        prompter_.inform(std::string(kForeignPageTitle), std::string(kForeignPageText), Icon::Error);
        return;
    }

    // A saved page is read whole rather than line by line.
    const std::string page = summary_.format == ImportFormat::JsonLdPage ? text : std::string();
    ImportLineReader in(std::move(text), facts);
    read_recipes(in, skip, page);
}

void Importer::read_recipes(ImportLineReader& in, int skip, const std::string& page,
                            const std::function<void()>& then) {
    Cookbook& book = store_.book();
    names_.clear();
    if (options_.stop_on_duplicates)
        for (int r = 1; r <= book.record_count(); ++r)
            if (book.record(r).deleted == 0) names_.insert(trim_trailing_spaces(book.record(r).name));

    for (int k = 0; k < skip; ++k) in.read();
    reader_ = &in;
    recipe_.source = &in;
    // Without a progress report there is nothing to do between lines.
    if (!options_.express && progress_) in.set_between_lines([this] { return report(); });

    // The store's flags are the import's only while it runs, however it ends.
    struct Restore {
        Importer& importer;
        RecipeStore& store;
        const ImportLineReader*& reader;
        ImportedRecipe& recipe;
        int bulk = store.bulk_mode, mark = store.mark_new;
        ~Restore() {
            try {
                importer.settle_working_copy();
            } catch (...) {
                // Out of memory: the working copy is read again before it is shown.
            }
            reader = nullptr;
            recipe.source = nullptr;
            store.bulk_mode = bulk;
            store.mark_new = mark;
            store.replace_mode = 0;
            try {
                store.book().collect_active_categories();
            } catch (...) {
                // An index that cannot be read was already reported.
            }
        }
    } restore{*this, store_, reader_, recipe_};
    store_.bulk_mode = 1;
    if (options_.track) store_.mark_new = 1;
    const int records_before = book.record_count();
    try {
        // The recipes reach the files in batches; whatever stops the import,
        // the cookbook on disk is sound.
        Cookbook::Batch batch(book);
        switch (summary_.format) {
        case ImportFormat::OwnExport: parse_own_export(in, recipe_, *this); break;
        case ImportFormat::OwnWebPage: parse_own_web_page(in, recipe_, *this); break;
        case ImportFormat::MasterCook: parse_mastercook(in, recipe_, *this); break;
        case ImportFormat::MealMaster: parse_meal_master(in, recipe_, *this, false); break;
        case ImportFormat::MealMasterV8: parse_meal_master(in, recipe_, *this, true); break;
        case ImportFormat::RecipeBox: parse_recipe_box(in, recipe_, *this); break;
        case ImportFormat::JsonLdPage:
            if (parse_json_ld_page(page, recipe_, *this) == 0) {
                summary_.failed = true;
                prompter_.inform(std::string(kNoRecipeTitle), std::string(kNoRecipeText), Icon::Error);
            }
            break;
        default: break;
        }
        if (then) then();
        batch.finish();
    } catch (const std::exception& e) {
        summary_.failed = true;
        // Recipes of a batch that could not be written are not in the cookbook.
        summary_.imported = std::min(summary_.imported, book.record_count() - records_before);
        prompter_.ask({std::string(kImportErrorTitle), import_error_message(e.what()), Icon::Error, Buttons::Ok, 0, true});
    }
}

void Importer::categories_read(const std::string& category, const std::string& subcategory) {
    if (!options_.update_categories) return;
    // Archives file recipe after recipe under the same categories: a pair
    // just added, or found there, needs no second look.
    if (categories_seen_ && category == last_category_ && subcategory == last_subcategory_) return;
    update_category_list(store_.book(), category, subcategory);
    last_category_ = category;
    last_subcategory_ = subcategory;
    categories_seen_ = true;
}

void Importer::not_delimited(const std::string& line) {
    summary_.failed = true;
    prompter_.ask({std::string(kNotDelimitedTitle), not_delimited_message(line), Icon::Error, Buttons::Ok, 0, true});
}

void Importer::attachments(const Attachments& found) {
    if (last_added_ > 0) attach_page_files(store_.book(), last_added_, path_, found);
}

bool Importer::restoring() const {
    return summary_.format == ImportFormat::OwnWebPage && is_backup_page_path(path_);
}

bool Importer::duplicate(const std::string& name) const {
    return names_.count(trim_trailing_spaces(name)) > 0;
}

void Importer::fill_working_copy(ImportedRecipe& r) {
    // Lines past the recipe's are blanked only as far as an earlier recipe,
    // or anything before the import, may have filled them.
    CurrentRecipe& c = store_.current;
    c.name.assign(r.name);
    if (!restoring()) upper_case_cp1252_in_place(c.name);
    c.name += "  ";
    c.category = r.category;
    c.subcategory = r.subcategory;
    c.serves = r.serves;
    // Copied into the working copy's own storage, once, when the import ends.
    const std::size_t n = std::min(r.ingredients.size(), c.ingredients.size());
    for (std::size_t i = 0; i < n; ++i) c.ingredients[i].assign(r.ingredients[i]);
    for (std::size_t i = n; i < filled_lines_; ++i) c.ingredients[i].assign(kIngredientLineLength, ' ');
    filled_lines_ = n;
    c.ingredient_count = static_cast<int>(n);
    c.directions.assign(r.directions.view());
}

void Importer::keep_laid() {
    if (!last_laid_) return;
    ReadAhead::lay(*last_laid_, last_);
    last_laid_ = nullptr;
}

void Importer::settle_working_copy() {
    if (owed_record_ == 0) return;
    keep_laid();
    fill_working_copy(last_);
    store_.current.pointers = pointers_[static_cast<std::size_t>(last_pointers_)];
    store_.current.current_record = owed_record_;
    owed_record_ = 0;
}

bool Importer::finish_imported_recipe(ImportedRecipe& r) {
    trim_directions_end(r.directions);
    return add_imported(r, nullptr);
}

bool Importer::add_imported(ImportedRecipe& r, const ReadAheadStep* laid) {
    last_added_ = 0;
    if (summary_.cancelled) return false;
    const std::string_view directions = laid ? ReadAhead::directions(*laid) : r.directions.view();
    const int position = ++summary_.read;
    // Line breaks count too: directions that only fit without them would
    // otherwise lose their end without a word.
    const bool long_directions =
        r.directions_length > kImportDirectionsLimit || directions.size() > kImportDirectionsLimit;
    if (long_directions) r.truncated = true;
    std::string cut;
    if (r.lines_dropped) cut = "more than 48 ingredient lines";
    if (r.truncated && !r.lines_dropped) cut = "directions longer than 6000 characters";
    if (r.lines_dropped && long_directions) cut += " and directions longer than 6000 characters";
    std::string skipped_why;
    bool take = true;
    if (r.truncated) {
        Answer a = prompter_.ask({std::string(kTruncationTitle), std::string(kTruncationText), Icon::Warning,
                                  Buttons::YesNo, 0, true});
        if (a != Answer::Yes) {
            take = false;
            skipped_why = "skipped: it would have been truncated (" + cut + ")";
        }
    }
    if (!options_.non_stop) {
        Answer a = prompter_.ask({std::string(kImportCaption), std::string(kImportThisRecipe), Icon::Question,
                                  Buttons::YesNoCancel});
        if (a == Answer::Cancel) {
            summary_.cancelled = true;
            return false;
        }
        if (a == Answer::No) {
            take = false;
            if (skipped_why.empty()) skipped_why = "skipped: not chosen for import";
        }
    }
    // The name as compared is only made when duplicates are looked for.
    std::string compared;
    if (options_.stop_on_duplicates) compared = r.compare_upper_case ? upper_case_cp1252(r.name) : r.name;
    if (options_.stop_on_duplicates && duplicate(compared)) {
        Answer a = prompter_.ask({std::string(kDuplicateTitle), duplicate_question(compared), Icon::Question,
                                  Buttons::YesNoCancel, 0, true});
        if (a == Answer::Cancel) {
            summary_.cancelled = true;
            return false;
        }
        take = a == Answer::Yes;
        skipped_why = take ? "" : "skipped: a recipe of this name is already in the cookbook";
    }
    if (!take || r.truncated)
        summary_.report.push_back({position, trim_spaces(r.name),
                                   take ? "truncated: " + cut : skipped_why});
    if (take) {
        // Written straight from what was read: the working copy becomes the
        // last recipe added only when the import ends.
        name_.assign(r.name);
        // A backup gives back every recipe as it was, its name's case included.
        if (!restoring()) upper_case_cp1252_in_place(name_);
        const char* records = laid ? ReadAhead::records(*laid) : r.ingredients.records();
        const std::size_t n =
            std::min(laid ? laid->lines : r.ingredients.size(), static_cast<std::size_t>(kMaxIngredientLines));
        RecipeParts parts{name_, r.category, r.subcategory, r.serves, nullptr, static_cast<int>(n), directions, records};
        // The lines go to the file as they were laid down, but for one that
        // holds a fraction character where it is stored: the store makes
        // that one's long form from its whole text.
        if (holds_fraction_character(std::string_view(records, n * kIngredientLineLength))) {
            // A recipe read ahead is plain ASCII and holds none; laid here,
            // its lines would be at hand all the same.
            if (laid) ReadAhead::lay(*laid, r);
            fraction_lines_.resize(n);
            for (std::size_t i = 0; i < n; ++i) fraction_lines_[i].assign(r.ingredients[i]);
            parts.lines = fraction_lines_.data();
            parts.records = nullptr;
        }
        store_.replace_mode = 0;
        try {
            last_added_ = store_.add_recipe(parts, pointers_[static_cast<std::size_t>(1 - last_pointers_)]);
        } catch (...) {
            // As a failed write leaves the working copy: holding the recipe,
            // with the pointers of the last one written.
            settle_working_copy();
            if (laid) ReadAhead::lay(*laid, r);
            fill_working_copy(r);
            throw;
        }
        last_pointers_ = 1 - last_pointers_;
        owed_record_ = last_added_;
        // Its lines and directions are kept for the working copy, taken over
        // rather than copied: the parser gets storage back in their place,
        // which it clears for the next recipe. The head stays where it is,
        // for the Import window to show. One read ahead is only pointed to.
        last_laid_ = laid;
        if (!laid) {
            last_.ingredients.swap(r.ingredients);
            last_.directions.swap(r.directions);
            last_.name.assign(r.name);
            last_.category.assign(r.category);
            last_.subcategory.assign(r.subcategory);
            last_.serves.assign(r.serves);
        }
        ++summary_.imported;
        if (r.truncated) ++summary_.truncated;
        if (options_.stop_on_duplicates) names_.insert(trim_trailing_spaces(store_.book().record(last_added_).name));
    } else {
        ++summary_.skipped;
    }
    if (options_.express && !report()) return false;
    return true;
}

ImportSummary import_recipe_file(RecipeStore& store, const std::string& path, const ImportOptions& options,
                                 Prompter& prompter, const Progress& progress) {
    Importer importer(store, options, prompter, progress);
    return importer.import_file(path);
}

} // namespace sap
