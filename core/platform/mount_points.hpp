#pragma once
// Where other file systems are mounted below a folder, for walks that decide by name alone
// whether to enter a folder: they never read an entry's metadata, so they cannot compare
// devices the way the scan does.

#include <string>
#include <unordered_map>

#include "core/platform/filesystem.hpp"

namespace quillbay::platform {

// The mount points strictly below `root` that a walk must not simply enter (policy opaque or
// hidden), keyed by the path a walk from `root` reaches them by: `root` joined with the names
// below it, as the walk builds them. Empty when the mount table cannot be read.
std::unordered_map<std::string, MountPolicy> mount_points_below(const std::string& root);

}  // namespace quillbay::platform
