// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/processes.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::vector<std::uint32_t> list_process_ids() {
    return {};
}
std::optional<ProcessStat> read_process_stat(std::uint32_t) {
    return std::nullopt;
}
std::optional<ProcessStatus> read_process_status(std::uint32_t) {
    return std::nullopt;
}
std::optional<ProcessIo> read_process_io(std::uint32_t) {
    return std::nullopt;
}
std::uint32_t own_process_id() {
    return 0;
}
double clock_ticks_per_second() {
    return 100.0;
}
std::uint64_t memory_page_size() {
    return 4096;
}
std::optional<double> read_uptime_seconds() {
    return std::nullopt;
}

}  // namespace quillbay::platform
