// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/home_folder.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::optional<std::string> home_folder() {
    return std::nullopt;
}

}  // namespace quillbay::platform
