// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/memory.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

MemoryReading read_memory() {
    return {};
}

}  // namespace quillbay::platform
