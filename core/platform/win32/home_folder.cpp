// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/home_folder.hpp"

namespace quillbay::platform {

std::optional<std::string> home_folder() { return std::nullopt; }

}  // namespace quillbay::platform
