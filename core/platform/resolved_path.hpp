#pragma once
// What the removal safety rule knows of this system's paths once they are resolved (by
// `real_path`).

#include <string>
#include <vector>

namespace quillbay::platform {

// The system's own folders (resolved), below which nothing is ever removed.
std::vector<std::string> protected_system_folders();

// True when a resolved path names a file system's root ("/"; a drive "C:\\" or a share on
// Windows), below which lies a whole system.
bool names_file_system_root(const std::string& resolved);

// True when `c` separates path components on this system.
bool is_path_separator(char c);

}  // namespace quillbay::platform
