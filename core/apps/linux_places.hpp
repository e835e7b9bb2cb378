#pragma once
// Where the application rules look on Linux: dpkg's database and the menu entries, Flatpak's and
// snap's folders, the folders programs are installed into by hand, the places leftovers are
// searched and the folders removal is allowed in, all from the home folder and a few facts.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

struct LinuxPlaceFacts {
    std::optional<std::string> home;
    // The user's own folders where the desktop puts them.
    std::vector<std::string> personal_folders;
    // No /snap folder, but snapd's own folder holds the mounted snaps.
    bool snaps_only_in_snapd_folder = false;
};

// The places for these facts; without a home folder everything below it is left out.
platform::AppLocations linux_app_locations(const LinuxPlaceFacts& facts);

}  // namespace quillbay
