// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/processors.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<CpuTimes> read_cpu_times() {
    return {};
}
std::string read_cpu_brand() {
    return "";
}
LoadAverage read_load_average() {
    return {0, 0, 0};
}

}  // namespace quillbay::platform
