// Each drive is a tree of its own and none holds the others, so "the whole computer" is the
// drive Windows runs from, the one whose capacity the page shows: the same root as disk_stats.

#include "core/platform/search_scope.hpp"

#include "core/platform/volume.hpp"

namespace quillbay::platform {

std::string whole_computer_root() {
    return system_volume().root;
}

}  // namespace quillbay::platform
