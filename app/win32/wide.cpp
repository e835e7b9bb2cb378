/*
 * Converts between UTF-8 and UTF-16 with the Win32 calls, asking first for the length and then
 * filling a string of that size; empty input returns early because those calls treat a length of
 * zero as an error.
 */
#include "app/win32/wide.hpp"

#include <windows.h>

namespace quillbay {

std::wstring to_wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = static_cast<int>(utf8.size());
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, out.data(), size);
    return out;
}

std::string to_utf8(std::wstring_view wide) {
    std::wstring clean(wide);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const wchar_t c = clean[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A proper pair is kept and its second half skipped: D83D DE00 stays as it is, while D83D
        // before 0041 becomes FFFD and the 0041 survives.
        if (high && i + 1 < clean.size() && clean[i + 1] >= 0xDC00 && clean[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            clean[i] = 0xFFFD;
    }
    if (clean.empty()) return {};
    const int n = static_cast<int>(clean.size());
    int size = WideCharToMultiByte(CP_UTF8, 0, clean.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, clean.data(), n, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace quillbay
