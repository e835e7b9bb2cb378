// The application places on Windows: the user's known folders and the environment Windows sets,
// laid out by the shared Windows places rule.

#include "core/platform/app_locations.hpp"

#include "core/apps/windows_places.hpp"
#include "core/platform/environment.hpp"
#include "core/platform/win32/known_folder.hpp"

namespace quillbay::platform {

AppLocations app_locations(const std::optional<std::string>& home) {
    WindowsKnownFolders folders;
    folders.profile = home;
    folders.roaming_app_data = known_folder(FOLDERID_RoamingAppData);
    folders.local_app_data = known_folder(FOLDERID_LocalAppData);
    const KNOWNFOLDERID* personal[] = {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads,
                                       &FOLDERID_Music,   &FOLDERID_Pictures,  &FOLDERID_Videos,
                                       &FOLDERID_Public,  &FOLDERID_Templates};
    for (const auto* id : personal)
        if (auto folder = known_folder(*id)) folders.personal.push_back(std::move(*folder));
    return quillbay::windows_app_locations(folders, environment_variable);
}

}  // namespace quillbay::platform
