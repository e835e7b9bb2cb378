#pragma once
// What an entry beside a candidate folder is, read for the project rules' markers.

#include <string_view>

#include "core/devjunk/project_rule_match.hpp"
#include "core/platform/filesystem.hpp"

namespace quillbay {

// The entry `name` of an open folder as a marker sees it: read without following a link, and
// "other" unless it is a regular file or a real folder that the program may read.
BesideKind beside_kind(const platform::Folder& folder, std::string_view name);

}  // namespace quillbay
