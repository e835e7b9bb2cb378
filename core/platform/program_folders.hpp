#pragma once
// The folders users install programs into by hand, and what they hold.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

struct ProgramRootEntry {
    std::string name;
    std::string path;
    bool is_folder = false;     // a folder, links followed
    bool is_app_image = false;  // a self-contained program file (Linux: an executable *.AppImage)
    std::optional<std::int64_t> modified;
};

// The entries of one program folder, in listing order; none when it cannot be listed.
std::vector<ProgramRootEntry> program_root_entries(const std::string& root);

// True when the folder holds a program, directly or in one of its direct subfolders: on Linux a
// regular file with an execute permission bit, on Windows a file whose extension is "exe".
bool folder_holds_program(const std::string& folder);

}  // namespace quillbay::platform
