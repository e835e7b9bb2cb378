// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/mount_points.hpp"

namespace quillbay::platform {

std::unordered_map<std::string, MountPolicy> mount_points_below(const std::string&) { return {}; }

}  // namespace quillbay::platform
