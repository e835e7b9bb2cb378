#include "core/platform/linux/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/paths/names_nothing.hpp"
#include "core/platform/app_icons.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay::platform {
namespace {

struct FdOwner {
    int fd;
    ~FdOwner() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::size_t max_bytes) {
    if (names_nothing(path)) return std::nullopt;
    FdOwner f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return std::nullopt;
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since its size was read.
            if (out.size() >= max_bytes) break;
            out.resize(std::min(max_bytes, out.size() * 2 + 4096));
        }
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return out;
}

std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes) {
    return read_whole_file(path, max_bytes);
}

}  // namespace quillbay::platform
