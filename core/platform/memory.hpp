#pragma once
// The memory facility: physical memory and swap.

#include "core/platform/system_readings.hpp"

namespace quillbay::platform {

// Zeros for whatever cannot be read.
MemoryReading read_memory();

}  // namespace quillbay::platform
