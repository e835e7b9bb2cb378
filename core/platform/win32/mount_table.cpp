// Windows has no mount table: volumes are reached through mount points, links a walk never
// enters, and nothing of a kernel's own shows up as files. Every folder is walked.

#include "core/platform/mount_table.hpp"

namespace quillbay::platform {

std::shared_ptr<const MountTable> MountTable::read() {
    return std::make_shared<const MountTable>();
}

}  // namespace quillbay::platform
