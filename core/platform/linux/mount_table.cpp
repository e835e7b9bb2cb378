// Linux mount table: the policy for each mounted device by its file system type.

#include "core/platform/linux/mount_table.hpp"

#include <array>
#include <string>
#include <string_view>

#include "core/platform/linux/read_file.hpp"

namespace quillbay::platform {
namespace {

// Compares the whole name, case included: "proc" gives hidden, "ext4" gives enter, and a type in
// neither list, such as "nfs", gives opaque.
MountPolicy policy_of_type(std::string_view type) {
    // The size is written out, so a name added without raising it does not compile, while a size
    // raised too far leaves empty names that match an empty type.
    static constexpr std::array<std::string_view, 21> kVirtual = {
        "proc",    "sysfs",      "devtmpfs",   "devpts", "cgroup",      "cgroup2",
        "debugfs", "tracefs",    "securityfs", "pstore", "bpf",         "configfs",
        "fusectl", "mqueue",     "hugetlbfs",  "autofs", "binfmt_misc", "efivarfs",
        "nsfs",    "rpc_pipefs", "selinuxfs"};
    static constexpr std::array<std::string_view, 15> kLocalDisk = {
        "ext2",  "ext3", "ext4",  "xfs",     "btrfs", "f2fs",     "jfs",    "vfat",
        "exfat", "ntfs", "ntfs3", "fuseblk", "zfs",   "bcachefs", "hfsplus"};
    for (auto v : kVirtual)
        if (type == v) return MountPolicy::hidden;
    for (auto l : kLocalDisk)
        if (type == l) return MountPolicy::enter;
    // A local file system missing from kLocalDisk also ends here, so walks do not enter it until
    // it is listed.
    return MountPolicy::opaque;
}

}  // namespace

std::vector<MountEntry> read_mount_entries() {
    // A line per mount: even thousands of container mounts stay far below this.
    auto text = read_regular_file("/proc/self/mountinfo", ReadRule{.max_bytes = 32u << 20});
    // Callers cannot tell a failed read from a table without entries: both give an empty list.
    return text ? parse_mountinfo(*text) : std::vector<MountEntry>{};
}

// Keeps one point per entry, in the order of the entries, so repeated devices or places are not
// merged here.
std::shared_ptr<const MountTable> mount_table_of(const std::vector<MountEntry>& entries) {
    auto table = std::make_shared<MountTable>();
    table->points.reserve(entries.size());
    for (const auto& entry : entries)
        table->points.push_back(
            MountPoint{entry.mount_point, entry.device, policy_of_type(entry.fs_type)});
    return table;
}

std::shared_ptr<const MountTable> MountTable::read() {
    return mount_table_of(read_mount_entries());
}

}  // namespace quillbay::platform
