#include "core/apps/removal_rule.hpp"

#include <algorithm>

#include "core/apps/catalogue.hpp"
#include "core/apps/path_components.hpp"
#include "core/platform/real_path.hpp"
#include "core/platform/resolved_path.hpp"

namespace quillbay {
namespace {

// True when `path` is one of `folders` or holds one.
bool is_or_holds_one(const std::string& path, const std::vector<std::string>& folders) {
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return same_path(folder, path) || lies_strictly_below(folder, path);
    });
}

void add_resolved(std::vector<std::string>& to, const std::string& folder) {
    auto resolved = platform::real_path(folder);
    if (resolved) to.push_back(std::move(*resolved));
}

}  // namespace

RemovalVerdict removal_verdict(const std::optional<std::string>& resolved,
                               const RemovalFolders& f) {
    if (!resolved) return RemovalVerdict::outside;
    auto inside = [&](const std::string& folder) {
        return same_path(*resolved, folder) || lies_strictly_below(*resolved, folder);
    };
    if (std::any_of(f.protected_folders.begin(), f.protected_folders.end(), inside))
        return RemovalVerdict::outside;
    // ~/Videos lies below the home folder, and ~/.local holds ~/.local/share whole: neither is
    // one application's leftover, whatever its name.
    if (is_or_holds_one(*resolved, f.personal)) return RemovalVerdict::personal_folder;
    if (is_or_holds_one(*resolved, f.shared) || is_or_holds_one(*resolved, f.allowed))
        return RemovalVerdict::shared_folder;
    const bool below = std::any_of(f.allowed.begin(), f.allowed.end(), [&](const auto& folder) {
        return lies_strictly_below(*resolved, folder);
    });
    return below ? RemovalVerdict::removable : RemovalVerdict::outside;
}

RemovalFolders removal_folders(const platform::AppLocations& where) {
    RemovalFolders f;
    f.protected_folders = platform::protected_system_folders();
    // What a package manager deployed stays with it, even inside the user's own folders.
    for (const auto& folder : where.managed_folders)
        if (auto resolved = platform::real_path(folder)) f.protected_folders.push_back(*resolved);
    std::vector<std::string> wanted = where.removal_folders;
    for (const auto& root : program_roots(where.program_root_candidates)) wanted.push_back(root);
    for (const auto& folder : wanted) {
        auto resolved = platform::real_path(folder);
        // A home at a root would put the whole system below an allowed folder.
        if (!resolved || platform::names_file_system_root(*resolved)) continue;
        f.allowed.push_back(std::move(*resolved));
    }
    for (const auto& place : where.leftover_places) add_resolved(f.shared, place.path);
    for (const auto& folder : where.shared_folders) add_resolved(f.shared, folder);
    for (const auto& folder : where.personal_folders) add_resolved(f.personal, folder);
    f.trash = current_trash_guard();
    return f;
}

std::string outside_refusal(const std::string& given) {
    return "Refusing to remove " + given + ": it is outside the program and app data folders.";
}

std::optional<std::string> removal_refusal(
    const std::string& given,
    const std::expected<platform::ReachedItem, platform::ReachError>& item,
    const RemovalFolders& folders) {
    if (auto refused = trash_refusal_for(given, item, folders.trash)) return refused;
    // A target that is not there cannot be resolved.
    if (!item) return outside_refusal(given);
    switch (removal_verdict(item->real_path, folders)) {
        case RemovalVerdict::removable:
            break;
        case RemovalVerdict::outside:
            return outside_refusal(given);
        case RemovalVerdict::shared_folder:
            return "Refusing to remove " + given +
                   ": it is or holds a folder that every application keeps its files in.";
        case RemovalVerdict::personal_folder:
            return "Refusing to remove " + given + ": it is or holds one of your own folders.";
    }
    // A link moves as itself, yet one that leads out of the allowed folders, or to a folder
    // they must keep, is no application's leftover either.
    const auto entry = item->parent.child_metadata(item->name);
    if (!entry) return outside_refusal(given);
    if (entry->kind == platform::EntryKind::link &&
        !is_removable_resolved(platform::real_path(item->real_path), folders))
        return outside_refusal(given);
    return std::nullopt;
}

bool is_removable(const std::string& path, const RemovalFolders& folders) {
    return !removal_refusal(path, platform::reach_item(path), folders);
}

}  // namespace quillbay
