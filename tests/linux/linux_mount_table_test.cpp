// How a walk treats each mounted device, decided from the mount table's entries.

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "core/platform/linux/mount_table.hpp"

namespace quillbay::platform {
namespace {

TEST(MountTable, ThePolicyOfADeviceIsByTheTypeOfItsLastMount) {
    const std::vector<MountEntry> entries = {
        {makedev(8, 1), "/", "/", "ext4", "/dev/sda1"},
        {makedev(0, 21), "/", "/proc", "proc", "proc"},
        {makedev(0, 30), "/", "/run", "tmpfs", "tmpfs"},
        {makedev(0, 40), "/", "/media/share", "nfs4", "server:/share"},
        {makedev(7, 2), "/", "/snap/core/1", "squashfs", "/dev/loop2"},
        {makedev(0, 52), "/@home", "/home", "btrfs", "/dev/sdb1"},
        {makedev(0, 60), "/", "/mnt/disk", "fuseblk", "/dev/sdc1"},
        // Mounted again with another type: the later mount is the one in view.
        {makedev(0, 70), "/", "/mnt/a", "tmpfs", "tmpfs"},
        {makedev(0, 70), "/", "/mnt/b", "ext4", "/dev/sdd1"},
    };
    const auto table = mount_table_of(entries);
    struct Case {
        std::uint64_t device;
        MountPolicy policy;
    };
    const Case cases[] = {
        {makedev(8, 1), MountPolicy::enter},
        {makedev(0, 21), MountPolicy::hidden},
        {makedev(0, 30), MountPolicy::opaque},
        {makedev(0, 40), MountPolicy::opaque},
        {makedev(7, 2), MountPolicy::opaque},
        {makedev(0, 52), MountPolicy::enter},
        {makedev(0, 60), MountPolicy::enter},
        {makedev(0, 70), MountPolicy::enter},
        // A device the table does not name (a btrfs subvolume) belongs to a disk.
        {makedev(0, 99), MountPolicy::enter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table->policy_of(c.device), c.policy)
            << major(c.device) << ":" << minor(c.device);
    EXPECT_TRUE(table->is_virtual(makedev(0, 21)));
    EXPECT_FALSE(table->is_virtual(makedev(0, 30)));
}

}  // namespace
}  // namespace quillbay::platform
