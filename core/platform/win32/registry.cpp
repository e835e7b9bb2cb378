#include "core/platform/win32/registry.hpp"

#include <cwchar>

#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform::win32 {

RegistryKey open_registry_key(HKEY parent, std::wstring_view path, REGSAM access) {
    const std::wstring z(path);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, z.c_str(), 0, access, &key) != ERROR_SUCCESS) return nullptr;
    return RegistryKey(key);
}

std::vector<std::wstring> registry_subkey_names(HKEY key) {
    std::vector<std::wstring> out;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];  // a key name has at most 255 characters
        DWORD length = static_cast<DWORD>(std::size(name));
        const LSTATUS rc =
            ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;  // a name that cannot be read: passed over
        if (rc != ERROR_SUCCESS) break;       // the end of the list, or the key went away
        out.emplace_back(name, length);
    }
    return out;
}

std::optional<RegistryData> registry_data(HKEY key, std::wstring_view name) {
    const std::wstring z(name);
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, z.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryData out;
    // An installer may rewrite the value between the two calls; read again at its new size.
    for (int attempt = 0;; ++attempt) {
        out.bytes.resize(size);
        DWORD got = size;
        const LSTATUS rc = ::RegQueryValueExW(key, z.c_str(), nullptr, &type,
                                              out.bytes.empty() ? nullptr : out.bytes.data(), &got);
        if (rc == ERROR_MORE_DATA && attempt < 4) {
            size = got;
            continue;
        }
        if (rc != ERROR_SUCCESS) return std::nullopt;
        out.bytes.resize(got);
        break;
    }
    out.type = type;
    return out;
}

std::optional<std::string> registry_text(HKEY root, std::wstring_view path,
                                         std::wstring_view name) {
    const std::wstring key(path);
    const std::wstring value_name(name);
    // Asked for as text, a REG_EXPAND_SZ value comes expanded (asking for REG_EXPAND_SZ itself
    // would mean unexpanded).
    constexpr DWORD kText = RRF_RT_REG_SZ;
    DWORD bytes = 0;
    if (::RegGetValueW(root, key.c_str(), value_name.c_str(), kText, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        const LSTATUS rc = ::RegGetValueW(root, key.c_str(), value_name.c_str(), kText, nullptr,
                                          value.data(), &got);
        if (rc == ERROR_MORE_DATA) {
            bytes = got;
            continue;
        }
        if (rc != ERROR_SUCCESS) return std::nullopt;
        value.resize(::wcsnlen(value.c_str(), value.size()));
        return to_utf8(value);
    }
    return std::nullopt;
}

}  // namespace quillbay::platform::win32
