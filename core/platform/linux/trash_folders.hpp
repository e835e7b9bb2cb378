#pragma once
// The folders of a freedesktop.org trash that an item is filed into, opened so that nobody else's
// folder or link can stand in for them.

#include <sys/types.h>

#include <expected>
#include <string>

#include "core/platform/linux/owned_fd.hpp"

namespace quillbay::platform {

struct TrashFolder {
    OwnedFd files;  // the trashed items
    OwnedFd info;   // their restore records
};

// files/ and info/ of the trash open at `trash`, each made when missing. Each must be a folder of
// this user's own, reached without a link, on `device` (a rename works within one file system).
std::expected<TrashFolder, std::string> trash_parts(int trash, dev_t device);

// The trash of this user at a volume's top folder `top`: "$top/.Trash/$uid" where the shared
// ".Trash" cannot have been laid as a trap (a real folder, sticky so users cannot take each
// other's entries, made by the administrator or this user), else "$top/.Trash-$uid"; made
// when missing.
std::expected<TrashFolder, std::string> volume_trash_at(int top, dev_t device);

}  // namespace quillbay::platform
