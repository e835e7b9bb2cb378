#pragma once
// How a registry value's raw data becomes a value the uninstall rules read: strings of three
// types, numbers of two, everything else absent. Strings stay UTF-16 here; the registry reader
// turns them into UTF-8 text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace quillbay {

// The registry's value types, by the numbers the registry reports them with.
enum class RegistryType : std::uint32_t {
    none = 0,
    sz = 1,
    expand_sz = 2,
    binary = 3,
    dword = 4,
    dword_big_endian = 5,
    link = 6,
    multi_sz = 7,
    qword = 11,
};

using RawRegistryValue = std::variant<std::u16string, std::uint32_t>;

// A string (REG_SZ; REG_EXPAND_SZ as stored, unexpanded; REG_MULTI_SZ with its strings joined by
// line feeds), trailing NULs removed; or a number (REG_DWORD, REG_DWORD_BIG_ENDIAN). Any other
// type, or a number shorter than four bytes, is absent. `data` holds the bytes as stored.
std::optional<RawRegistryValue> decode_registry_value(std::uint32_t type,
                                                      std::span<const std::uint8_t> data);

}  // namespace quillbay
