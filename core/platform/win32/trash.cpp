// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/trash.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::expected<void, std::string> move_to_trash(const std::string&) {
    return std::unexpected(std::string("not available"));
}
TrashPlaces trash_places() {
    return {};
}

}  // namespace quillbay::platform
