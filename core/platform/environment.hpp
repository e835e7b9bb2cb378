#pragma once
// The one reader of the process environment on each system.

#include <optional>
#include <string>
#include <string_view>

namespace quillbay::platform {

// The value of the environment variable `name`, or nothing when it is not set. On Windows an
// empty value reads as not set (the system tells them apart nowhere else), and so does a value
// that is not valid UTF-16: no text names what it names.
std::optional<std::string> environment_variable(std::string_view name);

}  // namespace quillbay::platform
