// Program folders on Linux: an entry is a program when a regular file in it (or directly in one
// of its subfolders) may be executed; an executable *.AppImage file is a program by itself.

#include "core/platform/program_folders.hpp"

#include <sys/stat.h>

#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {
namespace {

bool is_executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool is_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::vector<ProgramRootEntry> program_root_entries(const std::string& root) {
    std::vector<ProgramRootEntry> out;
    list_folder_names(root, true, [&](std::string_view name, EntryKind) {
        ProgramRootEntry e;
        e.name = std::string(name);
        e.path = join_path(root, name);
        e.is_folder = is_folder(e.path);
        e.is_app_image = !e.is_folder && name.size() > 9 && name.ends_with(".AppImage") &&
                         is_executable_file(e.path);
        if (auto m = path_metadata(e.path, true)) e.modified = m->modified;
        out.push_back(std::move(e));
    });
    return out;
}

bool folder_holds_program(const std::string& folder) {
    bool found = false;
    std::vector<std::string> subfolders;
    list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
        if (found) return;
        std::string path = join_path(folder, name);
        if (kind == EntryKind::folder) {
            subfolders.push_back(std::move(path));
        } else if (is_executable_file(path)) {
            found = true;
        }
    });
    for (const auto& sub : subfolders) {
        if (found) break;
        list_folder_names(sub, false, [&](std::string_view name, EntryKind kind) {
            if (!found && kind != EntryKind::folder && is_executable_file(join_path(sub, name)))
                found = true;
        });
    }
    return found;
}

}  // namespace quillbay::platform
