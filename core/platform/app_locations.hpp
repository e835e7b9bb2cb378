#pragma once
// Every place the application rules read: the sources of the catalogue, the candidate program
// folders, the places leftovers are searched, the folders removal is allowed in and where icons
// live. Built from the home folder; tests build their own.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_sources.hpp"

namespace quillbay::platform {

struct LeftoverPlace {
    std::string path;
    std::string kind;  // the label shown for what is found there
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
};

// The places for a user whose home folder is `home` (none known: the places below it are left
// out).
AppLocations app_locations(const std::optional<std::string>& home);

}  // namespace quillbay::platform
