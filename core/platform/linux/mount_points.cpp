// Mount points from the mount table, matched against the walk's root by its resolved path, with
// the policy the same table gives each mounted device.

#include "core/platform/mount_points.hpp"

#include <climits>
#include <cstdlib>
#include <memory>

#include "core/platform/linux/mount_table.hpp"

namespace quillbay::platform {
namespace {

std::string resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::unordered_map<std::string, MountPolicy> mount_points_below(const std::string& root) {
    std::unordered_map<std::string, MountPolicy> out;
    const std::string real_root = resolved(root);
    if (real_root.empty()) return out;
    // One read: the policies and the places come from the same table.
    const auto entries = read_mount_entries();
    const auto table = mount_table_of(entries);
    for (const auto& entry : entries) {
        const std::string& point = entry.mount_point;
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
        const auto policy = table->policy_of(entry.device);
        // A later line mounts over an earlier one at the same place; the later one is visible.
        if (policy == MountPolicy::enter)
            out.erase(key);
        else
            out[key] = policy;
    }
    return out;
}

}  // namespace quillbay::platform
