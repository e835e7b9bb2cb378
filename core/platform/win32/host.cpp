// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/host.hpp"

namespace quillbay::platform {

HostFacts read_host_facts() { return {"", "", "", "x86_64"}; }

}  // namespace quillbay::platform
