// Linux trash: GIO's implementation of the freedesktop.org Trash (files/ plus info/*.trashinfo
// with the original path), which every desktop's file manager can restore from. GIO only ever
// renames into a trash on the item's own file system; when it finds none it fails.

#include "core/platform/trash.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include "core/paths/names_nothing.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/path_reach.hpp"

namespace quillbay::platform {

std::expected<void, std::string> move_to_trash(const std::string& path) {
    if (names_nothing(path)) return std::unexpected(std::string("No such file or directory"));
    g_autoptr(GFile) file = g_file_new_for_path(path.c_str());
    g_autoptr(GError) error = nullptr;
    if (g_file_trash(file, nullptr, &error)) return {};
    return std::unexpected(std::string(error != nullptr ? error->message : "unknown error"));
}

TrashPlaces trash_places() {
    // The same folder GIO trashes into for items on the home's file system.
    std::string home_trash = join_path(g_get_user_data_dir(), "Trash");
    auto uid = std::to_string(::getuid());
    return TrashPlaces{real_path(home_trash).value_or(home_trash), ".Trash-" + uid, uid};
}

}  // namespace quillbay::platform
