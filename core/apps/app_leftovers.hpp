#pragma once
// What one application left beyond the places searched by its names: the per-application data
// folders of Flatpak and snap, and a hand-installed application's own menu entries and icons.
// And the one thing never counted as its leftover: its own folder.

#include <functional>
#include <string>
#include <vector>

#include "core/apps/app_info.hpp"
#include "core/platform/app_locations.hpp"
#include "core/platform/managed_apps.hpp"

namespace quillbay {

struct LeftoverCandidate {
    std::string path;
    std::string kind;

    bool operator==(const LeftoverCandidate&) const = default;
};

// True when `path` is the application's own folder (or file), lies inside it, or holds it: none
// of these is something it left elsewhere. Compared as written and with links followed.
std::function<bool(const std::string&)> app_folder_test(const std::string& app_path);

// The user's menu and autostart entries that start a file at or inside `app_path`, and the icons
// they show that no other entry shows. `icon_files` finds an icon name's files in the icon folder.
std::vector<LeftoverCandidate> own_menu_items(
    const std::string& app_path, const std::vector<platform::UserMenuEntry>& menu_entries,
    const std::vector<platform::UserMenuEntry>& autostart_entries, const std::string& icons_dir,
    const std::function<std::vector<std::string>(const std::string&)>& icon_files);

// The application's own places: ~/.var/app/<id> for a Flatpak, ~/snap/<name> for a snap, and for
// a hand-installed application its menu entries and icons. Only places that exist.
std::vector<LeftoverCandidate> own_places(const AppInfo& app, const platform::AppLocations& where);

}  // namespace quillbay
