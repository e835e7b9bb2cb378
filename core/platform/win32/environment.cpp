#include "core/platform/environment.hpp"

#include <windows.h>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
std::optional<std::string> environment_variable(std::string_view name) {
    const std::wstring wide_name = win32::to_wide(name);
    DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    // The variable may change between the two calls; a value that grew is read again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::wstring value(size, L'\0');
        const DWORD got = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
        if (got == 0) return std::nullopt;
        if (got < size) {
            value.resize(got);
            // A lone surrogate reads as U+FFFD in text, which would name another item.
            std::string text = win32::to_utf8(value);
            if (text != win32::to_exact_utf8(value)) return std::nullopt;
            return text;
        }
        size = got;
    }
    return std::nullopt;
}

}  // namespace quillbay::platform
