#pragma once
// Finding an application's picture: its menu entry's icon name, looked up in the icon folders.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay::platform {

struct IconName {
    std::string icon;                           // a theme name or an absolute file path
    std::vector<std::string> extra_theme_dirs;  // the application's own exported icons
};

// The icon an application's menu entry names. `key` is the application's path (a Flatpak or
// snap folder, a program folder or an AppImage) or, for a package, its name.
std::optional<IconName> application_icon_name(const std::string& key, const AppLocations& where);

// The files that may picture `icon`, best first: PNGs from 64 px down to 48 px, then scalable
// SVGs, then smaller PNGs, then plain pixmaps. Only files that exist are listed.
std::vector<std::string> icon_file_candidates(const IconName& icon, const IconRoots& roots);

// The bytes of a file of at most `max_bytes`; nothing when it is larger or unreadable.
std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes);

}  // namespace quillbay::platform
