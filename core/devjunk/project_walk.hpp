#pragma once
// The walk that finds build output inside projects by the project rules.

#include <memory>
#include <string>
#include <vector>

#include "core/devjunk/junk_rules.hpp"
#include "core/platform/mount_table.hpp"

namespace quillbay {

// How many levels the walk lists: the root and folders down to five levels below it, so a match
// stands at most six levels below the root.
inline constexpr int kProjectWalkDepth = 6;

// A folder a project rule claimed. `path` is in the platform's bytes, ready to be measured.
struct ProjectMatch {
    std::string path;
    const ProjectRule* rule = nullptr;
};

// Walks `root` (through a link if it is one; nothing below it is reached through a link) and
// answers the folders the rules claim. A claimed folder is not entered; excluded folders are
// neither reported nor entered; links and mounts of other kinds of file system are neither
// either. Each folder's own matches come in listing order, followed by those of the folders it
// entered, in listing order, so the answer does not depend on timing. Unreadable folders give
// nothing.
std::vector<ProjectMatch> walk_for_projects(
    const std::string& root, const JunkRuleTables& tables, int depth = kProjectWalkDepth,
    std::shared_ptr<const platform::MountTable> mounts = platform::MountTable::read());

}  // namespace quillbay
