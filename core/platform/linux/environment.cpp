/*
 * Looks a variable up through a terminated copy of its name; set but empty differs from unset.
 */
#include "core/platform/environment.hpp"

#include <cstdlib>

namespace quillbay::platform {

std::optional<std::string> environment_variable(std::string_view name) {
    const std::string z(name);
    const char* value = std::getenv(z.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace quillbay::platform
