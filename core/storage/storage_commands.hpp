#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// scan_directory and stop_scan, and the trash: delete_to_trash and move_to_trash, undo_trash,
// trash_summary, empty_trash.
std::vector<Command> storage_commands();

}  // namespace quillbay
