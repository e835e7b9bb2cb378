#pragma once
// The one mount rule of every walk: what becomes of a folder on which another file system may be
// mounted. It is decided from the mount table and the folder's metadata before the folder is
// opened, since opening a mount point can be enough to wake an automounter.

#include <cstdint>

#include "core/platform/mount_table.hpp"

namespace quillbay {

enum class MountVerdict : std::uint8_t {
    enter,         // the same file system as its parent's, or a local disk: walked
    single_entry,  // a memory, network, image or overlay file system: one entry of its own length
    leave_out,     // a kernel's virtual file system: neither entered nor counted
};

// The verdict on a folder on `device` found in a folder on `parent_device`.
MountVerdict mount_verdict(const platform::MountTable& table, std::uint64_t parent_device,
                           std::uint64_t device);

// Whether a walk may start on a folder on `device`. The user chose it, so it is walked whatever is
// mounted there, except a kernel's virtual file system, which holds no file of any disk.
bool may_start_on(const platform::MountTable& table, std::uint64_t device);

}  // namespace quillbay
