// Application pictures on Windows: none are supplied, and the page draws its own placeholder for
// every application.

#include "core/platform/app_icons.hpp"

#include <windows.h>

#include <memory>

#include "core/paths/names_nothing.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {

// Icon lookups answer with nothing and never touch the disk; read_small_file works apart from
// them, taking the path it is given and returning that file's bytes if they fit the caller's
// limit.
struct IconLookup::Cache {};

IconLookup::IconLookup(const AppLocations& where) : where_(where) {}

IconLookup::~IconLookup() = default;

std::optional<IconName> IconLookup::icon_name(const std::string&) {
    return std::nullopt;
}

std::vector<std::string> IconLookup::file_candidates(const IconName&) const {
    return {};
}

std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes) {
    if (names_nothing(path)) return std::nullopt;
    std::wstring wide = win32::wide_path(path);
    HANDLE raw = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return std::nullopt;
    auto close = [](HANDLE h) { CloseHandle(h); };
    // Made only after the check above: unique_ptr skips null alone, so it would pass
    // INVALID_HANDLE_VALUE to CloseHandle.
    std::unique_ptr<void, decltype(close)> handle(raw, close);
    LARGE_INTEGER size;
    // Checked before the buffer is allocated. The limit is inclusive: with max_bytes 1000, a file
    // of 1000 bytes is read and one of 1001 gives nothing.
    if (!GetFileSizeEx(raw, &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > max_bytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    // ReadFile may deliver less than asked, so each pass continues at done; an empty file skips
    // the loop and gives an empty string, not nothing.
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(raw, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                      nullptr))
            return std::nullopt;
        if (got == 0) break;  // the file shrank while it was read
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace quillbay::platform
