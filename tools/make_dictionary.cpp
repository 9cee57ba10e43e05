// Writes the spelling dictionary shipped with the program from word lists of
// one word per line in UTF-8 (the system's American English list and the
// project's own cooking words; lines starting with # are notes).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "entry/dictionary.hpp"
#include "store/text.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_dictionary OUT.dct WORDLIST...\n";
        return 2;
    }
    std::vector<std::string> words;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "make_dictionary: cannot read " << argv[i] << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            words.push_back(sap::utf8_to_cp1252(line));
        }
    }
    try {
        std::size_t n = sap::write_dictionary(argv[1], words);
        std::cout << "make_dictionary: " << n << " words\n";
    } catch (const std::exception& e) {
        std::cerr << "make_dictionary: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
