#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// scan_directory and stop_scan (and, with the trash, delete_to_trash).
std::vector<Command> storage_commands();

}  // namespace quillbay
