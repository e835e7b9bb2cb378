#pragma once
// Moving what the user removes to the trash, and counting what that frees.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace quillbay {

// Moves the items to the trash one at a time, in order, each measured by `measure_path` just
// before it goes. Answers their total size, or "Failed to trash {path}: {reason}" at the first
// item that cannot be moved: the items before it are in the trash, the ones after it untouched.
std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths);

}  // namespace quillbay
