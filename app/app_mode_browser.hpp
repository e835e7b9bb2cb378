#pragma once
// The window on Windows: the page in an app-mode window of Microsoft Edge or Google Chrome (a
// window of its own with no tabs or address bar), run with a user data folder of Quillbay's own
// so that it is a browser process of its own that lives exactly as long as the window.
// These are the choices; app/win32/ reads the registry and the folders and starts the process.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.hpp"

namespace quillbay {

// Where the browsers may be, as the system reports it. Empty texts are places it did not report.
struct BrowserPlaces {
    // The default values of the registry's App Paths keys, in the order they are preferred
    // (msedge.exe before chrome.exe, the user's before the machine's).
    std::vector<std::string> app_paths;
    std::string program_files;
    std::string program_files_x86;
    std::string local_app_data;
};

// A registry value naming a program, as a plain path: surrounding blanks and quotes removed.
std::string unquoted_program_path(std::string_view value);

// Only absolute local or UNC paths: a relative one would be looked up from the working folder.
bool is_absolute_windows_path(std::string_view path);

// Every place to look, most wanted first: App Paths, then the usual install folders, Edge before
// Chrome. Places built on a folder the system did not report are left out.
std::vector<std::string> browser_candidates(const BrowserPlaces& places);

// The first candidate that is an absolute path to an existing program.
std::optional<std::string> pick_browser(const std::vector<std::string>& candidates,
                                        const std::function<bool(const std::string&)>& is_program);

// The user data folder for this window under `base` (Quillbay's own folder in the local
// application data): the first of "Browser window", "Browser window 2"... that no running
// window holds, so a second Quillbay gets a browser process of its own rather than handing its
// window to the first one's process and ending at once. Nothing when all are held.
std::optional<std::string> pick_profile_folder(
    std::string_view base, const std::function<bool(const std::string&)>& in_use);

// The browser's arguments, its own path first: the page as an app window of the program's size.
std::vector<std::string> app_window_arguments(const std::string& browser, const std::string& url,
                                              const std::string& profile_folder,
                                              const WindowConfig& window);

}  // namespace quillbay
