#pragma once

#include <vector>

#include "core/bridge/command.hpp"
#include "core/system/monitor_state.hpp"

namespace quillbay {

// Every command the page can call, from every subsystem.
std::vector<Command> command_table();

// The system monitor's state shared by every dispatcher of the process; its sampler is created
// when first needed, or at start-up by `create_now`.
MonitorState& monitor_state();

}  // namespace quillbay
