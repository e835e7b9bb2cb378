// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/network_interfaces.hpp"

namespace quillbay::platform {

std::vector<InterfaceCounters> read_network_interfaces() { return {}; }

}  // namespace quillbay::platform
