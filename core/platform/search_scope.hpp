#pragma once
// What "search everywhere" means on this platform: the folder a search with no scope starts from.

#include <optional>
#include <string>

namespace quillbay::platform {

// The root of the whole computer where one exists; a platform that searches the user's own
// folder instead answers that folder, or nothing when it cannot be found.
std::optional<std::string> default_search_root();

}  // namespace quillbay::platform
