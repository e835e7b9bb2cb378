#pragma once
// The rules that turn what the package managers installed into listed applications: which of
// them belong to the system itself, what they are named and sized by, and every name they go by.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/apps/app_info.hpp"
#include "core/platform/managed_apps.hpp"

namespace quillbay {

// A package that is part of the operating system itself: Essential, or of priority required or
// important. Everything else the package manager installed is the user's choice.
bool is_system_package(const platform::PackageFacts& package);

// A package's application: named by its menu entry, keyed by the entry's id, and sized, counted,
// dated and judged by the package that provides its program (the entry's own package when no
// list names the program).
AppInfo app_from_package(const platform::PackageApp& package);

// A Flatpak application: never part of the system; its size is measured by the caller.
AppInfo app_from_flatpak(const platform::FlatpakApp& app, const std::optional<std::string>& home);

// A snap: never part of the system; its size is measured by the caller, on its mounted revision.
AppInfo app_from_snap(const platform::SnapApp& snap);

// Keeps the first application of each lower-cased name and version.
std::vector<AppInfo> remove_repeated_apps(std::vector<AppInfo> apps);

// What a self-contained program file goes by: "Gizmo-2.3-x86_64.AppImage" is "Gizmo". The name
// is cut before the first separator that starts a version (a digit, or "v" and a digit) or an
// architecture; nothing when that leaves nothing.
std::string appimage_base_name(std::string_view file_name);

// An AppImage named as the menu entry that starts it says: its Name and X-AppImage-Version.
// The file's own name stays one of the names it goes by. Unchanged without such an entry.
void name_app_image(AppInfo& app, const std::vector<platform::UserMenuEntry>& menu);

// The AppStream id a software manager knows a package's menu entry by: a reverse-DNS id as it
// is, an older plain one with ".desktop" after it.
std::string appstream_id_of_menu_entry(std::string_view desktop_id);

// The last dotted part of an id ("org.gnome.Nautilus": "Nautilus"); the id itself without dots.
std::string_view last_dotted_part(std::string_view id);

}  // namespace quillbay
