// Linux trash folders, read, emptied and put back from. Every step starts from a descriptor
// opened without following a link and checked to be this user's own: the trash is a folder
// other users may reach on a shared volume, and a link planted in it must never lead a
// deletion outside it.

#include "core/platform/trash_bins.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "core/platform/linux/owned_fd.hpp"
#include "core/platform/linux/texts/trash_info.hpp"
#include "core/platform/trash.hpp"

namespace quillbay::platform {
namespace {

// Far above any record we or a file manager write; a bigger one is no record of ours.
constexpr std::size_t kLongestRecord = 64 * 1024;
// The cache names every trashed folder; a larger file is passed over as damaged.
constexpr std::size_t kLongestSizeCache = 16 * 1024 * 1024;
constexpr std::string_view kSizeCache = "directorysizes";

std::string system_text(int error) {
    return std::strerror(error);
}

std::string with_name(std::string_view name) {
    return std::string(name);
}

// Whether the open folder is a folder of this user's own.
std::expected<struct stat, std::string> own_folder_facts(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(system_text(errno));
    if (!S_ISDIR(st.st_mode)) return std::unexpected(std::string("it is not a folder"));
    if (st.st_uid != ::geteuid())
        return std::unexpected(std::string("it belongs to another user (uid ") +
                               std::to_string(st.st_uid) + "), so it is passed over");
    return st;
}

std::expected<Folder, std::string> own_part(const Folder& bin, std::string_view name) {
    auto part = bin.open_child(name);
    if (!part) {
        struct stat st {};
        if (::fstatat(bin.descriptor(), with_name(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            return std::unexpected(with_name(name) + " is a link, which is never followed");
        return std::unexpected(with_name(name) + ": " + system_text(errno));
    }
    if (auto facts = own_folder_facts(part->descriptor()); !facts)
        return std::unexpected(with_name(name) + ": " + facts.error());
    return std::move(*part);
}

// The whole of a regular file reached without a link or a wait, at most `limit` bytes.
std::expected<std::string, std::string> read_small_file(int at, const std::string& name,
                                                        std::size_t limit) {
    OwnedFd fd(
        ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ELOOP) return std::unexpected(std::string("it is a link"));
        return std::unexpected(system_text(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(system_text(errno));
    if (!S_ISREG(st.st_mode)) return std::unexpected(std::string("it is not a regular file"));
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        return std::unexpected("it is larger than " + std::to_string(limit) + " bytes");
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(system_text(errno));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return text;
}

bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The shared ".Trash" at a volume's top when it cannot have been laid as a trap: a real folder,
// sticky, the administrator's or this user's.
bool shared_trash_is_safe(const std::string& top) {
    struct stat st {};
    const std::string shared = top + "/.Trash";
    return ::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
           (st.st_uid == 0 || st.st_uid == ::geteuid());
}

std::string joined(const std::string& folder, std::string_view name) {
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// One entry being deleted from the folder above it: its name there, and which folder it is, so
// the climb back up through ".." can tell it reached the same folder it came from.
struct Level {
    std::string name;
    dev_t device;
    ino_t inode;
};

// Deletes every entry of the open folder `fd` that is not a folder (a link or a pipe itself,
// never what it leads to), and answers the name of a folder left in it, or nothing when it is
// empty now.
std::expected<std::optional<std::string>, std::string> clear_files(int fd,
                                                                   const std::string& where) {
    const int copy = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return std::unexpected(where + ": " + system_text(errno));
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        const int error = errno;
        ::close(copy);
        return std::unexpected(where + ": " + system_text(error));
    }
    std::optional<std::string> folder;
    std::string failure;
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        bool is_folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_folder =
                ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (is_folder) {
            if (!folder) folder.emplace(name);
        } else if (::unlinkat(fd, e->d_name, 0) != 0) {
            failure = where + "/" + std::string(name) + ": " + system_text(errno);
            break;
        }
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    if (!failure.empty()) return std::unexpected(failure);
    if (error != 0) return std::unexpected(where + ": " + system_text(error));
    return folder;
}

}  // namespace

std::expected<TrashBin, std::string> open_trash_bin(const std::string& path,
                                                    const std::string& top) {
    auto bin = Folder::open(path, false);
    if (!bin) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return std::unexpected(std::string("it is a link, which is never followed"));
        return std::unexpected(system_text(errno));
    }
    if (auto facts = own_folder_facts(bin->descriptor()); !facts)
        return std::unexpected(facts.error());
    auto files = own_part(*bin, "files");
    if (!files) return std::unexpected(files.error());
    auto info = own_part(*bin, "info");
    if (!info) return std::unexpected(info.error());
    return TrashBin{path, top, std::move(*files), std::move(*info)};
}

TrashBins trash_bins(const MountTable& mounts) {
    TrashBins out;
    std::set<std::pair<dev_t, ino_t>> seen;
    auto consider = [&](const std::string& path, const std::string& top) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return;  // no trash there: nothing to say
        auto bin = open_trash_bin(path, top);
        if (!bin) {
            out.passed_over.push_back({path, bin.error()});
            return;
        }
        struct stat opened {};
        if (::fstat(bin->files.descriptor(), &opened) != 0) return;
        if (!seen.insert({opened.st_dev, opened.st_ino}).second) return;
        out.bins.push_back(std::move(*bin));
    };
    const auto places = trash_places();
    if (!places.home_trash.empty()) consider(places.home_trash, "");
    const std::string uid = std::to_string(::geteuid());
    for (const auto& point : mounts.points) {
        if (point.policy != MountPolicy::enter) continue;
        // A volume this user cannot write to holds no trash of theirs worth showing: nothing
        // could have been moved there, nor could it be emptied.
        if (::access(point.path.c_str(), W_OK) != 0) continue;
        if (shared_trash_is_safe(point.path))
            consider(joined(point.path, ".Trash/" + uid), point.path);
        consider(joined(point.path, ".Trash-" + uid), point.path);
    }
    return out;
}

std::expected<std::string, std::string> trash_record_path(const TrashBin& bin,
                                                          std::string_view item_name) {
    const std::string record = std::string(item_name) + std::string(kTrashInfoSuffix);
    auto text = read_small_file(bin.info.descriptor(), record, kLongestRecord);
    if (!text) return std::unexpected("its record " + record + " cannot be read: " + text.error());
    auto path = trash_info_path(*text);
    if (!path) return std::unexpected("its record " + record + " names no place to go back to");
    return *path;
}

std::vector<CachedFolderSize> cached_folder_sizes(const TrashBin& bin) {
    std::vector<CachedFolderSize> out;
    // The cache sits beside files/ and info/; reached from files/ so no path is walked again.
    OwnedFd trash(::openat(bin.files.descriptor(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trash.valid()) return out;
    auto text = read_small_file(trash.get(), std::string(kSizeCache), kLongestSizeCache);
    if (!text) return out;
    for (auto& line : read_directory_sizes(*text))
        out.push_back({std::move(line.name), line.size, line.record_modified});
    return out;
}

void forget_cached_sizes(const TrashBin& bin, const std::vector<std::string>& names) {
    OwnedFd trash(::openat(bin.files.descriptor(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trash.valid()) return;
    const std::string cache(kSizeCache);
    auto text = read_small_file(trash.get(), cache, kLongestSizeCache);
    if (!text) return;
    const std::set<std::string> gone(names.begin(), names.end());
    std::vector<DirectorySizeLine> kept;
    bool changed = false;
    for (auto& line : read_directory_sizes(*text)) {
        if (gone.contains(line.name))
            changed = true;
        else
            kept.push_back(std::move(line));
    }
    if (!changed) return;
    if (kept.empty()) {
        ::unlinkat(trash.get(), cache.c_str(), 0);
        return;
    }
    // Written beside it and renamed over it, so a reader never sees half a cache.
    const std::string temporary = cache + ".quillbay-" + std::to_string(::getpid());
    OwnedFd out(::openat(trash.get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid()) return;
    const bool written = write_all(out.get(), directory_sizes_text(kept));
    out = OwnedFd();
    if (!written || ::renameat(trash.get(), temporary.c_str(), trash.get(), cache.c_str()) != 0)
        ::unlinkat(trash.get(), temporary.c_str(), 0);
}

std::expected<void, std::string> delete_for_good(const Folder& folder, std::string_view name) {
    const std::string top_name(name);
    if (top_name.empty() || top_name == "." || top_name == ".." ||
        top_name.find('/') != std::string::npos)
        return std::unexpected(top_name + ": " + system_text(EINVAL));
    const int base = folder.descriptor();
    struct stat base_st {
    }, st{};
    if (::fstat(base, &base_st) != 0) return std::unexpected(system_text(errno));
    if (::fstatat(base, top_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(top_name + ": " + system_text(errno));
    if (!S_ISDIR(st.st_mode)) {
        // A file, a pipe or a link: the entry itself goes, whatever a link points at.
        if (::unlinkat(base, top_name.c_str(), 0) != 0)
            return std::unexpected(top_name + ": " + system_text(errno));
        return {};
    }
    // A folder: emptied from the deepest level up, one open descriptor at a time, so neither
    // the stack nor the descriptors grow with its depth. Going back up is through "..", checked
    // to reach the very folder the descent came from.
    std::vector<Level> levels;
    std::string where = top_name;
    auto enter = [&](int at, const std::string& child) -> std::expected<OwnedFd, std::string> {
        struct stat seen {};
        if (::fstatat(at, child.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
            return std::unexpected(where + ": " + system_text(errno));
        if (seen.st_dev != base_st.st_dev)
            return std::unexpected(where +
                                   ": another file system is mounted there, so it is left alone");
        OwnedFd fd(::openat(at, child.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0)
            return std::unexpected(where + ": " + system_text(errno));
        if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino)
            return std::unexpected(where + ": it changed while it was being deleted");
        levels.push_back({child, opened.st_dev, opened.st_ino});
        return fd;
    };
    auto first = enter(base, top_name);
    if (!first) return std::unexpected(first.error());
    OwnedFd current = std::move(*first);
    while (!levels.empty()) {
        auto left = clear_files(current.get(), where);
        if (!left) return std::unexpected(left.error());
        if (*left) {
            where += "/" + **left;
            auto down = enter(current.get(), **left);
            if (!down) return std::unexpected(down.error());
            current = std::move(*down);
            continue;
        }
        // Empty: climb to the folder above and remove it there.
        const Level done = levels.back();
        levels.pop_back();
        if (levels.empty()) {
            current = OwnedFd();
            if (::unlinkat(base, done.name.c_str(), AT_REMOVEDIR) != 0)
                return std::unexpected(where + ": " + system_text(errno));
            break;
        }
        OwnedFd up(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!up.valid() || ::fstat(up.get(), &above) != 0 || above.st_dev != levels.back().device ||
            above.st_ino != levels.back().inode)
            return std::unexpected(where + ": it was moved while it was being deleted");
        current = std::move(up);
        if (::unlinkat(current.get(), done.name.c_str(), AT_REMOVEDIR) != 0)
            return std::unexpected(where + ": " + system_text(errno));
        where.erase(where.rfind('/'));
    }
    return {};
}

std::expected<void, std::string> put_back(const TrashBin& bin, std::string_view name,
                                          const std::string& original) {
    if (!original.starts_with('/'))
        return std::unexpected(std::string("its original place is not an absolute path"));
    const auto slash = original.rfind('/');
    const std::string folder = slash == 0 ? "" : original.substr(1, slash - 1);
    const std::string base = original.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return std::unexpected(std::string("its original place names no entry"));
    auto root = Folder::open("/", false);
    if (!root) return std::unexpected(system_text(errno));
    std::optional<Folder> parent;
    if (folder.empty()) {
        parent = std::move(root);
    } else {
        parent = root->open_below(folder);
        if (!parent) {
            const int error = errno;
            // Told apart only now: a link on the way is refused, whatever the system answered.
            std::string at;
            for (std::size_t from = 0; from <= folder.size();) {
                auto next = folder.find('/', from);
                if (next == std::string::npos) next = folder.size();
                at += "/" + folder.substr(from, next - from);
                struct stat st {};
                if (::lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                    return std::unexpected("the way to its folder now passes through a link (" +
                                           at + "), which is never followed");
                from = next + 1;
            }
            return std::unexpected("its folder /" + folder + " is gone (" + system_text(error) +
                                   ")");
        }
    }
    const std::string item(name);
    int rc = ::renameat2(bin.files.descriptor(), item.c_str(), parent->descriptor(), base.c_str(),
                         RENAME_NOREPLACE);
    int error = rc == 0 ? 0 : errno;
    if (rc != 0 && (error == EINVAL || error == ENOSYS)) {
        // A file system that cannot refuse to replace: look first.
        struct stat st {};
        if (::fstatat(parent->descriptor(), base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            error = EEXIST;
        } else {
            rc = ::renameat(bin.files.descriptor(), item.c_str(), parent->descriptor(),
                            base.c_str());
            error = rc == 0 ? 0 : errno;
        }
    }
    if (error == EEXIST || error == ENOTEMPTY)
        return std::unexpected(std::string("something else now has its name there"));
    if (error == EXDEV)
        return std::unexpected(std::string("its folder is now on another file system"));
    if (error != 0) return std::unexpected(system_text(error));
    return {};
}

std::optional<RecycleBinFigures> recycle_bin_figures() {
    return std::nullopt;
}

std::expected<void, std::string> empty_recycle_bin() {
    return std::unexpected(std::string("This system keeps no Recycle Bin of its own"));
}

}  // namespace quillbay::platform
