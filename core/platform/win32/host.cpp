// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/host.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

HostFacts read_host_facts() {
    return {"", "", "", "x86_64"};
}

}  // namespace quillbay::platform
