// Windows volume facility: the system drive from "SystemDrive", its totals from
// GetDiskFreeSpaceExW and its label from GetVolumeInformationW.

#include "core/platform/volume.hpp"

#include <windows.h>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {

namespace {

// The variable's value as UTF-8, or nothing when it is unset or not valid UTF-16.
std::optional<std::string> environment_text(const wchar_t* name) {
    const DWORD need = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (need == 0) return std::nullopt;
    std::wstring value(need, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(name, value.data(), need);
    if (got == 0 || got >= need) return std::nullopt;
    value.resize(got);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const wchar_t c = value[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
            value[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return std::nullopt;
        }
    }
    return win32::to_utf8(value);
}

}  // namespace

SystemVolume system_volume() {
    std::string root = "C:\\";
    if (auto drive = environment_text(L"SystemDrive"); drive && drive->size() >= 2)
        root = *drive + "\\";
    std::string drive = root;
    while (!drive.empty() && drive.back() == '\\') drive.pop_back();
    return {root, drive};
}

std::optional<VolumeCapacity> volume_capacity(const std::string& root) {
    const std::wstring wide = win32::to_wide(root);
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(wide.c_str(), &available, &total, &free)) return std::nullopt;
    return VolumeCapacity{total.QuadPart, free.QuadPart, available.QuadPart};
}

std::optional<std::string> volume_label(const std::string& root) {
    const std::wstring wide = win32::to_wide(root);
    wchar_t name[261] = {};
    if (!::GetVolumeInformationW(wide.c_str(), name, 261, nullptr, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    std::wstring_view label(name, 261);
    label = label.substr(0, label.find(L'\0'));
    if (label.empty()) return std::nullopt;
    return win32::to_utf8(label);
}

}  // namespace quillbay::platform
