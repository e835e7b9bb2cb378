// Program folders on Windows: a folder is a program when it holds an ".exe" file, directly or in
// one of its direct subfolders.

#include "core/platform/program_folders.hpp"

#include "core/apps/program_file.hpp"
#include "core/platform/filesystem.hpp"
#include "core/platform/portable/folder_names.hpp"

namespace quillbay::platform {

std::vector<ProgramRootEntry> program_root_entries(const std::string& root) {
    std::vector<ProgramRootEntry> out;
    list_folder_names(root, true, [&](std::string_view name, EntryKind) {
        ProgramRootEntry e;
        e.name = std::string(name);
        e.path = join_path(root, name);
        // Links followed: a junction to a program's folder lists that program.
        if (auto m = path_metadata(e.path, true)) {
            e.is_folder = m->kind == EntryKind::folder;
            e.modified = m->modified;
        }
        out.push_back(std::move(e));
    });
    return out;
}

bool folder_holds_program(const std::string& folder) {
    bool found = false;
    std::vector<std::string> subfolders;
    list_folder_names(folder, true, [&](std::string_view name, EntryKind kind) {
        if (found) return;
        if (kind == EntryKind::folder)
            subfolders.push_back(join_path(folder, name));
        else if (has_exe_extension(name))
            found = true;
    });
    for (const auto& sub : subfolders) {
        if (found) break;
        list_folder_names(sub, false, [&](std::string_view name, EntryKind kind) {
            if (kind != EntryKind::folder && has_exe_extension(name)) found = true;
        });
    }
    return found;
}

}  // namespace quillbay::platform
