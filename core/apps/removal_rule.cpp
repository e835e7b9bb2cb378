#include "core/apps/removal_rule.hpp"

#include <algorithm>

#include "core/apps/catalogue.hpp"
#include "core/apps/path_components.hpp"
#include "core/platform/resolved_path.hpp"

namespace quillbay {

bool is_removable_resolved(const std::optional<std::string>& resolved, const RemovalFolders& f) {
    if (!resolved) return false;
    auto inside = [&](const std::string& folder) {
        return same_path(*resolved, folder) || lies_strictly_below(*resolved, folder);
    };
    if (std::any_of(f.protected_folders.begin(), f.protected_folders.end(), inside)) return false;
    // ~/.local lies below the home folder, yet it holds ~/.local/share and ~/.local/opt whole:
    // a leftover that holds an allowed folder would take every application's data with it.
    if (std::any_of(f.shared.begin(), f.shared.end(), [&](const std::string& folder) {
            return lies_strictly_below(folder, *resolved);
        }))
        return false;
    return std::any_of(f.allowed.begin(), f.allowed.end(), [&](const std::string& folder) {
        return lies_strictly_below(*resolved, folder);
    });
}

RemovalFolders removal_folders(const platform::AppLocations& where) {
    RemovalFolders f;
    f.protected_folders = platform::protected_system_folders();
    // What a package manager deployed stays with it, even inside the user's own folders.
    for (const auto& folder : where.managed_folders)
        if (auto resolved = platform::resolve_path(folder))
            f.protected_folders.push_back(*resolved);
    std::vector<std::string> wanted = where.removal_folders;
    for (const auto& root : program_roots(where.program_root_candidates)) wanted.push_back(root);
    for (const auto& folder : wanted) {
        auto resolved = platform::resolve_path(folder);
        // A home at a root would put the whole system below an allowed folder.
        if (!resolved || platform::names_file_system_root(*resolved)) continue;
        f.shared.push_back(*resolved);
        f.allowed.push_back(std::move(*resolved));
    }
    return f;
}

bool is_removable(const std::string& path, const RemovalFolders& folders) {
    return is_removable_resolved(platform::resolve_path(path), folders);
}

}  // namespace quillbay
