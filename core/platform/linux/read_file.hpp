#pragma once
// Reading whole small files, for the platform readers of text databases.

#include <cstddef>
#include <optional>
#include <string>

namespace quillbay::platform {

// The bytes of the file, or nothing when it cannot be read or is larger than `max_bytes`.
std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes);

}  // namespace quillbay::platform
