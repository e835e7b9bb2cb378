// The mount table's text, read by the one parser every reader of mounts goes through.

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "core/platform/linux/texts/mountinfo.hpp"

namespace quillbay::platform {

// Checks parse_mountinfo on literal mount tables, comparing the device number, root, mount point,
// type and source of the entries it returns. One test covers well-formed lines, one the octal
// escapes inside fields, and one the lines that must yield no entry. This printer sits in
// MountEntry's own namespace, outside the unnamed one, because GoogleTest finds PrintTo by
// argument-dependent lookup; a failed comparison of entries then shows readable fields instead of
// raw bytes.
void PrintTo(const MountEntry& e, std::ostream* os) {
    *os << "{" << major(e.device) << ":" << minor(e.device) << " " << e.root << " " << e.mount_point
        << " " << e.fs_type << " " << e.source << "}";
}

namespace {

// The four lines carry one, none, two and three optional fields before the lone "-", so the type
// and source can't be read from a fixed column, only counted from that separator.
TEST(Mountinfo, ReadsEachMountWhateverItsOptionalFields) {
    const auto entries = parse_mountinfo(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
        "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime - proc proc rw\n"
        "61 22 0:52 /@home /home rw,relatime shared:30 master:2 - btrfs /dev/nvme0n1p3 "
        "rw,ssd,subvol=/@home\n"
        "90 22 259:3 / /boot/efi rw,relatime shared:40 propagation_from:1 unbindable - vfat "
        "/dev/nvme0n1p1 rw,fmask=0077\n");
    const std::vector<MountEntry> expected = {
        {makedev(8, 1), "/", "/", "ext4", "/dev/sda1"},
        {makedev(0, 21), "/", "/proc", "proc", "proc"},
        {makedev(0, 52), "/@home", "/home", "btrfs", "/dev/nvme0n1p3"},
        {makedev(259, 3), "/", "/boot/efi", "vfat", "/dev/nvme0n1p1"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(Mountinfo, UnescapesOctalEscapesAndLeavesAnythingElseAsWritten) {
    struct Case {
        const char* field;
        std::string read;
    };
    // Each doubled backslash is a single one in the text parsed: \040 is octal for 32, a space,
    // and \134 is 92, the backslash itself. \400 would be 256, more than a byte holds.
    const Case cases[] = {
        {"/media/u/My\\040Disk", "/media/u/My Disk"},
        {"/mnt/tab\\011and\\012newline", "/mnt/tab\tand\nnewline"},
        {"/mnt/back\\134slash", "/mnt/back\\slash"},
        {"/mnt/\\040\\040", "/mnt/  "},
        // Not escapes: a digit past 7, a first digit past 3, too few digits at the end.
        {"/mnt/a\\089", "/mnt/a\\089"},
        {"/mnt/a\\400", "/mnt/a\\400"},
        {"/mnt/a\\04", "/mnt/a\\04"},
        {"/mnt/a\\", "/mnt/a\\"},
    };
    for (const auto& c : cases) {
        const std::string field = c.field;
        // The same field serves as root, mount point and source, so one line proves that all three
        // are unescaped alike.
        const auto entries = parse_mountinfo("40 22 0:60 " + field + " " + field +
                                             " rw - fuse.sshfs " + field + " rw\n");
        // Has to stop the test here, since entries[0] below doesn't exist when the line was
        // rejected.
        ASSERT_EQ(entries.size(), 1u) << c.field;
        EXPECT_EQ(entries[0].root, c.read) << c.field;
        EXPECT_EQ(entries[0].mount_point, c.read) << c.field;
        EXPECT_EQ(entries[0].source, c.read) << c.field;
        EXPECT_EQ(entries[0].fs_type, "fuse.sshfs");
    }
}

TEST(Mountinfo, PassesOverLinesThatAreNoMount) {
    const auto entries = parse_mountinfo(
        "\n"
        "garbage\n"
        "24 22 0:22 / /sys rw,nosuid shared:7 sysfs sysfs rw\n"  // no separator
        "25 22 0-23 / /dev rw - devtmpfs udev rw\n"              // no device number
        "2x 22 0:23 / /dev rw - devtmpfs udev rw\n"              // no mount id
        "26 22 0:24 / /run rw -\n"                               // no type
        "27 22 0:25 / /run/lock rw,nosuid - tmpfs  rw\n"         // an empty source keeps its place
        "28 22 0:26 / /tmp rw - tmpfs tmpfs rw");                // the last line, unterminated
    // Only the last two lines survive, in input order. The two spaces after "tmpfs" make an empty
    // source, which must not let "rw" slide into its place.
    const std::vector<MountEntry> expected = {
        {makedev(0, 25), "/", "/run/lock", "tmpfs", ""},
        {makedev(0, 26), "/", "/tmp", "tmpfs", "tmpfs"},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(parse_mountinfo("").empty());
}

}  // namespace
}  // namespace quillbay::platform
