#pragma once
// The one reader of the desktop's menu entries and of its choices of applications by type
// (`mimeapps.list`, `mimeinfo.cache`), and the launch of an application it chose. Every file is
// opened without blocking and read only when it is a regular file of a sane size: a pipe or a
// device put in a menu folder answers nothing at once, and nothing here ever waits on one.
// GLib's own application lookup reads the same files with blocking opens while it holds a
// process-wide lock (even to make an application from bytes already read), so it is never used:
// the chosen entry's own command line is started, with GLib's spawn only.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/linux/texts/desktop_entry.hpp"

namespace quillbay::platform {

// Menu entries are often links (Flatpak exports its entries as links); a package's own entry,
// found through its file list, is the file the package put there and is not read through one.
enum class EntryLink { follow, refuse };

// The menu entry at `path`; nothing when it is not a readable regular file of at most 1 MiB.
std::optional<DesktopEntry> read_desktop_entry(const std::string& path, EntryLink link);

// An application the desktop names, read once: what was checked is what is started.
struct ChosenApplication {
    std::string id;    // its desktop file id ("org.gnome.Nautilus.desktop")
    std::string path;  // the menu entry it was read from
    std::string text;  // the entry's bytes as read
    DesktopEntry entry;
};

// The application the desktop's choices name for `mime_type` (a type such as "inode/directory",
// or "x-scheme-handler/appstream" for a scheme), by the freedesktop.org rules: the defaults of
// every `mimeapps.list` in order ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then the applications
// folders of $XDG_DATA_HOME and $XDG_DATA_DIRS, each desktop's own list before the common one),
// then the added associations and each folder's `mimeinfo.cache` (or, without one, its entries'
// MimeType), less the removed associations. An id is the first entry by that name along the data
// folders; one that is hidden, not an application or without Exec is not installed. Only an
// application `acceptable` agrees to is chosen.
std::optional<ChosenApplication> application_for_type(
    std::string_view mime_type,
    const std::function<bool(const ChosenApplication&)>& acceptable = nullptr);

// Starts the chosen application on `uri` by the Exec line of the entry as it was read, without a
// shell; does not wait for it. On failure, the system's description.
std::expected<void, std::string> launch_application(const ChosenApplication& app,
                                                    const std::string& uri);

}  // namespace quillbay::platform
