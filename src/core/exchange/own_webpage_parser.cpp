#include "exchange/own_webpage_parser.hpp"

#include <filesystem>
#include <system_error>

#include "exchange/encoding.hpp"
#include "store/record_file.hpp"
#include "store/text.hpp"

namespace sap {

namespace {

namespace fs = std::filesystem;

// The text between an opening and a closing tag on the line, or the fixed
// columns where the page layout puts it.
std::string between(std::string_view line, std::string_view open, std::string_view close, std::size_t p,
                    std::size_t q) {
    std::size_t a = line.find(open);
    if (a != std::string_view::npos) {
        a += open.size();
        std::size_t b = line.find(close, a);
        if (b != std::string_view::npos) return decode_html_text(line.substr(a, b - a));
    }
    return decode_html_text(line_chars(line, p, q));
}

std::string field(std::string_view text, std::size_t width) {
    return blank_controls(trim_spaces(text).substr(0, width));
}

// One table row: the three cells follow the row's cell markers; a row
// without them is read by the columns the page layout gives.
std::string table_row(std::string_view row) {
    static constexpr std::string_view kCell = "<TD WIDTH=";
    std::size_t cells[3];
    std::size_t from = 0;
    bool marked = true;
    for (std::size_t& c : cells) {
        std::size_t at = row.find(kCell, from);
        std::size_t end = at == std::string_view::npos ? at : row.find('>', at);
        if (end == std::string_view::npos) {
            marked = false;
            break;
        }
        c = end + 1;
        from = c;
    }
    std::string amount, measure, description;
    if (marked) {
        amount = decode_html_text(row.substr(cells[0], cells[1] - cells[0]));
        measure = decode_html_text(row.substr(cells[1], cells[2] - cells[1]));
        description = decode_html_text(row.substr(cells[2]));
        for (std::string* cell : {&amount, &measure}) {
            std::size_t tag = cell->find("<TD");
            if (tag != std::string::npos) cell->resize(tag);
        }
    } else {
        amount = decode_html_text(line_chars(row, 19, 25));
        measure = decode_html_text(line_chars(row, 41, 46));
        description = decode_html_text(line_from(row, 63));
    }
    return ingredient_line(field(amount, 7), field(measure, 6), field(description, 50));
}

// What may follow the "<P>" that closes a recipe's directions: the end of
// the page, or a line the writer puts after a recipe. A directions line that
// merely reads "EOF" is text.
bool closes_directions(const ImportLineReader& in) {
    if (in.next_is_end()) return true;
    const std::string_view next = in.peek();
    return next.starts_with("<IMG") || next.find("media:") != std::string_view::npos ||
           next.starts_with("-----") || next.starts_with("</BODY>") || next.starts_with("<HTML>");
}

// A file name from a page: only its last part, so that a page can never
// reach outside the two folders.
std::string plain_file_name(std::string_view raw) {
    std::string name = decode_html_text(raw);
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::string out = trim_spaces(blank_controls(name));
    if (out == "." || out == "..") out.clear();
    return out;
}

// The name cut to what a record holds, keeping its extension, with `suffix`
// put before the extension.
std::string fitted_name(const std::string& name, std::size_t width, const std::string& suffix) {
    std::size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    if (ext.size() + suffix.size() >= width) ext.clear();
    std::string stem = name.substr(0, name.size() - ext.size());
    const std::size_t room = width - ext.size() - suffix.size();
    if (stem.size() > room) stem.resize(room);
    if (suffix.empty() && stem.size() + ext.size() == name.size()) return name;
    // A cut stem does not end in a separator: "a-very-long.jpeg" gives "a-very.jpeg".
    while (!stem.empty() && std::string_view(" -_.").find(stem.back()) != std::string_view::npos) stem.pop_back();
    return stem + suffix + ext;
}

bool same_contents(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    return read_whole_file(a.string()) == read_whole_file(b.string());
}

// Copies the page's file into the cookbook under a name its record can hold
// and returns that name, so the record and the copy always agree: a name
// too long is cut, and a different file already there keeps its name while
// the copy takes a numbered one. A file the page lacks is recorded by name.
std::string place_beside(const std::string& from_dir, const std::string& to_dir, const std::string& name,
                         std::size_t width) {
    std::error_code ec;
    const fs::path from = fs::path(from_dir) / name;
    std::string candidate = fitted_name(name, width, "");
    if (!fs::is_regular_file(from, ec)) return candidate;
    for (int n = 1; n < 1000; ++n) {
        const fs::path to = fs::path(to_dir) / candidate;
        if (!fs::exists(to, ec)) {
            fs::copy_file(from, to, fs::copy_options::none, ec); // a copy that fails is skipped
            return candidate;
        }
        if (fs::is_regular_file(to, ec) && same_contents(from, to)) return candidate;
        candidate = fitted_name(name, width, "~" + std::to_string(n));
    }
    return candidate;
}

} // namespace

std::string decode_html_text(std::string_view s) {
    if (s.find('&') == std::string_view::npos) return std::string(s);
    static constexpr struct {
        std::string_view name;
        char text;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", '\xA0'},
      // Those that pages saved from recipe sites use most.
      {"deg", '\xB0'}, {"frac14", '\xBC'}, {"frac12", '\xBD'}, {"frac34", '\xBE'}, {"eacute", '\xE9'},
      {"egrave", '\xE8'}, {"ecirc", '\xEA'}, {"agrave", '\xE0'}, {"ccedil", '\xE7'}, {"ntilde", '\xF1'},
      {"uuml", '\xFC'}, {"ouml", '\xF6'}, {"auml", '\xE4'}, {"iuml", '\xEF'}, {"rsquo", '\x92'},
      {"lsquo", '\x91'}, {"ldquo", '\x93'}, {"rdquo", '\x94'}, {"ndash", '\x96'}, {"mdash", '\x97'},
      {"hellip", '\x85'}, {"copy", '\xA9'}, {"reg", '\xAE'}, {"trade", '\x99'}, {"times", '\xD7'}};
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t semi = s[i] == '&' ? s.find(';', i) : std::string_view::npos;
        if (semi == std::string_view::npos || semi - i > 10) {
            out += s[i++];
            continue;
        }
        std::string_view ref = s.substr(i + 1, semi - i - 1);
        bool done = false;
        if (ref.size() > 1 && ref[0] == '#') {
            bool hex = ref[1] == 'x' || ref[1] == 'X';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            char32_t cp = 0;
            bool ok = !digits.empty();
            for (char c : digits) {
                int v = c >= '0' && c <= '9' ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
                if (v < 0 || cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(v);
            }
            if (ok && cp <= 0x10FFFF && cp != 0) {
                append_windows1252(out, cp);
                done = true;
            }
        } else {
            for (const auto& n : kNamed) {
                if (ref == n.name) {
                    out += n.text;
                    done = true;
                    break;
                }
            }
        }
        if (done) {
            i = semi + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

void parse_own_web_page(ImportLineReader& in, ImportedRecipe& r, ImportSink& sink) {
    int position = 0;
    std::string_view line = in.read();
    while (!in.at_end() && !line.starts_with("<HTML>")) line = in.read();
    while (!in.at_end()) {
        r.clear();
        r.compare_upper_case = false;
        ++position;
        std::string heading;
        for (int k = 0; k < 6; ++k) heading = in.read();
        if (in.at_end()) return;
        r.name = blank_controls(between(heading, "<H2>", "</H2>", 5, 44).substr(0, 40));
        std::string cat(in.read());
        in.read();
        std::string sub(in.read());
        // A backup gives every recipe back as it was, the case of its categories included.
        const auto cased = [&sink](std::string s) { return sink.restoring() ? s : upper_case_cp1252(s); };
        r.category = cased(field(decode_html_text(line_from(cat, 10)), 25));
        r.subcategory = cased(field(decode_html_text(line_from(sub, 14)), 25));
        sink.categories_read(r.category, r.subcategory);
        in.read();
        // "Serves: " then the number with its leading blank: five digits fit.
        r.serves = field(line_from(in.read(), 8), 6);
        for (int k = 0; k < 5; ++k) in.read();

        line = in.read();
        while (!in.at_end() && !line.starts_with("</")) {
            r.add_ingredient(table_row(line));
            line = in.read();
        }

        for (int k = 0; k < 3; ++k) in.read();
        // The directions end at "<P>" where the page goes on with what
        // follows a recipe; a "<P>" of the recipe's own text is kept.
        line = in.read();
        while (!in.at_end() && !(line == "<P>" && closes_directions(in))) {
            r.add_directions_line(decode_html_text(line));
            line = in.read();
        }
        if (!sink.finish(r)) return;

        line = in.read();
        ImportSink::Attachments found;
        found.position = position;
        if (line.starts_with("<IMG")) {
            std::string_view rest = line_from(line, 11);
            found.picture = plain_file_name(rest.substr(0, rest.find('"')));
        }
        std::size_t media = line.find("media:");
        if (media != std::string::npos) {
            std::size_t colon = media + 5;
            std::size_t end = line.find("-->", colon);
            found.media = plain_file_name(std::string_view(line).substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
        }
        if (!found.picture.empty() || !found.media.empty()) sink.attachments(found);
        while (!in.at_end() && !line.starts_with("<HTML>") && !line.starts_with("</BODY>")) line = in.read();
        if (line.starts_with("</BODY>")) return;
    }
}

void attach_page_files(Cookbook& book, int record, const std::string& page_path,
                       const ImportSink::Attachments& found) {
    std::size_t slash = page_path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string("./") : page_path.substr(0, slash + 1);
    if (!found.picture.empty()) {
        const std::string name = place_beside(folder, book.dir(), found.picture, 12);
        PictureRecord rec = PictureRecord::defaults();
        const char* saved = page_path.find("Recipe_Backup_old.html") != std::string::npos ? "pictfile_old.dat"
                            : page_path.find("Recipe_Backup.html") != std::string::npos   ? "pictfile.dat"
                                                                                           : nullptr;
        if (saved && found.position > 0) {
            try {
                RecordFile f(folder + saved, PictureRecord::kLength, RecordFile::Mode::ReadOnly);
                std::uint8_t buf[PictureRecord::kLength];
                if (f.read(found.position, buf)) rec = PictureRecord::decode(buf);
            } catch (const StoreError&) {
                // No saved record: the default one with the file name.
            }
        }
        rec.picture_file = pad_to(name, 12);
        book.write_picture(record, rec);
    }
    if (!found.media.empty()) {
        MediaRecord rec;
        rec.media_file = pad_to(place_beside(folder, book.dir(), found.media, 30), 30);
        book.write_media(record, rec);
    }
}

} // namespace sap
