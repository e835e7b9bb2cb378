#pragma once
// User accounts from the system's account database.

#include <cstdint>
#include <optional>
#include <string>

namespace quillbay::platform {

// The account name of a user id; nothing when no account has it. Windows names accounts by
// security identifiers: there a user id is the number the process readers gave one, for the run.
std::optional<std::string> user_name(std::uint32_t uid);

}  // namespace quillbay::platform
