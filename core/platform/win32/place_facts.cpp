// The user's known folders on Windows, as the known-folder service names them.

#include "core/platform/place_facts.hpp"

#include "core/platform/win32/known_folder.hpp"

namespace quillbay::platform {

// Passes the caller's home through unchanged and asks known_folder for the rest, so a folder the
// service cannot name stays empty.
PlaceFacts place_facts(const std::optional<std::string>& home) {
    PlaceFacts facts;
    facts.home = home;
    facts.roaming_app_data = known_folder(FOLDERID_RoamingAppData);
    facts.local_app_data = known_folder(FOLDERID_LocalAppData);
    const KNOWNFOLDERID* personal[] = {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads,
                                       &FOLDERID_Music,   &FOLDERID_Pictures,  &FOLDERID_Videos,
                                       &FOLDERID_Public,  &FOLDERID_Templates};
    // Unnamed folders are skipped: the list may hold fewer than eight, and a position does not
    // tell which folder it is.
    for (const auto* id : personal)
        if (auto folder = known_folder(*id)) facts.personal_folders.push_back(std::move(*folder));
    return facts;
}

}  // namespace quillbay::platform
