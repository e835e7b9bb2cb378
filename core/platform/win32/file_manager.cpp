// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/file_manager.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::expected<void, std::string> show_in_file_manager(const std::string&) {
    return std::unexpected(std::string("not available"));
}

}  // namespace quillbay::platform
