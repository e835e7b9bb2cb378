#pragma once
// What an entry is on Windows, from its attributes and reparse tag: plain logic, so both builds
// test it; the Win32 layer reads the two numbers.

#include <cstdint>

#include "core/platform/filesystem.hpp"

namespace quillbay::platform {

inline constexpr std::uint32_t windows_attribute_directory = 0x10;
inline constexpr std::uint32_t windows_attribute_reparse_point = 0x400;
// Set in the tags of symbolic links, junctions and mount points: the entry stands for another.
inline constexpr std::uint32_t windows_tag_name_surrogate = 0x20000000;

// A reparse point whose tag has the name-surrogate bit is a link, never entered; other reparse
// points are read as the file or folder they are. Tag 0 belongs to no reparse point: it is what
// a system that cannot name the tag reports (Wine does so for a symbolic link on the host), and
// an entry that may stand for another is never entered.
inline EntryKind windows_entry_kind(std::uint32_t attributes, std::uint32_t reparse_tag) {
    if ((attributes & windows_attribute_reparse_point) != 0 &&
        (reparse_tag == 0 || (reparse_tag & windows_tag_name_surrogate) != 0))
        return EntryKind::link;
    if ((attributes & windows_attribute_directory) != 0) return EntryKind::folder;
    return EntryKind::file;
}

// Seconds since 1970 of a FILETIME (100 ns units since 1601), rounded down.
inline std::int64_t windows_time_to_unix(std::uint64_t filetime) {
    constexpr std::int64_t ticks_per_second = 10'000'000;
    constexpr std::int64_t from_1601_to_1970 = 11'644'473'600LL * ticks_per_second;
    const auto t = static_cast<std::int64_t>(filetime) - from_1601_to_1970;
    return t >= 0 ? t / ticks_per_second : -((-t + ticks_per_second - 1) / ticks_per_second);
}

}  // namespace quillbay::platform
