// Linux trash: the freedesktop.org Trash (files/ plus info/*.trashinfo with the original path),
// which every desktop's file manager restores from. The home trash takes what lies on its own
// file system; anything else goes to the trash at the top of the item's own file system
// ($topdir/.Trash/$uid when an administrator made a safe shared one, else $topdir/.Trash-$uid).
// The item is renamed relative to its folder, held open since it was checked, so a path swapped
// for a link meanwhile changes nothing; its restore record is written first, so nothing lies in
// the trash without one. Only a rename is ever done: an item no trash can take stays in place.

#include "core/platform/trash.hpp"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/platform/environment.hpp"
#include "core/platform/home_folder.hpp"
#include "core/platform/linux/owned_fd.hpp"
#include "core/platform/linux/texts/trash_info.hpp"
#include "core/platform/linux/trash_folders.hpp"
#include "core/platform/real_path.hpp"

namespace quillbay::platform {
namespace {

// Enough for any number of same-named items a person trashes; a limit all the same, so a trash
// filled on purpose cannot keep the move looping.
constexpr unsigned kMostAttempts = 10'000;

std::string system_text(int error) {
    return std::strerror(error);
}

// $XDG_DATA_HOME when it is absolute, else ~/.local/share: where the home trash lives.
std::optional<std::string> user_data_folder() {
    if (auto data = environment_variable("XDG_DATA_HOME"); data && data->starts_with('/'))
        return data;
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home + "/.local/share";
}

std::optional<std::string> home_trash_path() {
    auto data = user_data_folder();
    if (!data) return std::nullopt;
    while (data->size() > 1 && data->back() == '/') data->pop_back();
    return *data == "/" ? std::string("/Trash") : *data + "/Trash";
}

// The file system of `path`, or of the nearest folder above it that exists.
std::optional<dev_t> device_of_nearest(std::string path) {
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return st.st_dev;
        auto slash = path.rfind('/');
        if (slash == std::string::npos || path == "/") return std::nullopt;
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

// Every missing folder of the absolute `path`, made as only its owner may enter it.
bool make_folders(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Where an item goes: the trash's folders and what its restore record says.
struct Destination {
    TrashFolder folder;
    std::string recorded_path;
};

// The home trash, when the item lies on its file system; nothing when it does not.
std::optional<std::expected<Destination, std::string>> home_trash_for(
    dev_t device, const std::string& real_path) {
    auto trash = home_trash_path();
    if (!trash || device_of_nearest(*trash) != device) return std::nullopt;
    if (!make_folders(*trash))
        return std::unexpected("Cannot make the trash " + *trash + ": " + system_text(errno));
    OwnedFd fd(::open(trash->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return std::unexpected("Cannot open the trash " + *trash + ": " + system_text(errno));
    auto folder = trash_parts(fd.get(), device);
    if (!folder) return std::unexpected("Cannot use the trash " + *trash + ": " + folder.error());
    // The home trash keeps absolute paths.
    return Destination{std::move(*folder), real_path};
}

bool kept_in_memory(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

// The top folder of the file system holding the open folder `fd`, found by climbing ".." while
// the device stays the same; and how many steps up it lies.
std::optional<std::pair<OwnedFd, std::size_t>> top_of(int fd, dev_t device) {
    OwnedFd at(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid()) return std::nullopt;
    for (std::size_t steps = 0; steps < (1u << 20); ++steps) {
        struct stat here {
        }, above{};
        OwnedFd up(::openat(at.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!up.valid() || ::fstat(at.get(), &here) != 0 || ::fstat(up.get(), &above) != 0)
            return std::nullopt;
        if (above.st_dev != device || (above.st_ino == here.st_ino && above.st_dev == here.st_dev))
            return std::pair{std::move(at), steps};
        at = std::move(up);
    }
    return std::nullopt;
}

// `path` without its last `count` components.
std::string drop_components(std::string path, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        auto slash = path.rfind('/');
        if (slash == std::string::npos) return "/";
        path.erase(slash == 0 ? 1 : slash);
    }
    return path;
}

std::expected<Destination, std::string> volume_trash_for(int parent, dev_t device,
                                                         const std::string& real_path) {
    if (kept_in_memory(parent))
        return std::unexpected(
            std::string("its file system is kept in memory and has no trash to restore from"));
    auto top = top_of(parent, device);
    if (!top) return std::unexpected(std::string("the top of its file system cannot be found"));
    // real_path is the folder's real path plus the item's own name.
    const std::string top_path = drop_components(real_path, top->second + 1);
    auto folder = volume_trash_at(top->first.get(), device);
    if (!folder)
        return std::unexpected("No trash can be used in " + top_path + ": " + folder.error());
    // A volume's trash keeps paths relative to its top, so the volume restores wherever it is
    // mounted next.
    return Destination{std::move(*folder), path_below_top(real_path, top_path)};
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

// The trash folder holding the opened files/, as the system names it now.
std::string trash_folder_of(const TrashFolder& folder) {
    const std::string link = "/proc/self/fd/" + std::to_string(folder.files.get());
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Writes the restore record under a free name, then renames the item to that name; on a
// clash with another item of the same name, the next name.
std::expected<TrashedAt, std::string> file_into(const ReachedItem& item, const Destination& to) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::string record = trash_info_text(to.recorded_path, local);
    const int parent = item.parent.descriptor();
    for (unsigned attempt = 1; attempt <= kMostAttempts; ++attempt) {
        const std::string name = trashed_name(item.name, attempt);
        const std::string info_name = name + std::string(kTrashInfoSuffix);
        OwnedFd info(::openat(to.folder.info.get(), info_name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!info.valid()) {
            if (errno == EEXIST) continue;
            return std::unexpected("Cannot write its restore record: " + system_text(errno));
        }
        const bool written = write_all(info.get(), record);
        const int write_error = errno;
        info = OwnedFd();
        auto drop_record = [&] { ::unlinkat(to.folder.info.get(), info_name.c_str(), 0); };
        if (!written) {
            drop_record();
            return std::unexpected("Cannot write its restore record: " + system_text(write_error));
        }
        int rc = ::renameat2(parent, item.name.c_str(), to.folder.files.get(), name.c_str(),
                             RENAME_NOREPLACE);
        int error = rc == 0 ? 0 : errno;
        if (rc != 0 && (error == EINVAL || error == ENOSYS)) {
            // A file system that cannot refuse to replace: look first. Only this user writes in
            // its trash, so nothing comes between the look and the rename.
            struct stat st {};
            if (::fstatat(to.folder.files.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                error = EEXIST;
            } else {
                rc = ::renameat(parent, item.name.c_str(), to.folder.files.get(), name.c_str());
                error = rc == 0 ? 0 : errno;
            }
        }
        if (rc == 0 && error == 0) return TrashedAt{trash_folder_of(to.folder), name};
        drop_record();
        if (error == EEXIST) continue;
        return std::unexpected(system_text(error));
    }
    return std::unexpected(std::string("the trash holds too many items of that name"));
}

}  // namespace

std::expected<TrashedAt, std::string> move_to_trash(const ReachedItem& item) {
    if (item.name.empty() || item.name == "." || item.name == ".." ||
        item.name.find('/') != std::string::npos)
        return std::unexpected(system_text(EINVAL));
    // The rule the kernel keeps for links in shared sticky folders, on every folder of the path:
    // a path that passes through another user's link may lead somewhere the user never looked.
    if (!item.foreign_link.empty())
        return std::unexpected("refusing to move it: a folder on its path, " + item.foreign_link +
                               ", is a link owned by another user");
    const int parent = item.parent.descriptor();
    struct stat folder {
    }, entry{};
    if (::fstat(parent, &folder) != 0) return std::unexpected(system_text(errno));
    if (::fstatat(parent, item.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(system_text(errno));
    // The rename happens in the folder's file system, whatever is mounted on the entry.
    const dev_t device = folder.st_dev;
    if (auto home = home_trash_for(device, item.real_path)) {
        if (!*home) return std::unexpected(home->error());
        return file_into(item, **home);
    }
    auto volume = volume_trash_for(parent, device, item.real_path);
    if (!volume) return std::unexpected(volume.error());
    return file_into(item, *volume);
}

TrashPlaces trash_places() {
    auto uid = std::to_string(::geteuid());
    std::string home_trash;
    if (auto path = home_trash_path()) {
        home_trash = real_path(*path).value_or(*path);
    }
    return TrashPlaces{home_trash, ".Trash-" + uid, uid};
}

}  // namespace quillbay::platform
