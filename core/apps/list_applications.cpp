#include "core/apps/list_applications.hpp"

#include "core/apps/catalogue.hpp"
#include "core/apps/managed_catalogue.hpp"
#include "core/apps/program_folder.hpp"
#include "core/parallel.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/managed_apps.hpp"
#include "core/platform/resolved_path.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {
namespace {

// An application with the folder its size is measured on (empty: it is not measured).
struct ToMeasure {
    AppInfo app;
    std::string folder;
};

std::vector<AppInfo> catalogue(const platform::AppLocations& where, bool measure) {
    auto entries = remove_repeats(platform::registered_applications(where.packages));
    // Read once for every entry: only an install location in the system's folder makes a marked
    // entry part of the system.
    const auto system_folders =
        entries.empty() ? std::vector<std::string>{} : platform::protected_system_folders();
    std::vector<AppInfo> apps = parallel_map(entries, [&](const UninstallEntry& e) {
        if (measure) return app_from_entry(e, system_folders);
        std::optional<LocationFacts> location;
        if (e.install_location) {
            location.emplace();
            location->in_system_folder = in_system_folder(*e.install_location, system_folders);
        }
        return app_from_entry(e, location);
    });

    std::vector<AppInfo> from_packages;
    for (const auto& p : platform::package_apps(where.packages))
        from_packages.push_back(app_from_package(p));
    for (auto& app : remove_repeated_apps(std::move(from_packages))) apps.push_back(std::move(app));

    // Flatpak and snap applications: what is deployed for each, and a snap's mounted revision.
    std::vector<ToMeasure> deployed;
    for (const auto& f : platform::flatpak_apps(where.packaged.flatpak))
        deployed.push_back({app_from_flatpak(f, where.home), f.path});
    if (!where.packaged.snap.empty())
        for (const auto& s : platform::snap_apps(where.packaged.snap))
            deployed.push_back({app_from_snap(s), s.revision_path});
    for (auto& app : parallel_map(deployed, [&](const ToMeasure& d) {
             AppInfo app = d.app;
             if (measure) {
                 auto totals = measure_path(d.folder);
                 app.size = totals.size;
                 app.file_count = totals.file_count;
             }
             return app;
         }))
        apps.push_back(std::move(app));

    // The Windows packaged applications; Flatpak and snap folders were read above.
    platform::PackagedAppFolders packaged_only;
    packaged_only.windows_apps = where.packaged.windows_apps;
    std::vector<PackagedItem> packaged;
    for (auto& e : platform::packaged_app_entries(packaged_only))
        packaged.push_back({e.folder, e.name, e.path, e.modified});
    for (auto& app : packaged_apps(packaged)) apps.push_back(std::move(app));

    std::vector<std::vector<ProgramItem>> roots;
    for (const auto& root : program_roots(where.program_root_candidates))
        roots.push_back(program_root_items(root));
    auto folder_only = folder_only_apps(
        roots, apps, [](const std::string& p) { return folder_holds_program(p); },
        [measure](const std::string& p) {
            if (!measure) return std::pair<std::uint64_t, std::uint64_t>{0, 0};
            auto t = measure_path(p);
            return std::pair{t.size, t.file_count};
        });
    // The menu entries an AppImage integrator wrote name the image and its version.
    std::optional<std::vector<platform::UserMenuEntry>> menu;
    for (auto& app : folder_only) {
        // A self-contained program file also goes by its name without version and architecture.
        std::string_view file = platform::last_component(app.path);
        if (file.ends_with(".AppImage")) {
            if (!menu)
                menu = where.user_menu_entries.empty()
                           ? std::vector<platform::UserMenuEntry>{}
                           : platform::user_menu_entries(where.user_menu_entries);
            name_app_image(app, *menu);
            std::string base = appimage_base_name(file);
            if (!base.empty() && base != app.name) app.names.push_back(std::move(base));
        }
        apps.push_back(std::move(app));
    }

    sort_applications(apps);
    return apps;
}

}  // namespace

std::vector<AppInfo> list_applications(const platform::AppLocations& where) {
    return catalogue(where, true);
}

std::vector<AppInfo> installed_applications_unmeasured(const platform::AppLocations& where) {
    return catalogue(where, false);
}

}  // namespace quillbay
