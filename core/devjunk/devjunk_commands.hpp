#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// scan_developer_junk.
std::vector<Command> devjunk_commands();

}  // namespace quillbay
