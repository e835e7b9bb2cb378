#pragma once
// The system's software manager: where the user removes an application the program does not
// remove itself. On Linux the installed application that opens appstream: addresses, for an
// application the package manager installed; on Windows Settings' list of installed apps.

#include <expected>
#include <optional>
#include <string>

namespace quillbay::platform {

struct SoftwareManager {
    std::string id;    // its menu entry's id ("org.gnome.Software.desktop")
    std::string name;  // its name as menus show it
};

// The handler the desktop's default applications name for appstream: addresses; nothing when
// none is installed or the question cannot be answered in a few seconds.
std::optional<SoftwareManager> appstream_handler();

// Opens the software manager on the application with this AppStream id (on Windows: the address
// of its list of installed applications, the only one it opens).
std::expected<void, std::string> open_in_software_manager(const std::string& appstream_id);

// Where the system's own list of installed applications opens, for an application the program
// can take no files of but the system can remove (Windows: a registered program without an
// install folder); nothing where the system has no such list.
std::optional<std::string> installed_apps_address();

}  // namespace quillbay::platform
