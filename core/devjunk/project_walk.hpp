#pragma once
// The walk that finds build output inside projects by the project rules.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devjunk/junk_rules.hpp"
#include "core/platform/mount_table.hpp"
#include "core/storage/path_totals.hpp"
#include "core/walk/walk_stop.hpp"

namespace quillbay {

// How many levels the walk lists: the root and folders down to five levels below it, so a match
// stands at most six levels below the root.
inline constexpr int kProjectWalkDepth = 6;

// A folder a project rule claimed, in the platform's bytes, and what it holds.
struct ProjectMatch {
    std::string path;
    const ProjectRule* rule = nullptr;
    PathTotals totals;
};

// Walks `root` (through a link if it is one; nothing below it is reached through a link) and
// answers the folders the rules claim, each measured as it is found, from the folder the walk
// holds open: what is measured is what was claimed. A claimed folder is not entered; excluded
// folders are neither reported nor entered; links and mounts of other kinds of file system are
// neither either. Each folder's own matches come in listing order, followed by those of the
// folders it entered, in listing order, so the answer does not depend on timing. Unreadable
// folders give nothing. Rules that want their candidates in given folders of the home folder
// apply only when the walk starts at `home`. Once `stop` is set the walk and its measures end
// early, with a partial answer.
std::vector<ProjectMatch> walk_for_projects(
    const std::string& root, const JunkRuleTables& tables, int depth = kProjectWalkDepth,
    std::shared_ptr<const platform::MountTable> mounts = platform::MountTable::read(),
    const std::optional<std::string>& home = std::nullopt, const WalkStop* stop = nullptr);

}  // namespace quillbay
