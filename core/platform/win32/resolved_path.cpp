// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/resolved_path.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::optional<std::string> resolve_path(const std::string&) {
    return std::nullopt;
}
std::vector<std::string> protected_system_folders() {
    return {};
}
bool is_path_separator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace quillbay::platform
