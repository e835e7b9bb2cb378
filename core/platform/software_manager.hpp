#pragma once
// The system's software manager: the installed application that opens appstream: addresses,
// where the user removes an application the package manager installed.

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

// Opens the software manager on the application with this AppStream id.
std::expected<void, std::string> open_in_software_manager(const std::string& appstream_id);

}  // namespace quillbay::platform
