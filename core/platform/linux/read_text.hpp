#pragma once
// Reads a small kernel text (a /proc or /sys file) whole; nothing when it cannot be opened.

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace quillbay::platform {

inline std::optional<std::string> read_text(const char* path) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

inline std::optional<std::string> read_text(const std::string& path) {
    return read_text(path.c_str());
}

}  // namespace quillbay::platform
