// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/power_supplies.hpp"

namespace quillbay::platform {

std::vector<PowerSupply> read_power_supplies(const std::string&) { return {}; }

}  // namespace quillbay::platform
