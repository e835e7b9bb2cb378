#pragma once
// The one way a path is resolved on each system, for every check that must see what the system
// will reach: the trash refusal, the removal rule, the places of applications.

#include <optional>
#include <string>

namespace quillbay::platform {

// The absolute path of the item `path` names, with every link and junction followed and every
// "." and ".." taken away; nothing when the item does not exist, cannot be reached, or `path`
// names nothing (empty, or holding a NUL the system would stop reading at).
std::optional<std::string> real_path(const std::string& path);

}  // namespace quillbay::platform
