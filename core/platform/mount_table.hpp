#pragma once
// The mount table: which file system is mounted where, and how a walk treats each. The walks
// read it once each and are handed it, so a test can hand them one of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillbay::platform {

// How a walk treats the file system mounted on a folder.
enum class MountPolicy : std::uint8_t {
    enter,   // a local disk file system (or none mounted there): walk it
    opaque,  // a memory, network, image or overlay file system: one entry of its own length
    hidden,  // a kernel's virtual file system: neither entered nor counted
};

// One mounted file system.
struct MountPoint {
    std::string path;  // where it is mounted: absolute, links resolved
    std::uint64_t device = 0;
    MountPolicy policy = MountPolicy::enter;
};

struct MountTable {
    // In the table's order: a later mount at the same place hides an earlier one.
    std::vector<MountPoint> points;

    // The policy of the last mount of `device`; a device the table does not name (such as a
    // btrfs subvolume) belongs to a disk and is walked.
    MountPolicy policy_of(std::uint64_t device) const {
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            if (it->device == device) return it->policy;
        return MountPolicy::enter;
    }
    bool is_virtual(std::uint64_t device) const { return policy_of(device) == MountPolicy::hidden; }

    // This system's table, read now; empty where it cannot be read or the system keeps none.
    static std::shared_ptr<const MountTable> read();
};

}  // namespace quillbay::platform
