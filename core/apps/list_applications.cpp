#include "core/apps/list_applications.hpp"

#include "core/apps/catalogue.hpp"
#include "core/parallel.hpp"
#include "core/platform/app_sources.hpp"
#include "core/platform/program_folders.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {

std::vector<AppInfo> list_applications(const platform::AppLocations& where) {
    auto entries = remove_repeats(platform::registered_applications(where.packages));
    std::vector<AppInfo> apps =
        parallel_map(entries, [](const UninstallEntry& e) { return app_from_entry(e); });

    std::vector<PackagedItem> packaged;
    for (auto& e : platform::packaged_app_entries(where.packaged))
        packaged.push_back({e.folder, e.name, e.path, e.modified});
    for (auto& app : packaged_apps(packaged)) apps.push_back(std::move(app));

    std::vector<std::vector<ProgramItem>> roots;
    for (const auto& root : program_roots(where.program_root_candidates)) {
        auto& items = roots.emplace_back();
        for (auto& e : platform::program_root_entries(root))
            items.push_back({e.name, e.path, e.is_folder, e.is_app_image, e.modified});
    }
    auto folder_only = folder_only_apps(
        roots, apps, [](const std::string& p) { return platform::folder_holds_program(p); },
        [](const std::string& p) {
            auto t = measure_path(p);
            return std::pair{t.size, t.file_count};
        });
    for (auto& app : folder_only) apps.push_back(std::move(app));

    sort_applications(apps);
    return apps;
}

}  // namespace quillbay
