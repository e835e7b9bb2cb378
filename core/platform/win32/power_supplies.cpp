// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/power_supplies.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<PowerSupply> read_power_supplies(const std::string&) {
    return {};
}

}  // namespace quillbay::platform
