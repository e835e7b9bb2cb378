// Linux sources of installed applications: the package manager's database (dpkg's status file and
// its per-package file lists), Flatpak's installation folders and the snap folder.

#include "core/platform/app_sources.hpp"

#include <algorithm>

#include "core/apps/app_text.hpp"
#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/desktop_entry.hpp"
#include "core/platform/linux/texts/dpkg_status.hpp"
#include "core/storage/folder_names.hpp"

namespace quillbay::platform {
namespace {

// Databases of a few thousand packages are a few MiB; far larger is not a status file.
constexpr ReadRule kStatusFile{.max_bytes = 256u << 20};
constexpr ReadRule kFileList{.max_bytes = 64u << 20};
// Menu entries are often links (Flatpak's exported entries always are).
constexpr ReadRule kDesktopEntry{.max_bytes = 1u << 20, .follow_link = true};

std::optional<std::string> read_file_list(const std::string& info_dir, const std::string& package,
                                          const std::string& architecture) {
    // Packages installable for several architectures at once keep their list under "name:arch".
    if (auto text = read_regular_file(join_path(info_dir, package + ".list"), kFileList))
        return text;
    if (architecture.empty()) return std::nullopt;
    return read_regular_file(join_path(info_dir, package + ":" + architecture + ".list"),
                             kFileList);
}

std::string stem_of(std::string_view desktop_path) {
    std::string_view name = last_component(desktop_path);
    if (name.ends_with(".desktop")) name.remove_suffix(8);
    return std::string(name);
}

// The package's menu entry: the visible one named after the package, else the first visible one.
std::optional<DesktopEntry> main_entry(const std::vector<std::string>& files,
                                       const std::string& package) {
    std::optional<DesktopEntry> first;
    for (const auto& file : files) {
        auto text = read_regular_file(file, kDesktopEntry);
        if (!text) continue;
        DesktopEntry entry = parse_desktop_entry(*text);
        // Escaped spaces ("\s") survive the entry's own trimming; the listed name never keeps them.
        entry.name = std::string(trim_spaces(entry.name));
        if (!is_visible_application(entry)) continue;
        if (stem_of(file) == package) return entry;
        if (!first) first = std::move(entry);
    }
    return first;
}

bool is_snap_machinery(std::string_view name) {
    if (name == "bin" || name == "snapd" || name == "core") return true;
    // The numbered base snaps: core18, core20, core22...
    return name.size() > 4 && name.starts_with("core") &&
           std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<UninstallEntry> registered_applications(const PackageDatabase& db) {
    auto status = read_regular_file(db.status_file, kStatusFile);
    if (!status) return {};
    std::vector<DpkgPackage> packages = parse_dpkg_status(*status);
    // Reading every package's file list is the cost of this listing; the lists are independent.
    auto found = parallel_map(packages, [&](const DpkgPackage& p) -> std::optional<UninstallEntry> {
        auto list = read_file_list(db.info_dir, p.name, p.architecture);
        if (!list) return std::nullopt;
        auto files = desktop_files_in_list(*list, db.applications_dir);
        if (files.empty()) return std::nullopt;
        auto entry = main_entry(files, p.name);
        if (!entry) return std::nullopt;
        UninstallEntry e;
        e.key_name = p.name;
        e.display_name = entry->name;
        e.version = p.version;
        e.estimated_size_kib = p.installed_size_kib;
        e.system = true;
        return e;
    });
    std::vector<UninstallEntry> out;
    for (auto& f : found)
        if (f) out.push_back(std::move(*f));
    return out;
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
