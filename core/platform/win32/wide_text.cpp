#include "core/platform/win32/wide_text.hpp"

#include <windows.h>

#include <climits>

#include "core/paths/windows_path.hpp"
#include "core/text/utf8.hpp"

namespace quillbay::platform::win32 {

namespace {

bool is_high_surrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Conversions go in pieces that fit the API's int lengths.
constexpr std::size_t piece = INT_MAX / 4;

// UTF-8 decoded by hand, so that surrogates written as UTF-8 come back as themselves.
std::wstring decode_keeping_surrogates(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(utf8[at]); };
    auto continuation = [&](std::size_t at) {
        return at < utf8.size() && (byte(at) & 0xC0) == 0x80;
    };
    while (i < utf8.size()) {
        const unsigned char c = byte(i);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0 && continuation(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            len = 3;
            if (cp < 0x800) cp = 0xFFFD;
        } else if (c >= 0xF0 && c < 0xF5 && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) |
                 ((byte(i + 2) & 0x3Fu) << 6) | (byte(i + 3) & 0x3Fu);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
        i += len;
    }
    return out;
}

bool holds_written_surrogate(std::string_view utf8) {
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xED &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xE0) == 0xA0)
            return true;
    return false;
}

}  // namespace

std::wstring to_wide(std::string_view utf8) {
    if (holds_written_surrogate(utf8)) return decode_keeping_surrogates(utf8);
    std::wstring out;
    while (!utf8.empty()) {
        std::size_t take = utf8.size() < piece ? utf8.size() : piece;
        // Never split a UTF-8 sequence between pieces.
        while (take < utf8.size() && take > 0 &&
               (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80)
            --take;
        const int in = static_cast<int>(take);
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
        if (n <= 0) break;
        const auto at = out.size();
        out.resize(at + static_cast<std::size_t>(n));
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, out.data() + at, n);
        utf8.remove_prefix(take);
    }
    return out;
}

std::string to_exact_utf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (is_high_surrogate(wide[i]) && i + 1 < wide.size() && is_low_surrogate(wide[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(wide[i + 1]) - 0xDC00);
            ++i;
        }
        append_utf8(cp, out);
    }
    return out;
}

std::string to_utf8(std::wstring_view wide) {
    // WideCharToMultiByte either fails on a lone surrogate (WC_ERR_INVALID_CHARS) or lets the
    // system choose; replace them here so the answer is the same everywhere.
    std::wstring fixed;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        const bool paired =
            is_high_surrogate(c) && i + 1 < wide.size() && is_low_surrogate(wide[i + 1]);
        if (paired) {
            ++i;
            continue;
        }
        if (is_high_surrogate(c) || is_low_surrogate(c)) {
            if (fixed.empty()) fixed.assign(wide);
            fixed[i] = 0xFFFD;
        }
    }
    if (!fixed.empty()) wide = fixed;
    std::string out;
    while (!wide.empty()) {
        std::size_t take = wide.size() < piece ? wide.size() : piece;
        if (take < wide.size() && is_low_surrogate(wide[take])) --take;
        const int in = static_cast<int>(take);
        const int n =
            ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, nullptr, 0, nullptr, nullptr);
        if (n <= 0) break;
        const auto at = out.size();
        out.resize(at + static_cast<std::size_t>(n));
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), in, out.data() + at, n, nullptr, nullptr);
        wide.remove_prefix(take);
    }
    return out;
}

std::wstring wide_path(std::string_view utf8_path) {
    std::string path = windows_separators(utf8_path);
    const auto kind = windows_path_kind(path);
    const bool relative = kind == WindowsPathKind::relative || kind == WindowsPathKind::rooted ||
                          (kind == WindowsPathKind::drive_relative && path.size() > 2);
    if (relative && utf16_length(path) >= long_path_from) {
        const std::wstring given = to_wide(path);
        const DWORD need = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
        if (need > 0) {
            std::wstring full(need, L'\0');
            const DWORD got = ::GetFullPathNameW(given.c_str(), need, full.data(), nullptr);
            if (got > 0 && got < need) {
                full.resize(got);
                path = to_utf8(full);
            }
        }
    }
    return to_wide(windows_call_path(path));
}

std::wstring absolute_long_path(std::string_view utf8_path) {
    std::wstring path = wide_path(utf8_path);
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
    const DWORD need = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (need > 0) {
        std::wstring full(need, L'\0');
        const DWORD got = ::GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
        if (got > 0 && got < need) {
            full.resize(got);
            path = std::move(full);
        }
    }
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

std::string error_text(unsigned long code) {
    wchar_t* text = nullptr;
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
