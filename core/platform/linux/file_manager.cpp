// Linux file manager: the freedesktop.org FileManager1 D-Bus interface, which opens the folder
// with the item selected; when no file manager answers it, the item's folder is opened with the
// application the desktop names for folders. That folder is checked on an open descriptor to be
// a folder first: a file put in its place is never handed to an application (whose default
// handler might run it). No shell ever sees the path.

#include "core/platform/file_manager.hpp"

#include <gio/gio.h>

#include <memory>

#include "core/platform/linux/desktop_files.hpp"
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

// Quillbay's own menu entry claims folders (so that a file manager can offer "Open with
// Quillbay"); opening a folder from Quillbay with it would only start a second Quillbay.
constexpr std::string_view kOwnEntry = "io.github.quillbay.Quillbay.desktop";

bool is_quillbay(const ChosenApplication& app) {
    if (app.id == kOwnEntry) return true;
    std::string program = exec_program(app.entry.exec);
    auto slash = program.rfind('/');
    return (slash == std::string::npos ? program : program.substr(slash + 1)) == "quillbay";
}

// Opens a folder already checked to be one with the application the desktop names for folders,
// chosen by the type alone (what the path holds by then never picks it), and never Quillbay.
std::expected<void, std::string> open_folder(const std::string& folder_uri) {
    auto app = application_for_type("inode/directory",
                                    [](const ChosenApplication& a) { return !is_quillbay(a); });
    if (!app) {
        g_autofree char* path = g_filename_from_uri(folder_uri.c_str(), nullptr, nullptr);
        return std::unexpected("No file manager is installed to show " +
                               std::string(path != nullptr ? path : folder_uri.c_str()) + ".");
    }
    return launch_application(*app, folder_uri);
}

std::string parent_text(const std::string& item_path) {
    g_autoptr(GFile) item = g_file_new_for_path(item_path.c_str());
    g_autoptr(GFile) parent = g_file_get_parent(item);
    g_autofree char* text = g_file_get_path(parent != nullptr ? parent : item);
    return text != nullptr ? text : item_path;
}

// The address of the folder the fallback opens: the item's parent, opened and so proved a
// folder, named by where that descriptor is now. An error when it is not a folder (a file put in
// a folder's place) or cannot be opened.
std::expected<std::string, std::string> checked_folder_uri(
    const std::string& path, const std::string& item_path,
    const std::optional<ReachedItem>& reached) {
    const std::string folder_text = parent_text(item_path);
    std::optional<Folder> opened;
    if (!reached) opened = Folder::open(folder_text);
    const Folder* folder = reached ? &reached->parent : (opened ? &*opened : nullptr);
    auto now = folder != nullptr ? folder->real_path() : std::nullopt;
    if (!now)
        return std::unexpected("Cannot show " + path + ": " + folder_text +
                               " is not a folder that can be opened.");
    g_autoptr(GFile) file = g_file_new_for_path(now->c_str());
    g_autofree char* uri = g_file_get_uri(file);
    return std::string(uri);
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
    auto reach = reach_item(path);
    std::optional<ReachedItem> reached;
    if (reach) reached = std::move(*reach);
    const std::string item_path = reached ? reached->real_path : reachable_path(path);
    g_autoptr(GFile) item = g_file_new_for_path(item_path.c_str());
    g_autofree char* item_uri = g_file_get_uri(item);
    // Checked before anyone is asked: a path through a file names nothing to show.
    auto checked = checked_folder_uri(path, item_path, reached);
    if (!checked) return std::unexpected(checked.error());
    const std::string& folder_uri = *checked;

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
