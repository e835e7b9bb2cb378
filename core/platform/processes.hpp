#pragma once
// The process facility: which processes exist and what each one's figures are. A process may
// exit between listing and reading; every reader then answers nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform {

std::vector<std::uint32_t> list_process_ids();
std::optional<ProcessStat> read_process_stat(std::uint32_t pid);
std::optional<ProcessStatus> read_process_status(std::uint32_t pid);
// Nothing when not readable (another user's process).
std::optional<ProcessIo> read_process_io(std::uint32_t pid);

std::uint32_t own_process_id();
// Clock ticks per second, the unit of ProcessStat's times.
double clock_ticks_per_second();
std::uint64_t memory_page_size();
// Seconds since the machine started; nothing when unreadable.
std::optional<double> read_uptime_seconds();

}  // namespace quillbay::platform
