/*
 * Turns three /proc texts into processor times, a brand name and the load average, reading afresh
 * on each call. A failed read shows as an empty list, an empty string or three zeros rather than
 * as an error.
 */
#include "core/platform/processors.hpp"

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform {

std::vector<CpuTimes> read_cpu_times() {
    auto text = read_regular_file("/proc/stat", kKernelText);
    return text ? texts::parse_proc_stat_cpus(*text) : std::vector<CpuTimes>{};
}

std::string read_cpu_brand() {
    auto text = read_regular_file("/proc/cpuinfo", kKernelText);
    return text ? texts::parse_cpuinfo_brand(*text) : std::string();
}

LoadAverage read_load_average() {
    auto text = read_regular_file("/proc/loadavg", kKernelText);
    auto load = text ? texts::parse_loadavg(*text) : std::nullopt;
    return load.value_or(LoadAverage{0, 0, 0});
}

}  // namespace quillbay::platform
