#pragma once
// The user's home folder, as the system names it.

#include <optional>
#include <string>

namespace quillbay::platform {

// The home folder, or nothing when the system cannot name one. Read afresh on every call.
std::optional<std::string> home_folder();

}  // namespace quillbay::platform
