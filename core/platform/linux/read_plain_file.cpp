#include "core/platform/linux/read_plain_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/paths/names_nothing.hpp"

namespace quillbay::platform {
namespace {

struct FdOwner {
    int fd;
    ~FdOwner() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<PlainFile> read_plain_file(const std::string& path, std::size_t max_bytes) {
    if (names_nothing(path)) return std::nullopt;
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer.
    FdOwner f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > max_bytes) return std::nullopt;
    PlainFile out;
    out.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    out.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.text.size()) {
            // The file may have grown since its size was read; past the cap it is not read.
            if (out.text.size() >= max_bytes) {
                char probe;
                if (::read(f.fd, &probe, 1) != 0) return std::nullopt;
                break;
            }
            out.text.resize(std::min(max_bytes, out.text.size() * 2 + 4096));
        }
        ssize_t n = ::read(f.fd, out.text.data() + done, out.text.size() - done);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.text.resize(done);
    return out;
}

}  // namespace quillbay::platform
