// Mount points from /proc/self/mountinfo, matched against the walk's root by its resolved path,
// with the policy the mount table gives each mounted device.

#include "core/platform/mount_points.hpp"

#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace quillbay::platform {
namespace {

// mountinfo writes blanks, newlines and backslashes in paths as octal escapes (\040).
std::string unescape(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3') {
            int v = 0;
            bool ok = true;
            for (std::size_t k = 1; k <= 3; ++k) {
                char c = field[i + k];
                if (c < '0' || c > '7') ok = false;
                v = v * 8 + (c - '0');
            }
            if (ok) {
                out.push_back(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::string resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::unordered_map<std::string, MountPolicy> mount_points_below(const std::string& root) {
    std::unordered_map<std::string, MountPolicy> out;
    const std::string real_root = resolved(root);
    if (real_root.empty()) return out;
    const auto table = MountTable::read();

    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        std::istringstream fields(line);
        std::string id, parent, devno, mount_root, mount_point;
        if (!(fields >> id >> parent >> devno >> mount_root >> mount_point)) continue;
        auto colon = devno.find(':');
        if (colon == std::string::npos) continue;
        unsigned major = 0, minor = 0;
        try {
            major = static_cast<unsigned>(std::stoul(devno.substr(0, colon)));
            minor = static_cast<unsigned>(std::stoul(devno.substr(colon + 1)));
        } catch (...) {
            continue;
        }
        const std::string point = unescape(mount_point);

        std::string below;
        if (real_root == "/") {
            if (point.size() < 2 || point[0] != '/') continue;
            below = point.substr(1);
        } else {
            if (point.size() <= real_root.size() + 1 ||
                point.compare(0, real_root.size(), real_root) != 0 ||
                point[real_root.size()] != '/')
                continue;
            below = point.substr(real_root.size() + 1);
        }
        const auto key = join_path(root, below);
        const auto policy = table->policy_of(static_cast<std::uint64_t>(makedev(major, minor)));
        // A later line mounts over an earlier one at the same place; the later one is visible.
        if (policy == MountPolicy::enter)
            out.erase(key);
        else
            out[key] = policy;
    }
    return out;
}

}  // namespace quillbay::platform
