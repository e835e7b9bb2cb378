#pragma once
// One row of the monitor's process table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillbay {

class JsonWriter;

struct ProcessRow {
    std::uint32_t pid = 0;
    std::string name;
    float cpu = 0;             // per cent of one logical processor
    std::uint64_t memory = 0;  // resident bytes
    std::uint64_t disk_read = 0;
    std::uint64_t disk_written = 0;
    std::uint64_t run_time = 0;  // seconds
    std::optional<std::string> user;
    bool killable = false;
    // One of the program's own helpers (its window's page), protected like the program itself.
    bool helper = false;

    bool operator==(const ProcessRow&) const = default;
};

void write_json(JsonWriter& w, const ProcessRow& row);
void write_json(JsonWriter& w, const std::vector<ProcessRow>& rows);

}  // namespace quillbay
