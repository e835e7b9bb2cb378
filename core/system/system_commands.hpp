#pragma once

#include <vector>

#include "core/bridge/command.hpp"
#include "core/system/monitor_state.hpp"

namespace quillbay {

// system_stats, kill_process, process_network and process_energy, over the monitor's state.
std::vector<Command> system_commands(MonitorState& state);

}  // namespace quillbay
