/*
 * Finds what belongs to one application by who installed it and what its menu entries start, and
 * builds the test that keeps its own folder out of the leftovers. own_places chooses by package
 * manager; for a hand-installed application it reads the user's entries and hands them to
 * own_menu_items, which pairs them with their icons. Whatever has no metadata on disk is dropped
 * at the end.
 */
#include "core/apps/app_leftovers.hpp"

#include <algorithm>

#include "core/apps/path_components.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/real_path.hpp"

namespace quillbay {
namespace {

// Holding counts too: for an application in /opt/tools/app, /opt/tools would take the application
// along if it were removed.
bool at_inside_or_holding(std::string_view path, std::string_view app) {
    return same_path(path, app) || lies_strictly_below(path, app) || lies_strictly_below(app, path);
}

// Narrower than the test above: an entry that starts something in a parent folder is not thereby
// this application's.
bool at_or_inside(std::string_view path, std::string_view app) {
    return same_path(path, app) || lies_strictly_below(path, app);
}

}  // namespace

// The application's path is resolved once, here, and both forms are captured by value, so the test
// can outlive `app_path`. An empty path gives a test that matches nothing.
std::function<bool(const std::string&)> app_folder_test(const std::string& app_path) {
    if (app_path.empty()) return [](const std::string&) { return false; };
    auto resolved_app = platform::real_path(app_path);
    return [app_path, resolved_app](const std::string& path) {
        if (at_inside_or_holding(path, app_path)) return true;
        if (!resolved_app) return false;
        auto resolved = platform::real_path(path);
        return resolved && at_inside_or_holding(*resolved, *resolved_app);
    };
}

std::vector<LeftoverCandidate> own_menu_items(
    const std::string& app_path, const std::vector<platform::UserMenuEntry>& menu_entries,
    const std::vector<platform::UserMenuEntry>& autostart_entries, const std::string& icons_dir,
    const std::function<std::vector<std::string>(const std::string&)>& icon_files) {
    std::vector<LeftoverCandidate> out;
    if (app_path.empty()) return out;
    auto starts_app = [&](const platform::UserMenuEntry& e) {
        return std::any_of(e.exec_paths.begin(), e.exec_paths.end(),
                           [&](const std::string& p) { return at_or_inside(p, app_path); });
    };
    // Both lists are walked to the end before an icon is judged, so another application's
    // autostart entry can keep an icon that a menu entry here shows.
    std::vector<std::string> own_icons;
    std::vector<std::string> other_icons;
    for (const auto* entries : {&menu_entries, &autostart_entries}) {
        const char* kind = entries == &menu_entries ? "Menu entry" : "Autostart entry";
        for (const auto& e : *entries) {
            if (!starts_app(e)) {
                other_icons.push_back(e.icon);
                continue;
            }
            out.push_back({e.path, kind});
            if (!e.icon.empty()) own_icons.push_back(e.icon);
        }
    }
    if (icons_dir.empty()) return out;
    for (const auto& icon : own_icons) {
        // An icon another entry still shows is not this application's to take.
        if (std::find(other_icons.begin(), other_icons.end(), icon) != other_icons.end()) continue;
        std::vector<std::string> files;
        // An icon given as a full path is taken only from below the icon folder: with
        // /home/u/icons as that folder, /usr/share/x.png is left alone.
        if (icon.starts_with('/')) {
            if (lies_strictly_below(icon, icons_dir)) files.push_back(icon);
        } else {
            files = icon_files(icon);
        }
        for (auto& f : files) {
            LeftoverCandidate c{std::move(f), "Icon"};
            // A menu entry and an autostart entry often show the same icon; its files are listed
            // once.
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
        }
    }
    return out;
}

std::vector<LeftoverCandidate> own_places(const AppInfo& app, const platform::AppLocations& where) {
    std::vector<LeftoverCandidate> out;
    auto add_folder = [&](const std::string& parent, const std::string& name, const char* kind) {
        // The id must stay one folder name directly below the parent. A slash or ".." would lead
        // elsewhere, and "." would name the parent itself, which holds other applications' data.
        if (parent.empty() || name.empty() || name.find('/') != std::string::npos || name == "." ||
            name == "..")
            return;
        out.push_back({platform::join_path(parent, name), kind});
    };
    switch (app.origin.manager) {
        case AppManager::flatpak:
            add_folder(where.flatpak_data, app.origin.id, "Flatpak data");
            break;
        case AppManager::snap:
            add_folder(where.snap_data, app.origin.id, "Snap data");
            break;
        case AppManager::dpkg:
            break;
        case AppManager::none:
            // Without a known menu folder nothing is looked up, not even the autostart entries.
            if (!app.path.empty() && !where.user_menu_entries.empty()) {
                auto items =
                    own_menu_items(app.path, platform::user_menu_entries(where.user_menu_entries),
                                   where.user_autostart.empty()
                                       ? std::vector<platform::UserMenuEntry>{}
                                       : platform::user_menu_entries(where.user_autostart),
                                   where.user_icons, [&](const std::string& icon) {
                                       return platform::user_icon_files(where.user_icons, icon);
                                   });
                out.insert(out.end(), items.begin(), items.end());
            }
            break;
    }
    // Only what is there: a missing place is no leftover.
    std::erase_if(out, [](const LeftoverCandidate& c) {
        return !platform::path_metadata(c.path, false).has_value();
    });
    return out;
}

}  // namespace quillbay
