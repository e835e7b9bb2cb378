#pragma once
// Desktop entries (the freedesktop.org menu files): only what the catalogue, the icons and
// the choice of an application to open something with read.

#include <string>
#include <string_view>
#include <vector>

namespace quillbay::platform {

struct DesktopEntry {
    std::string type;
    std::string name;  // the untranslated Name
    std::string icon;
    std::string exec;
    std::string try_exec;
    std::string startup_wm_class;
    std::string appimage_version;  // X-AppImage-Version, which AppImage integrators write
    std::vector<std::string> mime_types;  // the types it opens (MimeType), in written order
    bool no_display = false;
    bool hidden = false;
};

// Reads the [Desktop Entry] group of a desktop file's text; other groups (actions) and translated
// keys are passed over, escapes in string values are undone. Never fails: what is missing stays
// empty.
DesktopEntry parse_desktop_entry(std::string_view text);

// An application entry that menus show.
bool is_visible_application(const DesktopEntry& entry);

// The program an Exec line starts: its first word, quotes removed.
std::string exec_program(std::string_view exec);

// The words of an Exec line: blanks separate them, double quotes hold blanks in, a backslash in
// quotes keeps the next character.
std::vector<std::string> exec_words(std::string_view exec);

// The application's own program behind an Exec line: its first word, or, after "env" and its
// settings, the word that follows. Empty when the line hands over to an interpreter, a shell or
// another launcher (sh -c, flatpak run, gtk-launch...), whose name says nothing of the app.
std::string started_program(std::string_view exec);

}  // namespace quillbay::platform
