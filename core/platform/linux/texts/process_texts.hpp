#pragma once
// Readers of a process's texts: /proc/[pid]/stat, status and io.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/platform/system_readings.hpp"

namespace quillbay::platform::texts {

// The name is between the first "(" and the last ")", since it may hold blanks and parentheses
// itself. Nothing when the line is cut short or malformed.
std::optional<ProcessStat> parse_process_stat(std::string_view text);
ProcessStatus parse_process_status(std::string_view text);
// rchar and wchar; nothing when either is missing.
std::optional<ProcessIo> parse_process_io(std::string_view text);

}  // namespace quillbay::platform::texts
