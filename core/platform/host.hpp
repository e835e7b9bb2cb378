#pragma once
// Host facts: names and versions of the machine and its system.

#include <optional>
#include <string>

namespace quillbay::platform {

struct HostFacts {
    std::string name;    // "" when unknown
    std::string os;      // "" when unknown
    std::string kernel;  // "" when unknown
    std::string arch;    // the build's architecture when the system does not say
};

HostFacts read_host_facts();

}  // namespace quillbay::platform
