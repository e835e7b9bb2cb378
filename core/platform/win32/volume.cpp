// Windows volume facility: the system drive from "SystemDrive", its totals from
// GetDiskFreeSpaceExW and its label from GetVolumeInformationW.

#include "core/platform/volume.hpp"

#include <windows.h>

#include "core/platform/environment.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {

SystemVolume system_volume() {
    std::string root = "C:\\";
    // An unset value, or one too short to hold a letter and a colon, leaves the root at C:\.
    if (auto drive = environment_variable("SystemDrive"); drive && drive->size() >= 2)
        root = *drive + "\\";
    // The drive is the root without its trailing backslashes: "D:" in the environment gives root
    // "D:\" and drive "D:".
    std::string drive = root;
    while (!drive.empty() && drive.back() == '\\') drive.pop_back();
    return {root, drive};
}

std::optional<VolumeCapacity> volume_capacity(const std::string& root) {
    const std::wstring wide = win32::to_wide(root);
    ULARGE_INTEGER available{}, total{}, free{};
    if (!::GetDiskFreeSpaceExW(wide.c_str(), &available, &total, &free)) return std::nullopt;
    // The last figure can be smaller than the free space, since it counts only what the calling
    // user may take under a disk quota.
    return VolumeCapacity{total.QuadPart, free.QuadPart, available.QuadPart};
}

std::optional<std::string> volume_label(const std::string& root) {
    const std::wstring wide = win32::to_wide(root);
    wchar_t name[261] = {};
    if (!::GetVolumeInformationW(wide.c_str(), name, 261, nullptr, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    // The view spans the whole buffer and is cut at the first NUL; a volume without a label leaves
    // an empty view, answered as nothing.
    std::wstring_view label(name, 261);
    label = label.substr(0, label.find(L'\0'));
    if (label.empty()) return std::nullopt;
    return win32::to_utf8(label);
}

}  // namespace quillbay::platform
