/*
 * Builds the table of Linux folders in which applications, their leftovers and their icons are
 * looked for. The home folder is optional: paths below it are added only when it is given, so
 * without one just the system-wide paths are composed. For Flatpak and icons the user's own folder
 * comes before the system's.
 */
#include "core/platform/app_locations.hpp"

#include "core/platform/filesystem.hpp"
#include "core/platform/linux/personal_folders.hpp"

namespace quillbay::platform {

AppLocations app_locations(const std::optional<std::string>& home) {
    AppLocations at;
    at.home = home;
    at.packages = {"/var/lib/dpkg/status", "/var/lib/dpkg/info", "/usr/share/applications"};
    // Dereferences home unchecked, so each call must stay behind a test of it; without a home that
    // would be undefined behaviour.
    auto in_home = [&](std::string_view rel) { return join_path(*home, rel); };
    if (home) at.packaged.flatpak.push_back(in_home(".local/share/flatpak/app"));
    at.packaged.flatpak.push_back("/var/lib/flatpak/app");
    at.packaged.snap = "/snap";

    at.program_root_candidates.push_back("/opt");
    if (home) {
        at.program_root_candidates.push_back(in_home(".local/opt"));
        at.program_root_candidates.push_back(in_home("Applications"));
    }

    auto place = [&](std::string path, const char* kind) {
        at.leftover_places.push_back({std::move(path), kind});
    };
    if (home) {
        place(in_home(".config"), "Settings");
        place(in_home(".local/share"), "Local data");
        place(in_home(".local/opt"), "Local install");
        place(in_home(".cache"), "Cache");
        place(in_home(".local/state"), "Local state");
    }
    place("/tmp", "Temporary files");
    place("/var/lib", "Shared data");
    if (home) {
        // Overlaps the places above: with a home of /home/u, the item /home/u/.config/x lies
        // inside both .config and this one.
        place(*home, "Profile folder");
        place(in_home(".local/share/applications"), "Menu entry");
        place(in_home(".config/autostart"), "Autostart entry");
        // /var/lib is a leftover place, yet it is in neither form of this list.
        at.removal_folders = {in_home(".config"),
                              in_home(".local/share"),
                              in_home(".cache"),
                              in_home(".local/state"),
                              "/tmp",
                              *home};
    } else {
        at.removal_folders = {"/tmp"};
    }

    at.personal_folders = personal_folders(home);

    if (home) {
        at.icons.theme_dirs.push_back(in_home(".local/share/icons"));
        at.icons.desktop_dirs.push_back(in_home(".local/share/applications"));
    }
    at.icons.theme_dirs.push_back("/usr/share/icons");
    at.icons.pixmap_dirs.push_back("/usr/share/pixmaps");
    at.icons.desktop_dirs.push_back("/usr/share/applications");
    return at;
}

}  // namespace quillbay::platform
