#include "core/apps/application_detail.hpp"

#include <algorithm>

#include "core/apps/app_leftovers.hpp"
#include "core/apps/catalogue.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/path_components.hpp"
#include "core/apps/search_terms.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/portable/appstream_id.hpp"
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

std::vector<OfferCandidate> leftover_candidates(
    const std::vector<std::string>& terms, const std::vector<std::string>& exact,
    const std::vector<platform::LeftoverPlace>& places,
    const std::function<bool(const std::string&)>& excluded) {
    std::vector<OfferCandidate> out;
    for (const auto& place : places) {
        list_folder_names(place.path, true, [&](std::string_view name, auto) {
            const std::string lower = platform::lower_case(name);
            const bool named = name_matches_terms(lower, terms) ||
                               (place.hidden_only && hidden_name_of(lower, exact));
            if (!named) return;
            auto path = platform::join_path(place.path, name);
            // Something that names nothing any more is not worth a row.
            if (excluded && excluded(path)) return;
            if (!platform::path_metadata(path, true)) return;
            out.push_back({std::move(path), place.kind, place.hidden_only});
        });
    }
    return out;
}

std::vector<RelatedPath> find_leftovers(const std::vector<std::string>& terms,
                                        const std::vector<platform::LeftoverPlace>& places,
                                        const RemovalFolders& removal,
                                        const std::function<bool(const std::string&)>& excluded) {
    if (terms.empty()) return {};
    auto related = offered_entries(leftover_candidates(terms, {}, places, excluded), removal, false);
    sort_leftovers(related);
    return related;
}

bool stays_installed(const AppInfo& app) {
    return app.origin.manager != AppManager::none || registered_without_folder(app);
}

std::expected<AppDetail, std::string> application_detail(const std::string& key,
                                                         const platform::AppLocations& where) {
    // An empty key names no application, however the listing's first entry without a path or
    // an id would match it.
    if (key.empty()) return std::unexpected(std::string("That application is no longer installed."));
    auto app = find_application(list_applications(where), key);
    if (!app) return std::unexpected(app.error());
    AppDetail detail;
    detail.app = std::move(*app);
    auto terms = search_terms(detail.app, program_roots(where.program_root_candidates));
    const RemovalFolders removal = removal_folders(where);
    // Nothing at, inside or holding the application's own folder is something it left elsewhere:
    // that goes with the application itself, never offered again nor counted twice.
    const auto own_folder = app_folder_test(detail.app.path);
    auto candidates =
        leftover_candidates(terms, exact_names(detail.app), where.leftover_places, own_folder);
    for (auto& place : own_places(detail.app, where)) {
        if (own_folder(place.path)) continue;
        if (std::any_of(candidates.begin(), candidates.end(),
                        [&](const OfferCandidate& c) { return c.path == place.path; }))
            continue;
        candidates.push_back({std::move(place.path), std::move(place.kind), false});
    }
    // Decided by one rule, with one look through the process table for all of them.
    detail.related = offered_entries(candidates, removal, stays_installed(detail.app));
    sort_leftovers(detail.related);
    if (detail.app.origin.manager != AppManager::none) {
        // Offered only when the software manager's opener will take it.
        const auto& id = detail.app.origin.appstream_id;
        detail.remove_with = SystemRemoval{removal_command(detail.app.origin),
                                           platform::is_appstream_id(id) ? id : std::string()};
    } else if (registered_without_folder(detail.app)) {
        // Its files are nowhere the program can take them from; the system's own list removes
        // it, by its own uninstaller, which the program never runs itself.
        if (auto address = platform::installed_apps_address())
            detail.remove_with = SystemRemoval{"", *address};
    } else if (!detail.app.system && !detail.app.path.empty()) {
        detail.uninstall_block = own_folder_block(detail.app.path, removal);
    }
    detail.total_size = detail.app.size;
    for (const auto& r : detail.related) detail.total_size += r.size;
    return detail;
}

}  // namespace quillbay
