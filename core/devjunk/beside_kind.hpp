#pragma once
// What an entry beside a candidate folder is, read for the project rules' markers.

#include <string_view>

#include "core/devjunk/project_rule_match.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {

// The entry `name` of an open folder as a marker sees it: read without following a link, and
// "other" unless it is a regular file or a real folder that the program may read.
BesideKind beside_kind(const platform::Folder& folder, std::string_view name);

// The entry at `path` ("/" between components) inside the folder `candidate` of an open folder,
// as a marker sees it: `candidate` and every folder on the way opened as real folders (never
// through a link; with `same_mount`, not onto another file system), the entry itself read as
// `beside_kind` reads one, with its length. Nothing is opened at the end of the path, so a pipe
// there is never waited on. `name` of the answer is `path`.
BesideEntry inside_entry(const platform::Folder& folder, std::string_view candidate,
                         std::string_view path, bool same_mount);

}  // namespace quillbay
