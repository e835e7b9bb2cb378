// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/volume.hpp"

namespace quillbay::platform {

SystemVolume system_volume() { return {"C:\\", "C:"}; }
std::optional<VolumeCapacity> volume_capacity(const std::string&) { return std::nullopt; }
std::optional<std::string> volume_label(const std::string&) { return std::nullopt; }

}  // namespace quillbay::platform
