#pragma once
// The one way the Linux layer reads a file for itself (a menu entry, the user folders file, the
// package database, an icon, a kernel text): whatever sits at the path, the caller never waits
// on it and never takes in more than it asked for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform {

struct ReadRule {
    // Larger files are refused, unless `cut` keeps their first bytes.
    std::size_t max_bytes = 0;
    // Menu entries, icons and configuration files are often links (into a package's or an
    // application's own folder); kernel texts and the package database never are.
    bool follow_link = false;
    // Answer the first `max_bytes` of a longer file instead of nothing (a command line whose
    // first word is all that is wanted).
    bool cut = false;
};

// A /proc or /sys text: never a link itself, a few KiB at most (the processor table of a very large
// machine is some hundreds of KiB).
inline constexpr ReadRule kKernelText{.max_bytes = 4u << 20};

// The bytes of the regular file at `path`; nothing when it is not one (a FIFO, a device, a
// folder, a socket, a link where none was expected), cannot be read, or is too large. The file is
// opened without blocking and checked on its open descriptor before a byte is read, so a FIFO
// or a device put in a file's place answers nothing at once instead of holding the caller.
// `modified`, when given, receives the file's modification time (seconds since 1970) as that same
// descriptor saw it, so the date belongs to the bytes read.
std::optional<std::string> read_regular_file(const std::string& path, const ReadRule& rule,
                                             std::int64_t* modified = nullptr);

}  // namespace quillbay::platform
