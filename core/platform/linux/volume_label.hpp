#pragma once
// Which of udev's /dev/disk/by-label links names a file system: a rule over what the links were
// found to lead to, so it is tested without a disk of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

// One link of the labels folder.
struct LabelLink {
    std::string name;                           // the label, as udev writes it ("My\x20Disk")
    std::optional<std::uint64_t> block_device;  // the device it leads to, when a block device
    std::optional<std::string> target;          // the path it leads to, fully resolved
};

// The label of the file system on `device`, whose mount source resolves to `source` (needed
// where a file system reports a device number of its own, as btrfs does, which no device node
// carries): the first link leading to either, its \xHH escapes decoded. Nothing when none does.
std::optional<std::string> label_among(const std::vector<LabelLink>& links, std::uint64_t device,
                                       const std::optional<std::string>& source);

}  // namespace quillbay::platform
