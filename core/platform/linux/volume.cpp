// Linux volume facility: statvfs for the capacity, udev's /dev/disk/by-label links for the label.

#include "core/platform/volume.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <memory>
#include <string_view>
#include <vector>

#include "core/platform/linux/mount_table.hpp"
#include "core/platform/linux/volume_label.hpp"
#include "core/platform/real_path.hpp"

namespace quillbay::platform {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
// The device file mounted as the file system numbered `device`. The last mount of the device
// wins, as it is the one in view.
std::optional<std::string> mount_source(std::uint64_t device) {
    std::optional<std::string> source;
    // Sources that are not paths, such as "tmpfs", are passed over because no device file stands
    // behind them.
    for (const auto& entry : read_mount_entries())
        if (entry.device == device && entry.source.starts_with('/')) source = entry.source;
    return source;
}

}  // namespace

SystemVolume system_volume() {
    return {"/", "/"};
}

std::optional<VolumeCapacity> volume_capacity(const std::string& root) {
    struct statvfs s {};
    if (statvfs(root.c_str(), &s) != 0) return std::nullopt;
    // POSIX counts the blocks in units of f_frsize; f_bsize steps in only where that is reported
    // as zero.
    std::uint64_t unit = s.f_frsize != 0 ? s.f_frsize : s.f_bsize;
    // Widened before multiplying, so large volumes do not overflow where the block count is
    // narrower. f_bfree includes blocks reserved for the administrator, f_bavail leaves them out.
    return VolumeCapacity{static_cast<std::uint64_t>(s.f_blocks) * unit,
                          static_cast<std::uint64_t>(s.f_bfree) * unit,
                          static_cast<std::uint64_t>(s.f_bavail) * unit};
}

// Collects what each label link leads to, then leaves the choice to `label_among`. `root` can be
// any path on the volume, since only its device number is used.
std::optional<std::string> volume_label(const std::string& root) {
    constexpr const char* kLabels = "/dev/disk/by-label";
    struct stat on_root {};
    if (stat(root.c_str(), &on_root) != 0) return std::nullopt;
    std::unique_ptr<DIR, DirCloser> dir(opendir(kLabels));
    if (!dir) return std::nullopt;
    const auto device = static_cast<std::uint64_t>(on_root.st_dev);
    std::vector<LabelLink> links;
    bool need_source = false;
    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = std::string(kLabels) + "/" + std::string(name);
        struct stat target {};
        // stat follows the link, so one whose device is gone fails here and is skipped.
        if (stat(path.c_str(), &target) != 0) continue;
        LabelLink link{std::string(name), std::nullopt, std::nullopt};
        if (S_ISBLK(target.st_mode)) link.block_device = static_cast<std::uint64_t>(target.st_rdev);
        // A link that leads to no block device holds no number and so differs from `device` too.
        // Paths are resolved only for links that did not match by number, and the mount table is
        // read only if there was such a link.
        if (link.block_device != device) {
            link.target = real_path(path);
            need_source = true;
        }
        links.push_back(std::move(link));
    }
    std::optional<std::string> source;
    if (need_source) {
        source = mount_source(device);
        // The mount table may name the device through a link of its own, such as one under
        // /dev/mapper. Both sides must be fully resolved, or the same device would compare as
        // different.
        if (source) source = real_path(*source);
    }
    return label_among(links, device, source);
}

}  // namespace quillbay::platform
