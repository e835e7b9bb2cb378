#include "core/platform/linux/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "core/paths/names_nothing.hpp"
#include "core/platform/app_icons.hpp"

namespace quillbay::platform {
namespace {

struct FdOwner {
    int fd;
    ~FdOwner() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, const ReadRule& rule,
                                             std::int64_t* modified) {
    if (names_nothing(path)) return std::nullopt;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, and a device may
    // wait for its hardware. O_NOCTTY: a terminal put here never becomes ours.
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (rule.follow_link ? 0 : O_NOFOLLOW);
    FdOwner f{::open(path.c_str(), flags)};
    if (f.fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Kernel texts say 0 (or a page) whatever they hold; their true length shows while reading.
    if (!rule.cut && static_cast<std::uint64_t>(st.st_size) > rule.max_bytes) return std::nullopt;
    std::string out;
    out.resize(std::min<std::size_t>(
        rule.max_bytes + 1, std::max<std::size_t>(static_cast<std::size_t>(st.st_size), 4096)));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file is longer than it said (a kernel text, or it grew): one byte past the
            // limit tells a file that is too large.
            if (out.size() > rule.max_bytes) break;
            out.resize(std::min(rule.max_bytes + 1, out.size() * 2));
        }
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > rule.max_bytes) {
        if (!rule.cut) return std::nullopt;
        done = rule.max_bytes;
    }
    out.resize(done);
    if (modified) *modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    return out;
}

std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes) {
    // Theme icons are very often links into another theme folder or an application's own.
    return read_regular_file(path, ReadRule{.max_bytes = max_bytes, .follow_link = true});
}

}  // namespace quillbay::platform
