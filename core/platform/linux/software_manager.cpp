// The software manager on Linux: the application the desktop's choices name for appstream:
// addresses, found by the program's own reader of those files (which never waits on a pipe put
// among them); GIO starts it from the entry as read.

#include "core/platform/software_manager.hpp"

#include "core/platform/linux/desktop_files.hpp"
#include "core/platform/portable/appstream_id.hpp"

namespace quillbay::platform {
namespace {

constexpr std::string_view kAppstreamType = "x-scheme-handler/appstream";

}  // namespace

std::optional<SoftwareManager> appstream_handler() {
    auto app = application_for_type(kAppstreamType);
    if (!app) return std::nullopt;
    return SoftwareManager{app->id, app->entry.name.empty() ? app->id : app->entry.name};
}

std::expected<void, std::string> open_in_software_manager(const std::string& appstream_id) {
    if (!is_appstream_id(appstream_id))
        return std::unexpected("Not an application id: " + appstream_id);
    auto app = application_for_type(kAppstreamType);
    if (!app) return std::unexpected(std::string("No software manager is installed."));
    return launch_application(*app, "appstream:" + appstream_id);
}

}  // namespace quillbay::platform

namespace quillbay::platform {

// A package manager's application is handed over by its own id; nothing is registered here
// without files the program can reach.
std::optional<std::string> installed_apps_address() {
    return std::nullopt;
}

}  // namespace quillbay::platform
