// Windows' own list of installed apps, in Settings, is where a registered program without an
// install folder is removed: the program never runs an application's uninstaller itself. Only
// that one fixed address is ever opened, through the shell, which hands it to Settings.

#include "core/platform/software_manager.hpp"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

constexpr const char* kInstalledApps = "ms-settings:appsfeatures";

}  // namespace

std::optional<SoftwareManager> appstream_handler() {
    return SoftwareManager{kInstalledApps, "Settings"};
}

std::expected<void, std::string> open_in_software_manager(const std::string& address) {
    if (address != kInstalledApps)
        return std::unexpected(std::string("Settings opens only its list of installed apps."));
    // The shell may hand the address to a handler that needs COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring wide = win32::to_wide(address);
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    const DWORD error = GetLastError();
    if (SUCCEEDED(com)) CoUninitialize();
    if (result > 32) return {};
    return std::unexpected(win32::error_text(error));
}

std::optional<std::string> installed_apps_address() {
    return std::string(kInstalledApps);
}

}  // namespace quillbay::platform
