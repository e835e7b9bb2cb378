#pragma once
// The processor facility: per-processor times, the processors' brand and the load average.

#include <string>
#include <vector>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform {

// Cumulative times of each logical processor, in the system's order; empty when unreadable.
std::vector<CpuTimes> read_cpu_times();
// Marketing name of the first logical processor; "" when the system does not say.
std::string read_cpu_brand();
// The 1, 5 and 15 minute load averages; zeros when the system reports none.
LoadAverage read_load_average();

}  // namespace quillbay::platform
