// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/system_name.hpp"

namespace quillbay::platform {

std::string_view system_name() { return "windows"; }

}  // namespace quillbay::platform
