// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/app_locations.hpp"

namespace quillbay::platform {

AppLocations app_locations(const std::optional<std::string>& home) { AppLocations a; a.home = home; return a; }

}  // namespace quillbay::platform
