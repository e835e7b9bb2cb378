/*
 * Looks for a program file at most one folder level down, and turns a root's entries into
 * catalogue items. The search takes its lister and style as arguments; folder_holds_program
 * supplies this system's.
 */
#include "core/apps/program_folder.hpp"

#include "core/apps/program_file.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {
namespace {

bool is_program(const platform::ProgramFolderEntry& e, platform::PathStyle style) {
    return is_program_file({e.name, e.is_folder, e.may_execute}, style);
}

}  // namespace

bool holds_program(const std::string& folder, const ProgramFolderLister& list,
                   platform::PathStyle style) {
    // Subfolders wait here until the folder's own files are checked, so a program file beside them
    // answers without listing any.
    std::vector<std::string> subfolders;
    for (const auto& e : list(folder, true)) {
        if (e.is_folder)
            subfolders.push_back(platform::join_path(folder, e.name));
        else if (is_program(e, style))
            return true;
    }
    for (const auto& sub : subfolders)
        for (const auto& e : list(sub, false))
            if (is_program(e, style)) return true;
    return false;
}

bool folder_holds_program(const std::string& folder) {
    return holds_program(folder, platform::program_folder_entries, platform::path_style());
}

std::vector<ProgramItem> program_root_items(const std::string& root) {
    const auto style = platform::path_style();
    std::vector<ProgramItem> items;
    for (auto& e : platform::program_root_entries(root)) {
        // Worked out before the next line moves `e.name` away, since the facts only view that
        // text.
        bool app_image = is_app_image({e.name, e.is_folder, e.may_execute}, style);
        items.push_back({std::move(e.name), std::move(e.path), e.is_folder, app_image, e.modified});
    }
    return items;
}

}  // namespace quillbay
