// Writes a man page from a program's --help text, so the two never disagree.
//
//   help_to_man PROGRAM SECTION "SHORT DESCRIPTION" EXTRA OUT
//
// The help text is read as the programs here write it: a "Usage: ..." line
// (the synopsis), paragraphs, and headings ending in ':' followed by entries.
// An entry starts two spaces in; its first words (and any lines indented less
// than the description column) are the synopsis, the rest is its description.
// EXTRA is roff text with "[SECTION]" lines for headings (FILES, SEE ALSO),
// appended at the end.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::size_t indent_of(const std::string& line) {
    std::size_t i = line.find_first_not_of(' ');
    return i == std::string::npos ? line.size() : i;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The column descriptions start at in a run of entry lines: the commonest
// indentation of the lines indented more than two spaces.
std::size_t description_column(const std::vector<std::string>& lines) {
    std::map<std::size_t, int> count;
    for (const auto& l : lines)
        if (indent_of(l) > 2 && indent_of(l) < l.size()) ++count[indent_of(l)];
    std::size_t best = 0;
    int most = 0;
    for (auto [col, n] : count)
        if (n > most) best = col, most = n;
    return best;
}

struct Entry {
    std::vector<std::string> synopsis;
    std::string description;
};

std::vector<Entry> entries(const std::vector<std::string>& lines) {
    const std::size_t col = description_column(lines);
    std::vector<Entry> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::size_t in = indent_of(l);
        if (in == 2 || out.empty()) {
            Entry e;
            std::string text = l.substr(in);
            std::size_t gap = text.find("  ");
            // A synopsis that reaches the description column, one space before
            // it, unless the synopsis goes on in the next line.
            const bool synopsis_goes_on = i + 1 < lines.size() && indent_of(lines[i + 1]) > 2 &&
                                          indent_of(lines[i + 1]) < col;
            if (gap == std::string::npos && col > 0 && l.size() > col && l[col - 1] == ' ' && l[col] != ' ' &&
                !synopsis_goes_on)
                gap = col - 1 - in;
            if (gap != std::string::npos) {
                e.description = trim(text.substr(gap));
                text = text.substr(0, gap);
            }
            e.synopsis.push_back(trim(text));
            out.push_back(e);
        } else if (in < col && out.back().description.empty()) {
            out.back().synopsis.push_back(trim(l));
        } else {
            if (!out.back().description.empty()) out.back().description += ' ';
            out.back().description += trim(l);
        }
    }
    return out;
}

std::string read_help(const std::string& program) {
    std::FILE* p = ::popen(("'" + program + "' --help").c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    return ::pclose(p) == 0 ? text : std::string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: help_to_man PROGRAM SECTION \"SHORT DESCRIPTION\" EXTRA OUT\n";
        return 2;
    }
    const std::string program = argv[1], section = argv[2], summary = argv[3];
    const std::string name = program.substr(program.find_last_of('/') + 1);
    const std::string help = read_help(program);
    if (help.empty()) {
        std::cerr << "help_to_man: " << program << " --help gave nothing\n";
        return 1;
    }
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    std::ostringstream man;
    man << ".TH " << upper(name) << " " << section << " \"\" \"" << name << "\" \"User Commands\"\n";
    man << ".SH NAME\n" << escape(name) << " \\- " << escape(summary) << "\n";
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        if (lines[i].rfind("Usage: ", 0) != 0) continue;
        std::string usage = lines[i].substr(7);
        std::size_t sp = usage.find(' ');
        std::string args = sp == std::string::npos ? "" : usage.substr(sp + 1);
        man << ".SH SYNOPSIS\n.B " << escape(name) << "\n" << escape(args) << "\n.SH DESCRIPTION\n";
        ++i;
        break;
    }
    for (; i < lines.size();) {
        const std::string& l = lines[i];
        if (trim(l).empty()) {
            ++i;
            continue;
        }
        if (indent_of(l) == 0 && l.back() == ':') {
            man << ".SS " << escape(l.substr(0, l.size() - 1)) << "\n";
            std::vector<std::string> block;
            for (++i; i < lines.size() && !trim(lines[i]).empty(); ++i) block.push_back(lines[i]);
            for (const Entry& e : entries(block)) {
                man << ".TP\n.B " << escape(e.synopsis[0]) << "\n";
                for (std::size_t k = 1; k < e.synopsis.size(); ++k) man << ".B " << escape(e.synopsis[k]) << "\n.br\n";
                man << escape(e.description) << "\n";
            }
            continue;
        }
        std::string paragraph;
        for (; i < lines.size() && !trim(lines[i]).empty(); ++i) paragraph += (paragraph.empty() ? "" : " ") + trim(lines[i]);
        man << ".PP\n" << escape(paragraph) << "\n";
    }
    std::ifstream extra(argv[4]);
    for (std::string l; std::getline(extra, l);) {
        if (l.size() > 2 && l.front() == '[' && l.back() == ']') man << ".SH " << l.substr(1, l.size() - 2) << "\n";
        else man << l << "\n";
    }
    std::ofstream out(argv[5], std::ios::binary);
    out << man.str();
    return out ? 0 : 1;
}
