// Linux file-system facility: *at() calls relative to open folders and entry types from the
// listing. The mount table is in mount_table.cpp.

#include "core/platform/filesystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "core/paths/names_nothing.hpp"

namespace quillbay::platform {

namespace {

Metadata from_stat(const struct stat& st) {
    Metadata m;
    if (S_ISLNK(st.st_mode))
        m.kind = EntryKind::link;
    else if (S_ISDIR(st.st_mode))
        m.kind = EntryKind::folder;
    else
        m.kind = EntryKind::file;
    m.special =
        S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
    m.length = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
    // What the file occupies: its allocated blocks, never more than its length, so a sparse file
    // counts its data and an ordinary one its exact length. A file small enough to live inside
    // its inode (inline data) has no block of its own and still takes its bytes.
    const auto allocated = static_cast<std::uint64_t>(st.st_blocks) * 512;
    m.on_disk = std::min(m.length, allocated);
    if (allocated == 0 && S_ISREG(st.st_mode) && m.length <= 4096) m.on_disk = m.length;
    if (!S_ISDIR(st.st_mode)) {
        m.links = st.st_nlink == 0 ? 1 : static_cast<std::uint64_t>(st.st_nlink);
        m.file_id = static_cast<std::uint64_t>(st.st_ino);
    }
    m.device = static_cast<std::uint64_t>(st.st_dev);
    m.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    return m;
}

// A C string of a name that is not NUL-terminated where it stands.
class NameZ {
  public:
    explicit NameZ(std::string_view name) {
        if (name.size() < sizeof small_) {
            name.copy(small_, name.size());
            small_[name.size()] = '\0';
            ptr_ = small_;
        } else {
            big_.assign(name);
            ptr_ = big_.c_str();
        }
    }
    const char* c_str() const { return ptr_; }

  private:
    char small_[256];
    std::string big_;
    const char* ptr_;
};

// A walk that runs out of descriptors would pass folders over as unreadable and answer a wrong
// total; it fails instead, with the system's description.
void fail_when_out_of_descriptors() {
    if (errno == EMFILE || errno == ENFILE)
        throw std::system_error(std::error_code(errno, std::generic_category()));
}

}  // namespace

Folder::Folder(Folder&& other) noexcept : fd_(other.fd_), listed_(other.listed_) {
    other.fd_ = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        listed_ = other.listed_;
        other.fd_ = -1;
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Folder> Folder::open(const std::string& path, bool follow_links) {
    if (names_nothing(path)) return std::nullopt;
    int fd =
        ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        fail_when_out_of_descriptors();
        return std::nullopt;
    }
    return Folder(fd);
}

std::optional<Folder> Folder::open_child(std::string_view name, bool same_mount) const {
    if (same_mount) return open_below(std::string(name), true);
    NameZ z(name);
    int fd = ::openat(fd_, z.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail_when_out_of_descriptors();
        return std::nullopt;
    }
    return Folder(fd);
}

std::optional<Folder> Folder::open_below(const std::string& below, bool same_mount) const {
    // Kernels before 5.6 (and some sandboxes) have no openat2; asked once.
    static std::atomic<bool> without_openat2{false};
    if (!without_openat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | (same_mount ? RESOLVE_NO_XDEV : 0);
        long fd = ::syscall(SYS_openat2, fd_, below.c_str(), &how, sizeof how);
        if (fd >= 0) return Folder(static_cast<int>(fd));
        if (errno != ENOSYS) {
            fail_when_out_of_descriptors();
            return std::nullopt;
        }
        without_openat2.store(true, std::memory_order_relaxed);
    }
    // One component at a time, none through a link; a component on another device than the
    // one before it is taken for a mount point.
    std::optional<Folder> at;
    std::optional<std::uint64_t> device;
    if (same_mount) {
        auto own = metadata();
        if (!own) return std::nullopt;
        device = own->device;
    }
    std::size_t start = 0;
    while (start <= below.size()) {
        auto end = below.find('/', start);
        if (end == std::string::npos) end = below.size();
        auto next =
            (at ? *at : *this).open_child(std::string_view(below).substr(start, end - start));
        if (!next) return std::nullopt;
        if (device) {
            auto meta = next->metadata();
            if (!meta || meta->device != *device) return std::nullopt;
        }
        at = std::move(next);
        start = end + 1;
    }
    return at;
}

std::optional<Metadata> Folder::child_metadata(std::string_view name, bool follow_link) const {
    NameZ z(name);
    struct stat st;
    // Reading an automount point's metadata must not mount it: the walks decide from this
    // metadata whether to go in at all.
    const int flags = AT_NO_AUTOMOUNT | (follow_link ? 0 : AT_SYMLINK_NOFOLLOW);
    if (::fstatat(fd_, z.c_str(), &st, flags) != 0) return std::nullopt;
    return from_stat(st);
}

bool Folder::may_read_child(std::string_view name) const {
    NameZ z(name);
    // By the effective ids, as an open would be judged.
    return ::faccessat(fd_, z.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> Folder::real_path() const {
    // The kernel's own name for the open descriptor: its place now, whatever path opened it.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor());
    std::string out(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link, out.data(), out.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= out.size() || out[0] != '/') return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Metadata> Folder::metadata() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return from_stat(st);
}

bool Folder::list_raw(ListFn fn, void* ctx) const {
    // Straight to getdents64 on our own descriptor: no duplicate descriptor and no DIR
    // allocation per folder, which adds up over a whole disk.
    // A folder just opened is at its start; one listed before is taken back there.
    if (listed_ && ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    listed_ = true;
    // On the stack, so no folder costs an allocation and listings may run side by side.
    alignas(struct dirent64) char buf[32 * 1024];
    bool first = true;
    for (;;) {
        ssize_t n = ::getdents64(fd_, buf, sizeof buf);
        if (n < 0) return !first;  // an error part-way keeps what was listed
        if (n == 0) return true;
        first = false;
        for (ssize_t off = 0; off < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buf + off);
            off += e->d_reclen;
            const char* name = e->d_name;
            const auto d_type = e->d_type;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ListedType type;
            switch (d_type) {
                case DT_DIR:
                    type = ListedType::folder;
                    break;
                case DT_LNK:
                    type = ListedType::link;
                    break;
                case DT_UNKNOWN:
                    type = ListedType::unknown;
                    break;
                default:
                    type = ListedType::other;
                    break;
            }
            fn(ctx, std::string_view(name), type);
        }
    }
}

std::optional<Metadata> path_metadata(const std::string& path, bool follow_links) {
    if (names_nothing(path)) return std::nullopt;
    struct stat st;
    int rc = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) return std::nullopt;
    return from_stat(st);
}

std::string_view last_component(std::string_view path) {
    // Trailing separators and "." components do not change the item a path names.
    for (;;) {
        while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
        if (!path.ends_with("/.")) break;
        path.remove_suffix(2);
    }
    if (path.empty() || path == "/") return {};
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "." || name == "..") return {};
    return name;
}

std::string join_path(std::string_view parent, std::string_view name) {
    std::string out;
    out.reserve(parent.size() + 1 + name.size());
    out.append(parent);
    append_to_path(out, name);
    return out;
}

void append_to_path(std::string& path, std::string_view name) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path.append(name);
}

}  // namespace quillbay::platform
