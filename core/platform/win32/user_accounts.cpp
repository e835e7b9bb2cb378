// Placeholder until the Win32 reader is written: answers as a system that reports nothing.

#include "core/platform/user_accounts.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillbay::platform {

std::optional<std::string> user_name(std::uint32_t) {
    return std::nullopt;
}

}  // namespace quillbay::platform
