#include "core/apps/application_detail.hpp"

#include <algorithm>

#include "core/apps/catalogue.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/path_components.hpp"
#include "core/apps/search_terms.hpp"
#include "core/bridge/json_writer.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/text_case.hpp"
#include "core/storage/folder_names.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {

std::expected<AppInfo, std::string> find_application(const std::vector<AppInfo>& apps,
                                                     const std::string& key) {
    for (const auto& app : apps)
        if (app.path == key || app.bundle_id == key) return app;
    return std::unexpected(std::string("That application is no longer installed."));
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
                                        const RemovalFolders& removal) {
    std::vector<RelatedPath> related;
    if (terms.empty()) return related;
    for (const auto& place : places) {
        std::vector<std::string> matches;
        list_folder_names(place.path, true, [&](std::string_view name, auto) {
            if (name_matches_terms(platform::lower_case(name), terms))
                matches.push_back(platform::join_path(place.path, name));
        });
        for (auto& path : matches) {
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
            related.push_back(
                {std::move(path), place.kind, totals.size, totals.file_count, removable});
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
    detail.related = find_leftovers(terms, where.leftover_places, removal_folders(where));
    // The application's own folder, and what lies in it, go with the application itself: never
    // offered again as something it left behind, nor counted twice.
    if (auto own = detail.app.path.empty() ? std::nullopt : platform::real_path(detail.app.path)) {
        std::erase_if(detail.related, [&](const RelatedPath& r) {
            auto item = platform::reach_item(to_valid_utf8(r.path));
            return item &&
                   (same_path(item->real_path, *own) || lies_strictly_below(item->real_path, *own));
        });
    }
    detail.total_size = detail.app.size;
    for (const auto& r : detail.related) detail.total_size += r.size;
    return detail;
}

}  // namespace quillbay
