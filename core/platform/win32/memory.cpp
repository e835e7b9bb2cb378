// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/memory.hpp"

namespace quillbay::platform {

MemoryReading read_memory() { return {}; }

}  // namespace quillbay::platform
