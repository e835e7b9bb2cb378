// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/app_sources.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<UninstallEntry> registered_applications(const PackageDatabase&) {
    return {};
}
std::vector<std::string> package_desktop_files(const PackageDatabase&, const std::string&) {
    return {};
}
std::vector<PackagedEntry> packaged_app_entries(const PackagedAppFolders&) {
    return {};
}

}  // namespace quillbay::platform
