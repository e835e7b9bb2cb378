// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/user_folders.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

UserFolders user_folders() {
    return {};
}

}  // namespace quillbay::platform
