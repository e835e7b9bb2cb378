// Linux file manager: the freedesktop.org FileManager1 D-Bus interface, which opens the folder
// with the item selected; when no file manager answers it, the item's folder is opened with the
// default application for folders. No shell ever sees the path.

#include "core/platform/file_manager.hpp"

#include <gio/gio.h>

#include "core/platform/path_reach.hpp"

namespace quillbay::platform {
namespace {

// Long enough for a file manager that is already running to answer, short enough not to stall
// the event loop when one is being started.
constexpr int kShowItemsTimeoutMs = 2000;

// True when a file manager took the request.
bool ask_file_manager(const char* uri) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) return false;

    const char* uris[] = {uri, nullptr};
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
    if (reply != nullptr) return true;
    // A file manager still starting up has the request; opening the folder as well would show
    // it twice.
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY);
}

}  // namespace

std::expected<void, std::string> show_in_file_manager(const std::string& path) {
    g_autoptr(GFile) item = g_file_new_for_path(reachable_path(path).c_str());
    g_autofree char* item_uri = g_file_get_uri(item);
    if (ask_file_manager(item_uri)) return {};

    g_autoptr(GFile) parent = g_file_get_parent(item);
    g_autofree char* folder_uri = g_file_get_uri(parent != nullptr ? parent : item);
    g_autoptr(GError) error = nullptr;
    if (g_app_info_launch_default_for_uri(folder_uri, nullptr, &error)) return {};
    return std::unexpected(std::string(error != nullptr ? error->message : "unknown error"));
}

}  // namespace quillbay::platform
