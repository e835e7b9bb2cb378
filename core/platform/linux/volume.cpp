// Linux volume facility: statvfs for the capacity, udev's /dev/disk/by-label links for the label.

#include "core/platform/volume.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace quillbay::platform {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

std::optional<std::string> real_path(const std::string& path) {
    std::unique_ptr<char, FreeDeleter> resolved(realpath(path.c_str(), nullptr));
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev names the links with unsafe bytes written as \xHH ("My\x20Disk").
std::string unescape_link_name(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            int hi = hex_digit(name[i + 2]);
            int lo = hex_digit(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

// mountinfo writes blanks and backslashes in its fields as octal escapes (\040).
std::string unescape_mount_field(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        auto octal = [&](std::size_t k, char top) { return field[k] >= '0' && field[k] <= top; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1, '3') && octal(i + 2, '7') &&
            octal(i + 3, '7')) {
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                            (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.push_back(field[i]);
    }
    return out;
}

// The device file mounted as the file system numbered `device`. Needed where a file system
// reports a device number of its own (btrfs), which no device node carries.
std::optional<std::string> mount_source(dev_t device) {
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    std::optional<std::string> source;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, devno;
        fields >> id >> parent >> devno;
        unsigned maj = 0, min = 0;
        if (std::sscanf(devno.c_str(), "%u:%u", &maj, &min) != 2) continue;
        if (makedev(maj, min) != device) continue;
        auto dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type, src;
        tail >> type >> src;
        // The last mount of the device wins, as it is the one in view.
        if (!src.empty() && src.front() == '/') source = unescape_mount_field(src);
    }
    return source;
}

}  // namespace

SystemVolume system_volume() {
    return {"/", "/"};
}

std::optional<VolumeCapacity> volume_capacity(const std::string& root) {
    struct statvfs s {};
    if (statvfs(root.c_str(), &s) != 0) return std::nullopt;
    std::uint64_t unit = s.f_frsize != 0 ? s.f_frsize : s.f_bsize;
    return VolumeCapacity{static_cast<std::uint64_t>(s.f_blocks) * unit,
                          static_cast<std::uint64_t>(s.f_bfree) * unit,
                          static_cast<std::uint64_t>(s.f_bavail) * unit};
}

std::optional<std::string> volume_label(const std::string& root) {
    return volume_label(root, "/dev/disk/by-label");
}

std::optional<std::string> volume_label(const std::string& root, const std::string& labels_folder) {
    struct stat on_root {};
    if (stat(root.c_str(), &on_root) != 0) return std::nullopt;
    std::unique_ptr<DIR, DirCloser> dir(opendir(labels_folder.c_str()));
    if (!dir) return std::nullopt;
    std::optional<std::string> source;
    bool source_read = false;

    while (dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string link = labels_folder + "/" + std::string(name);
        struct stat target {};
        if (stat(link.c_str(), &target) != 0) continue;
        bool same = S_ISBLK(target.st_mode) && target.st_rdev == on_root.st_dev;
        if (!same) {
            if (!source_read) {
                source = mount_source(on_root.st_dev);
                if (source) source = real_path(*source);
                source_read = true;
            }
            same = source && real_path(link) == source;
        }
        if (same) {
            auto label = unescape_link_name(name);
            if (label.empty()) return std::nullopt;
            return label;
        }
    }
    return std::nullopt;
}

}  // namespace quillbay::platform
