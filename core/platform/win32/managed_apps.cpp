// Windows has no package manager the catalogue reads beside the registry: no package, Flatpak or
// snap applications, and no database of removed packages.

#include "core/platform/managed_apps.hpp"

namespace quillbay::platform {

std::vector<PackageApp> package_apps(const PackageDatabase&) {
    return {};
}

std::optional<PackageHistory> package_history(const PackageDatabase&,
                                              const std::function<bool(std::string_view)>&) {
    return std::nullopt;
}

std::vector<FlatpakApp> flatpak_apps(const std::vector<std::string>&) {
    return {};
}

std::vector<SnapApp> snap_apps(const std::string&) {
    return {};
}

std::optional<std::vector<std::string>> subfolder_names(const std::vector<std::string>& folders) {
    // Only asked for folders the Linux places name; Windows has none of them.
    if (!folders.empty()) return std::nullopt;
    return std::vector<std::string>{};
}

std::vector<std::string> menu_entry_ids(const std::vector<std::string>&) {
    return {};
}

std::vector<UserMenuEntry> user_menu_entries(const std::string&) {
    return {};
}

std::vector<std::string> user_icon_files(const std::string&, const std::string&) {
    return {};
}

}  // namespace quillbay::platform
