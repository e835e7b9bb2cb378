// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/free_memory.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

void return_free_memory() {}

}  // namespace quillbay::platform
