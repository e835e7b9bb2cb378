// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include <string>
#include <optional>
#include <vector>
#include <memory>
#include <utility>
#include "core/platform/user_accounts.hpp"

namespace quillbay::platform {

std::optional<std::string> user_name(std::uint32_t) { return std::nullopt; }

}  // namespace quillbay::platform
