/*
 * Turns records from uninstall entries and packaged items into the rows of the applications list,
 * and supplies the rules for program folders and ordering. An uninstall entry loses its repeats
 * first, then app_from_entry reads and measures its location and hands the facts to the overload
 * that fills in the row. Nothing is kept between calls.
 */
#include "core/apps/catalogue.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/apps/path_components.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_style.hpp"
#include "core/platform/real_path.hpp"
#include "core/platform/resolved_path.hpp"
#include "core/platform/text_case.hpp"
#include "core/storage/measure_path.hpp"

namespace quillbay {

std::vector<UninstallEntry> remove_repeats(std::vector<UninstallEntry> entries) {
    std::unordered_set<std::string> seen;
    std::vector<UninstallEntry> kept;
    for (auto& e : entries) {
        // "Foo" and "foo" at version 1.0 both give the key "foo|1.0", so the second is dropped;
        // "foo" at 1.1 stays. The key is built before the entry is moved from.
        if (seen.insert(platform::lower_case(e.display_name) + "|" + e.version).second)
            kept.push_back(std::move(e));
    }
    return kept;
}

AppInfo app_from_entry(const UninstallEntry& entry, const std::optional<LocationFacts>& location) {
    AppInfo app;
    app.name = entry.display_name;
    app.bundle_id = entry.key_name;
    app.version = entry.version;
    app.system = entry.system;
    app.system_reason =
        system_reason_of(entry.marks, location.has_value() && location->in_system_folder);
    // The path is set only for a folder, and is_folder may be true only when the entry has an
    // install location, which is dereferenced here.
    if (location && location->is_folder) {
        app.path = *entry.install_location;
        app.size = location->size;
        app.file_count = location->file_count;
    } else {
        // Widened before multiplying, so the product is computed in 64 bits: 2048 KiB becomes
        // 2097152 bytes, and a missing estimate becomes 0.
        app.size = static_cast<std::uint64_t>(entry.estimated_size_kib.value_or(0)) * 1024;
    }
    // A location that exists as a file still dates the application.
    if (location) app.modified = location->modified;
    return app;
}

bool in_system_folder(const std::string& location, const std::vector<std::string>& system_folders) {
    const bool fold = platform::path_style() == platform::PathStyle::windows;
    auto as_compared = [fold](const std::string& p) { return fold ? platform::lower_case(p) : p; };
    // A location that cannot be resolved is compared as written, so an uninstalled or unreadable
    // folder can still count as a system one.
    const std::string real = as_compared(platform::real_path(location).value_or(location));
    return std::any_of(system_folders.begin(), system_folders.end(), [&](const std::string& f) {
        const std::string folder = as_compared(f);
        return same_path(real, folder) || lies_strictly_below(real, folder);
    });
}

AppInfo app_from_entry(const UninstallEntry& entry,
                       const std::vector<std::string>& system_folders) {
    std::optional<LocationFacts> location;
    if (entry.install_location) {
        // The facts exist as soon as a location is named, even if reading it fails: the system
        // folder check still counts, while is_folder stays false and the size falls back to the
        // estimate.
        location.emplace();
        location->in_system_folder = in_system_folder(*entry.install_location, system_folders);
        if (auto m = platform::path_metadata(*entry.install_location, true)) {
            location->modified = m->modified;
            if (m->kind == platform::EntryKind::folder) {
                location->is_folder = true;
                auto totals = measure_path(*entry.install_location);
                location->size = totals.size;
                location->file_count = totals.file_count;
            }
        }
    }
    return app_from_entry(entry, location);
}

std::vector<AppInfo> packaged_apps(const std::vector<PackagedItem>& items) {
    std::vector<AppInfo> out;
    std::vector<std::pair<std::string, std::string>> seen;  // (installation folder, family)
    for (const auto& item : items) {
        // "org.example.Viewer_1.2" gives the family "org.example.Viewer" and the name "Viewer";
        // without an underscore the whole name is the family.
        std::string family = item.name.substr(0, item.name.find('_'));
        if (family.empty()) continue;
        // Versions of one family in the same installation folder make one row, the first one's;
        // the same family in another folder gets its own.
        if (std::find(seen.begin(), seen.end(), std::pair{item.folder, family}) != seen.end())
            continue;
        seen.emplace_back(item.folder, family);
        AppInfo app;
        auto dot = family.rfind('.');
        app.name = dot == std::string::npos ? family : family.substr(dot + 1);
        app.path = item.path;
        app.bundle_id = family;
        app.system = true;
        app.system_reason = SystemReason::packaged;
        app.modified = item.modified;
        out.push_back(std::move(app));
    }
    return out;
}

std::vector<std::string> program_roots(const std::vector<std::string>& candidates) {
    std::vector<std::string> roots;
    for (const auto& c : candidates) {
        auto m = platform::path_metadata(c, true);
        if (!m || m->kind != platform::EntryKind::folder) continue;
        // The first spelling of a folder wins, and its place in the candidates is kept.
        bool repeat = std::any_of(roots.begin(), roots.end(),
                                  [&](const std::string& r) { return same_path(r, c); });
        if (!repeat) roots.push_back(c);
    }
    return roots;
}

void sort_applications(std::vector<AppInfo>& apps) {
    std::stable_sort(apps.begin(), apps.end(), [](const AppInfo& a, const AppInfo& b) {
        if (a.size != b.size) return a.size > b.size;
        return a.name < b.name;
    });
}

std::vector<std::string> listed_paths_lower(const std::vector<AppInfo>& listed) {
    std::vector<std::string> set;
    for (const auto& app : listed)
        if (!app.path.empty()) set.push_back(platform::lower_case(app.path));
    // in_lower_set searches by halves, so the set must stay sorted; repeated paths do no harm.
    std::sort(set.begin(), set.end());
    return set;
}

bool in_lower_set(const std::vector<std::string>& set, const std::string& path) {
    return std::binary_search(set.begin(), set.end(), platform::lower_case(path));
}

}  // namespace quillbay
