#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bridge/json_writer.hpp"
#include "core/storage/file_category.hpp"
#include "core/storage/path_totals.hpp"

namespace quillbay {

// One file or folder of the pruned scan tree.
struct ScanNode {
    std::string name;
    std::string path;
    std::vector<ScanNode> children;  // kept children, largest first
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    FileCategory category = FileCategory::other;
    bool is_dir = false;
    std::uint64_t links = 1;  // for a file: how many names it has; it counts 1/links here
    // What removing it gives back to the disk: a file with several names only once every one of
    // them lies below it, so nothing for one name of such a file.
    std::uint64_t frees = 0;
};

struct CategoryTotal {
    std::string_view key;
    std::uint64_t bytes = 0;
    std::uint64_t count = 0;
};

struct ScanResult {
    ScanNode tree;
    std::vector<CategoryTotal> categories;
    std::uint64_t elapsed_ms = 0;
};

void write_json(JsonWriter& w, const ScanNode& node);
void write_json(JsonWriter& w, const CategoryTotal& total);
void write_json(JsonWriter& w, const ScanResult& result);

}  // namespace quillbay
