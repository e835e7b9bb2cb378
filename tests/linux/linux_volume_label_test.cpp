// The choice of the system volume's label among udev's by-label links.

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "core/platform/linux/volume_label.hpp"

namespace quillbay {
namespace {

using platform::label_among;
using platform::LabelLink;

const std::uint64_t kRootDevice = makedev(8, 1);

TEST(VolumeLabel, IsTheLinkToTheRootDevice) {
    // Links to a character device and to a folder lead to no block device.
    std::vector<LabelLink> links = {{"Not\\x20this", std::nullopt, "/dev/null"},
                                    {"Nor\\x20this", std::nullopt, "/tmp/elsewhere"},
                                    {"Other\\x20disk", makedev(8, 17), "/dev/sdb1"}};
    EXPECT_EQ(label_among(links, kRootDevice, "/dev/sda1"), std::nullopt);

    // udev writes blanks and other unsafe bytes of a label as \xHH.
    links.push_back({"My\\x20Disk\\x2f2", kRootDevice, "/dev/sda1"});
    EXPECT_EQ(label_among(links, kRootDevice, "/dev/sda1"), "My Disk/2");
}

TEST(VolumeLabel, AFileSystemWithItsOwnDeviceNumberIsFoundByItsMountSource) {
    // btrfs reports a device number no device node carries; its source names the disk.
    const std::uint64_t own = makedev(0, 35);
    const std::vector<LabelLink> links = {{"Data", makedev(8, 1), "/dev/sda1"},
                                          {"Pool\\x20A", makedev(8, 17), "/dev/sdb1"}};
    EXPECT_EQ(label_among(links, own, "/dev/sdb1"), "Pool A");
    EXPECT_EQ(label_among(links, own, std::nullopt), std::nullopt);
    // An escape that is not one stays as written.
    EXPECT_EQ(label_among({{"50\\x%_off", own, "/dev/sdc1"}}, own, std::nullopt), "50\\x%_off");
}

}  // namespace
}  // namespace quillbay
