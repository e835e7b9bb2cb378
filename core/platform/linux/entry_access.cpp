#include "core/platform/entry_access.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillbay::platform {

EntryAccess entry_access(const ReachedItem& item) {
    EntryAccess out;
    const int parent = item.parent.descriptor();
    struct stat entry{};
    struct stat folder{};
    if (::fstatat(parent, item.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        ::fstat(parent, &folder) != 0)
        return out;
    const uid_t me = ::geteuid();
    out.owned = entry.st_uid == me;
    // Moving an entry out writes its folder; in a sticky folder (/tmp) only the entry's owner,
    // the folder's owner or the administrator may.
    const bool may_write_folder = ::faccessat(parent, ".", W_OK | X_OK, AT_EACCESS) == 0;
    const bool sticky_allows =
        (folder.st_mode & S_ISVTX) == 0 || me == 0 || entry.st_uid == me || folder.st_uid == me;
    out.may_move = may_write_folder && sticky_allows;
    return out;
}

}  // namespace quillbay::platform
