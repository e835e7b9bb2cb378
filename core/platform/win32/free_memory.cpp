// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/free_memory.hpp"

namespace quillbay::platform {

void return_free_memory() {}

}  // namespace quillbay::platform
