// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/user_folders.hpp"

namespace quillbay::platform {

UserFolders user_folders() { return {}; }

}  // namespace quillbay::platform
