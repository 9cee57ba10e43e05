/*
 * Times a dictionary of 100,000 distinct words written once to a temporary directory: exact finds
 * spread across the stored words, suggestions for one made-up word, lookup of a short prefix,
 * spell-checking a text built from stored words, and an add with a remove at the front of a fresh
 * copy. Every case reaches the file through big(), whose function static builds it on first use,
 * before any timed loop starts.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "entry/dictionary.hpp"
#include "entry/spell_check.hpp"

namespace {

namespace fs = std::filesystem;
using namespace sap;

// A made-up word of 3-12 letters from a fixed seed.
std::string made_word(std::mt19937& rng) {
    // Each word draws its length and then every letter from the caller's generator, so a fixed
    // seed gives the same words on every run.
    std::uniform_int_distribution<int> len(3, 12), letter('a', 'z');
    std::string w(static_cast<std::size_t>(len(rng)), ' ');
    for (char& c : w) c = static_cast<char>(letter(rng));
    return w;
}

// A dictionary of 100,000 words, written once; the word list is kept for
// picking words that are there.
struct BigDictionary {
    std::string dir = (fs::temp_directory_path() / "saporia-bench-dictionary").string() + "/";
    std::vector<std::string> words;
    BigDictionary() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::mt19937 rng(2000);
        // A batch of draws can repeat words, which sort and unique drop. Each pass draws only the
        // shortfall, so the loop ends with exactly 100,000 distinct words in sorted order.
        while (words.size() < 100000) {
            std::vector<std::string> more;
            for (std::size_t i = words.size(); i < 100000; ++i) more.push_back(made_word(rng));
            words.insert(words.end(), more.begin(), more.end());
            std::sort(words.begin(), words.end());
            words.erase(std::unique(words.begin(), words.end()), words.end());
        }
        write_dictionary(dir + kDictionaryFile, words);
    }
};

const BigDictionary& big() {
    static const BigDictionary d;
    return d;
}

void BM_DictionaryFindWord(benchmark::State& state) {
    Dictionary dict(big().dir + kDictionaryFile);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dict.find(big().words[i]));
        // Stepping by 7919 modulo the word count visits words scattered across the file rather
        // than neighbours.
        i = (i + 7919) % big().words.size();
    }
}
BENCHMARK(BM_DictionaryFindWord);

void BM_DictionarySuggestions(benchmark::State& state) {
    Dictionary dict(big().dir + kDictionaryFile);
    for (auto _ : state) benchmark::DoNotOptimize(suggestions_for(dict, "mzzqx"));
}
BENCHMARK(BM_DictionarySuggestions);

void BM_DictionaryLookupPrefix(benchmark::State& state) {
    Dictionary dict(big().dir + kDictionaryFile);
    for (auto _ : state) benchmark::DoNotOptimize(lookup_prefix(dict, "qu"));
}
BENCHMARK(BM_DictionaryLookupPrefix);

// Checking a page of text of which every word is in the dictionary.
void BM_DictionaryCheckText(benchmark::State& state) {
    Dictionary dict(big().dir + kDictionaryFile);
    std::string text;
    // Adds every 997th stored word, wrapping past the end, each followed by ", ", until the text
    // reaches 6000 characters.
    for (std::size_t i = 0; text.size() < 6000; i += 997) text += big().words[i % big().words.size()] + ", ";
    for (auto _ : state) {
        SpellCheck check(dict, text);
        benchmark::DoNotOptimize(check.next());
    }
}
BENCHMARK(BM_DictionaryCheckText);

// Adding a word at the front moves every record: the worst case.
void BM_DictionaryAddAndDeleteFirst(benchmark::State& state) {
    const std::string path = big().dir + "work.dct";
    int marker = 0;
    for (auto _ : state) {
        // The copy and the open are untimed, so each iteration starts from the unchanged
        // 100,000-word file and only the add and the remove are measured.
        state.PauseTiming();
        fs::copy_file(big().dir + kDictionaryFile, path, fs::copy_options::overwrite_existing);
        Dictionary dict(path);
        state.ResumeTiming();
        dict.add("aaa");
        dict.remove(1, marker++);
    }
}
BENCHMARK(BM_DictionaryAddAndDeleteFirst)->Unit(benchmark::kMillisecond);

} // namespace
