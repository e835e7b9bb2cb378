/*
 * Builds the table of Linux paths that the application rules work from, out of a home folder,
 * personal folders and one snap fact. It reads no disk: each path is put together as text, so a
 * listed folder may not exist. The function fills one result from top to bottom, and the parts
 * that need a home folder sit behind checks for it, leaving only system-wide places when there is
 * none. Later steps build on earlier ones, as the shared folders are derived from the data places.
 */
#include "core/apps/linux_places.hpp"

#include <string_view>

namespace quillbay {
namespace {

// Joined by "/" whichever system this build is for, so the rule reads the same under test.
std::string posix_join(std::string_view base, std::string_view rel) {
    std::string out(base);
    // Adds a slash only where the base lacks one: "/home/ann" and "snap" give "/home/ann/snap",
    // and so does "/home/ann/". An empty base gives a path from the root.
    if (out.empty() || out.back() != '/') out += '/';
    out += rel;
    return out;
}

}  // namespace

platform::AppLocations linux_app_locations(const LinuxPlaceFacts& facts) {
    const auto& home = facts.home;
    platform::AppLocations at;
    at.home = home;
    at.packages = {"/var/lib/dpkg/status", "/var/lib/dpkg/info", "/usr/share/applications"};
    // A menu entry's bare program name is looked up as a desktop session's PATH would.
    at.packages.program_dirs = {"/usr/local/sbin", "/usr/local/bin",  "/usr/sbin",
                                "/usr/bin",        "/sbin",           "/bin",
                                "/usr/games",      "/usr/local/games"};
    // Dereferences the optional home without checking it, so every call must stay inside an `if
    // (home)` block.
    auto in_home = [&](std::string_view rel) { return posix_join(*home, rel); };
    if (home) at.packaged.flatpak.push_back(in_home(".local/share/flatpak/app"));
    at.packaged.flatpak.push_back("/var/lib/flatpak/app");
    // Systems without a /snap keep the mounted snaps in snapd's own folder.
    at.packaged.snap = facts.snaps_only_in_snapd_folder ? "/var/lib/snapd/snap" : "/snap";

    // These are candidates only; the catalogue passes them through `program_roots` before it lists
    // what they hold.
    at.program_root_candidates.push_back("/opt");
    if (home) {
        at.program_root_candidates.push_back(in_home(".local/opt"));
        at.program_root_candidates.push_back(in_home("Applications"));
    }

    // Takes the path by value so that it can be moved into the list. `hidden_only` is set for the
    // home folder itself and stays false for the other places.
    auto place = [&](std::string path, const char* kind, bool hidden_only = false) {
        at.leftover_places.push_back({std::move(path), kind, hidden_only});
    };
    if (home) {
        place(in_home(".config"), "Settings");
        place(in_home(".local/share"), "Local data");
        place(in_home(".local/state"), "State");
        place(in_home(".local/opt"), "Local install");
        place(in_home(".cache"), "Cache");
        place(in_home(".local/state"), "Local state");
    }
    // These two are searched with or without a home folder. Of them only /tmp is also a removal
    // folder below, so searching a place does not by itself allow removal there.
    place("/tmp", "Temporary files");
    place("/var/lib", "Shared data");
    if (home) {
        // Programs leave hidden entries at the top of the home folder; the visible ones there are
        // the user's own.
        place(*home, "Profile folder", true);
        place(in_home(".local/share/applications"), "Menu entry");
        place(in_home(".config/autostart"), "Autostart entry");
        at.removal_folders = {in_home(".config"),
                              in_home(".local/share"),
                              in_home(".cache"),
                              in_home(".local/state"),
                              "/tmp",
                              *home};
    } else {
        // Without a home folder removal is still allowed in /tmp, so the list is never empty.
        at.removal_folders = {"/tmp"};
    }

    at.personal_folders = facts.personal_folders;

    // The user's own icon and menu folders go in ahead of the system's, so a reader that walks
    // these lists in order meets the user's first.
    if (home) {
        at.icons.theme_dirs.push_back(in_home(".local/share/icons"));
        at.icons.desktop_dirs.push_back(in_home(".local/share/applications"));
    }
    at.icons.theme_dirs.push_back("/usr/share/icons");
    at.icons.pixmap_dirs.push_back("/usr/share/pixmaps");
    at.icons.desktop_dirs.push_back("/usr/share/applications");

    if (home) {
        at.flatpak_data = in_home(".var/app");
        at.snap_data = in_home("snap");
        at.user_menu_entries = in_home(".local/share/applications");
        at.user_autostart = in_home(".config/autostart");
        at.user_icons = in_home(".local/share/icons");
        at.menu_entry_dirs.push_back(in_home(".local/share/applications"));
        at.menu_entry_dirs.push_back(in_home(".local/share/flatpak/exports/share/applications"));
        // Must be filled before the loop below, which derives the shared folders from it.
        at.data_places = {{in_home(".config"), "Settings"},
                          {in_home(".local/share"), "Local data"},
                          {in_home(".cache"), "Cache"}};
        at.managed_folders.push_back(in_home(".local/share/flatpak"));
        // Pairs every data place with every name, whether or not such a folder is usual there:
        // "icons" gives ~/.config/icons, ~/.local/share/icons and ~/.cache/icons. Folders with
        // these names serve many applications, so they must not pass for the data of one.
        for (const auto& data : at.data_places)
            for (const char* name :
                 {"applications", "autostart", "desktop-directories", "fonts", "icons", "keyrings",
                  "menus", "mime", "sounds", "systemd", "themes", "Trash", "flatpak", "snap",
                  "dbus-1", "xdg"})
                at.shared_folders.push_back(posix_join(data.path, name));
    }
    for (const char* dir :
         {"/usr/share/applications", "/usr/local/share/applications",
          "/var/lib/flatpak/exports/share/applications", "/var/lib/snapd/desktop/applications"})
        at.menu_entry_dirs.emplace_back(dir);
    // Added without a home folder too; the user's own Flatpak folder joined the list above only
    // when there is one.
    for (const char* dir : {"/var/lib/flatpak", "/snap", "/var/lib/snapd"})
        at.managed_folders.emplace_back(dir);
    at.flatpak_installations_config = "/etc/flatpak/installations.d";
    return at;
}

}  // namespace quillbay
