// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/process_stop.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

StopOutcome stop_process(std::uint32_t, std::uint64_t, bool) {
    return StopOutcome::failed;
}

}  // namespace quillbay::platform
