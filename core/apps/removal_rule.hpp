#pragma once
// The safety rule every removal passes first: only what lies strictly below a folder where
// applications keep their files, never anything of the system's own, never a folder the program
// searches or removes from, never one of the user's own folders, nor anything holding one.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/app_locations.hpp"
#include "core/platform/path_reach.hpp"
#include "core/storage/delete_to_trash.hpp"

namespace quillbay {

// The folders of the rule, resolved. Allowed folders that cannot be resolved, and one that is
// the file system's root, are left out.
struct RemovalFolders {
    std::vector<std::string> protected_folders;
    std::vector<std::string> allowed;
    // Folders every application shares (the allowed folders and the places leftovers are
    // searched in): never removed themselves, nor anything that holds one.
    std::vector<std::string> shared;
    // The user's own folders (Documents, Videos, ...): the same.
    std::vector<std::string> personal;
    // The trash's own refusals, which every removal passes too.
    TrashGuard trash;
};

enum class RemovalVerdict {
    removable,
    outside,        // unresolved, the system's own, or below no allowed folder
    shared_folder,  // a shared folder itself, or one that holds one
    personal_folder,
};

// The rule on an already resolved path (nothing: it could not be resolved).
RemovalVerdict removal_verdict(const std::optional<std::string>& resolved, const RemovalFolders& f);
inline bool is_removable_resolved(const std::optional<std::string>& resolved,
                                  const RemovalFolders& f) {
    return removal_verdict(resolved, f) == RemovalVerdict::removable;
}

// The rule's folders for these places: the system's protected folders, then the removal folders
// and program roots, each resolved; the leftover places and the user's own folders besides.
RemovalFolders removal_folders(const platform::AppLocations& where);

// "Refusing to remove {given}: it is outside the program and app data folders."
std::string outside_refusal(const std::string& given);

// Why the target `given`, reached as `item`, may not be removed, or nothing when it may: the
// trash's refusals, then the rule on where the entry really lies and, for a link, where it leads.
// The uninstall asks this of every target before the first move and again of the item it
// moves; the detail asks it for `removable`, so what it offers the uninstall takes.
std::optional<std::string> removal_refusal(
    const std::string& given,
    const std::expected<platform::ReachedItem, platform::ReachError>& item,
    const RemovalFolders& folders);

// The rule on a path as given, reached as the system reaches it.
bool is_removable(const std::string& path, const RemovalFolders& folders);

}  // namespace quillbay
