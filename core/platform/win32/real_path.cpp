// Windows real paths: the system names the item an opened handle reached, every link and
// junction on the way followed. The name comes back in the exact form that reaches the item
// again (a lone surrogate included), so a folder resolved here and an item reached later compare
// as the same text.

#include "core/platform/real_path.hpp"

#include <windows.h>

#include "core/paths/names_nothing.hpp"
#include "core/paths/windows_path.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

// The path of an open handle in its plain form where it has one.
std::optional<std::string> final_path(HANDLE h) {
    std::wstring buf(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < buf.size()) {
            buf.resize(n);
            return windows_plain_path(win32::to_exact_utf8(buf));
        }
        // Too small: Windows answers the size it needs, Wine only ERROR_MORE_DATA.
        if (n == 0 && ::GetLastError() != ERROR_MORE_DATA) return std::nullopt;
        buf.assign(n > 0 ? n + 1 : 32768, L'\0');
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> real_path(const std::string& path) {
    if (names_nothing(path)) return std::nullopt;
    // Backup semantics open folders as well as files; without FILE_FLAG_OPEN_REPARSE_POINT every
    // link on the way and at the end is followed. No access is asked for: naming needs none.
    HANDLE h = ::CreateFileW(win32::absolute_long_path(path).c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    auto out = final_path(h);
    ::CloseHandle(h);
    return out;
}

}  // namespace quillbay::platform
