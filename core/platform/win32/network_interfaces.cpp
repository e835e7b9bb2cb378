// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/network_interfaces.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<InterfaceCounters> read_network_interfaces() {
    return {};
}

}  // namespace quillbay::platform
