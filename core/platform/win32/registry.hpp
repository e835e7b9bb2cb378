#pragma once
// The one reader of the registry: keys opened and closed, subkeys listed, values read whole
// even when a program rewrites them meanwhile. Only the Win32 layer and the Windows doors
// include this header.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillbay::platform::win32 {

struct RegistryKeyCloser {
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// The key `path` below `parent`, opened for `access` (KEY_READ, with a WOW64 view flag where one
// is wanted); empty when it cannot be opened.
RegistryKey open_registry_key(HKEY parent, std::wstring_view path, REGSAM access = KEY_READ);

// The names of the subkeys of `key`, in the registry's order. A name that cannot be read is
// passed over; the list ends where the key went away.
std::vector<std::wstring> registry_subkey_names(HKEY key);

// A value as stored: the registry's type number and its bytes.
struct RegistryData {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
};

// The value `name` of `key` (the empty name is the key's default value), or nothing when it is
// missing or cannot be read.
std::optional<RegistryData> registry_data(HKEY key, std::wstring_view name);

// The text value `name` of the key `path` below `root`, up to its first NUL, with a REG_EXPAND_SZ
// value expanded; nothing when it is missing or no text.
std::optional<std::string> registry_text(HKEY root, std::wstring_view path, std::wstring_view name);

}  // namespace quillbay::platform::win32
