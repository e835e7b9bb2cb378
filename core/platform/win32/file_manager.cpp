// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/file_manager.hpp"

namespace quillbay::platform {

std::expected<void, std::string> show_in_file_manager(const std::string&) { return std::unexpected(std::string("not available")); }

}  // namespace quillbay::platform
