#pragma once
// /proc/self/mountinfo: one line per mount, as the kernel writes it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

struct MountEntry {
    std::uint64_t device = 0;  // the mounted file system's device number, as stat reports it
    std::string root;          // the folder of that file system seen at the mount point
    std::string mount_point;   // where it is mounted
    std::string fs_type;       // "ext4", "proc", "fuse.sshfs"...
    std::string source;        // what was mounted: "/dev/sda1", "tmpfs", "host:/share"...

    friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// The mounts in the order of the table; a later mount at the same place hides an earlier one.
// Fields come back unescaped (the kernel writes blanks, tabs, newlines and backslashes in them
// as \040, \011, \012 and \134). Lines that do not read as a mount are passed over.
std::vector<MountEntry> parse_mountinfo(std::string_view text);

}  // namespace quillbay::platform
