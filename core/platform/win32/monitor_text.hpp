#pragma once
// UTF-16 from the system to UTF-8 for the system monitor's readers. Lone surrogates become
// U+FFFD, as everywhere else where system text crosses into the rules.

#include <windows.h>

#include <string>
#include <string_view>

namespace quillbay::platform::monitor_text {

inline std::string to_utf8(std::wstring_view wide) {
    std::wstring clean(wide);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const wchar_t c = clean[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 &&
            clean[i + 1] <= 0xDFFF) {
            ++i;  // a whole pair
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean[i] = 0xFFFD;
        }
    }
    if (clean.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, clean.data(), static_cast<int>(clean.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, clean.data(), static_cast<int>(clean.size()), out.data(),
                          size, nullptr, nullptr);
    return out;
}

// A fixed buffer the system filled, up to its first NUL.
inline std::string to_utf8(const wchar_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n] != 0) ++n;
    return to_utf8(std::wstring_view(text, n));
}

}  // namespace quillbay::platform::monitor_text
