#pragma once
// Stopping a process, so that a process id reused by another process is never hit.

#include <cstdint>

namespace quillbay::platform {

enum class StopOutcome {
    stopped,      // the signal was delivered
    not_running,  // no such process, or another one now carries the id
    failed,       // the system refused (permissions)
};

// Sends the gentle stop (`force` false, where the system has one) or the forced one to the
// process `pid`, only when it is still the process that started at `start_ticks` after boot.
StopOutcome stop_process(std::uint32_t pid, std::uint64_t start_ticks, bool force);

}  // namespace quillbay::platform
