// Linux file manager: the freedesktop.org FileManager1 D-Bus interface, which opens the folder
// with the item selected; when no file manager answers it, the item's folder is opened with the
// default application for folders. No shell ever sees the path.

#include "core/platform/file_manager.hpp"

#include <gio/gio.h>

#include <memory>

#include "core/platform/path_reach.hpp"

namespace quillbay::platform {
namespace {

// Long enough for a file manager that is being started to take the request.
constexpr int kShowItemsTimeoutMs = 2000;

const char* const kFileManager = "org.freedesktop.FileManager1";
const char* const kFileManagerPath = "/org/freedesktop/FileManager1";

GVariant* show_items_args(const char* uri) {
    const char* uris[] = {uri, nullptr};
    return g_variant_new("(^ass)", uris, "");
}

// True when the bus's answer means a file manager has the request: it answered, or it is still
// starting up with the request in hand, and opening the folder as well would show it twice.
bool file_manager_took_it(GVariant* reply, const GError* error) {
    return reply != nullptr || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
           g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY);
}

std::expected<void, std::string> open_folder(const std::string& folder_uri) {
    g_autoptr(GError) error = nullptr;
    if (g_app_info_launch_default_for_uri(folder_uri.c_str(), nullptr, &error)) return {};
    return std::unexpected(std::string(error != nullptr ? error->message : "unknown error"));
}

void on_show_items_answer(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::string> folder_uri(static_cast<std::string*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (file_manager_took_it(reply, error)) return;
    // No file manager has it: the folder opens instead. The command has answered by now, so a
    // failure here has no one left to tell.
    (void)open_folder(*folder_uri);
}

}  // namespace

std::expected<void, std::string> show_in_file_manager(const std::string& path) {
    // The item the system reaches ("link/.." through the link, a name shown with U+FFFD as its
    // one entry), not what the text would name once tidied up.
    auto reached = reach_item(path);
    const std::string item_path = reached ? reached->real_path : reachable_path(path);
    g_autoptr(GFile) item = g_file_new_for_path(item_path.c_str());
    g_autofree char* item_uri = g_file_get_uri(item);
    g_autoptr(GFile) parent = g_file_get_parent(item);
    g_autofree char* folder_uri = g_file_get_uri(parent != nullptr ? parent : item);

    g_autoptr(GError) error = nullptr;
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) return open_folder(folder_uri);

    if (g_main_depth() > 0) {
        // Called from a running main loop (the window, the loopback door): the bus call must not
        // hold it while a file manager starts, so its answer is taken when it comes.
        g_dbus_connection_call(bus, kFileManager, kFileManagerPath, kFileManager, "ShowItems",
                               show_items_args(item_uri), nullptr, G_DBUS_CALL_FLAGS_NONE,
                               kShowItemsTimeoutMs, nullptr, on_show_items_answer,
                               new std::string(folder_uri));
        return {};
    }
    // Without a loop to deliver an answer later (the command line), wait for it here.
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, kFileManager, kFileManagerPath, kFileManager, "ShowItems", show_items_args(item_uri),
        nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
    if (file_manager_took_it(reply, error)) return {};
    return open_folder(folder_uri);
}

}  // namespace quillbay::platform
