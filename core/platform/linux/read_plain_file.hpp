#pragma once
// Reading a small database text that a hostile neighbour may have swapped: only a regular file
// reached without a link at its end, never a pipe or a device that could hold the reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform {

struct PlainFile {
    std::string text;
    std::optional<std::int64_t> modified;  // seconds since 1970
};

// The bytes of the file with its modification time, or nothing when it is a link, not a regular
// file, larger than `max_bytes`, or cannot be read. Opening never blocks (a pipe answers at once).
std::optional<PlainFile> read_plain_file(const std::string& path, std::size_t max_bytes);

}  // namespace quillbay::platform
