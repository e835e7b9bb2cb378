#pragma once
// Every place the application rules read: the sources of the catalogue, the candidate program
// folders, the places leftovers are searched, the folders removal is allowed in and where icons
// live. Laid out by the places rules of core/apps from what the system says; tests build their own.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_sources.hpp"

namespace quillbay::platform {

struct LeftoverPlace {
    std::string path;
    std::string kind;  // the label shown for what is found there
    // Only its hidden entries are anyone's leftovers (the top of a Linux home folder, where the
    // visible entries are the user's own work).
    bool hidden_only = false;
};

struct IconRoots {
    std::vector<std::string> theme_dirs;    // each holds icon themes (hicolor/48x48/apps/...)
    std::vector<std::string> pixmap_dirs;   // plain icon files
    std::vector<std::string> desktop_dirs;  // menu entries, searched for hand-installed programs
};

struct AppLocations {
    std::optional<std::string> home;
    PackageDatabase packages;
    PackagedAppFolders packaged;
    // Candidates in order; only those that exist become program roots.
    std::vector<std::string> program_root_candidates;
    std::vector<LeftoverPlace> leftover_places;
    // Folders below which removal is allowed, besides the program roots (unresolved).
    std::vector<std::string> removal_folders;
    // The user's own folders (Documents, Videos, ...): never removed, nor anything holding one,
    // even where they lie below a removal folder (unresolved).
    std::vector<std::string> personal_folders;
    IconRoots icons;

    // Linux; empty on Windows. Flatpak's per-app data folder (~/.var/app) and snap's per-user one
    // (~/snap), each holding one folder per application.
    std::string flatpak_data{};
    std::string snap_data{};
    // The user's own menu entries, autostart entries and icons: a hand-installed application's
    // entries and icons there are its leftovers.
    std::string user_menu_entries{};
    std::string user_autostart{};
    std::string user_icons{};
    // Every folder of menu entries, for telling which application ids are still installed.
    std::vector<std::string> menu_entry_dirs{};
    // Where the data of applications that are gone is looked for, by exact name.
    std::vector<LeftoverPlace> data_places{};
    // Folders every desktop application shares inside the data places (~/.local/share/fonts,
    // ~/.config/autostart...): nobody's leftover, whatever an application was called.
    std::vector<std::string> shared_folders{};
    // Folders a package manager owns (Flatpak installations, the snap folders): nothing at or
    // below them is ever removed.
    std::vector<std::string> managed_folders{};
    // Extra Flatpak installations configured here; with any, the installed ones are not all known.
    std::string flatpak_installations_config{};
};

}  // namespace quillbay::platform
