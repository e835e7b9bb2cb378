#pragma once
// What the system says about where a user's things are: the facts the places rules above lay
// out into the application places. Read afresh on every call.

#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

struct PlaceFacts {
    std::optional<std::string> home;
    // The user's own folders (Desktop, Documents, ...) where the system puts them: on Linux
    // where user-dirs.dirs names them, else under their English names in the home folder; on
    // Windows as the known-folder service names them.
    std::vector<std::string> personal_folders;
    // Linux: there is no /snap folder but snapd's own /var/lib/snapd/snap holds the mounted snaps.
    bool snaps_only_in_snapd_folder = false;
    // Windows: AppData\Roaming and AppData\Local, when the known-folder service names them.
    std::optional<std::string> roaming_app_data;
    std::optional<std::string> local_app_data;
};

// The facts for a user whose home folder is `home` (none known: nothing below it is read).
PlaceFacts place_facts(const std::optional<std::string>& home);

}  // namespace quillbay::platform
