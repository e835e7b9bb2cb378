#pragma once
// Finding an application's picture: its menu entry's icon name, looked up in the icon folders.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay::platform {

struct IconName {
    std::string icon;                           // a theme name or an absolute file path
    std::vector<std::string> extra_theme_dirs;  // the application's own exported icons
};

// The icons of many applications in one go. What every lookup would read again (the menu
// entries of the menu folders, the names of the package database's file lists) is read once,
// at the first lookup that needs it, so a long list costs one pass over those folders instead of
// one per application. Lives for one call.
class IconLookup {
  public:
    explicit IconLookup(const AppLocations& where);
    ~IconLookup();
    IconLookup(const IconLookup&) = delete;
    IconLookup& operator=(const IconLookup&) = delete;

    // The icon an application's menu entry names. `key` is the application's path (a Flatpak or
    // snap folder, a program folder or an AppImage) or, for a package, its name.
    std::optional<IconName> icon_name(const std::string& key);

    // The files that may picture `icon`, best first: PNGs from 64 px down to 48 px, then
    // scalable SVGs, then smaller PNGs, then plain pixmaps. Only files that exist are listed.
    std::vector<std::string> file_candidates(const IconName& icon) const;

  private:
    struct Cache;
    const AppLocations& where_;
    std::unique_ptr<Cache> cache_;
};

// The bytes of a file of at most `max_bytes`; nothing when it is larger, unreadable or not a
// regular file.
std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes);

}  // namespace quillbay::platform
