// On Windows another volume appears inside a folder only as a mount point, a reparse point with
// the name-surrogate bit: the listing already reports it as a link, which no walk enters. No
// folder needs to be named here.

#include "core/platform/mount_points.hpp"

namespace quillbay::platform {

std::unordered_map<std::string, MountPolicy> mount_points_below(const std::string&) {
    return {};
}

}  // namespace quillbay::platform
