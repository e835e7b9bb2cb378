#pragma once
// The desktop's own folders, which the places list offers: where they are, and whether they are
// there.

#include <optional>
#include <string>

namespace quillbay::platform {

struct UserFolder {
    std::string path;     // absolute
    bool exists = false;  // a folder (or a link to one) is there
};

struct UserFolders {
    std::optional<UserFolder> downloads;
    std::optional<UserFolder> desktop;
    std::optional<UserFolder> documents;
    std::optional<UserFolder> videos;
    std::optional<UserFolder> pictures;
    std::optional<UserFolder> trash;
};

// Read afresh on every call. A folder the system cannot place (no home, say) is nothing.
UserFolders user_folders();

}  // namespace quillbay::platform
