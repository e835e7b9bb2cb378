#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// scan_developer_junk and stop_developer_scan.
std::vector<Command> devjunk_commands();

}  // namespace quillbay
