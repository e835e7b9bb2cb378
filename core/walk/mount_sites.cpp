#include "core/walk/mount_sites.hpp"

#include <algorithm>

namespace quillbay {
namespace {

// The names of an absolute path, in order; separators at either end or doubled add none.
std::vector<std::string_view> names_of(std::string_view path, platform::PathStyle style) {
    const auto is_separator = [style](char c) {
        return c == '/' || (style == platform::PathStyle::windows && c == '\\');
    };
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != ".") names.push_back(name);
        start = end + 1;
    }
    return names;
}

}  // namespace

const MountSite* MountSite::child(std::string_view name) const {
    if (everywhere_) return this;
    for (const auto& [below_name, site] : below_)
        if (below_name == name) return site.get();
    return nullptr;
}

MountSites MountSites::below(const platform::MountTable& table, std::string_view root,
                             platform::PathStyle style) {
    MountSites sites;
    const auto root_names = names_of(root, style);
    for (const auto& point : table.points) {
        const auto names = names_of(point.path, style);
        if (names.size() <= root_names.size() ||
            !std::equal(root_names.begin(), root_names.end(), names.begin()))
            continue;
        // Every mount point is marked, whatever its policy: the mount rule reads the device
        // there, and the device says which of the mounts at one place is the one in view.
        if (!sites.top_) sites.top_ = std::make_unique<MountSite>();
        MountSite* at = sites.top_.get();
        for (auto name = names.begin() + static_cast<std::ptrdiff_t>(root_names.size());
             name != names.end(); ++name) {
            MountSite* next = nullptr;
            for (auto& [below_name, site] : at->below_)
                if (below_name == *name) next = site.get();
            if (!next) {
                at->below_.emplace_back(std::string(*name), std::make_unique<MountSite>());
                next = at->below_.back().second.get();
            }
            at = next;
        }
        at->mount_point_ = true;
    }
    return sites;
}

MountSites MountSites::everywhere() {
    MountSites sites;
    sites.top_ = std::make_unique<MountSite>();
    sites.top_->everywhere_ = true;
    return sites;
}

}  // namespace quillbay
