#include "core/apps/application_detail.hpp"

#include <algorithm>

#include "core/apps/app_leftovers.hpp"
#include "core/apps/catalogue.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/path_components.hpp"
#include "core/apps/search_terms.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/portable/folder_names.hpp"
#include "core/platform/software_manager.hpp"
#include "core/platform/text_case.hpp"
#include "core/storage/measure_path.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {

std::expected<AppInfo, std::string> find_application(const std::vector<AppInfo>& apps,
                                                     const std::string& key) {
    for (const auto& app : apps)
        if (app.path == key || app.bundle_id == key) return app;
    return std::unexpected(std::string("That application is no longer installed."));
}

bool registered_without_folder(const AppInfo& app) {
    return !app.system && app.origin.manager == AppManager::none && app.path.empty() &&
           !app.bundle_id.empty();
}

void sort_leftovers(std::vector<RelatedPath>& related) {
    std::stable_sort(related.begin(), related.end(),
                     [](const RelatedPath& a, const RelatedPath& b) { return a.size > b.size; });
    related.erase(
        std::unique(related.begin(), related.end(),
                    [](const RelatedPath& a, const RelatedPath& b) { return a.path == b.path; }),
        related.end());
}

std::vector<RelatedPath> find_leftovers(const std::vector<std::string>& terms,
                                        const std::vector<platform::LeftoverPlace>& places,
                                        const RemovalFolders& removal,
                                        const std::function<bool(const std::string&)>& excluded) {
    std::vector<RelatedPath> related;
    if (terms.empty()) return related;
    for (const auto& place : places) {
        std::vector<std::string> matches;
        list_folder_names(place.path, true, [&](std::string_view name, auto) {
            if (name_matches_terms(platform::lower_case(name), terms))
                matches.push_back(platform::join_path(place.path, name));
        });
        for (auto& path : matches) {
            if (excluded && excluded(path)) continue;
            if (!platform::path_metadata(path, true)) continue;
            // The page is shown, and sends back, the path as text: the entry is offered only when
            // that text reaches it and the uninstall would take it, by the very same check.
            const std::string shown = to_valid_utf8(path);
            const auto item = platform::reach_item(shown);
            // A folder the program searches or one of the user's own is nobody's leftover,
            // whatever an application is called.
            if (item) {
                const auto verdict = removal_verdict(item->real_path, removal);
                if (verdict == RemovalVerdict::shared_folder ||
                    verdict == RemovalVerdict::personal_folder)
                    continue;
            }
            auto totals = measure_path(path);
            bool removable = !removal_refusal(shown, item, removal);
            related.push_back({std::move(path), place.kind, totals.size, totals.file_count,
                               removable, totals.frees});
        }
    }
    sort_leftovers(related);
    return related;
}

std::expected<AppDetail, std::string> application_detail(const std::string& key,
                                                         const platform::AppLocations& where) {
    auto app = find_application(list_applications(where), key);
    if (!app) return std::unexpected(app.error());
    AppDetail detail;
    detail.app = std::move(*app);
    auto terms = search_terms(detail.app, program_roots(where.program_root_candidates));
    const RemovalFolders removal = removal_folders(where);
    // Nothing at, inside or holding the application's own folder is something it left elsewhere:
    // that goes with the application itself, never offered again nor counted twice.
    const auto own_folder = app_folder_test(detail.app.path);
    detail.related = find_leftovers(terms, where.leftover_places, removal, own_folder);
    for (auto& place : own_places(detail.app, where)) {
        if (own_folder(place.path)) continue;
        if (std::any_of(detail.related.begin(), detail.related.end(),
                        [&](const RelatedPath& r) { return r.path == place.path; }))
            continue;
        // Offered by the same check the uninstall makes on the text the page sends back.
        const std::string shown = to_valid_utf8(place.path);
        const auto item = platform::reach_item(shown);
        if (item) {
            const auto verdict = removal_verdict(item->real_path, removal);
            if (verdict == RemovalVerdict::shared_folder ||
                verdict == RemovalVerdict::personal_folder)
                continue;
        }
        auto totals = measure_path(place.path);
        bool removable = !removal_refusal(shown, item, removal);
        detail.related.push_back({std::move(place.path), std::move(place.kind), totals.size,
                                  totals.file_count, removable, totals.frees});
    }
    sort_leftovers(detail.related);
    if (detail.app.origin.manager != AppManager::none) {
        detail.remove_with =
            SystemRemoval{removal_command(detail.app.origin), detail.app.origin.appstream_id};
    } else if (registered_without_folder(detail.app)) {
        // Its files are nowhere the program can take them from; the system's own list removes
        // it, by its own uninstaller, which the program never runs itself.
        if (auto address = platform::installed_apps_address())
            detail.remove_with = SystemRemoval{"", *address};
    }
    detail.total_size = detail.app.size;
    for (const auto& r : detail.related) detail.total_size += r.size;
    return detail;
}

}  // namespace quillbay
