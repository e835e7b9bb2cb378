#pragma once

#include <vector>

#include "core/bridge/command.hpp"

namespace quillbay {

// Every command the page can call, from every subsystem.
std::vector<Command> command_table();

}  // namespace quillbay
