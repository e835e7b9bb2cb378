/*
 * Finds data folders whose application is gone and describes them for the page. left_behind
 * gathers what is installed, what was removed and which folders exist; left_behind_candidates
 * matches these without reading the disk itself. The candidates then pass through decide_offers,
 * and only those offered are measured and sorted. A source that could not be read is left unset
 * rather than empty, because an empty list would make its data look abandoned.
 */
#include "core/apps/left_behind.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/apps/app_origin.hpp"
#include "core/apps/list_applications.hpp"
#include "core/apps/offer_entries.hpp"
#include "core/bridge/json_writer.hpp"
#include "core/parallel.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"
#include "core/platform/portable/folder_names.hpp"
#include "core/platform/text_case.hpp"
#include "core/storage/measure_path.hpp"
#include "core/text/utf8.hpp"

namespace quillbay {
namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void write_json(JsonWriter& w, const LeftBehind& item) {
    w.begin_object();
    w.key("path").value(item.path);
    w.key("kind").value(item.kind);
    w.key("origin").value(item.origin);
    w.key("size").value(item.size);
    w.key("file_count").value(item.file_count);
    // A missing time and one before zero both become null, since the value is written as an
    // unsigned number.
    if (item.modified && *item.modified >= 0)
        w.key("modified").value(static_cast<std::uint64_t>(*item.modified));
    else
        w.key("modified").null();
    w.key("removable").value(item.removable);
    w.key("note").value(item.note);
    w.end_object();
}

std::vector<LeftBehindCandidate> left_behind_candidates(const LeftBehindFacts& facts,
                                                        const platform::AppLocations& where) {
    std::vector<LeftBehindCandidate> out;
    auto add = [&](const std::string& parent, const std::string& name, const std::string& kind,
                   std::string origin) {
        LeftBehindCandidate c{platform::join_path(parent, name), kind, std::move(origin)};
        // Two removed packages can lead to the same folder through a shared menu id, so a
        // candidate equal to an earlier one is dropped.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
    };
    // Unset means the installed apps are unknown, and nothing is proposed; set but empty means
    // none are installed, and every data folder listed is proposed.
    if (facts.flatpaks_installed && !where.flatpak_data.empty()) {
        for (const auto& id : facts.flatpak_data)
            if (!contains(*facts.flatpaks_installed, id))
                add(where.flatpak_data, id, "Flatpak data",
                    origin_text({AppManager::flatpak, id, false, ""}));
    }
    if (facts.snaps_installed && !where.snap_data.empty()) {
        for (const auto& name : facts.snap_data)
            if (!contains(*facts.snaps_installed, name))
                add(where.snap_data, name, "Snap data",
                    origin_text({AppManager::snap, name, false, ""}));
    }
    // Without package history no folder can be tied to a removed package, so only the Flatpak and
    // snap candidates remain.
    if (!facts.packages) return out;

    std::unordered_set<std::string> in_use;
    for (const auto& n : facts.in_use) in_use.insert(platform::lower_case(n));
    for (const auto& n : facts.packages->installed) in_use.insert(platform::lower_case(n));
    // A name stands for a removed application only when nothing installed still goes by it.
    auto gone = [&](const std::string& name) {
        // Compared without letter case, so an installed "Viewer" protects a folder "viewer". The
        // folder match further down is exact: a removed "viewer" does not claim a folder "Viewer".
        return !name.empty() && !in_use.contains(platform::lower_case(name));
    };
    // data_folders[i] holds the names found in data_places[i], so both lists must keep the same
    // order; the second bound covers a shorter list of facts.
    for (std::size_t i = 0; i < where.data_places.size() && i < facts.data_folders.size(); ++i) {
        const auto& place = where.data_places[i];
        const auto& folders = facts.data_folders[i];
        for (const auto& removed : facts.packages->removed) {
            const std::string origin = origin_text({AppManager::dpkg, removed.name, false, ""});
            // A package may store its data under a menu id instead of its own name, so each name
            // is tried, and each must be gone by itself.
            std::vector<std::string> names{removed.name};
            names.insert(names.end(), removed.menu_ids.begin(), removed.menu_ids.end());
            for (const auto& name : names)
                if (gone(name) && contains(folders, name))
                    add(place.path, name, place.kind, origin);
        }
    }
    return out;
}

std::vector<LeftBehind> left_behind(const platform::AppLocations& where) {
    if (!where.home) return {};
    LeftBehindFacts facts;
    bool extra_installations = false;
    if (!where.flatpak_installations_config.empty())
        list_folder_names(
            where.flatpak_installations_config, true,
            [&](std::string_view, platform::EntryKind) { extra_installations = true; });
    // Flatpak installations configured elsewhere may hold apps this reader does not see.
    if (!extra_installations)
        facts.flatpaks_installed = platform::subfolder_names(where.packaged.flatpak);
    if (!where.packaged.snap.empty())
        facts.snaps_installed = platform::subfolder_names({where.packaged.snap});
    if (!where.flatpak_data.empty())
        facts.flatpak_data =
            platform::subfolder_names({where.flatpak_data}).value_or(std::vector<std::string>{});
    // A failed read may become an empty list here, unlike for the installed names: with no folders
    // known, nothing is proposed.
    if (!where.snap_data.empty())
        facts.snap_data =
            platform::subfolder_names({where.snap_data}).value_or(std::vector<std::string>{});
    // The folders first: a package matters only when a folder is named after it, so a database
    // of any size is read as a stream keeping just those.
    for (const auto& place : where.data_places)
        facts.data_folders.push_back(
            platform::subfolder_names({place.path}).value_or(std::vector<std::string>{}));
    std::unordered_set<std::string> folder_names;
    for (const auto& folders : facts.data_folders)
        for (const auto& name : folders) folder_names.insert(platform::lower_case(name));
    facts.packages = platform::package_history(where.packages, [&](std::string_view name) {
        return folder_names.contains(platform::lower_case(name));
    });
    // These names serve only to protect folders from removed packages, so the installed
    // applications are not listed when no package was removed.
    if (facts.packages && !facts.packages->removed.empty()) {
        for (const auto& app : installed_applications_unmeasured(where)) {
            facts.in_use.push_back(app.name);
            facts.in_use.push_back(app.bundle_id);
            facts.in_use.push_back(app.origin.id);
            facts.in_use.insert(facts.in_use.end(), app.names.begin(), app.names.end());
        }
        for (auto& id : platform::menu_entry_ids(where.menu_entry_dirs))
            facts.in_use.push_back(std::move(id));
        // Snap and Flatpak names count too: an application removed as a package but installed
        // again as a snap of the same name keeps its folder. Unset lists are skipped.
        for (const auto* known : {&facts.flatpaks_installed, &facts.snaps_installed})
            if (*known) facts.in_use.insert(facts.in_use.end(), (*known)->begin(), (*known)->end());
    }

    auto candidates = left_behind_candidates(facts, where);
    // Decided by the rule every offer follows: never the user's own or a shared folder, never
    // another user's, never one a running program holds.
    std::vector<OfferCandidate> offered;
    for (const auto& c : candidates) offered.push_back({c.path, c.kind, false});
    // Offers are matched to candidates by index below, so the list handed over must keep one entry
    // per candidate, in order.
    const auto offers = decide_offers(offered, removal_folders(where), false);
    std::vector<LeftBehindCandidate> kept;
    std::vector<Offer> kept_offers;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!offers[i].offered) continue;
        kept.push_back(std::move(candidates[i]));
        kept_offers.push_back(offers[i]);
    }
    // Mapping over indices lets each task reach a candidate and its offer together; the tasks only
    // read these vectors and each fills an item of its own.
    std::vector<std::size_t> order(kept.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto items = parallel_map(order, [&](std::size_t i) {
        const auto& c = kept[i];
        LeftBehind item;
        item.path = c.path;
        item.kind = c.kind;
        item.origin = c.origin;
        auto totals = measure_path(c.path);
        item.size = totals.size;
        item.file_count = totals.file_count;
        // When the metadata cannot be read the item is still listed, with its time unset, which
        // write_json turns into null.
        if (auto m = platform::path_metadata(c.path, false)) item.modified = m->modified;
        item.removable = kept_offers[i].removable;
        item.note = kept_offers[i].note;
        return item;
    });
    // Largest first; items of equal size stay in the order they had.
    std::stable_sort(items.begin(), items.end(),
                     [](const LeftBehind& a, const LeftBehind& b) { return a.size > b.size; });
    return items;
}

}  // namespace quillbay
