#pragma once
// Where installed applications come from: the applications registered with the system (on Linux
// the package manager's packages that put a visible entry in the menu, on Windows the registry's
// Uninstall keys) and the packaged applications (Flatpak and snap; Windows' WindowsApps folder).
// Every reader takes its folders and keys as parameters; each system's reader reads its own
// members of the records below and passes over the other system's.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/portable/uninstall_entry.hpp"

namespace quillbay::platform {

enum class RegistryRoot : std::uint8_t { local_machine, current_user };
// Which registry a 64-bit system shows: its own (none), the 64-bit or the 32-bit programs' one.
enum class RegistryView : std::uint8_t { none, wow64_64, wow64_32 };

// A registry key whose subkeys each describe an application that can be uninstalled.
struct UninstallKey {
    RegistryRoot root = RegistryRoot::local_machine;
    RegistryView view = RegistryView::none;
    std::string path;  // below the root, e.g. SOFTWARE\...\Uninstall
};

struct PackageDatabase {
    std::string status_file;                     // Linux: the package manager's status file
    std::string info_dir;                        // Linux: the folder of each package's file list
    std::string applications_dir;                // Linux: where packages put their menu entries
    std::vector<UninstallKey> uninstall_keys{};  // Windows: read in this order
    // Linux: where a menu entry's program is looked for when Exec names no folder (the PATH
    // folders), in order.
    std::vector<std::string> program_dirs{};
};

// On Linux none: the package manager's applications carry more than an uninstall entry holds and
// come from package_apps (core/platform/managed_apps.hpp).
// On Windows, one entry per subkey of each Uninstall key with a display name, key by key, each in
// enumeration order; a key or subkey that cannot be opened gives none.
std::vector<UninstallEntry> registered_applications(const PackageDatabase& db);

struct PackagedAppFolders {
    std::vector<std::string> flatpak;  // folders holding one folder per installed Flatpak
    std::string snap;                  // the folder holding one folder per snap, empty for none
    // Windows: the WindowsApps folder, one entry (file or folder) per packaged application's
    // alias or package, empty for none.
    std::string windows_apps{};
};

struct PackagedEntry {
    std::string folder;  // the installation folder it was listed in
    std::string name;
    std::string path;
    std::optional<std::int64_t> modified;
};

// The folders of installed packaged applications, in folder then listing order; the snap
// machinery itself (bin, snapd and the core base snaps) is left out. On Windows every entry of the
// WindowsApps folder, files and folders alike, in listing order.
std::vector<PackagedEntry> packaged_app_entries(const PackagedAppFolders& folders);

}  // namespace quillbay::platform
