#pragma once
// The network interface facility: cumulative byte counters of the interfaces that are up.

#include <vector>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform {

// Every interface that is up, loopback excepted; empty when unreadable.
std::vector<InterfaceCounters> read_network_interfaces();

}  // namespace quillbay::platform
