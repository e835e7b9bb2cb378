// Linux sources of installed applications: the package manager's database (dpkg's status file and
// its per-package file lists), Flatpak's installation folders and the snap folder.

#include "core/platform/app_sources.hpp"

#include <algorithm>

#include "core/platform/filesystem.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/storage/folder_names.hpp"

namespace quillbay::platform {
namespace {

constexpr std::size_t kMaxListBytes = 64u << 20;

std::optional<std::string> read_file_list(const std::string& info_dir, const std::string& package,
                                          const std::string& architecture) {
    // Packages installable for several architectures at once keep their list under "name:arch".
    if (auto text = read_whole_file(join_path(info_dir, package + ".list"), kMaxListBytes))
        return text;
    if (architecture.empty()) return std::nullopt;
    return read_whole_file(join_path(info_dir, package + ":" + architecture + ".list"),
                           kMaxListBytes);
}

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

std::vector<std::string> package_desktop_files(const PackageDatabase& db,
                                               const std::string& package) {
    auto list = read_file_list(db.info_dir, package, "");
    if (!list) {
        // The architecture is not known here: find the list among "package:arch.list".
        std::string prefix = package + ":";
        std::string match;
        list_folder_names(db.info_dir, true, [&](std::string_view name, EntryKind) {
            if (match.empty() && name.starts_with(prefix) && name.ends_with(".list"))
                match = std::string(name);
        });
        if (match.empty()) return {};
        list = read_whole_file(join_path(db.info_dir, match), kMaxListBytes);
        if (!list) return {};
    }
    return desktop_files_in_list(*list, db.applications_dir);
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
