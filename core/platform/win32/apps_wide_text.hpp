#pragma once
// UTF-8 and UTF-16 for the applications readers, until they share the platform's one conversion.

#include <windows.h>

#include <string>
#include <string_view>

namespace quillbay::platform::apps_text {

inline std::wstring to_wide(std::string_view text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Lone surrogates (names Windows allows but no UTF-8 can hold) become U+FFFD.
inline std::string to_utf8(std::wstring_view wide) {
    std::wstring clean(wide);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        wchar_t c = clean[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 &&
            clean[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean[i] = 0xFFFD;
        }
    }
    if (clean.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, clean.data(), static_cast<int>(clean.size()), nullptr,
                                0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, clean.data(), static_cast<int>(clean.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// A path as the wide calls take it: past MAX_PATH a drive or UNC path needs the verbatim prefix,
// which also turns off the system's own separator handling, so forward slashes become backslashes.
inline std::wstring path_for_system(std::string_view path) {
    std::wstring wide = to_wide(path);
    if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) return wide;
    for (auto& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') return L"\\\\?\\" + wide;
    if (wide.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

}  // namespace quillbay::platform::apps_text
