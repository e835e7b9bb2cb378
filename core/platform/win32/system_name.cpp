// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/system_name.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::string_view system_name() {
    return "windows";
}

}  // namespace quillbay::platform
