// Program folders on Linux: each entry with whether it is a folder and whether it may be
// executed (a regular file with an execute permission bit), links followed for both.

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
        e.may_execute = !e.is_folder && is_executable_file(e.path);
        if (auto m = path_metadata(e.path, true)) e.modified = m->modified;
        out.push_back(std::move(e));
    });
    return out;
}

std::vector<ProgramFolderEntry> program_folder_entries(const std::string& folder,
                                                       bool follow_links) {
    std::vector<ProgramFolderEntry> out;
    list_folder_names(folder, follow_links, [&](std::string_view name, EntryKind kind) {
        ProgramFolderEntry e;
        e.name = std::string(name);
        e.is_folder = kind == EntryKind::folder;
        e.may_execute = !e.is_folder && is_executable_file(join_path(folder, name));
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace quillbay::platform
