// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/path_reach.hpp"

namespace quillbay::platform {

std::string reachable_path(const std::string& path) { return path; }
std::expected<ReachedItem, ReachError> reach_item(const std::string&) { return std::unexpected(ReachError{ReachFailure::missing, "not available"}); }
std::optional<std::string> real_path(const std::string&) { return std::nullopt; }

}  // namespace quillbay::platform
