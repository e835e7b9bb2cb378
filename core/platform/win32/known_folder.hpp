#pragma once
// The folders the system's known-folder service names (the profile, Downloads and the like).

#include <windows.h>
// After windows.h, which it builds on.
#include <shlobj.h>

#include <optional>
#include <string>

namespace quillbay::platform {

// The known folder `id` as the service names it for this user, or nothing when it cannot (or
// names an empty path).
std::optional<std::string> known_folder(REFKNOWNFOLDERID id);

}  // namespace quillbay::platform
