/*
 * Turns the system volume's capacity and label into a DiskStats and writes such a value as a JSON
 * object.
 */
#include "core/shell/disk_stats.hpp"

namespace quillbay {

void write_json(JsonWriter& w, const DiskStats& stats) {
    w.begin_object();
    w.key("name").value(stats.name);
    w.key("total").value(stats.total);
    w.key("used").value(stats.used);
    w.key("available").value(stats.available);
    w.end_object();
}

DiskStats make_disk_stats(const platform::VolumeCapacity& capacity, std::string_view drive,
                          const std::optional<std::string>& label) {
    DiskStats stats;
    stats.name =
        label && !label->empty() ? *label + " (" + std::string(drive) + ")" : std::string(drive);
    stats.total = capacity.total;
    // The values are unsigned, so free above total would wrap to a huge number; it gives 0
    // instead. A total of 100 with 30 free gives 70.
    stats.used = capacity.free > capacity.total ? 0 : capacity.total - capacity.free;
    // Taken as the platform reports it, so used and available need not add up to total.
    stats.available = capacity.available;
    return stats;
}

std::expected<DiskStats, std::string> disk_stats() {
    auto volume = platform::system_volume();
    auto capacity = platform::volume_capacity(volume.root);
    if (!capacity) return std::unexpected("Could not read volume capacity");
    return make_disk_stats(*capacity, volume.drive, platform::volume_label(volume.root));
}

}  // namespace quillbay
