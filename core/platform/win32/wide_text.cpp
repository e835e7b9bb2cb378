/*
 * Converts text between UTF-8 and UTF-16 and shapes paths for Win32 calls. A path has its
 * separators unified and, if relative and long, is made absolute before it takes its call form;
 * the always-long form starts from that result and adds a prefix only where none is present.
 */
#include "core/platform/win32/wide_text.hpp"

#include <windows.h>

#include "core/paths/windows_path.hpp"
#include "core/text/utf16.hpp"

namespace quillbay::platform::win32 {

namespace {

std::wstring as_wide(std::u16string_view units) {
    return std::wstring(units.begin(), units.end());
}

std::u16string_view as_units(std::wstring_view wide) {
    // The view shares the caller's units without copying them, so it must not outlive the text
    // behind it.
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

}  // namespace

std::wstring to_wide(std::string_view utf8) {
    return as_wide(utf16_from_utf8(utf8, Utf8Surrogates::kept));
}

std::string to_exact_utf8(std::wstring_view wide) {
    return utf8_from_utf16(as_units(wide), Utf8Surrogates::kept);
}

std::string to_utf8(std::wstring_view wide) {
    return utf8_from_utf16(as_units(wide), Utf8Surrogates::refused);
}

std::optional<std::wstring> full_path_name(const std::wstring& path) {
    // Asked with no buffer, the system answers the size including the terminating NUL; the second
    // call answers the length without it. For "C:\a" that is 5, then 4, so a second answer of 5 or
    // more means the path no longer fits.
    const DWORD need = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (need == 0) return std::nullopt;
    std::wstring full(need, L'\0');
    const DWORD got = ::GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
    if (got == 0 || got >= need) return std::nullopt;
    full.resize(got);
    return full;
}

std::wstring wide_path(std::string_view utf8_path) {
    std::string path = windows_separators(utf8_path);
    const auto kind = windows_path_kind(path);
    // A bare "D:" is left out: resolving it would give that drive's current folder instead of its
    // root.
    const bool relative = kind == WindowsPathKind::relative || kind == WindowsPathKind::rooted ||
                          (kind == WindowsPathKind::drive_relative && path.size() > 2);
    if (relative && utf16_length(path) >= long_path_from) {
        // In the exact form, so a name that is not valid UTF-16 still reaches its item.
        if (auto full = full_path_name(to_wide(path))) path = to_exact_utf8(*full);
    }
    return to_wide(windows_call_path(path));
}

std::wstring absolute_long_path(std::string_view utf8_path) {
    std::wstring path = wide_path(utf8_path);
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
    if (auto full = full_path_name(path)) path = std::move(*full);
    // Dropping the two leading backslashes turns \\server\share into \\?\UNC\server\share.
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::string error_text(unsigned long code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the cast and the
    // LocalFree below. Inserts are ignored because no arguments are passed for them.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (n > 0 && text) out = to_utf8(std::wstring_view(text, n));
    if (text) ::LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    if (out.empty()) out = "error " + std::to_string(code);
    return out;
}

}  // namespace quillbay::platform::win32
