#pragma once
// The volume the system runs from: where it is, how big it is and what it is called.

#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform {

struct SystemVolume {
    std::string root;   // a path on the volume to query ("/")
    std::string drive;  // how the volume is named to the user ("/")
};

struct VolumeCapacity {
    std::uint64_t total = 0;      // capacity in bytes
    std::uint64_t free = 0;       // free bytes of the whole volume
    std::uint64_t available = 0;  // free bytes this user may fill (less under quotas or reserves)
};

SystemVolume system_volume();

// Nothing when the capacity cannot be read.
std::optional<VolumeCapacity> volume_capacity(const std::string& root);

// The file system label of the volume holding `root`; nothing when it has none or it cannot be
// read.
std::optional<std::string> volume_label(const std::string& root);

}  // namespace quillbay::platform
