// Final paths on Windows: the system resolves every link and junction of an opened path.

#include "core/platform/resolved_path.hpp"

#include <windows.h>

#include <memory>

#include "core/paths/names_nothing.hpp"
#include "core/paths/windows_path.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

std::optional<std::string> environment_path(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    DWORD got = GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    if (got == 0 || got >= std::size(value)) return std::nullopt;
    return win32::to_utf8(std::wstring_view(value, got));
}

}  // namespace

std::optional<std::string> resolve_path(const std::string& path) {
    if (names_nothing(path)) return std::nullopt;
    std::wstring wide = win32::wide_path(path);
    // Backup semantics open folders as well as files; without FILE_FLAG_OPEN_REPARSE_POINT every
    // link on the way and at the end is followed.
    HANDLE raw = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return std::nullopt;
    std::unique_ptr<void, HandleCloser> handle(raw);
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring final_path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD got = GetFinalPathNameByHandleW(raw, final_path.data(),
                                              static_cast<DWORD>(final_path.size()), kFlags);
        if (got > 0 && got < final_path.size()) {
            final_path.resize(got);
            return windows_plain_path(win32::to_utf8(final_path));
        }
        // Too small: Windows answers the size it needs, Wine only ERROR_MORE_DATA.
        if (got == 0 && GetLastError() != ERROR_MORE_DATA) return std::nullopt;
        final_path.assign(got > 0 ? got + 1 : 32768, L'\0');
    }
    return std::nullopt;
}

std::vector<std::string> protected_system_folders() {
    // The Windows folder, named by the variable Windows sets for it.
    auto system_root = environment_path(L"SystemRoot");
    if (!system_root) return {};
    auto resolved = resolve_path(*system_root);
    if (!resolved) return {};
    return {std::move(*resolved)};
}

bool names_file_system_root(const std::string& resolved) {
    return !resolved.empty() && windows_root_length(resolved) >= resolved.size();
}

bool is_path_separator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace quillbay::platform
