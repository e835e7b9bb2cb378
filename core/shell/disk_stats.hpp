#pragma once
// The capacity of the volume the system runs from, for the page's header.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/json_writer.hpp"
#include "core/platform/volume.hpp"

namespace quillbay {

struct DiskStats {
    std::string name;  // "{label} ({drive})", or the drive alone
    std::uint64_t total = 0;
    std::uint64_t used = 0;  // capacity minus the volume's free bytes, never below 0
    std::uint64_t available = 0;
};

void write_json(JsonWriter& w, const DiskStats& stats);

DiskStats make_disk_stats(const platform::VolumeCapacity& capacity, std::string_view drive,
                          const std::optional<std::string>& label);

// The answer of `disk_stats`, or "Could not read volume capacity".
std::expected<DiskStats, std::string> disk_stats();

}  // namespace quillbay
