// The software manager on Linux: xdg-mime names the default handler of appstream: addresses
// (asked without a shell, with a time limit, its answer read from a file); GIO starts it.

#include "core/platform/software_manager.hpp"

#include <gio/gio.h>

#include "core/platform/linux/program_output.hpp"
#include "core/platform/linux/texts/xdg_mime.hpp"
#include "core/platform/portable/appstream_id.hpp"

namespace quillbay::platform {
namespace {

// xdg-mime is a shell script that asks the desktop; a few seconds is already a slow answer.
constexpr std::chrono::milliseconds kQueryTimeout{3000};

// The installed application with this menu entry id. Every installed one is looked at, since
// the desktop's registrations by type may be out of date where its default is not.
GAppInfo* installed_handler(const std::string& id) {
    GList* all = g_app_info_get_all();
    GAppInfo* found = nullptr;
    for (GList* l = all; l != nullptr; l = l->next) {
        auto* info = G_APP_INFO(l->data);
        const char* info_id = g_app_info_get_id(info);
        if (found == nullptr && info_id != nullptr && id == info_id)
            found = G_APP_INFO(g_object_ref(info));
    }
    g_list_free_full(all, g_object_unref);
    return found;
}

}  // namespace

std::optional<SoftwareManager> appstream_handler() {
    auto answer = program_output({"xdg-mime", "query", "default", "x-scheme-handler/appstream"},
                                 kQueryTimeout, 4096);
    if (!answer) return std::nullopt;
    auto id = default_handler_id(*answer);
    if (!id) return std::nullopt;
    // Named, but is it there? A stale default names an application long gone.
    g_autoptr(GAppInfo) info = installed_handler(*id);
    if (info == nullptr) return std::nullopt;
    const char* name = g_app_info_get_display_name(info);
    return SoftwareManager{*id, name != nullptr ? name : *id};
}

std::expected<void, std::string> open_in_software_manager(const std::string& appstream_id) {
    if (!is_appstream_id(appstream_id))
        return std::unexpected("Not an application id: " + appstream_id);
    auto handler = appstream_handler();
    if (!handler) return std::unexpected(std::string("No software manager is installed."));
    g_autoptr(GAppInfo) info = installed_handler(handler->id);
    if (info == nullptr) return std::unexpected(std::string("No software manager is installed."));
    std::string uri = "appstream:" + appstream_id;
    GList uris{uri.data(), nullptr, nullptr};
    g_autoptr(GError) error = nullptr;
    if (!g_app_info_launch_uris(info, &uris, nullptr, &error))
        return std::unexpected(std::string(error != nullptr ? error->message : "unknown error"));
    return {};
}

}  // namespace quillbay::platform

namespace quillbay::platform {

// A package manager's application is handed over by its own id; nothing is registered here
// without files the program can reach.
std::optional<std::string> installed_apps_address() {
    return std::nullopt;
}

}  // namespace quillbay::platform
