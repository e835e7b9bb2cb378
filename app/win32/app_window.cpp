/*
 * Finds an installed Edge or Chrome, picks a profile folder no running browser holds, and starts
 * the browser on the page's address as an app window. The steps build on each other, and each one
 * that fails returns a reason text instead of a handle. The caller owns the returned process
 * handle and waits on it to learn that the window has closed.
 */
#include "app/win32/app_window.hpp"

// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <vector>

#include "app/app_mode_browser.hpp"
#include "core/platform/environment.hpp"
#include "core/platform/portable/windows_command_line.hpp"
#include "core/platform/win32/known_folder.hpp"
#include "core/platform/win32/registry.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay {
namespace {

using platform::win32::to_wide;

// The default value of a program's App Paths key.
std::string app_path(HKEY root, const wchar_t* program) {
    std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    key += program;
    return platform::win32::registry_text(root, key, L"").value_or("");
}

// The shell's answer comes first and the environment variable is the fallback. An empty result
// means neither is known, and open_app_window then gives up.
std::string local_app_data() {
    if (auto folder = platform::known_folder(FOLDERID_LocalAppData)) return *folder;
    return platform::environment_variable("LOCALAPPDATA").value_or("");
}

// A folder with the program's name does not count, so a stale or odd registry entry cannot be
// picked as the browser.
bool is_program(const std::string& path) {
    DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A running browser keeps a "lockfile" in its user data folder, deleted when it closes.
bool profile_in_use(const std::string& folder) {
    DWORD attributes = GetFileAttributesW(to_wide(folder + "\\lockfile").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::expected<OwnedHandle, std::string> open_app_window(const std::string& url,
                                                        const WindowConfig& window) {
    BrowserPlaces places;
    // Gives four entries in a fixed order: Edge for the user, Edge for the machine, then Chrome
    // for the user and for the machine. A missing key leaves an empty entry.
    for (const wchar_t* program : {L"msedge.exe", L"chrome.exe"})
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            places.app_paths.push_back(app_path(root, program));
    places.program_files = platform::environment_variable("ProgramFiles").value_or("");
    places.program_files_x86 = platform::environment_variable("ProgramFiles(x86)").value_or("");
    places.local_app_data = local_app_data();

    auto browser = pick_browser(browser_candidates(places), is_program);
    if (!browser) return std::unexpected("neither Microsoft Edge nor Google Chrome was found");
    if (places.local_app_data.empty())
        return std::unexpected("the local application data folder is unknown");
    // A Chromium browser already running on a profile takes over the address and the new process
    // ends at once. The profile must therefore be our own and idle, or the returned handle would
    // not follow the window.
    const std::string own = places.local_app_data + "\\Quillbay";
    auto profile = pick_profile_folder(own, profile_in_use);
    if (!profile) return std::unexpected("every browser window folder of Quillbay is in use");
    SHCreateDirectoryExW(nullptr, to_wide(*profile).c_str(), nullptr);

    auto line = windows_command_line(app_window_arguments(*browser, url, *profile, window));
    if (!line) return std::unexpected("the browser's path cannot be put on a command line");
    std::wstring program = to_wide(*browser);
    // CreateProcessW may write into the command line it is given, so it gets this string's own
    // buffer and not a constant.
    std::wstring command = to_wide(*line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The program is named outright and nothing is inherited: not our listening socket, not
    // our console handles.
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        // Read before anything else, because building the message could overwrite the thread's
        // last error.
        DWORD code = GetLastError();
        return std::unexpected("could not start " + *browser + " (error " + std::to_string(code) +
                               ")");
    }
    // Closing this handle does not touch the running thread; only the process handle is needed by
    // the caller.
    CloseHandle(started.hThread);
    return OwnedHandle(started.hProcess);
}

}  // namespace quillbay
