// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/app_locations.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

AppLocations app_locations(const std::optional<std::string>& home) {
    AppLocations a;
    a.home = home;
    return a;
}

}  // namespace quillbay::platform
