// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/app_icons.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::optional<IconName> application_icon_name(const std::string&, const AppLocations&) {
    return std::nullopt;
}
std::vector<std::string> icon_file_candidates(const IconName&, const IconRoots&) {
    return {};
}
std::optional<std::string> read_small_file(const std::string&, std::size_t) {
    return std::nullopt;
}

}  // namespace quillbay::platform
