#include "core/platform/entry_holders.hpp"

namespace quillbay::platform {

// Windows refuses to move a file a program has open without sharing deletion, and the uninstall
// then says so for that entry; holders are not looked up beforehand.
std::vector<std::optional<ProcessHolding>> entry_holders(const std::vector<std::string>& real_paths) {
    return std::vector<std::optional<ProcessHolding>>(real_paths.size());
}

}  // namespace quillbay::platform
