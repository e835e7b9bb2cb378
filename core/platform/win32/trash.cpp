// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/trash.hpp"

namespace quillbay::platform {

std::expected<void, std::string> move_to_trash(const std::string&) { return std::unexpected(std::string("not available")); }
TrashPlaces trash_places() { return {}; }

}  // namespace quillbay::platform
