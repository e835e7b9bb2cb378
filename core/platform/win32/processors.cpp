// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/processors.hpp"

namespace quillbay::platform {

std::vector<CpuTimes> read_cpu_times() { return {}; }
std::string read_cpu_brand() { return ""; }
LoadAverage read_load_average() { return {0, 0, 0}; }

}  // namespace quillbay::platform
