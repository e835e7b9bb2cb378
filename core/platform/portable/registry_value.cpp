/*
 * Turns a registry value's raw bytes into UTF-16 text or a 32-bit number, according to its type.
 * Types without a case here, and numbers shorter than four bytes, give nothing.
 */
#include "core/platform/portable/registry_value.hpp"

#include <algorithm>

namespace quillbay {
namespace {

std::u16string utf16_units(std::span<const std::uint8_t> data) {
    // Stored little-endian; an odd last byte is no whole unit.
    std::u16string units(data.size() / 2, u'\0');
    // Built byte by byte, so neither the buffer's alignment nor the machine's byte order matters.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    while (!units.empty() && units.back() == u'\0') units.pop_back();
    // Empty data, or nothing but NULs, comes back as an empty string and not as a missing value.
    return units;
}

}  // namespace

std::optional<RawRegistryValue> decode_registry_value(std::uint32_t type,
                                                      std::span<const std::uint8_t> data) {
    switch (static_cast<RegistryType>(type)) {
        case RegistryType::sz:
        case RegistryType::expand_sz:
            return utf16_units(data);
        case RegistryType::multi_sz: {
            // The list ends with an empty string; what is left are its strings, NUL-separated.
            std::u16string text = utf16_units(data);
            // The ending NULs are already gone, so only separators remain: "a", NUL, "b", NUL, NUL
            // becomes "a", newline, "b".
            std::replace(text.begin(), text.end(), u'\0', u'\n');
            return text;
        }
        case RegistryType::dword:
            if (data.size() < 4) return std::nullopt;
            // Bytes 01 02 00 00 give 1 + 2 * 256 = 513; bytes past the fourth are ignored.
            return std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                   std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
        case RegistryType::dword_big_endian:
            if (data.size() < 4) return std::nullopt;
            // The same 513 is stored here as 00 00 02 01.
            return std::uint32_t{data[3]} | std::uint32_t{data[2]} << 8 |
                   std::uint32_t{data[1]} << 16 | std::uint32_t{data[0]} << 24;
        default:
            return std::nullopt;
    }
}

}  // namespace quillbay
