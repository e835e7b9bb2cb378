/*
 * Gives the Linux answers to questions about paths: which top folders belong to the system, what
 * counts as the root, and which character separates names.
 */
#include "core/platform/resolved_path.hpp"

#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {

std::vector<std::string> protected_system_folders() {
    std::vector<std::string> out = {"/usr",  "/etc", "/bin", "/sbin", "/boot",
                                    "/proc", "/sys", "/dev", "/run",  "/lib"};
    // Every /lib* folder (lib32, lib64, libx32...), whatever this system has.
    list_folder_names("/", false, [&](std::string_view name, EntryKind) {
        if (name.starts_with("lib") && name != "lib") out.push_back("/" + std::string(name));
    });
    return out;
}

// "/" and "//" are the root. An empty string also has no character other than a slash, so it is
// ruled out first.
bool names_file_system_root(const std::string& resolved) {
    return !resolved.empty() && resolved.find_first_not_of('/') == std::string::npos;
}

bool is_path_separator(char c) {
    return c == '/';
}

}  // namespace quillbay::platform
