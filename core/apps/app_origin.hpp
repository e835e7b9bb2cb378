#pragma once
// Who installed an application when it was not the user by hand: a package manager owns its
// files, so the program only ever removes what it left in the user's folders and hands the
// application itself to the system's own tools.

#include <cstdint>
#include <string>

namespace quillbay {

enum class AppManager : std::uint8_t { none, dpkg, flatpak, snap };

struct AppOrigin {
    AppManager manager = AppManager::none;
    std::string id;         // the package, Flatpak application id or snap name
    bool per_user = false;  // a Flatpak installed for this user only
    // What the software manager knows the application by; empty when it cannot be pointed at it.
    std::string appstream_id;

    bool operator==(const AppOrigin&) const = default;
};

// Where the application comes from, as the page shows it: "Debian package chromium",
// "Flatpak org.gimp.GIMP", "Snap firefox"; empty for one the user installed by hand.
std::string origin_text(const AppOrigin& origin);

// The exact command that removes the application with the system's tools, its id quoted for a
// shell when it needs to be; empty for one the user installed by hand.
std::string removal_command(const AppOrigin& origin);

}  // namespace quillbay
