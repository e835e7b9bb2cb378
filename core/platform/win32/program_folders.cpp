// Program folders on Windows: each entry with whether it is a folder; the name tells a program.

#include "core/platform/program_folders.hpp"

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

std::vector<ProgramFolderEntry> program_folder_entries(const std::string& folder,
                                                       bool follow_links) {
    std::vector<ProgramFolderEntry> out;
    list_folder_names(folder, follow_links, [&](std::string_view name, EntryKind kind) {
        out.push_back({std::string(name), kind == EntryKind::folder, false});
    });
    return out;
}

}  // namespace quillbay::platform
