#pragma once
// Windows names a process's owner by a security identifier, the rules by a number: each
// identifier seen gets the next number, kept for the run, and the number leads back to it.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform::win32 {

// The number of the account `sid` names; the same identifier always gets the same number.
std::uint32_t account_id(PSID sid);

// The identifier's bytes for a number given out before; nothing for any other number.
std::optional<std::string> account_sid(std::uint32_t id);

}  // namespace quillbay::platform::win32
