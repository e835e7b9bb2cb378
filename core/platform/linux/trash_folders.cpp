/*
 * Opens a trash's files and info folders, making them when missing, and hands them back as open
 * descriptors. The caller gives either an open trash folder or the top of a volume, where the
 * shared trash is tried before the user's own. Both ways end in the same device check, and every
 * step starts from a descriptor already held.
 */
#include "core/platform/linux/trash_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace quillbay::platform {
namespace {

std::string system_text(int error) {
    return std::strerror(error);
}

// The folder `name` inside `at`, made when missing; it must be a folder of this user's own,
// reached without a link.
std::expected<OwnedFd, std::string> own_folder(int at, const std::string& name) {
    // EEXIST passes for a file or a link of that name too; the open below then refuses both.
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(name + ": " + system_text(errno));
    OwnedFd fd(::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return std::unexpected(name + ": " + system_text(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(name + ": " + system_text(errno));
    if (st.st_uid != ::geteuid()) return std::unexpected(name + " belongs to another user");
    return fd;
}

std::optional<OwnedFd> shared_trash(int top) {
    struct stat st {};
    // The sticky bit keeps users from renaming or removing each other's folders in the shared
    // trash.
    if (::fstatat(top, ".Trash", &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        (st.st_mode & S_ISVTX) == 0 || (st.st_uid != 0 && st.st_uid != ::geteuid()))
        return std::nullopt;
    OwnedFd fd(::openat(top, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    // The folder looked at, not one put in its place since.
    if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || opened.st_ino != st.st_ino ||
        opened.st_dev != st.st_dev)
        return std::nullopt;
    return fd;
}

}  // namespace

std::expected<TrashFolder, std::string> trash_parts(int trash, dev_t device) {
    auto files = own_folder(trash, "files");
    if (!files) return std::unexpected(files.error());
    auto info = own_folder(trash, "info");
    if (!info) return std::unexpected(info.error());
    struct stat st {};
    if (::fstat(files->get(), &st) != 0) return std::unexpected(system_text(errno));
    // A rename cannot cross file systems, so a mismatch ends here, before a restore record is
    // written.
    if (st.st_dev != device)
        return std::unexpected(std::string("the trash lies on another file system"));
    return TrashFolder{std::move(*files), std::move(*info)};
}

std::expected<TrashFolder, std::string> volume_trash_at(int top, dev_t device) {
    const std::string uid = std::to_string(::geteuid());
    // A failure in this block drops its error and falls through: for uid 1000, .Trash/1000 first,
    // then .Trash-1000.
    if (auto shared = shared_trash(top)) {
        if (auto mine = own_folder(shared->get(), uid)) {
            if (auto parts = trash_parts(mine->get(), device)) return parts;
        }
    }
    const std::string own = ".Trash-" + uid;
    auto mine = own_folder(top, own);
    if (!mine) return std::unexpected(mine.error());
    auto parts = trash_parts(mine->get(), device);
    // Reads like ".Trash-1000/files belongs to another user".
    if (!parts) return std::unexpected(own + "/" + parts.error());
    return parts;
}

}  // namespace quillbay::platform
