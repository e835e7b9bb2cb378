/*
 * Turns the mount table's policy for a device into a walk's decision, more strictly for folders
 * met on the way than for the starting one.
 */
#include "core/walk/mount_rule.hpp"

namespace quillbay {

using platform::MountPolicy;

MountVerdict mount_verdict(const platform::MountTable& table, std::uint64_t parent_device,
                           std::uint64_t device) {
    // Comes before the policy, so a walk started on an opaque device still enters that device's
    // own folders.
    if (device == parent_device) return MountVerdict::enter;
    switch (table.policy_of(device)) {
        case MountPolicy::enter:
            return MountVerdict::enter;
        case MountPolicy::opaque:
            return MountVerdict::single_entry;
        case MountPolicy::hidden:
            break;
    }
    return MountVerdict::leave_out;
}

bool may_start_on(const platform::MountTable& table, std::uint64_t device) {
    return table.policy_of(device) != MountPolicy::hidden;
}

}  // namespace quillbay
