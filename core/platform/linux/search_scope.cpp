#include "core/platform/search_scope.hpp"

namespace quillbay::platform {

// One tree holds every file here, so "the whole computer" is simply the root; the mount rules
// keep the walk out of /proc, /sys and the like.
std::string whole_computer_root() {
    return "/";
}

}  // namespace quillbay::platform
