#include "core/walk/mount_sites.hpp"

namespace quillbay {
namespace {

bool is_separator(char c, platform::PathStyle style) {
    return c == '/' || (style == platform::PathStyle::windows && c == '\\');
}

// `path` without the separators at its end, but a root keeps its own.
std::string_view trimmed(std::string_view path, platform::PathStyle style) {
    while (path.size() > 1 && is_separator(path.back(), style)) path.remove_suffix(1);
    return path;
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
    root = trimmed(root, style);
    const bool root_ends_in_separator = !root.empty() && is_separator(root.back(), style);
    for (const auto& point : table.points) {
        std::string_view path = trimmed(point.path, style);
        if (path.size() <= root.size() || !path.starts_with(root)) continue;
        if (!root_ends_in_separator && !is_separator(path[root.size()], style)) continue;
        path.remove_prefix(root.size());

        // Every mount point is marked, whatever its policy: the mount rule reads the device
        // there, and the device says which of the mounts at one place is the one in view.
        if (!sites.top_) sites.top_ = std::make_unique<MountSite>();
        MountSite* at = sites.top_.get();
        bool any = false;
        for (std::size_t start = 0; start < path.size();) {
            std::size_t end = start;
            while (end < path.size() && !is_separator(path[end], style)) ++end;
            const std::string_view name = path.substr(start, end - start);
            start = end + 1;
            if (name.empty() || name == ".") continue;
            MountSite* next = nullptr;
            for (auto& [below_name, site] : at->below_)
                if (below_name == name) next = site.get();
            if (!next) {
                at->below_.emplace_back(std::string(name), std::make_unique<MountSite>());
                next = at->below_.back().second.get();
            }
            at = next;
            any = true;
        }
        if (any) at->mount_point_ = true;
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
