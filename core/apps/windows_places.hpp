#pragma once
// Where the application rules look on Windows: the registry's Uninstall keys, the WindowsApps
// folder, the program folders, the places leftovers are searched and the folders removal is
// allowed in, all from the user's known folders and the environment Windows sets.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

struct WindowsKnownFolders {
    std::optional<std::string> profile;           // the home folder
    std::optional<std::string> roaming_app_data;  // ...\AppData\Roaming
    std::optional<std::string> local_app_data;    // ...\AppData\Local
    // The user's own folders as the known-folder service places them (Desktop, Documents, ...,
    // wherever the user moved them).
    std::vector<std::string> personal;
};

// An environment variable's value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The key below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER that lists what can be uninstalled.
inline constexpr std::string_view kUninstallKeyPath =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The places for these folders; a folder that is not known leaves out everything below it.
platform::AppLocations windows_app_locations(const WindowsKnownFolders& folders,
                                             const EnvironmentLookup& environment);

// `base` joined with `name` by a backslash, without doubling a separator `base` ends with.
std::string windows_join(std::string_view base, std::string_view name);

}  // namespace quillbay
