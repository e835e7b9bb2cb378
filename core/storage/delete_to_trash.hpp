#pragma once
// Moving what the user removes to the trash, and counting what that frees.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quillbay {

// Moves the items to the trash one at a time, in order, each measured by `measure_path` just
// before it goes. Answers their total size, or "Failed to trash {path}: {reason}" at the first
// item that cannot be moved: the items before it are in the trash, the ones after it untouched.
std::expected<std::uint64_t, std::string> delete_to_trash(const std::vector<std::string>& paths);

// Why the item at `path` must never go to the trash (it names no entry, could name several, holds
// the home folder or the trash, or already lies in a trash), or nothing when it may. Every
// command that moves items to the trash asks this first.
std::optional<std::string> trash_refusal_for(const std::string& path);

}  // namespace quillbay
