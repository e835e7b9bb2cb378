// What the removal rule knows of resolved paths on Windows: drive and share roots, the Windows
// folder.

#include "core/platform/resolved_path.hpp"

#include "core/paths/windows_path.hpp"
#include "core/platform/environment.hpp"
#include "core/platform/real_path.hpp"

namespace quillbay::platform {
std::vector<std::string> protected_system_folders() {
    // The Windows folder, named by the variable Windows sets for it.
    auto system_root = environment_variable("SystemRoot");
    if (!system_root) return {};
    auto resolved = real_path(*system_root);
    if (!resolved) return {};
    return {std::move(*resolved)};
}

bool names_file_system_root(const std::string& resolved) {
    return !resolved.empty() && windows_root_length(resolved) >= resolved.size();
}

bool is_path_separator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace quillbay::platform
