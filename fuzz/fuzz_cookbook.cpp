// Damaged cookbook files: whatever the bytes, loading, reading every recipe,
// checking and saving one again must neither crash nor write out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "store/cookbook.hpp"
#include "store/recipe.hpp"

namespace {
namespace fs = std::filesystem;

// The folder is made once per process, because the static lambda runs on first use only. The
// trailing slash lets file names be appended directly.
const std::string& work_dir() {
    static const std::string dir = [] {
        std::string d = (fs::temp_directory_path() / ("saporia-fuzz-" + std::to_string(::getpid()))).string() + "/";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string& dir = work_dir();
    // Files left from the previous input are removed so that each run starts with only the six
    // files written below.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    // Each file gets up to 4096 bytes. The loop order fixes which part of the input feeds which
    // file.
    for (const char* name : {sap::kIndexFile, sap::kPointersFile, sap::kIngredientsFile, sap::kDirectionsFile,
                             sap::kCategoryFile, sap::kPictureFile})
        put(dir + name, in.ConsumeRandomLengthString(4096));
    // The edit value is taken after the files, so it comes from whatever input bytes are left.
    const int edit = in.ConsumeIntegral<int>();

    // A StoreError is the expected outcome for damaged files and is swallowed. Any other exception
    // leaves the target and counts as a failure.
    try {
        sap::Cookbook book(dir);
        sap::Problems problems;
        book.load_index({}, &problems);
        book.load_categories();
        book.collect_active_categories();
        (void)book.sorted_live_records();
        sap::RecipeStore store(book);
        // Records are numbered from 1 to record_count() inclusive.
        for (int r = 1; r <= book.record_count(); ++r) {
            store.read_recipe(r, &problems);
            store.read_second_recipe(r, &problems);
        }
        (void)sap::check_cookbook(dir);
        if (book.record_count() > 0) {
            // Masking clears the sign bit so the remainder can't be negative. For example, with 3
            // records and edit 10, record 1 + 10 % 3 = 2 is rewritten.
            int r = 1 + (edit & 0x7fffffff) % book.record_count();
            store.read_recipe(r, &problems);
            // The ingredient count comes from bits 8 to 13 of edit, giving 0 to 63.
            store.current.ingredient_count = (edit >> 8) & 63;
            store.replace_mode = 1;
            store.write_recipe();
            // A damaged record may never make a write land far beyond the end.
            if (fs::file_size(dir + sap::kIngredientsFile) > 4096 + 48 * 65) __builtin_trap();
            if (fs::file_size(dir + sap::kDirectionsFile) > 4096 + 60 * 100) __builtin_trap();
        }
    } catch (const sap::StoreError&) {
    }
    return 0;
}
