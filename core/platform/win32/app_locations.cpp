// The application places on Windows: the user's known folders and the environment Windows sets,
// laid out by the shared Windows places rule.

#include "core/platform/app_locations.hpp"

#include <shlobj.h>
#include <windows.h>

#include "core/apps/windows_places.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    HRESULT hr = SHGetKnownFolderPath(id, 0, nullptr, &path);
    std::optional<std::string> out;
    if (SUCCEEDED(hr) && path != nullptr && path[0] != L'\0') out = win32::to_utf8(path);
    // The buffer is the caller's to free even when the call failed.
    CoTaskMemFree(path);
    return out;
}

std::optional<std::string> environment_variable(std::string_view name) {
    std::wstring wide_name = win32::to_wide(name);
    DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    // The variable may change between the two calls; a value that grew is read again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::wstring value(size, L'\0');
        DWORD got = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
        if (got == 0) return std::nullopt;
        if (got < size) {
            value.resize(got);
            return win32::to_utf8(value);
        }
        size = got;
    }
    return std::nullopt;
}

}  // namespace

AppLocations app_locations(const std::optional<std::string>& home) {
    WindowsKnownFolders folders;
    folders.profile = home;
    folders.roaming_app_data = known_folder(FOLDERID_RoamingAppData);
    folders.local_app_data = known_folder(FOLDERID_LocalAppData);
    const KNOWNFOLDERID* personal[] = {&FOLDERID_Desktop, &FOLDERID_Documents, &FOLDERID_Downloads,
                                       &FOLDERID_Music,   &FOLDERID_Pictures,  &FOLDERID_Videos,
                                       &FOLDERID_Public,  &FOLDERID_Templates};
    for (const auto* id : personal)
        if (auto folder = known_folder(*id)) folders.personal.push_back(std::move(*folder));
    return quillbay::windows_app_locations(folders, environment_variable);
}

}  // namespace quillbay::platform
