// Linux file-system facility: *at() calls relative to open folders, entry types from the
// listing, and the mount table from /proc/self/mountinfo.

#include "core/platform/filesystem.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_map>

namespace quillbay::platform {

// ---- mount table -----------------------------------------------------------------------------

struct MountTable::Impl {
    std::unordered_map<std::uint64_t, MountPolicy> by_device;
};

namespace {

MountPolicy policy_of_type(std::string_view type) {
    static constexpr std::array<std::string_view, 21> kVirtual = {
        "proc",    "sysfs",      "devtmpfs",   "devpts", "cgroup",      "cgroup2",
        "debugfs", "tracefs",    "securityfs", "pstore", "bpf",         "configfs",
        "fusectl", "mqueue",     "hugetlbfs",  "autofs", "binfmt_misc", "efivarfs",
        "nsfs",    "rpc_pipefs", "selinuxfs"};
    static constexpr std::array<std::string_view, 14> kLocalDisk = {
        "ext2", "ext3",  "ext4", "xfs",   "btrfs",   "f2fs", "jfs",
        "vfat", "exfat", "ntfs", "ntfs3", "fuseblk", "zfs",  "bcachefs"};
    for (auto v : kVirtual)
        if (type == v) return MountPolicy::hidden;
    for (auto l : kLocalDisk)
        if (type == l) return MountPolicy::enter;
    if (type == "hfsplus") return MountPolicy::enter;
    return MountPolicy::opaque;
}

// mountinfo escapes blanks in its fields as octal (\040).
std::uint64_t parse_device(const std::string& field) {
    auto colon = field.find(':');
    if (colon == std::string::npos) return 0;
    unsigned maj = std::stoul(field.substr(0, colon));
    unsigned min = std::stoul(field.substr(colon + 1));
    return static_cast<std::uint64_t>(makedev(maj, min));
}

}  // namespace

std::shared_ptr<const MountTable> MountTable::read() {
    auto impl = std::make_shared<Impl>();
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        std::istringstream fields(line);
        std::string id, parent, devno;
        fields >> id >> parent >> devno;
        auto dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        std::istringstream tail(line.substr(dash + 3));
        std::string type;
        tail >> type;
        try {
            impl->by_device[parse_device(devno)] = policy_of_type(type);
        } catch (...) {
            // A line we cannot read names no device we could match anyway.
        }
    }
    return std::make_shared<const MountTable>(std::move(impl));
}

MountPolicy MountTable::policy_of(std::uint64_t device) const {
    auto it = impl_->by_device.find(device);
    // Devices the table does not name (such as btrfs subvolumes) belong to a disk: walk them.
    return it == impl_->by_device.end() ? MountPolicy::enter : it->second;
}

// ---- folders ---------------------------------------------------------------------------------

namespace {

Metadata from_stat(const struct stat& st) {
    Metadata m;
    if (S_ISLNK(st.st_mode))
        m.kind = EntryKind::link;
    else if (S_ISDIR(st.st_mode))
        m.kind = EntryKind::folder;
    else
        m.kind = EntryKind::file;
    m.length = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
    m.on_disk = static_cast<std::uint64_t>(st.st_blocks) * 512;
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

bool names_nothing(std::string_view path) {
    // The system would read a path only up to a NUL and reach some other item; an empty path
    // is taken by some libraries for the working folder.
    return path.empty() || path.find('\0') != std::string_view::npos;
}

Folder::Folder(Folder&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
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

std::optional<Folder> Folder::open_child(std::string_view name) const {
    NameZ z(name);
    int fd = ::openat(fd_, z.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail_when_out_of_descriptors();
        return std::nullopt;
    }
    return Folder(fd);
}

std::optional<Folder> Folder::open_below(const std::string& below) const {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    long fd = ::syscall(SYS_openat2, fd_, below.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS) {
        // Without openat2, one component at a time, none through a link.
        std::optional<Folder> at;
        std::size_t start = 0;
        while (start <= below.size()) {
            auto end = below.find('/', start);
            if (end == std::string::npos) end = below.size();
            auto next =
                (at ? *at : *this).open_child(std::string_view(below).substr(start, end - start));
            if (!next) return std::nullopt;
            at = std::move(next);
            start = end + 1;
        }
        return at;
    }
    if (fd < 0) {
        fail_when_out_of_descriptors();
        return std::nullopt;
    }
    return Folder(static_cast<int>(fd));
}

std::optional<Metadata> Folder::child_metadata(std::string_view name) const {
    NameZ z(name);
    struct stat st;
    if (::fstatat(fd_, z.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return from_stat(st);
}

std::optional<Metadata> Folder::metadata() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return from_stat(st);
}

bool Folder::list_raw(ListFn fn, void* ctx) const {
    // Straight to getdents64 on our own descriptor: no duplicate descriptor and no DIR
    // allocation per folder, which adds up over a whole disk.
    if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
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
    if (out.empty() || out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

}  // namespace quillbay::platform
