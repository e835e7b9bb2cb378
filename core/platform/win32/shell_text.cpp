/*
 * Converts text between UTF-8 and UTF-16 and words Windows error codes for messages. Both
 * conversions call the system twice, first to measure and then to fill a string of that size, and
 * describe_error passes the system's wording through to_utf8. The functions share no state.
 */
#include "core/platform/win32/shell_text.hpp"

#include <cstdio>
#include <memory>

namespace quillbay::platform::shell_text {

std::wstring to_wide(std::string_view text) {
    // The converter treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), n);
    return out;
}

std::string to_utf8(std::wstring_view text) {
    if (text.empty()) return {};
    // The converter would drop or fail on an unpaired surrogate; it is shown as U+FFFD instead.
    std::wstring paired(text);
    // Each replacement is one unit for one, so the length holds: D83D DE00 stays a pair, while
    // D83D 0041 becomes FFFD 0041.
    for (std::size_t i = 0; i < paired.size(); ++i) {
        const wchar_t c = paired[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < paired.size() && paired[i + 1] >= 0xDC00 && paired[i + 1] <= 0xDFFF) {
            // Steps over the low half, which would otherwise look unpaired on the next turn.
            ++i;
            continue;
        }
        if (high || low) paired[i] = 0xFFFD;
    }
    const int size = static_cast<int>(paired.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, paired.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, paired.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::string describe_error(DWORD code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, which LocalFree must release. Inserts are ignored because
    // no arguments are passed for placeholders such as %1.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::unique_ptr<wchar_t, decltype(&LocalFree)> owner(buffer, &LocalFree);
    std::wstring text(buffer != nullptr ? buffer : L"", n);
    // Without the line break and full stop, as the texts it is set into end on their own.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (!text.empty()) return to_utf8(text);
    // Reached when the system has no text or trimming left none; code 5 gives "error 0x00000005".
    char bare[32];
    std::snprintf(bare, sizeof bare, "error 0x%08lx", static_cast<unsigned long>(code));
    return bare;
}

}  // namespace quillbay::platform::shell_text
