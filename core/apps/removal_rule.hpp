#pragma once
// The safety rule every removal passes first: only what lies strictly below a folder where
// applications keep their files, and never anything of the system's own.

#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"

namespace quillbay {

// The folders of the rule, resolved. Allowed folders that cannot be resolved, and one that is
// the file system's root, are left out.
struct RemovalFolders {
    std::vector<std::string> protected_folders;
    std::vector<std::string> allowed;
    // The allowed folders again: nothing that holds one of them is removed whole.
    std::vector<std::string> shared;
};

// The rule on an already resolved path (nothing: it could not be resolved).
bool is_removable_resolved(const std::optional<std::string>& resolved, const RemovalFolders& f);

// The rule's folders for these places: the system's protected folders, then the removal folders
// and program roots, each resolved.
RemovalFolders removal_folders(const platform::AppLocations& where);

// The rule on a path as given: resolved (links followed) first.
bool is_removable(const std::string& path, const RemovalFolders& folders);

}  // namespace quillbay
