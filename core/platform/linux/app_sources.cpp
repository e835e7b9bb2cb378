// Linux sources of installed applications: Flatpak's installation folders and the snap folder.
// The package manager's applications are read by package_apps.

#include "core/platform/app_sources.hpp"

#include <algorithm>

#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {
namespace {

bool is_snap_machinery(std::string_view name) {
    if (name == "bin" || name == "snapd" || name == "core") return true;
    // The numbered base snaps: core18, core20, core22...
    return name.size() > 4 && name.starts_with("core") &&
           std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<UninstallEntry> registered_applications(const PackageDatabase&) {
    // Nothing here is registered for uninstalling: package_apps reads the package manager.
    return {};
}

std::vector<PackagedEntry> packaged_app_entries(const PackagedAppFolders& folders) {
    std::vector<PackagedEntry> out;
    auto add_folder = [&](const std::string& folder, bool snaps) {
        list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
            // Only folders hold an application; the snap folder also holds a README file.
            if (kind != EntryKind::folder) return;
            if (snaps && is_snap_machinery(name)) return;
            PackagedEntry e;
            e.folder = folder;
            e.name = std::string(name);
            e.path = join_path(folder, name);
            if (auto m = path_metadata(e.path, false)) e.modified = m->modified;
            out.push_back(std::move(e));
        });
    };
    for (const auto& f : folders.flatpak) add_folder(f, false);
    if (!folders.snap.empty()) add_folder(folders.snap, true);
    return out;
}

}  // namespace quillbay::platform
