#pragma once
// What the developer-files scan answers: the folders it found, grouped by kind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/json_writer.hpp"

namespace quillbay {

// One folder found.
struct JunkItem {
    std::string path;  // valid UTF-8
    std::string kind;  // the label of the rule that found it
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    std::string note;
    bool refetch = false;
    std::uint64_t frees = 0;  // what removing it gives back to the disk (hard links once)
    // The newest change of any file inside, in whole seconds since 1970; nothing when unknown.
    std::optional<std::uint64_t> modified;

    bool operator==(const JunkItem&) const = default;
};

// The items of one kind; note and refetch come from the first item placed in it.
struct JunkGroup {
    std::string kind;
    std::string note;
    bool refetch = false;
    std::uint64_t total = 0;
    std::vector<JunkItem> items;
};

struct JunkScanResult {
    std::vector<JunkGroup> groups;
    std::uint64_t total = 0;
    std::uint64_t elapsed_ms = 0;
};

void write_json(JsonWriter& w, const JunkItem& item);
void write_json(JsonWriter& w, const JunkGroup& group);
void write_json(JsonWriter& w, const JunkScanResult& result);

}  // namespace quillbay
