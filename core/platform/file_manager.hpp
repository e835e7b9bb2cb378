#pragma once
// Showing an item in the desktop's file manager.

#include <expected>
#include <string>

namespace quillbay::platform {

// Asks the file manager to show the item (selected, where it can) and returns without waiting
// for it. The path is not checked. On failure, the system's description of the error.
std::expected<void, std::string> show_in_file_manager(const std::string& path);

}  // namespace quillbay::platform
