#pragma once

#include <vector>

#include "core/app_state.hpp"
#include "core/bridge/command.hpp"

namespace quillbay {

// Every command the page can call, from every subsystem; commands that keep something between
// calls keep it in `state`, which must outlive the table.
std::vector<Command> command_table(AppState& state);

}  // namespace quillbay
