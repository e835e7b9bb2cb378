#pragma once
// Where installed applications come from: the applications registered with the system (on Linux
// the package manager's packages that put a visible entry in the menu) and the packaged
// applications (Flatpak and snap). Every reader takes its folders as parameters.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/uninstall_entry.hpp"

namespace quillbay::platform {

struct PackageDatabase {
    std::string status_file;       // the package manager's status file
    std::string info_dir;          // the folder of each package's file list
    std::string applications_dir;  // where packages put their menu entries
};

// One entry per installed package that puts a visible menu entry in the applications folder:
// key name the package, display name the entry's Name, version the package's, no install
// location, estimated size the package's installed size, system (the package manager owns the
// files). In status file order; a missing or unreadable database gives none.
std::vector<UninstallEntry> registered_applications(const PackageDatabase& db);

// The menu entries a package installs in the applications folder, in its file list's order.
std::vector<std::string> package_desktop_files(const PackageDatabase& db,
                                               const std::string& package);

struct PackagedAppFolders {
    std::vector<std::string> flatpak;  // folders holding one folder per installed Flatpak
    std::string snap;                  // the folder holding one folder per snap, empty for none
};

struct PackagedEntry {
    std::string folder;  // the installation folder it was listed in
    std::string name;
    std::string path;
    std::optional<std::int64_t> modified;
};

// The folders of installed packaged applications, in folder then listing order; the snap
// machinery itself (bin, snapd and the core base snaps) is left out.
std::vector<PackagedEntry> packaged_app_entries(const PackagedAppFolders& folders);

}  // namespace quillbay::platform
