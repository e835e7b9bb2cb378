// Name-only listing straight from getdents64: no DIR stream, no duplicated descriptor, one open
// per folder.

#include "core/platform/folder_names.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace quillbay::platform {
namespace detail {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Types the entry the listing left unknown (some network and older file systems do).
bool kind_of_unknown(int dir_fd, const char* name, EntryKind& kind) {
    struct stat st;
    if (::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    kind = S_ISLNK(st.st_mode)   ? EntryKind::link
           : S_ISDIR(st.st_mode) ? EntryKind::folder
                                 : EntryKind::file;
    return true;
}

}  // namespace

bool list_folder_names_raw(const std::string& path, bool follow_link, NameFn fn, void* ctx) {
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
    Descriptor dir(::open(path.c_str(), flags));
    if (dir.get() < 0) return false;

    // On the stack, so no folder costs an allocation and listings may run side by side or
    // inside one another. Large enough that most folders come back in one or two calls.
    alignas(struct dirent64) char buffer[32 * 1024];
    for (;;) {
        ssize_t got = ::getdents64(dir.get(), buffer, sizeof buffer);
        if (got <= 0) return true;  // an error part-way keeps what was listed
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += e->d_reclen;
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
            EntryKind kind;
            switch (e->d_type) {
                case DT_DIR:
                    kind = EntryKind::folder;
                    break;
                case DT_LNK:
                    kind = EntryKind::link;
                    break;
                case DT_UNKNOWN:
                    if (!kind_of_unknown(dir.get(), n, kind)) continue;
                    break;
                default:
                    kind = EntryKind::file;
                    break;
            }
            fn(ctx, std::string_view(n, std::strlen(n)), kind);
        }
    }
}

}  // namespace detail
}  // namespace quillbay::platform
