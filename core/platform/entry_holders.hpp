#pragma once
// Which of the user's running processes hold an entry: a file or socket open inside it, its
// working folder, its program or a file it maps. Only the given entries are looked for, in one
// pass over the process table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillbay::platform {

struct ProcessHolding {
    std::uint32_t pid = 0;
    std::string name;
};

// For each of `real_paths` (absolute, links resolved), the first process found holding it or
// something inside it; nothing where none does. A process that ends while it is read, or whose
// holdings cannot be read, holds nothing. The program's own process is not counted.
std::vector<std::optional<ProcessHolding>> entry_holders(const std::vector<std::string>& real_paths);

}  // namespace quillbay::platform
