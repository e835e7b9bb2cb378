// Linux mount table: the policy for each mounted device by its file system type.

#include "core/platform/linux/mount_table.hpp"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/platform/linux/read_file.hpp"

namespace quillbay::platform {

struct MountTable::Impl {
    std::unordered_map<std::uint64_t, MountPolicy> by_device;
};

namespace {

MountPolicy policy_of_type(std::string_view type) {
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
    return MountPolicy::opaque;
}

}  // namespace

std::vector<MountEntry> read_mount_entries() {
    // A line per mount: even thousands of container mounts stay far below this.
    auto text = read_regular_file("/proc/self/mountinfo", ReadRule{.max_bytes = 32u << 20});
    return text ? parse_mountinfo(*text) : std::vector<MountEntry>{};
}

std::shared_ptr<const MountTable> mount_table_of(const std::vector<MountEntry>& entries) {
    auto impl = std::make_shared<MountTable::Impl>();
    // A device mounted again keeps the policy of its last mount.
    for (const auto& entry : entries) impl->by_device[entry.device] = policy_of_type(entry.fs_type);
    return std::make_shared<const MountTable>(std::move(impl));
}

std::shared_ptr<const MountTable> MountTable::read() {
    return mount_table_of(read_mount_entries());
}

MountPolicy MountTable::policy_of(std::uint64_t device) const {
    auto it = impl_->by_device.find(device);
    // Devices the table does not name (such as btrfs subvolumes) belong to a disk: walk them.
    return it == impl_->by_device.end() ? MountPolicy::enter : it->second;
}

}  // namespace quillbay::platform
