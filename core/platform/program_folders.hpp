#pragma once
// The folders users install programs into by hand, and what they hold, as the rules above them
// need it to tell a program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

struct ProgramRootEntry {
    std::string name;
    std::string path;
    bool is_folder = false;    // a folder, links followed
    bool may_execute = false;  // Linux: a regular file (links followed) with an execute bit
    std::optional<std::int64_t> modified;
};

// The entries of one program folder, in listing order; none when it cannot be listed.
std::vector<ProgramRootEntry> program_root_entries(const std::string& root);

// One entry of a folder looked into for a program.
struct ProgramFolderEntry {
    std::string name;
    bool is_folder = false;    // as listed: a link counts as a folder only when links are followed
    bool may_execute = false;  // Linux: a regular file (links followed) with an execute bit
};

// The entries of `folder`, in listing order, links to folders listed as folders when
// `follow_links`; none when it cannot be listed. On Windows nothing is marked executable: the
// name says what is a program there.
std::vector<ProgramFolderEntry> program_folder_entries(const std::string& folder,
                                                       bool follow_links);

}  // namespace quillbay::platform
