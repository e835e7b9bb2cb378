#pragma once
// Whether a folder in a program root holds a program: a program file in it or directly in one of
// its subfolders, nothing deeper.

#include <functional>
#include <string>
#include <vector>

#include "core/apps/catalogue.hpp"
#include "core/platform/path_style.hpp"
#include "core/platform/program_folders.hpp"

namespace quillbay {

// The entries of a folder, links to folders followed or not.
using ProgramFolderLister = std::function<std::vector<platform::ProgramFolderEntry>(
    const std::string& folder, bool follow_links)>;

// True when `folder` or one of its direct subfolders holds a program file of a system of `style`.
// Links are followed in `folder` itself (a link to a folder counts as one), not below it.
bool holds_program(const std::string& folder, const ProgramFolderLister& list,
                   platform::PathStyle style);

// The same on this system's own folders.
bool folder_holds_program(const std::string& folder);

// The entries of one program root on this system, as the folder-only rule reads them.
std::vector<ProgramItem> program_root_items(const std::string& root);

}  // namespace quillbay
