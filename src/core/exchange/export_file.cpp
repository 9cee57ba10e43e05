#include "exchange/export_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "exchange/export_block.hpp"
#include "store/record_file.hpp"

namespace sap {

std::string export_progress_label(int k, int count) {
    return "Exporting recipe  " + std::to_string(k) + " of  " + std::to_string(count);
}

int export_gauge_percent(int index, int count) {
    int span = count - 1 > 0 ? count - 1 : 1;
    return index * 100 / span;
}

int export_recipes(RecipeStore& store, const std::vector<int>& records, const std::string& path,
                   const Progress& progress) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw StoreError("Cannot create " + path + ": " + std::strerror(errno));
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 20);
    // The recipes lie all over the files in list order.
    Cookbook::Hold hold(store.book(), true);
    const auto total = static_cast<std::int64_t>(records.size());
    int written = 0;
    std::string block;
    for (int record : records) {
        const bool go_on = !progress || progress(written + 1, total);
        store.read_recipe(record);
        block.clear();
        append_export_block(store.current, block);
        if (std::fwrite(block.data(), 1, block.size(), file.get()) != block.size())
            throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
        ++written;
        if (!go_on) break;
    }
    if (std::fflush(file.get()) != 0) throw StoreError("Cannot write " + path + ": " + std::strerror(errno));
    return written;
}

} // namespace sap
