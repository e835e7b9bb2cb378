#pragma once
// Applications a package manager installed, as the system's own readers find them: packages with
// a menu entry, Flatpak apps and snaps; and what the package database still says of removed
// packages. On Linux each record comes from dpkg's database, a Flatpak installation or the snap
// folder; systems without these answer nothing. Texts that are broken, too large, links or pipes
// are passed over with nothing made of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/app_sources.hpp"

namespace quillbay::platform {

// One package of the package database.
struct PackageFacts {
    std::string name;
    std::string version;
    std::string state;  // "installed", "config-files", ...
    bool essential = false;
    std::string priority;  // "required", "important", "optional"...
    std::optional<std::uint32_t> installed_size_kib;

    bool operator==(const PackageFacts&) const = default;
};

// What a menu entry says of the application it starts.
struct MenuEntryFacts {
    std::string id;       // the desktop file's name without ".desktop"
    std::string name;     // the untranslated Name
    std::string program;  // the application's program Exec starts, as written; empty for a launcher
    std::string wm_class;  // StartupWMClass

    bool operator==(const MenuEntryFacts&) const = default;
};

// A package that puts a visible menu entry in the applications folder.
struct PackageApp {
    PackageFacts owner;  // the package that installs the menu entry
    MenuEntryFacts entry;
    // The package whose file list holds the entry's program (the path Exec names or finds on
    // the program folders, or where that path's links lead); none when no list names it.
    std::optional<PackageFacts> provider;
    std::uint64_t file_count = 0;  // regular files named by the provider's list, else the owner's
    std::optional<std::int64_t> installed;  // that list's modification time
};

// One application per package with a visible menu entry (the one named after the package, else
// its first), in status file order. A missing or unreadable database gives none.
std::vector<PackageApp> package_apps(const PackageDatabase& db);

// What the database says of packages that are gone but not purged.
struct RemovedPackage {
    std::string name;
    std::vector<std::string> menu_ids;  // desktop file ids its file list still names
};
struct PackageHistory {
    std::vector<std::string> installed;   // every installed package's name
    std::vector<RemovedPackage> removed;  // removed with their configuration kept
};
// Nothing when the status file cannot be read: then nothing is known of removed packages. With
// `wanted`, only the installed packages whose names it answers true for are kept, and only the
// removed ones it wants or whose file list is there: the database is read as a stream, so a huge
// one costs time, not memory.
std::optional<PackageHistory> package_history(
    const PackageDatabase& db, const std::function<bool(std::string_view)>& wanted = nullptr);

// A Flatpak application deployed in an installation.
struct FlatpakApp {
    std::string installation;  // the folder of application folders it was listed in
    std::string id;
    std::string path;                      // installation/id, everything deployed for it
    std::string command;                   // the program its metadata starts
    MenuEntryFacts entry;                  // its exported menu entry; empty when it exports none
    std::optional<std::int64_t> modified;  // when the active deployment was made
};

// The apps of every installation in order; a folder whose metadata cannot be read, or names
// another application, is no app.
std::vector<FlatpakApp> flatpak_apps(const std::vector<std::string>& installations);

// An installed snap: its folder and the revision mounted as its current one.
struct SnapApp {
    std::string name;
    std::string path;           // the snap's folder
    std::string revision_path;  // the mounted current revision
    std::string version;
    MenuEntryFacts entry;  // its menu entry; empty when it has none
    std::optional<std::int64_t> modified;
};

// The application snaps of the snap folder, in listing order; bases, the snap machinery and
// snaps whose description cannot be read are left out.
std::vector<SnapApp> snap_apps(const std::string& snap_dir);

// The names of the subfolders of each folder, in folder then listing order. A folder that is not
// there adds none; nothing at all when one is there but cannot be listed, since then the answer
// would be incomplete.
std::optional<std::vector<std::string>> subfolder_names(const std::vector<std::string>& folders);

// The desktop file ids (names without ".desktop") in each folder, in folder then listing order.
std::vector<std::string> menu_entry_ids(const std::vector<std::string>& folders);

// One of the user's own menu entries: the files it starts and which icon it shows.
struct UserMenuEntry {
    std::string path;
    std::vector<std::string> exec_paths;  // every absolute path among Exec's and TryExec's words
    std::string icon;
    std::string name{};              // the untranslated Name
    std::string appimage_version{};  // what an AppImage integrator wrote of its version
};
std::vector<UserMenuEntry> user_menu_entries(const std::string& folder);

// The files of an icon theme folder (theme/size/context/name.ext, or name.ext directly in it)
// that picture `icon`, in listing order.
std::vector<std::string> user_icon_files(const std::string& icons_dir, const std::string& icon);

}  // namespace quillbay::platform
