#pragma once
// The Linux layer's one reader of the mount table, shared by the walks' mount rules and the
// volume's label lookup.

#include <memory>
#include <vector>

#include "core/platform/linux/texts/mountinfo.hpp"
#include "core/platform/mount_table.hpp"

namespace quillbay::platform {

// /proc/self/mountinfo, read once; empty when it cannot be read.
std::vector<MountEntry> read_mount_entries();

// Where each file system is mounted and how a walk treats it, from entries already read.
std::shared_ptr<const MountTable> mount_table_of(const std::vector<MountEntry>& entries);

}  // namespace quillbay::platform
