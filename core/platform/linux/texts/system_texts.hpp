#pragma once
// Readers of the kernel's machine-wide texts: /proc/stat, /proc/cpuinfo, /proc/loadavg,
// /proc/meminfo, /proc/net/dev, /proc/uptime and /etc/os-release. Each takes the file's text and
// answers a plain record; text it cannot read counts as unknown, never as a failure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform::texts {

// The "cpuN" lines, in their order; a malformed line is left out.
std::vector<CpuTimes> parse_proc_stat_cpus(std::string_view text);
// The first "model name" value, trimmed; "" when there is none.
std::string parse_cpuinfo_brand(std::string_view text);
std::optional<LoadAverage> parse_loadavg(std::string_view text);
// MemTotal, MemAvailable, SwapTotal and SwapFree in bytes; 0 for those missing.
MemoryReading parse_meminfo(std::string_view text);
// Every interface line with its received and sent bytes.
std::vector<InterfaceCounters> parse_net_dev(std::string_view text);
// The first figure of /proc/uptime.
std::optional<double> parse_uptime(std::string_view text);
// PRETTY_NAME without its quotes; "" when absent.
std::string parse_os_release_pretty_name(std::string_view text);
// An interface's flags file ("0x1003"); nothing when it is not a hexadecimal number.
std::optional<unsigned> parse_interface_flags(std::string_view text);

}  // namespace quillbay::platform::texts
