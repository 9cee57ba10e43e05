// The spelling dictionary on arbitrary file contents: look-ups, suggestions,
// adding and deleting words, compaction, and checking the same bytes as text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "entry/dictionary.hpp"
#include "entry/spell_check.hpp"

namespace {

// Confirms every question without opening a window: it answers Ok when Ok is the only button and
// Yes otherwise.
class Silent : public sap::Prompter {
public:
    sap::Answer ask(const sap::Message& m) override {
        return m.buttons == sap::Buttons::Ok ? sap::Answer::Ok : sap::Answer::Yes;
    }
};

// A folder of this process's own, removed when the run ends.
struct WorkDir {
    std::string path;
    WorkDir() {
        auto d = std::filesystem::temp_directory_path() / ("saporia-fuzz-dict-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        path = d.string() + "/";
    }
    // Errors are collected in ec rather than thrown, so a failed removal can't throw from the
    // destructor.
    ~WorkDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& work_dir() {
    // The static is destroyed when the process exits, which removes the whole folder once after
    // all inputs.
    static const WorkDir dir;
    return dir.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = work_dir() + sap::kDictionaryFile;
    // The input replaces the dictionary file on every run. If the file can't be opened, the
    // dictionary is opened on whatever is already there.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Silent prompter;
    {
        // The block ends the Dictionary's lifetime before compact_dictionary works on the same
        // folder.
        sap::Dictionary dict(path);
        sap::seed_dictionary_if_empty(dict, prompter);
        const std::string probe = bytes.substr(0, 20);
        (void)dict.find(sap::dictionary_form(probe));
        (void)dict.find_prefix(sap::dictionary_form(bytes.substr(0, 3)));
        (void)sap::suggestions_for(dict, probe);
        (void)sap::lookup_prefix(dict, bytes.substr(0, 2));
        sap::SpellCheck check(dict, bytes);
        int stops = 0;
        // Every third stop replaces the word and every fifth ignores it everywhere, so stop 15
        // does both. The cap of 50 keeps a check that keeps finding words from running on.
        while (auto unknown = check.next()) {
            if (++stops % 3 == 0) check.change("replacement");
            if (stops % 5 == 0) check.ignore_all(unknown->word);
            if (stops > 50) break;
        }
        sap::add_word_asking(dict, sap::dictionary_form(probe.substr(0, 8)), true, prompter);
        int marker = 0;
        // Words are indexed from 1, and the count check keeps word(1) from being asked of an empty
        // dictionary.
        if (dict.count() > 0) sap::delete_word_asking(dict, dict.word(1), marker, prompter);
    }
    sap::compact_dictionary(work_dir());
    return 0;
}
